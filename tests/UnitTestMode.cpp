// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: turns on the tests' knobs before main runs, and gives the
// program a state folder of its own (BRINDLE_TEST_STATE_HOME, else a fresh temporary one
// removed at the end) so that no test reads or leaves recovery files in the user's.
#include "core/Testing.h"

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace {

std::string gStateHome;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

void RemoveStateHome() {
    if (!gStateHome.empty())
        ::nftw(gStateHome.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

const bool gUnitTestMode = [] {
    brindle::testing::EnableUnitTestMode();
    if (const char* given = std::getenv("BRINDLE_TEST_STATE_HOME"); given && *given) {
        ::setenv("XDG_STATE_HOME", given, 1);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brindle-state-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            gStateHome = pattern;
            ::setenv("XDG_STATE_HOME", gStateHome.c_str(), 1);
            std::atexit(RemoveStateHome);
        }
    }
    return true;
}();

} // namespace
