// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Testing.h"

#include <algorithm>
#include <stdexcept>

namespace brindle::testing {

namespace {

bool gUnitTestMode = false;
int32_t gTokenizerBufferSize = 0;

} // namespace

void EnableUnitTestMode() {
    gUnitTestMode = true;
}

bool UnitTestMode() {
    return gUnitTestMode;
}

void SetTokenizerBufferSize(int32_t size) {
    if (!gUnitTestMode)
        throw std::logic_error("testing knob used outside unit-test mode");
    // A positive size is raised to at least 4 (2 gives 4, 10 stays 10); zero or a negative size
    // stores 0, the standard window.
    gTokenizerBufferSize = size > 0 ? std::max<int32_t>(size, 4) : 0;
}

int32_t TokenizerBufferSize() {
    // Reads 0 whenever test mode is off.
    return gUnitTestMode ? gTokenizerBufferSize : 0;
}

} // namespace brindle::testing
