// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the Pascal-with-comments tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

namespace {

std::string Rebuild(const Tok& t, const std::string& input) {
    if (t.kind == tkString)
        return "\x01"; // a string's value drops quotes and codes
    if (t.kind != tkComment)
        return t.text;
    const std::string open = input.substr(static_cast<size_t>(t.pos), 2);
    if (open[0] == '{')
        return Wrap(t, "{", "}");
    if (open[1] == '*')
        return Wrap(t, open.c_str(), "*)");
    return open + t.text; // a line comment
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::EnhPas, data, size, Rebuild);
}
