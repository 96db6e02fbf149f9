// SPDX-License-Identifier: GPL-3.0-or-later
// Where a live colouring pass stands, and where it may end. A pass reads the text from the
// start of a line (or on inside a line held in several pieces) and gives each line whose start
// it reaches the state it read there; it may end at a line start where that state is the one
// the line already keeps, since from there on the old colours hold. An edit made while a pass
// runs moves it back to the edit, and the pass must then get past every line it had not yet
// coloured when it was interrupted: beyond where it stood, the lines keep the states and
// colours of the text before the first edit.
#pragma once

#include <cstdint>
#include <functional>

namespace brindle {

// The state of a reading at a line's start.
using LiveScanState = uint32_t;

// The state kept for a line whose start no reading has reached.
constexpr LiveScanState kUnknownScan = 0xFF;
// Set in a state that does not hold all a reading needs to go on from there (a script nested
// deeper than its state records): no reading ends or starts at such a line.
constexpr LiveScanState kInexactScan = 0x80000000u;

class TLivePass {
public:
    // The state kept for a line (kUnknownScan when none is).
    using ScanOf = std::function<LiveScanState(int line)>;

    bool Pending() const { return FPending; }
    // Where the reading goes on: line, offset in it, the kind of the token under way there.
    int Line() const { return FLine; }
    int Col() const { return FCol; }
    LiveScanState Open() const { return FOpen; }
    // The first line at whose start the reading may end.
    int MinEnd() const { return FMinEnd; }

    // The whole text is read again from its start.
    void ReadAll();
    // Lines first..oldLast of the text were replaced by lines first..last, in a text of
    // lineCount lines; scanOf tells the states its lines keep now.
    void LinesChanged(int first, int oldLast, int last, int lineCount, const ScanOf& scanOf);
    // Whether the reading, having reached the start of line in state, ends there: true when
    // the line may end it and keeps that state. The caller stops reading then.
    bool EndsAt(int line, LiveScanState state, LiveScanState kept);
    // The reading stopped at col of line, inside a token of kind open (0: none).
    void StandAt(int line, int col, LiveScanState open);
    // Nothing is left to read.
    void Finish() { FPending = false; }

private:
    void RestartAt(int line, int lineCount, const ScanOf& scanOf);

    bool FPending = false;
    int FLine = 0;
    int FCol = 0;
    LiveScanState FOpen = 0;
    int FMinEnd = 0;
};

} // namespace brindle
