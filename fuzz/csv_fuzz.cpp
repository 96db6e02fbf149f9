// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the CSV tokenizer; see TokenizerFuzz.h for what is checked.
#include "fuzz/TokenizerFuzz.h"

using namespace brindle;
using namespace brindle::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTokenizer(Kind::Csv, data, size, nullptr);
}
