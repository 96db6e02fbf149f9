// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the HTML tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

namespace {

std::string Rebuild(const Tok& t, const std::string&) {
    return WrapTag(t.text, static_cast<uint8_t>(t.kind), t.closed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::Html, data, size, Rebuild);
}
