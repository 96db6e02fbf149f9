// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: turns on the tests' knobs before main runs.
#include "core/Testing.h"

namespace {

const bool gUnitTestMode = [] {
    brindle::testing::EnableUnitTestMode();
    return true;
}();

} // namespace
