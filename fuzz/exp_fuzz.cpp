// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the expression tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

namespace {

std::string Rebuild(const Tok& t, const std::string& input) {
    switch (t.kind) {
    case tkQuoted:
        return Wrap(t, "\"", "\"");
    case tkComment:
        return "|" + t.text;
    case tkBlock:
        return input[static_cast<size_t>(t.pos)] == '(' ? Wrap(t, "(", ")") : Wrap(t, "[", "]");
    default:
        return t.text;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::Exp, data, size, Rebuild);
}
