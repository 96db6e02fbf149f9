// SPDX-License-Identifier: GPL-3.0-or-later
// Knobs for the project's own tests. They take effect only after EnableUnitTestMode(), which
// test programs call first; the program never does, so none of them can change what it does.
#pragma once

#include <cstdint>

namespace brindle::testing {

void EnableUnitTestMode();
bool UnitTestMode();

// A tokenizer window of size bytes instead of the standard one (0 restores it).
void SetTokenizerBufferSize(int32_t size);
int32_t TokenizerBufferSize(); // 0: the standard window

} // namespace brindle::testing
