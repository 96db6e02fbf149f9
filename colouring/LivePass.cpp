// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/LivePass.h"

#include <algorithm>
#include <climits>

namespace brindle {

void TLivePass::ReadAll() {
    FPending = true;
    FLine = 0;
    FCol = 0;
    FOpen = 0;
    FMinEnd = INT_MAX;
}

void TLivePass::RestartAt(int line, int lineCount, const ScanOf& scanOf) {
    // The nearest line at or before it whose state is known; the text's start always is.
    line = std::clamp(line, 0, std::max(0, lineCount - 1));
    while (line > 0 && (scanOf(line) == kUnknownScan || (scanOf(line) & kInexactScan)))
        --line;
    FLine = line;
    FCol = 0;
    const LiveScanState scan = line == 0 ? 0 : scanOf(line);
    FOpen = scan == kUnknownScan ? 0 : scan;
}

void TLivePass::LinesChanged(int first, int oldLast, int last, int lineCount,
                             const ScanOf& scanOf) {
    const int delta = last - oldLast;
    auto shifted = [&](int line) {
        return line == INT_MAX ? line : line > oldLast ? line + delta : line;
    };
    if (!FPending) {
        FPending = true;
        FMinEnd = last + 1;
        RestartAt(first, lineCount, scanOf);
        return;
    }
    // The changed lines are read again whatever the reading finds before them.
    FMinEnd = std::max(shifted(FMinEnd), last + 1);
    if (first > FLine)
        return; // the reading gets there on its way
    // The reading goes back to the change. The line where it stood keeps the state read at its
    // start but not yet the colours of that state, and the lines after it have not been read
    // since the text changed before them: the reading ends past them all.
    if (FLine > oldLast)
        FMinEnd = std::max(FMinEnd, FLine + delta + 1);
    RestartAt(first, lineCount, scanOf);
}

bool TLivePass::EndsAt(int line, LiveScanState state, LiveScanState kept) {
    if (line < FMinEnd || kept != state || (state & kInexactScan))
        return false;
    FPending = false;
    return true;
}

void TLivePass::StandAt(int line, int col, LiveScanState open) {
    FLine = line;
    FCol = col;
    FOpen = open;
}

} // namespace brindle
