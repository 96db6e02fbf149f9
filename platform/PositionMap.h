// SPDX-License-Identifier: GPL-3.0-or-later
// The one map between the control's positions and lines and those of its text document. The
// control counts each line break as two characters (CR LF) and a line as one however long it
// is; the document holds a line longer than the cut length as several blocks, its pieces,
// and the break between two pieces is a document character that is no character of the text.
// Everything that turns one kind of position into the other goes through this map.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include <cstdint>
#include <vector>

namespace brindle::ui {

struct BlockInfo;

class PositionMap {
public:
    PositionMap(const QPlainTextEdit& owner, const std::vector<BlockInfo>& blocks)
        : FOwner(owner), FBlocks(blocks) {}

    // The blocks changed which of them go on in the next one.
    void PiecesChanged() { FDirty = true; }
    // Whether block n is a piece that goes on in the next block.
    bool Continues(int n) const;
    // The numbers of the blocks that go on in the next one, rising.
    const std::vector<int32_t>& Cuts() const;
    bool HasCuts() const { return !Cuts().empty(); }
    // Whether the blocks may hold pieces, without reading them again (for use while they are
    // out of step with the document).
    bool MayHaveCuts() const { return FDirty || !FCuts.empty(); }
    // How many of the blocks before block n go on in the next one.
    int CutsBefore(int n) const;

    // The control's length and lines.
    int TextLength() const;
    int LineCount() const;
    // The line block n belongs to, and the first block of a line.
    int LineOfBlock(int n) const { return n - CutsBefore(n); }
    int FirstBlockOfLine(int line) const;
    // The length of a line, its pieces joined, without its break.
    int LineLength(int line) const;

    // A control position (clamped to the text) as a document position, and back.
    int ToDoc(int pos) const;
    int FromDoc(int docPos) const;
    // The line holding a control position, and where a line starts.
    int LineOf(int pos) const;
    int LineStart(int line) const;

    // Turns rising control positions into document positions, walking the blocks on from the
    // one that holds the first position given to the constructor.
    class Walker {
    public:
        Walker(const PositionMap& map, int firstPos);
        int To(int pos);
        // Whether docPos, the last position given, is the start of a piece of a long line.
        bool AtPieceStart(int docPos) const;

    private:
        const PositionMap& FMap;
        QTextBlock FBlock;
        int FNumber = 0;
        int FStart = 0; // the control position of FBlock's start
    };

private:
    const QTextDocument* Doc() const { return FOwner.document(); }
    // The control position of block k's start.
    int BlockStart(int k) const;

    const QPlainTextEdit& FOwner;
    const std::vector<BlockInfo>& FBlocks;
    mutable std::vector<int32_t> FCuts;
    mutable bool FDirty = true;
};

} // namespace brindle::ui
