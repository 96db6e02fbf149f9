// SPDX-License-Identifier: GPL-3.0-or-later
// The control's format layer: the formats kept beside the text, line by line, and applied
// to a line's layout only when the line is laid out. Shared by the control's sources.
#pragma once

#include "colouring/FilterRoles.h"
#include "colouring/LivePass.h"
#include "platform/PositionMap.h"
#include "platform/RichEdit.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace brindle::ui {

// A stretch of a line in one format, reaching to the next run's start (the last one to the
// line's end). Its format index refers to FormatLayer's table; 0 is the control's defaults.
struct Run {
    int32_t start;
    int32_t fmt;
};

// What the format layer keeps for one line (one block of the text document).
struct BlockInfo {
    // Empty: the defaults throughout. Otherwise runs[0].start is 0, starts rise, neighbours
    // differ, and the last run's format is also that of the line break after the line.
    std::vector<Run> runs;
    int32_t length = 0;              // characters, without the line break
    LineBreak brk = LineBreak::None; // how the file ends this line
    bool applied = false;            // the block's QTextLayout holds these formats
    // Live colouring: the kind of the token that holds the line's start inside it, 0 when
    // the line starts between tokens or at one's start, kUnknownScan when not yet scanned.
    LiveScanState scan = kUnknownScan;
    // The file's line goes on in the next block: a piece of a long line, whose break to the
    // next piece is the control's own and no character of the text.
    bool cont = false;
};

// One change of the lines' runs: lines [line, line + before.size()) became after.
struct RunChange {
    int32_t line = 0;
    std::vector<BlockInfo> before;
    std::vector<BlockInfo> after;
};

// The run changes made with each step of the text's undo history, so that undoing a step puts
// back the formats its text had and redoing it those it got. Steps are keyed by the text
// history's count of undoable commands after them.
class FormatHistory {
public:
    void Record(int key, RunChange change);
    // What replaying a step does to the runs: lines [first, first + count) of the blocks as
    // they stand become blocks.
    struct Replay {
        bool found = false;
        int32_t first = 0;
        int32_t count = 0;
        std::vector<BlockInfo> blocks;
    };
    // Made before the text undoes the step it stands at (key), or redoes the next one, from
    // the blocks as they stand; applied once the text changed. Redo sets *key to the key the
    // text should stand at afterwards.
    Replay Undo(int key, const std::vector<BlockInfo>& blocks) const;
    Replay Redo(int current, const std::vector<BlockInfo>& blocks, int* key) const;
    // The text history now stands at key (after an undo or redo).
    void MovedTo(int key) { FLast = key; }
    void Clear();

private:
    std::map<int, std::vector<RunChange>> FSteps;
    int FLast = 0;
};

// A format of the table: how the text looks, and the colour role that gives its screen colour.
struct RoledFormat {
    TextFormat format;
    ColourRole role = ColourRole::None;
    bool operator==(const RoledFormat&) const = default;
};

struct RoledFormatHash {
    size_t operator()(const RoledFormat& r) const noexcept {
        const TextFormat& f = r.format;
        size_t h = std::hash<std::string>()(f.fontName);
        h = h * 1000003u ^ static_cast<uint32_t>(f.sizeHalfPoints);
        h = h * 1000003u ^ f.color;
        h = h * 1000003u ^ static_cast<uint32_t>(r.role);
        return h ^ (f.bold ? 1u : 0u) ^ (f.italic ? 2u : 0u) ^ (f.underline ? 4u : 0u);
    }
};

inline int32_t FmtAt(const BlockInfo& b, int32_t offset) {
    if (b.runs.empty())
        return 0;
    auto it = std::upper_bound(b.runs.begin(), b.runs.end(), offset,
                               [](int32_t off, const Run& r) { return off < r.start; });
    return it == b.runs.begin() ? b.runs.front().fmt : std::prev(it)->fmt;
}

inline int32_t BreakFmt(const BlockInfo& b) {
    return b.runs.empty() ? 0 : b.runs.back().fmt;
}

// Appends run to runs keeping them normal: a run starting where the last one starts replaces
// it, one in the last one's format adds nothing.
inline void PushRun(std::vector<Run>& runs, Run run) {
    if (!runs.empty() && runs.back().start >= run.start) {
        runs.pop_back();
        if (!runs.empty() && runs.back().fmt == run.fmt)
            return;
    }
    if (!runs.empty() && runs.back().fmt == run.fmt)
        return;
    runs.push_back(run);
}

inline void FinishRuns(std::vector<Run>& runs) {
    if (runs.size() == 1 && runs.front().fmt == 0)
        runs.clear();
    else if (!runs.empty())
        runs.front().start = 0;
    runs.shrink_to_fit();
}

// Replaces each "\r\n" by "\n" and each other CR and U+2029 (and U+2028 when lineSeparators)
// by "\n", keeping runs on the characters they covered.
inline void NormalizeBreaks(std::u16string& text, std::vector<RtfIndexedRun>& runs,
                            bool lineSeparators) {
    auto isBreak = [lineSeparators](char16_t ch) {
        return ch == u'\r' || ch == 0x2029 || (ch == 0x2028 && lineSeparators);
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return;
    size_t w = 0;
    size_t r = 0;
    size_t run = 0;
    const size_t n = text.size();
    for (; r < n; ++r) {
        while (run < runs.size() && static_cast<size_t>(runs[run].start) == r) {
            runs[run].start = static_cast<int32_t>(w);
            ++run;
        }
        char16_t ch = text[r];
        if (ch == u'\r') {
            if (r + 1 < n && text[r + 1] == u'\n')
                continue;
            ch = u'\n';
        } else if (ch == 0x2029 || (ch == 0x2028 && lineSeparators)) {
            ch = u'\n';
        }
        text[w++] = ch;
    }
    for (; run < runs.size(); ++run)
        runs[run].start = static_cast<int32_t>(std::min<size_t>(w, runs[run].start));
    text.resize(w);
    // Runs that lost all their characters.
    std::vector<RtfIndexedRun> kept;
    kept.reserve(runs.size());
    for (const RtfIndexedRun& x : runs) {
        if (!kept.empty() && kept.back().start == x.start)
            kept.pop_back();
        if (!kept.empty() && kept.back().format == x.format)
            continue;
        kept.push_back(x);
    }
    runs.swap(kept);
}

inline QString NormalizedPlain(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& ch : text)
        if (ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = u'\n';
    return text;
}

// Qt lays out a word too long for a line in time growing with the square of its length; a
// document holding such a word (a minified script, an inline image) wraps anywhere instead.
constexpr int32_t kLongWord = 4000;

// lengths are those of text's lines, or with cont those of their pieces (see CutLongLines);
// with cutIn, text holds a "\n" after each piece that goes on, read as part of its word.
inline bool HasLongWord(const QString& text, const std::vector<int32_t>& lengths,
                        const std::vector<uint8_t>* cont = nullptr, bool cutIn = false) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    int64_t lineStart = 0;
    int64_t length = 0;
    for (size_t k = 0; k < lengths.size(); ++k) {
        length += lengths[k];
        if (cont && (*cont)[k]) {
            length += cutIn ? 1 : 0;
            continue;
        }
        if (length > kLongWord) {
            int32_t run = 0;
            for (int64_t i = lineStart; i < lineStart + length; ++i) {
                run = (p[i] == u' ' || p[i] == u'\t') ? 0 : run + 1;
                if (run > kLongWord)
                    return true;
            }
        }
        lineStart += length + 1;
        length = 0;
    }
    return false;
}

// Qt lays a block out whole whenever it changes, and shapes all of it to show any part: a
// line longer than kLongLine is kept as pieces of about kPiece characters, each a block of
// its own, which the control joins again wherever it gives out text or positions.
constexpr int32_t kLongLine = 3072;
constexpr int32_t kPiece = 2048;

// Cuts each line of text (lines gives their lengths, a "\n" after each but the last) longer
// than kLongLine into pieces: after a "}", ";", ",", ">" or space near kPiece characters when
// there is one, never inside a surrogate pair. Returns false when no line is that long;
// otherwise pieces holds the lengths of the pieces and cont whether each goes on in the next.
inline bool CutLongLines(const char16_t* text, const std::vector<int32_t>& lines,
                         std::vector<int32_t>& pieces, std::vector<uint8_t>& cont) {
    if (std::none_of(lines.begin(), lines.end(), [](int32_t n) { return n > kLongLine; }))
        return false;
    pieces.clear();
    cont.clear();
    pieces.reserve(lines.size() + 16);
    cont.reserve(lines.size() + 16);
    int64_t lineStart = 0;
    for (int32_t length : lines) {
        const char16_t* p = text + lineStart;
        int32_t s = 0;
        while (length - s > kLongLine) {
            int32_t cut = s + kPiece;
            for (int32_t at = cut; at > s + kPiece / 2; --at) {
                const char16_t ch = p[at - 1];
                if (ch == u'}' || ch == u';' || ch == u',' || ch == u'>' || ch == u' ') {
                    cut = at;
                    break;
                }
            }
            if (p[cut] >= 0xDC00 && p[cut] <= 0xDFFF)
                --cut;
            pieces.push_back(cut - s);
            cont.push_back(1);
            s = cut;
        }
        pieces.push_back(length - s);
        cont.push_back(0);
        lineStart += length + 1;
    }
    return true;
}

// text with a "\n" after each of its pieces that goes on in the next (pieces and cont as
// CutLongLines gives them): the text of the blocks that hold it.
inline QString WithCuts(const QString& text, const std::vector<int32_t>& pieces,
                        const std::vector<uint8_t>& cont) {
    const qsizetype cuts = std::count(cont.begin(), cont.end(), uint8_t(1));
    QString out;
    out.resize(text.size() + cuts);
    const QChar* from = text.constData();
    QChar* to = out.data();
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::copy_n(from, pieces[i], to);
        from += pieces[i];
        to += pieces[i];
        if (i + 1 < pieces.size()) {
            *to++ = u'\n';
            if (!cont[i])
                ++from;
        }
    }
    return out;
}

// The block format property that marks a block as a piece of a long line after the cut
// before it. It lives in the document so that undo and redo restore it with the text; a
// line break typed or inserted goes in with a block format without it.
constexpr int kPieceAfterCut = QTextFormat::UserProperty + 0x1C07;

inline bool IsPieceAfterCut(const QTextBlock& block) {
    return block.blockFormat().hasProperty(kPieceAfterCut);
}

// The character format property of a stand-in for a frame mark (see IsFrameMark): only the
// characters that have it go back to U+FDD0 and U+FDD1 when the text leaves the control, so
// a U+F8D0 or U+F8D1 of the text's own stays itself. It lives in the document, so it travels
// with its character through edits, undo and redo.
constexpr int kFrameMarkStandIn = QTextFormat::UserProperty + 0x1C08;

// Inserts text at the cursor (replacing its selection) with each U+FDD0 and U+FDD1 as its
// marked stand-in; no other character takes the mark, not even from the one before it.
inline void InsertText(QTextCursor& c, const QString& text) {
    QTextCharFormat plain = c.charFormat();
    plain.clearProperty(kFrameMarkStandIn);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.constData()),
                                   static_cast<size_t>(text.size()));
    if (!HasFrameMarks(view)) {
        c.insertText(text, plain);
        return;
    }
    QTextCharFormat marked = plain;
    marked.setProperty(kFrameMarkStandIn, true);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (!IsFrameMark(ch))
            continue;
        if (i > from)
            c.insertText(text.mid(from, i - from), plain);
        c.insertText(QString(QChar(FrameMarkStandIn(ch))), marked);
        from = i + 1;
    }
    if (from < text.size())
        c.insertText(text.mid(from), plain);
}

// The characters of block as the file holds them: its marked stand-ins as frame marks again.
inline QString FileText(const QTextBlock& block) {
    QString text = block.text();
    if (!HasFrameMarkStandIns(std::u16string_view(
            reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()))))
        return text;
    const int at = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid() || !f.charFormat().hasProperty(kFrameMarkStandIn))
            continue;
        const qsizetype end = std::min<qsizetype>(f.position() - at + f.length(), text.size());
        for (qsizetype i = std::max(0, f.position() - at); i < end; ++i)
            if (IsFrameMarkStandIn(text[i].unicode()))
                text[i] = QChar(FrameMarkOf(text[i].unicode()));
    }
    return text;
}

// The file text of the document's first blocks, as many as have been copied so far, in order.
struct TRichEdit::TextCopy {
    std::vector<QString> blocks;
    QTimer timer; // builds the rest in slices
};

// Replaces the cursor's selection with text whose "\n" are line breaks, each a break of the
// text (in a piece of a long line too, the new lines go in without the piece's mark); lines
// longer than kLongLine go in as pieces. Returns the offsets in text before which a cut
// between pieces went in, rising.
inline std::vector<int32_t> InsertLines(QTextCursor& c, const QString& text) {
    std::vector<int32_t> cuts;
    c.beginEditBlock();
    c.removeSelectedText();
    std::vector<int32_t> lengths;
    for (qsizetype at = 0;;) {
        const qsizetype nl = text.indexOf(u'\n', at);
        lengths.push_back(static_cast<int32_t>((nl < 0 ? text.size() : nl) - at));
        if (nl < 0)
            break;
        at = nl + 1;
    }
    std::vector<int32_t> pieces;
    std::vector<uint8_t> cont;
    if (CutLongLines(reinterpret_cast<const char16_t*>(text.constData()), lengths, pieces, cont)) {
        lengths.swap(pieces);
    } else if (lengths.size() == 1 || !IsPieceAfterCut(c.block())) {
        InsertText(c, text);
        c.endEditBlock();
        return cuts;
    } else {
        cont.assign(lengths.size(), 0);
    }
    QTextBlockFormat piece;
    piece.setProperty(kPieceAfterCut, true);
    int32_t at = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        InsertText(c, text.mid(at, lengths[i]));
        at += lengths[i];
        if (i + 1 == lengths.size())
            break;
        if (cont[i]) {
            cuts.push_back(at);
            c.insertBlock(piece);
        } else {
            c.insertBlock(QTextBlockFormat());
            ++at;
        }
    }
    c.endEditBlock();
    return cuts;
}

// The formats beside the text: a table of the distinct formats, and for each line its runs.
// A format keeps its colour role; the Qt formats the lines are laid out with take their colour
// from the control's scheme, so a change of scheme only makes them again.
class FormatLayer {
public:
    explicit FormatLayer(TRichEdit& owner) : FOwner(owner) {
        FFormats.emplace_back(); // 0: the control's defaults, read from the widget
        FRoles.push_back(ColourRole::Text);
        FCharFormats.emplace_back();
    }

    QTextDocument* Doc() const { return FOwner.document(); }

    TextFormat DefaultFormat() const {
        TextFormat f;
        const QFont font = FOwner.font();
        f.fontName = font.family().toStdString();
        const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
        f.sizeHalfPoints = static_cast<int32_t>(pt * 2 + 0.5);
        f.bold = font.bold();
        f.italic = font.italic();
        f.underline = font.underline();
        f.color = FOwner.FDefaultColour;
        return f;
    }

    TextFormat FormatOf(int32_t id) const {
        return id == 0 ? DefaultFormat() : FFormats[static_cast<size_t>(id)];
    }

    ColourRole RoleOf(int32_t id) const { return FRoles[static_cast<size_t>(id)]; }

    // The format's id. A format given without a role takes that of the filters' format it
    // equals; failing that it keeps its own colour in every scheme, but for the colour of a
    // role in the classic scheme (see SchemeColour).
    int32_t Intern(const TextFormat& f, ColourRole role = ColourRole::None) {
        if ((role == ColourRole::None || role == ColourRole::Text) && f == DefaultFormat())
            return 0;
        if (role == ColourRole::None)
            role = RoleOfFilterFormat(f);
        auto [it, inserted] =
            FIndex.try_emplace(RoledFormat{f, role}, static_cast<int32_t>(FFormats.size()));
        if (inserted) {
            FFormats.push_back(f);
            FRoles.push_back(role);
            FCharFormats.emplace_back();
        }
        return it->second;
    }

    // The Qt format of id in colour.
    QTextCharFormat MakeCharFormat(int32_t id, uint32_t colour) const {
        QTextCharFormat cf;
        const TextFormat& f = FFormats[static_cast<size_t>(id)];
        // Under a display font the formats keep to colour and style.
        if (!f.fontName.empty() && !FOwner.FHasDisplayFont)
            cf.setFontFamilies(QStringList{QString::fromStdString(f.fontName)});
        if (!FOwner.FHasDisplayFont || FOwner.FClassicSizes)
            cf.setFontPointSize(f.sizeHalfPoints / 2.0);
        cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(f.italic);
        cf.setFontUnderline(f.underline);
        cf.setForeground(QColor::fromRgb(colour | 0xFF000000u));
        return cf;
    }

    // The Qt format of id on screen: its colour from the control's scheme.
    const QTextCharFormat& CharFormat(int32_t id) {
        QTextCharFormat& cf = FCharFormats[static_cast<size_t>(id)];
        if (!cf.isValid() || cf.propertyCount() == 0)
            cf = MakeCharFormat(id, SchemeColour(SchemeOf(FOwner.FScheme), RoleOf(id),
                                                 FFormats[static_cast<size_t>(id)].color));
        return cf;
    }

    // The Qt format of id as it leaves the program: in its own (classic) colour.
    QTextCharFormat ClassicCharFormat(int32_t id) const {
        return MakeCharFormat(id, FFormats[static_cast<size_t>(id)].color);
    }

    QList<QTextLayout::FormatRange> Ranges(const BlockInfo& b) {
        QList<QTextLayout::FormatRange> list;
        const size_t n = b.runs.size();
        for (size_t i = 0; i < n; ++i) {
            const Run& r = b.runs[i];
            const int32_t end = i + 1 < n ? b.runs[i + 1].start : b.length;
            if (r.fmt == 0 || end <= r.start)
                continue;
            QTextLayout::FormatRange range;
            range.start = r.start;
            range.length = end - r.start;
            range.format = CharFormat(r.fmt);
            list.push_back(range);
        }
        return list;
    }

    // Gives the block's layout its formats if it lacks them. Called before Qt lays a block
    // out, and before painting.
    void EnsureApplied(const QTextBlock& block) {
        if (FResetting)
            return;
        const int n = block.blockNumber();
        if (n < 0 || static_cast<size_t>(n) >= FBlocks.size())
            return;
        BlockInfo& b = FBlocks[static_cast<size_t>(n)];
        if (b.applied || b.length != block.length() - 1)
            return;
        if (b.runs.empty() && block.layout()->formats().isEmpty()) {
            b.applied = true;
            return;
        }
        b.applied = true;
        block.layout()->setFormats(Ranges(b));
        // Setting formats leaves a pending change on the document that the next edit would
        // report as its own; marking the block dirty settles it now. The caller lays the
        // block out, so the document layout is not told; the screen is, unless it is being
        // painted now.
        FSettling = true;
        Doc()->markContentsDirty(block.position(), block.length());
        FSettling = false;
        if (!FOwner.FPainting)
            FOwner.viewport()->update();
    }

    // Forgets the Qt formats made from the table and lays every line out again with new
    // ones, after the way formats are shown changed. The runs stay: neither the text, its
    // history nor its modified state changes.
    void RebuildCharFormats() {
        for (QTextCharFormat& cf : FCharFormats)
            cf = QTextCharFormat();
        if (!FBlocks.empty())
            Reapply(0, static_cast<int>(FBlocks.size()) - 1);
    }

    // Re-sends the formats of the blocks [first, last] that are laid out, after their runs
    // changed, and has Qt lay them out again.
    void Reapply(int first, int last) {
        QTextBlock block = Doc()->findBlockByNumber(first);
        int from = -1;
        int to = -1;
        for (int n = first; n <= last && block.isValid(); ++n, block = block.next()) {
            BlockInfo& b = FBlocks[static_cast<size_t>(n)];
            if (!b.applied)
                continue; // never laid out: it gets its formats when it is
            block.layout()->setFormats(Ranges(b));
            if (from < 0)
                from = block.position();
            to = block.position() + block.length();
        }
        if (from >= 0)
            Doc()->markContentsDirty(from, to - from);
    }

    // Keeps the runs in step with an edit of the text: [from, from + removed) of the old text
    // became [from, from + added). The new characters take the control's defaults. Sets
    // FChangedLines to the lines [first, last] that now hold the change.
    bool OnContentsChange(int from, int removed, int added) {
        QTextDocument* doc = Doc();
        const int total = doc->characterCount();
        if (from + added > total - 1) {
            // A change reaching the end of the document counts its final separator too.
            const int excess = from + added - (total - 1);
            added -= excess;
            removed -= excess;
        }
        if (from < 0 || removed < 0 || added < 0 || FBlocks.empty())
            return false;
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock lastNew = doc->findBlock(from + added);
        if (!first.isValid() || !lastNew.isValid())
            return false;
        const int f = first.blockNumber();
        const int nL = lastNew.blockNumber();
        const int oldCount = static_cast<int>(FBlocks.size());
        const int oL = nL - (doc->blockCount() - oldCount);
        if (f >= oldCount || oL < f || oL >= oldCount)
            return false;
        const int blockStart = first.position();
        const int headLen = from - blockStart;
        int64_t oldStart = blockStart;
        for (int k = f; k < oL; ++k)
            oldStart += FBlocks[static_cast<size_t>(k)].length + 1;
        const int64_t tailOff = static_cast<int64_t>(from) + removed - oldStart;
        const BlockInfo& oldFirst = FBlocks[static_cast<size_t>(f)];
        const BlockInfo& oldLast = FBlocks[static_cast<size_t>(oL)];
        if (headLen < 0 || headLen > oldFirst.length || tailOff < 0 || tailOff > oldLast.length ||
            (f == oL && tailOff < headLen))
            return false;

        // New characters come in plain; who inserts them coloured restyles them.
        const int32_t insFmt = 0;
        if (!FLiveOwns)
            FScannedAs = LiveLanguage::None;

        std::vector<BlockInfo> fresh(static_cast<size_t>(nL - f + 1));
        // Head: what stays of the first line before the change.
        std::vector<Run>& headRuns = fresh.front().runs;
        for (const Run& r : oldFirst.runs) {
            if (r.start >= headLen)
                break;
            PushRun(headRuns, r);
        }
        if (headLen > 0 && headRuns.empty())
            PushRun(headRuns, Run{0, 0});
        // The inserted characters.
        if (added > 0 || f != nL)
            PushRun(headRuns, Run{headLen, insFmt});
        for (int k = f + 1; k <= nL; ++k)
            fresh[static_cast<size_t>(k - f)].runs.push_back(Run{0, insFmt});
        // Tail: what stays of the old last line after the change.
        const int32_t tailAt = from + added - lastNew.position();
        std::vector<Run>& tailRuns = fresh.back().runs;
        PushRun(tailRuns, Run{tailAt, FmtAt(oldLast, static_cast<int32_t>(tailOff))});
        for (const Run& r : oldLast.runs)
            if (r.start > tailOff)
                PushRun(tailRuns, Run{static_cast<int32_t>(r.start - tailOff + tailAt), r.fmt});

        // A change that came with its runs planned takes them when it is the change planned.
        PlannedRuns planned;
        std::swap(planned, FPlanned);
        const bool usePlan =
            planned.block == f && planned.position == blockStart &&
            planned.length == int64_t{lastNew.position()} + lastNew.length() - 1 - blockStart;
        if (usePlan)
            SliceRuns(planned, first, fresh, FOwner.FLineBreak);

        fresh.front().scan = oldFirst.scan; // what comes before the line is unchanged
        QTextBlock block = first;
        for (size_t i = 0; i < fresh.size(); ++i, block = block.next()) {
            BlockInfo& b = fresh[i];
            b.length = block.length() - 1;
            if (!usePlan || i + 1 == fresh.size())
                b.brk = i + 1 < fresh.size() ? FOwner.FLineBreak : oldLast.brk;
            b.cont = i + 1 < fresh.size() ? false : oldLast.cont;
            // Runs past the end can only come from a change Qt reported loosely.
            while (!b.runs.empty() && b.runs.back().start > b.length)
                b.runs.pop_back();
            FinishRuns(b.runs);
        }

        // Pieces of long lines before the change keep their numbers; a change of the number of
        // blocks renumbers those after it.
        bool contChanged = FMap.MayHaveCuts() && nL != oL;
        for (int k = f; k <= oL && !contChanged; ++k)
            contChanged = FBlocks[static_cast<size_t>(k)].cont;

        // Put the new blocks in place of the old ones, shifting the rest once.
        const size_t oldN = static_cast<size_t>(oL - f + 1);
        const size_t newN = fresh.size();
        const bool record = Recording();
        RunChange change;
        if (record) {
            change.line = f;
            change.before.assign(std::make_move_iterator(FBlocks.begin() + f),
                                 std::make_move_iterator(FBlocks.begin() + oL + 1));
            change.after = fresh;
        }
        const size_t common = std::min(oldN, newN);
        auto at = FBlocks.begin() + f;
        std::move(fresh.begin(), fresh.begin() + static_cast<ptrdiff_t>(common), at);
        if (oldN > newN)
            FBlocks.erase(at + static_cast<ptrdiff_t>(common), at + static_cast<ptrdiff_t>(oldN));
        else if (newN > oldN)
            FBlocks.insert(at + static_cast<ptrdiff_t>(common),
                           std::make_move_iterator(fresh.begin() + static_cast<ptrdiff_t>(common)),
                           std::make_move_iterator(fresh.end()));

        // Which breaks are a long line's own is read back from the document, where the block
        // after each carries the mark (undo and redo bring it back with the text).
        QTextBlock around = f > 0 ? first.previous() : first;
        for (int k = std::max(0, f - 1); k <= nL && around.isValid(); ++k) {
            const QTextBlock next = around.next();
            const bool c = next.isValid() && IsPieceAfterCut(next);
            BlockInfo& b = FBlocks[static_cast<size_t>(k)];
            if (b.cont != c) {
                b.cont = c;
                contChanged = true;
            }
            around = next;
        }
        if (contChanged)
            FMap.PiecesChanged();

        if (f == nL && f == oL) {
            // Qt lays this one block out straight after the change.
            BlockInfo& b = FBlocks[static_cast<size_t>(f)];
            if (b.runs.empty() && first.layout()->formats().isEmpty()) {
                b.applied = true;
            } else {
                first.layout()->setFormats(Ranges(b));
                b.applied = true;
            }
        }
        if (record)
            FHistory.Record(Doc()->availableUndoSteps(), std::move(change));
        FChangedFirst = f;
        FChangedLast = nL;
        FChangedOldLast = oL;
        return true;
    }

    // Runs for the lines of the next change, planned by who makes it: over document positions
    // from the start of block `block` (at `position`) through the end of the last changed
    // line, `length` characters in all, each block's break one character. breaks holds the
    // positions of the line breaks that keep their kind, rising; the others are new.
    struct PlannedRuns {
        int block = -1;
        int position = -1;
        int64_t length = -1;
        std::vector<Run> runs;
        std::vector<std::pair<int32_t, LineBreak>> breaks;
    };
    // Gives blocks, from block on, their runs and breaks as planned; new breaks are newBreak.
    static void SliceRuns(const PlannedRuns& plan, QTextBlock block, std::vector<BlockInfo>& blocks,
                          LineBreak newBreak) {
        const std::vector<Run>& flat = plan.runs;
        int64_t start = 0; // of the block, in flat positions
        size_t r = 0;
        size_t k = 0; // in plan.breaks
        for (BlockInfo& b : blocks) {
            const int32_t length = block.length() - 1;
            const QTextBlock next = block.next();
            // A piece of a long line has no break character of its own.
            const int64_t end = start + length - (next.isValid() && IsPieceAfterCut(next) ? 1 : 0);
            while (r + 1 < flat.size() && flat[r + 1].start <= start)
                ++r;
            b.runs.clear();
            for (size_t i = r; i < flat.size() && flat[i].start <= end; ++i)
                PushRun(b.runs,
                        Run{static_cast<int32_t>(std::max<int64_t>(flat[i].start, start) - start),
                            flat[i].fmt});
            while (k < plan.breaks.size() && plan.breaks[k].first < start + length)
                ++k;
            b.brk = k < plan.breaks.size() && plan.breaks[k].first == start + length
                        ? plan.breaks[k].second
                        : newBreak;
            start += length + 1;
            block = next;
        }
    }

    // Whether changes of the runs go into the history: not while a step is replayed.
    bool Recording() const { return !FReplaying && Doc()->isUndoRedoEnabled(); }

    // Gives the lines the runs of an RTF document's text, whose "\n" are the line breaks.
    void AttachRuns(const std::vector<RtfIndexedRun>& runs, const std::vector<int32_t>& fmtMap) {
        if (runs.empty())
            return;
        int32_t lineStart = 0;
        size_t run = 0;
        for (BlockInfo& b : FBlocks) {
            const int32_t end = lineStart + b.length;
            // Runs reaching into [lineStart, end]; the one at `end` colours the line break
            // (a piece going on in the next block has none).
            while (run + 1 < runs.size() && runs[run + 1].start <= lineStart)
                ++run;
            b.runs.clear();
            for (size_t r = run; r < runs.size() && runs[r].start <= end - (b.cont ? 1 : 0); ++r) {
                const int32_t s = std::max(runs[r].start, lineStart) - lineStart;
                PushRun(b.runs, Run{s, fmtMap[static_cast<size_t>(runs[r].format)]});
            }
            FinishRuns(b.runs);
            b.applied = false;
            lineStart = end + (b.cont ? 0 : 1);
        }
    }

    // Rebuilds the runs from the text alone, every character in the default format; the way
    // back to a consistent state should an edit ever be reported in a way not understood.
    void Resync() {
        FHistory.Clear();
        FScannedAs = LiveLanguage::None;
        QTextDocument* doc = Doc();
        std::vector<BlockInfo> blocks(static_cast<size_t>(doc->blockCount()));
        size_t i = 0;
        for (QTextBlock b = doc->begin(); b.isValid() && i < blocks.size(); b = b.next(), ++i) {
            blocks[i].length = b.length() - 1;
            blocks[i].brk = b.next().isValid() ? FOwner.FLineBreak : LineBreak::None;
            if (i < FBlocks.size())
                blocks[i].brk = FBlocks[i].brk;
            blocks[i].cont = b.next().isValid() && IsPieceAfterCut(b.next());
        }
        if (!blocks.empty()) {
            blocks.back().brk = LineBreak::None;
            blocks.back().cont = false;
        }
        FBlocks.swap(blocks);
        FMap.PiecesChanged();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (!b.layout()->formats().isEmpty())
                b.layout()->clearFormats();
        doc->markContentsDirty(0, doc->characterCount());
    }

    // Changes the formats of document positions [from, to): to fmt, or to the parts of
    // format named by parts on top of each character's own.
    void Restyle(int from, int to, const TextFormat* format, unsigned parts, int32_t fmt) {
        if (FLiveOwns || FRestylesHeld)
            return;
        QTextDocument* doc = Doc();
        to = std::min(to, doc->characterCount() - 1);
        if (from < 0)
            from = 0;
        if (to <= from)
            return;
        FScannedAs = LiveLanguage::None;
        QTextBlock block = doc->findBlock(from);
        const int firstN = block.blockNumber();
        int n = firstN;
        std::unordered_map<int32_t, int32_t> merged;
        const bool record = Recording();
        RunChange change;
        change.line = firstN;
        for (; block.isValid() && block.position() < to; block = block.next(), ++n) {
            if (static_cast<size_t>(n) >= FBlocks.size())
                break;
            BlockInfo& b = FBlocks[static_cast<size_t>(n)];
            // The range within the line; its end may take in the line break.
            const int32_t a = std::max(0, from - block.position());
            const int32_t e = std::min(b.length + 1, to - block.position());
            if (e <= a)
                continue;
            std::vector<Run> out;
            out.reserve(b.runs.size() + 2);
            const std::vector<Run> old = b.runs.empty() ? std::vector<Run>{Run{0, 0}} : b.runs;
            auto newFmt = [&](int32_t oldFmt) {
                if (!format)
                    return fmt;
                auto [it, inserted] = merged.try_emplace(oldFmt, 0);
                if (inserted) {
                    TextFormat t = FormatOf(oldFmt);
                    // A colour given by hand replaces the role's.
                    const ColourRole role = parts & fpColor ? ColourRole::None : RoleOf(oldFmt);
                    if (parts & fpName)
                        t.fontName = format->fontName;
                    if (parts & fpSize)
                        t.sizeHalfPoints = format->sizeHalfPoints;
                    if (parts & fpStyle) {
                        t.bold = format->bold;
                        t.italic = format->italic;
                        t.underline = format->underline;
                    }
                    if (parts & fpColor)
                        t.color = format->color;
                    it->second = Intern(t, role);
                }
                return it->second;
            };
            for (size_t i = 0; i < old.size(); ++i) {
                const int32_t rs = old[i].start;
                const int32_t re = i + 1 < old.size() ? old[i + 1].start : b.length + 1;
                // Up to three pieces: before a, inside [a, e), after e.
                if (rs < a)
                    PushRun(out, Run{rs, old[i].fmt});
                const int32_t is = std::max(rs, a);
                const int32_t ie = std::min(re, e);
                if (is < ie)
                    PushRun(out, Run{is, newFmt(old[i].fmt)});
                if (re > e && std::max(rs, e) < re)
                    PushRun(out, Run{std::max(rs, e), old[i].fmt});
            }
            FinishRuns(out);
            if (record) {
                // Lines left out between restyled ones go in unchanged.
                while (change.line + static_cast<int32_t>(change.before.size()) < n) {
                    const BlockInfo& skipped =
                        FBlocks[static_cast<size_t>(change.line + change.before.size())];
                    change.before.push_back(skipped);
                    change.after.push_back(skipped);
                }
                change.before.push_back(b);
                b.runs.swap(out);
                change.after.push_back(b);
            } else {
                b.runs.swap(out);
            }
        }
        if (record && !change.before.empty())
            FHistory.Record(Doc()->availableUndoSteps(), std::move(change));
        Reapply(firstN, n - 1);
    }

    bool Continues(int n) const { return FMap.Continues(n); }

    TRichEdit& FOwner;
    std::vector<BlockInfo> FBlocks;
    // Control positions and lines against the document's, over FBlocks.
    PositionMap FMap{FOwner, FBlocks};
    std::vector<TextFormat> FFormats;
    std::vector<ColourRole> FRoles; // of each format
    std::vector<QTextCharFormat> FCharFormats;
    std::unordered_map<RoledFormat, int32_t, RoledFormatHash> FIndex;
    bool FResetting = false;
    bool FSettling = false; // EnsureApplied settles the change setting formats left
    FormatHistory FHistory;
    bool FReplaying = false;    // the text is undoing or redoing a step: runs follow afterwards
    bool FLiveOwns = false;     // live colouring gives the formats: restyles do nothing
    bool FRestylesHeld = false; // undo or redo put the formats back: restyles do nothing
    // The runs and scan states are those the live colouring in this language gives the text
    // (set by opening a file through a syntax filter; None once anything else changed them).
    LiveLanguage FScannedAs = LiveLanguage::None;
    PlannedRuns FPlanned; // for the next change, when its maker planned them
    // Set by OnContentsChange: the changed lines, now and before.
    int FChangedFirst = 0;
    int FChangedLast = 0;
    int FChangedOldLast = 0;
};

// The document layout that lets the format layer put formats on a block before Qt lays it out.
class FormatLayout : public QPlainTextDocumentLayout {
public:
    FormatLayout(QTextDocument* doc, FormatLayer* layer)
        : QPlainTextDocumentLayout(doc), FLayer(layer) {}
    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (FLayer && block.isValid())
            FLayer->EnsureApplied(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    void documentChanged(int from, int removed, int added) override {
        if (FLayer && FLayer->FSettling)
            return;
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }
    FormatLayer* FLayer;
};

} // namespace brindle::ui
