// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the line diff with the two texts the input holds (apart at its first NUL byte): the
// changes are in order, apart from each other, and with the equal lines between them turn
// the older text into the newer one.
#include "tools/LineDiff.h"

#include <cstdlib>
#include <string_view>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view older = input.substr(0, nul);
    const std::string_view newer = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    const std::vector<std::string_view> a = SplitLines(older), b = SplitLines(newer);
    size_t i = 0, j = 0;
    auto equalRun = [&](size_t untilOlder, size_t untilNewer) {
        Check(untilOlder >= i && untilNewer >= j && untilOlder - i == untilNewer - j);
        for (; i < untilOlder; ++i, ++j)
            Check(a[i] == b[j]);
    };
    bool first = true;
    for (const TLineChange& c : DiffLines(a, b)) {
        Check(c.olderCount > 0 || c.newerCount > 0);
        Check(first || c.olderStart > i);
        first = false;
        equalRun(c.olderStart, c.newerStart);
        i += c.olderCount;
        j += c.newerCount;
        Check(i <= a.size() && j <= b.size());
    }
    equalRun(a.size(), b.size());
    Check(j == b.size());
    return 0;
}
