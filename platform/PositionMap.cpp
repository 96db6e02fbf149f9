// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PositionMap.h"

#include "platform/FormatLayer.h"

#include <QTextDocument>

#include <algorithm>

namespace brindle::ui {

// Any n outside the blocks, including -1 for the block before the first, counts as not going on,
// so callers need no range check of their own.
bool PositionMap::Continues(int n) const {
    return n >= 0 && static_cast<size_t>(n) < FBlocks.size() &&
           FBlocks[static_cast<size_t>(n)].cont;
}

const std::vector<int32_t>& PositionMap::Cuts() const {
    // The cut list is rebuilt only after PiecesChanged has marked it dirty. The loop runs over
    // rising block numbers, so the list comes out sorted, which the lower_bound in CutsBefore
    // relies on.
    if (FDirty) {
        FCuts.clear();
        for (size_t i = 0; i < FBlocks.size(); ++i)
            if (FBlocks[i].cont)
                FCuts.push_back(static_cast<int32_t>(i));
        FDirty = false;
    }
    return FCuts;
}

int PositionMap::CutsBefore(int n) const {
    const std::vector<int32_t>& c = Cuts();
    // lower_bound counts only the cuts strictly below n. With cuts {2, 5}, n = 5 gives 1, because
    // block 5's own cut lies after its start.
    return c.empty() ? 0 : static_cast<int>(std::lower_bound(c.begin(), c.end(), n) - c.begin());
}

int PositionMap::TextLength() const {
    const QTextDocument* doc = Doc();
    // characterCount includes one closing separator, hence the -1. Each of the blockCount - 1
    // separators is already one character, so adding one more per block makes it a two-character
    // CR LF. A cut's separator is no text at all, so it loses those two again. Blocks "ab" and
    // "cd" joined by one cut: 6 - 1 + 1 - 2 = 4.
    return doc->characterCount() - 1 + doc->blockCount() - 1 - 2 * static_cast<int>(Cuts().size());
}

int PositionMap::LineCount() const {
    return Doc()->blockCount() - static_cast<int>(Cuts().size());
}

// The first block n with n - CutsBefore(n) reaching line.
int PositionMap::FirstBlockOfLine(int line) const {
    // With no cuts, block and line numbers are the same.
    if (Cuts().empty())
        return line;
    int lo = 0;
    int hi = Doc()->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        // LineOfBlock never falls as the block number rises, so a binary search finds the first
        // block of a line. A line past the last one ends the search on the last block.
        if (LineOfBlock(mid) >= line)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int PositionMap::LineLength(int line) const {
    const int first = FirstBlockOfLine(line);
    QTextBlock b = Doc()->findBlockByNumber(first);
    if (!b.isValid())
        return 0;
    // The block's own separator is left out. The loop then adds each following piece for as long
    // as the current one goes on.
    int length = b.length() - 1;
    for (int n = first; Continues(n) && (b = b.next()).isValid(); ++n)
        length += b.length() - 1;
    return length;
}

// "ab" cut from "cd": block 1 has document start 3, so 3 + 1 - 2 = 2. Without the cut it would be
// 3 + 1 = 4, after "ab" and its CR LF.
int PositionMap::BlockStart(int k) const {
    // Its document start, plus one for each break before it (a break is two characters, CR
    // LF, in the control), less two for each piece of a long line before it (whose break is
    // no character).
    return Doc()->findBlockByNumber(k).position() + k - 2 * CutsBefore(k);
}

int PositionMap::ToDoc(int pos) const {
    if (pos <= 0)
        return 0;
    const QTextDocument* doc = Doc();
    // The last block whose control start is at or before pos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        // The midpoint rounds up so that setting lo = mid always moves the search on.
        const int mid = lo + (hi - lo + 1) / 2;
        if (BlockStart(mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    // A control position between the CR and the LF, or past the text, is clamped to its block's
    // end. In "ab", CR LF, "cd", position 3 maps to document position 2.
    return b.position() + std::min(pos - BlockStart(lo), b.length() - 1);
}

int PositionMap::FromDoc(int docPos) const {
    const QTextBlock b = Doc()->findBlock(docPos);
    // A position past the last block is taken as lying in the last block.
    const int n = b.isValid() ? b.blockNumber() : Doc()->blockCount() - 1;
    return docPos + n - 2 * CutsBefore(n);
}

int PositionMap::LineOf(int pos) const {
    return LineOfBlock(Doc()->findBlock(ToDoc(pos)).blockNumber());
}

int PositionMap::LineStart(int line) const {
    const QTextBlock b = Doc()->findBlockByNumber(FirstBlockOfLine(line));
    // A line that has no block maps to the end of the text.
    return b.isValid() ? FromDoc(b.position()) : TextLength();
}

PositionMap::Walker::Walker(const PositionMap& map, int firstPos)
    : FMap(map), FBlock(map.Doc()->findBlock(map.ToDoc(firstPos))), FNumber(FBlock.blockNumber()),
      FStart(map.FromDoc(FBlock.position())) {}

int PositionMap::Walker::To(int pos) {
    for (QTextBlock next = FBlock.next(); next.isValid(); next = FBlock.next()) {
        // The next block starts after this block's characters, plus two for a CR LF only when this
        // block ends a line rather than a piece.
        const int nextStart = FStart + FBlock.length() - 1 + (FMap.Continues(FNumber) ? 0 : 2);
        if (nextStart > pos)
            break;
        FBlock = next;
        FStart = nextStart;
        ++FNumber;
    }
    // Positions must come in rising order, because the walker never steps back. A position before
    // the current block's start is clamped to that start.
    return FBlock.position() + std::clamp(pos - FStart, 0, FBlock.length() - 1);
}

bool PositionMap::Walker::AtPieceStart(int docPos) const {
    // For block 0 this asks about block -1, which Continues answers with false.
    return docPos == FBlock.position() && FMap.Continues(FNumber - 1);
}

} // namespace brindle::ui
