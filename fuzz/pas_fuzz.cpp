// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the Pascal tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

namespace {

std::string Rebuild(const Tok& t, const std::string&) {
    return t.kind == tkString ? "\x01" : t.text; // a string's value drops quotes and codes
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::Pas, data, size, Rebuild);
}
