// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the CSS tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

namespace {

std::string Rebuild(const Tok& t, const std::string&) {
    if (t.kind == tkComment)
        return Wrap(t, "/*", "*/");
    if (t.kind == tkBlock)
        return Wrap(t, "{", "}");
    return t.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::Css, data, size, Rebuild);
}
