// SPDX-License-Identifier: GPL-3.0-or-later
// The control's view furniture: the gutter with line numbers, change marks and fold markers,
// the current line's background, folding, word wrap and white space. Lines here are the
// file's lines; a long line held in pieces is several blocks of one line.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"
#include "tools/CodeEditing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace brindle::ui {

namespace {

// Flags kept in a block's user state (-1 when never set): its text changed since the
// document was last unmodified; it is the first a folded region hides. The mark goes on the
// first hidden block rather than on the line that opens the region, because a line break
// typed in that line may leave its flag with either half.
constexpr int kChanged = 1;
// The flags are separate bits, so a block can carry both at once, a user state of 3.
constexpr int kFoldedFirst = 2;

// Maps the never-set state of -1 to 0, so a fresh block reads as carrying no flag; read raw, -1
// has every bit set and would test as both changed and folded.
int StateOf(const QTextBlock& b) {
    return std::max(0, b.userState());
}

// Writes the block's user state only when a flag actually flips. For example, an old state of 1
// with kFoldedFirst turned on becomes 3, and turning kChanged off in a block whose state is 2
// writes nothing.
void SetFlag(QTextBlock b, int flag, bool on) {
    const int old = StateOf(b);
    const int state = on ? old | flag : old & ~flag;
    if (state != old)
        b.setUserState(state);
}

// How long the text must be left alone before its fold regions are scanned again.
constexpr int kFoldScanDelayMs = 400;

// Sets the alpha byte to full, so each 24-bit colour from the scheme comes out opaque.
QColor Rgb(uint32_t rgb) {
    return QColor::fromRgb(rgb | 0xFF000000u);
}

} // namespace

// A child widget of the editor that has no logic of its own: painting and left clicks are passed
// to the owner, and its width comes from the owner's GutterWidthFor.
class TGutter : public QWidget {
public:
    explicit TGutter(TRichEdit& owner) : QWidget(&owner), FOwner(owner) {
        setObjectName(QStringLiteral("Gutter"));
        // The arrow replaces the text cursor that the editor would otherwise show over its margin.
        setCursor(Qt::ArrowCursor);
    }
    // Only the width matters here: the height is set through setGeometry in UpdateGutterWidth and
    // resizeEvent.
    QSize sizeHint() const override { return {FOwner.GutterWidthFor(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { FOwner.PaintGutter(event); }
    // Other buttons are ignored; the owner decides what a left click at that point does.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            FOwner.GutterPressed(event->position().toPoint());
    }

private:
    TRichEdit& FOwner;
};

// Creates the gutter and the fold timer, then wires the document and view signals to them; the
// gutter and the timer must exist before any handler below runs.
void TRichEdit::InitView() {
    FGutter = new TGutter(*this);
    FGutter->setFont(font());
    FFoldTimer = new QTimer(this);
    // Single-shot, and restarted on each edit, so a scan runs only after the text has been left
    // alone for the delay.
    FFoldTimer->setSingleShot(true);
    connect(FFoldTimer, &QTimer::timeout, this, [this] { ScanFoldsInBackground(); });
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) { ViewContentsChange(from, removed, added); });
    // Once the document is back to unmodified, for example after a save or an undo to that state,
    // every block's changed flag is cleared; the gutter is repainted only if some flag was
    // actually set.
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified)
            return;
        bool any = false;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
            if (StateOf(b) & kChanged) {
                SetFlag(b, kChanged, false);
                any = true;
            }
        if (any)
            FGutter->update();
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { ViewCaretMoved(); });
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    // On a scroll the gutter is shifted by the same dy as the text; otherwise only the strip that
    // the text area repaints is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A width of 0 means the gutter has nothing to show, so there is nothing to repaint.
        if (FGutter->width() == 0)
            return;
        if (dy)
            FGutter->scroll(0, dy);
        else
            FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    });
    UpdateGutterWidth();
}

// Acts only on the options that differ from the old ones. Turning folding on starts a scan at
// once; turning it off cancels a pending scan, shows every hidden block and drops the regions.
void TRichEdit::SetViewOptions(const TViewOptions& options) {
    const TViewOptions old = FViewOptions;
    FViewOptions = options;
    if (options.wordWrap != old.wordWrap)
        setLineWrapMode(options.wordWrap ? WidgetWidth : NoWrap);
    if (options.folding != old.folding) {
        if (options.folding) {
            FFoldTimer->start(0);
        } else {
            FFoldTimer->stop();
            UnfoldAll();
            FFolds.clear();
        }
    }
    // The current line's rectangle is forgotten, so the next caret move treats it as new. The
    // whole viewport is repainted below anyway.
    FCurrentLineRect = QRect();
    UpdateGutterWidth();
    FGutter->update();
    viewport()->update();
}

// A language of None also unfolds everything. Any other language triggers an immediate scan, but
// only while folding is on.
void TRichEdit::SetFoldLanguage(FoldLanguage language) {
    if (language == FFoldLanguage)
        return;
    FFoldLanguage = language;
    if (language == FoldLanguage::None) {
        UnfoldAll();
        FFolds.clear();
    } else if (FViewOptions.folding) {
        FFoldTimer->start(0);
    }
    UpdateGutterWidth();
    FGutter->update();
}

int TRichEdit::GutterWidthFor() const {
    const bool folds = FViewOptions.folding && FFoldLanguage != FoldLanguage::None;
    if (!FViewOptions.lineNumbers && !FViewOptions.changeMarks && !folds)
        return 0;
    const QFontMetrics fm(font());
    int width = 4;
    if (FViewOptions.lineNumbers) {
        int digits = 1;
        // Counts the digits of the largest of 1, LineCount() and FLinesComing.
        for (int n = std::max({1, LineCount(), FLinesComing}); n >= 10; n /= 10)
            ++digits;
        width += fm.horizontalAdvance(u'9') * std::max(2, digits) + 4;
    }
    if (FViewOptions.changeMarks)
        width += 5;
    if (folds)
        width += fm.height();
    return width;
}

// Does nothing when called before the gutter exists. Otherwise the margin and the geometry are
// reset when either of them is out of step with the computed width.
void TRichEdit::UpdateGutterWidth() {
    if (!FGutter)
        return;
    const int width = GutterWidthFor();
    if (width != FGutter->width() || viewportMargins().left() != width) {
        setViewportMargins(width, 0, 0, 0);
        const QRect area = contentsRect();
        FGutter->setGeometry(area.left(), area.top(), width, area.height());
    }
}

// Keeps the gutter as tall as the contents area after each resize; the base class must lay itself
// out first.
void TRichEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (FGutter) {
        const QRect area = contentsRect();
        FGutter->setGeometry(area.left(), area.top(), GutterWidthFor(), area.height());
    }
}

// The gutter takes the editor's font, and its width is recomputed because the digit and fold
// column widths depend on the font metrics.
void TRichEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && FGutter) {
        FGutter->setFont(font());
        UpdateGutterWidth();
        FGutter->update();
    }
}

// Returns the full-width rectangle of the caret's block in viewport coordinates. The rectangle is
// empty when that block is hidden, above the first visible block or below the viewport.
QRect TRichEdit::CurrentLineRect() const {
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    if (!block.isValid() || !block.isVisible())
        return {};
    // Only a block in view has a rectangle: asking the geometry of one out of it lays it out
    // again, and a piece of a long line costs its whole shaping on each move.
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid() || block.blockNumber() < first.blockNumber())
        return {};
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    QRectF r;
    // Walks down from the first visible block, skipping hidden ones, until it reaches the caret's
    // block or passes the viewport's bottom.
    for (QTextBlock b = first;; b = b.next()) {
        if (!b.isValid())
            return {};
        if (!b.isVisible())
            continue;
        const QRectF g = blockBoundingGeometry(b).translated(offset);
        if (g.top() > height)
            return {};
        if (b == block) {
            r = g;
            break;
        }
    }
    // A piece of a long line is many rows: only the caret's is drawn.
    const int n = block.blockNumber();
    // A block is a piece of a long line when it continues into the next block or the block before
    // it continues into it; only then is the rectangle cut down to the caret's visual row.
    if (FLayer->FMap.HasCuts() && (FLayer->Continues(n) || (n > 0 && FLayer->Continues(n - 1)))) {
        const QTextLayout* layout = block.layout();
        const QTextLine line =
            layout ? layout->lineForTextPosition(c.positionInBlock()) : QTextLine();
        if (line.isValid())
            r = QRectF(r.left(), r.top() + line.y(), r.width(), line.height());
    }
    // The rectangle spans the whole viewport width, and its height is rounded up so that no
    // fractional pixel row is left unpainted.
    return QRect(0, static_cast<int>(r.top()), viewport()->width(),
                 static_cast<int>(std::ceil(r.height())));
}

// When the caret lands in a hidden block, the regions around its line are unfolded. The
// current-line highlight repaints only its old and new rectangles. The gutter is repainted only
// when the caret's file line changes, not on moves within a line.
void TRichEdit::ViewCaretMoved() {
    const int blockNumber = textCursor().blockNumber();
    if (FAnyFolded && !textCursor().block().isVisible()) {
        const int line = FLayer->FMap.LineOfBlock(blockNumber);
        UnfoldAround(line, line);
    }
    if (FViewOptions.currentLine) {
        const QRect now = CurrentLineRect();
        if (now != FCurrentLineRect) {
            viewport()->update(FCurrentLineRect);
            viewport()->update(now);
        }
    }
    const int line = FLayer->FMap.LineOfBlock(blockNumber);
    if (line != FCaretLine) {
        FCaretLine = line;
        if (FGutter->width() > 0)
            FGutter->update();
    }
}

// Each change bumps FEdits, which the background scan compares to drop a stale result. During a
// reset every region and fold is dropped. Otherwise the blocks from the one at `from` to the one
// at from + added are marked changed.
void TRichEdit::ViewContentsChange(int from, int /*removed*/, int added) {
    ++FEdits;
    if (FLayer->FResetting) {
        FFolds.clear();
        FFoldsStale = true;
        FAnyFolded = false;
        if (FViewOptions.folding && FFoldLanguage != FoldLanguage::None)
            FFoldTimer->start(kFoldScanDelayMs);
        return;
    }
    QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(from);
    QTextBlock last = doc->findBlock(from + added);
    // from + added can fall past the last block, for example on an edit at the very end of the
    // text; the last block stands in for it.
    if (!last.isValid())
        last = doc->lastBlock();
    if (!first.isValid())
        return;
    bool hiddenChanged = false;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        SetFlag(b, kChanged, true);
        hiddenChanged |= !b.isVisible();
        if (b == last)
            break;
    }
    FFoldsStale = true;
    // With no regions and nothing folded there is nothing to shift, so only a rescan is scheduled.
    if (FFolds.empty() && !FAnyFolded) {
        if (FViewOptions.folding && FFoldLanguage != FoldLanguage::None)
            FFoldTimer->start(kFoldScanDelayMs);
        return;
    }
    // The regions move with the lines until the next scan finds them again.
    const int lastLine = FLayer->FMap.LineOfBlock(last.blockNumber());
    // delta is the change in line count since the regions were last taken or shifted. For example,
    // with 3 lines removed and lastLine 10, oldLast is 13. Region 20..25 moves to 17..22; a region
    // opening at 12 goes; 5..15 becomes 5..12; 5..12 becomes 5..10.
    const int delta = LineCount() - FFoldLineCount;
    FFoldLineCount = LineCount();
    const int oldLast = lastLine - delta;
    if (delta != 0) {
        // Lines (lastLine, oldLast] are gone when lines were removed: regions opening there
        // go, those closing there close at lastLine. The order by first line stays.
        for (FoldRegion& r : FFolds) {
            if (r.first > oldLast) {
                r.first += delta;
                r.last += delta;
            } else if (r.first > lastLine) {
                r.last = r.first; // gone
            } else if (r.last > oldLast) {
                r.last += delta;
            } else if (r.last > lastLine) {
                r.last = lastLine;
            }
        }
        // A region whose last line is at most one past its first hides no line (it hides
        // first+1..last-1), so it is dropped; this includes the ones marked gone above.
        FFolds.erase(std::remove_if(FFolds.begin(), FFolds.end(),
                                    [](const FoldRegion& r) { return r.last <= r.first + 1; }),
                     FFolds.end());
    }
    // An edit inside hidden text needs the regions as they are now, so a scan is done at once, and
    // the regions covering the edited lines are unfolded.
    if (hiddenChanged) {
        UpdateFolds();
        UnfoldAround(FLayer->FMap.LineOfBlock(first.blockNumber()),
                     FLayer->FMap.LineOfBlock(last.blockNumber()));
    }
    if (FViewOptions.folding && FFoldLanguage != FoldLanguage::None)
        FFoldTimer->start(kFoldScanDelayMs);
}

// Scans synchronously on this thread and cancels any pending background scan. Lines are joined
// with '\n', but the pieces of a long line are joined with no break, so the scanner sees file
// lines.
void TRichEdit::UpdateFolds() {
    FFoldTimer->stop();
    if (!FViewOptions.folding || FFoldLanguage == FoldLanguage::None) {
        FFolds.clear();
        return;
    }
    std::u16string text;
    text.reserve(static_cast<size_t>(document()->characterCount()));
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++n) {
        if (n > 0 && !FLayer->Continues(n - 1))
            text += u'\n';
        const QString t = b.text();
        text.append(reinterpret_cast<const char16_t*>(t.constData()),
                    static_cast<size_t>(t.size()));
    }
    TakeFolds(ScanFolds(FFoldLanguage, text));
}

// Records the line count that the new regions belong to; ViewContentsChange measures its delta
// against it. Folds that are already applied are reapplied, because the regions under them may
// have moved.
void TRichEdit::TakeFolds(std::vector<FoldRegion> regions) {
    FFolds = std::move(regions);
    FFoldLineCount = LineCount();
    FFoldsStale = false;
    if (FAnyFolded)
        ApplyFolds();
    UpdateGutterWidth();
    FGutter->update();
}

// Only one scan runs at a time: while one is running, another try is scheduled for later. A thread
// that has already finished is joined before a new one is started.
void TRichEdit::ScanFoldsInBackground() {
    if (!FViewOptions.folding || FFoldLanguage == FoldLanguage::None)
        return;
    if (FFoldScanning) {
        FFoldTimer->start(kFoldScanDelayMs); // once the running scan is done
        return;
    }
    if (FFoldThread.joinable())
        FFoldThread.join();
    // The text as a snapshot (the kept copy's strings when there is one, else one copy of the
    // buffer); the lines are put together on the other thread.
    FFoldScanning = true;
    // The worker gets its own snapshot, the fold language and the edit count at the time it
    // started, and it touches no member of the editor.
    FFoldThread = std::thread(
        [this, snapshot = TextSnapshot(), language = FFoldLanguage, edits = FEdits]() mutable {
            // The lines are put together in place, in the one whole copy of the text.
            QString raw = snapshot.Joined();
            // If the joined string shares its data with the snapshot, clearing the snapshot leaves
            // it the only owner, so data() below can write in place without a copy.
            snapshot.text = QString();
            std::vector<QString>().swap(snapshot.blocks);
            char16_t* text = reinterpret_cast<char16_t*>(raw.data());
            const size_t size = static_cast<size_t>(raw.size());
            size_t w = 0;
            size_t block = 0;
            // Compacts the text in place: w never passes r, so no character is overwritten before
            // it is read. Each paragraph separator becomes '\n', or is dropped where that block's
            // break is None.
            for (size_t r = 0; r < size; ++r) {
                const char16_t ch = text[r];
                if (ch != QChar::ParagraphSeparator) {
                    text[w++] = ch;
                    continue;
                }
                // No break between the pieces of a long line.
                if (block < snapshot.breaks.size() && snapshot.breaks[block] != LineBreak::None)
                    text[w++] = u'\n';
                ++block;
            }
            auto regions = std::make_shared<std::vector<FoldRegion>>(
                ScanFolds(language, std::u16string_view(text, w)));
            raw = QString();
            // The queued call runs on the editor's thread, where FFolds and the flags may be
            // touched; the shared pointer carries the regions without copying the vector.
            QMetaObject::invokeMethod(
                this,
                [this, regions, language, edits] {
                    FFoldScanning = false;
                    // The worker may still be returning, so the join may wait briefly; it leaves
                    // no finished thread behind for the next start.
                    if (FFoldThread.joinable())
                        FFoldThread.join();
                    // The result is thrown away if the text was edited after the snapshot, the
                    // language changed or folding was turned off, and a fresh scan is scheduled
                    // instead.
                    if (edits != FEdits || language != FFoldLanguage || !FViewOptions.folding) {
                        if (FViewOptions.folding && FFoldLanguage != FoldLanguage::None)
                            FFoldTimer->start(kFoldScanDelayMs);
                        return;
                    }
                    TakeFolds(std::move(*regions));
                },
                Qt::QueuedConnection);
        });
}

// FFolds is sorted by opening line, so a binary search finds a region that opens exactly on
// `line`, or returns nullptr when none does.
const FoldRegion* TRichEdit::FoldAt(int line) const {
    auto it = std::lower_bound(FFolds.begin(), FFolds.end(), line,
                               [](const FoldRegion& r, int l) { return r.first < l; });
    return it != FFolds.end() && it->first == line ? &*it : nullptr;
}

// Returns the first block of the line below the region's opening line, which is where the folded
// flag is kept.
QTextBlock TRichEdit::FirstHidden(const FoldRegion& region) const {
    return document()->findBlockByNumber(FLayer->FMap.FirstBlockOfLine(region.first + 1));
}

bool TRichEdit::Fold(int line) {
    const FoldRegion* region = FoldAt(line);
    if (!region)
        return false;
    const FoldRegion r = *region;
    SetFlag(FirstHidden(r), kFoldedFirst, true);
    FAnyFolded = true;
    ApplyFolds(r.first + 1, r.last - 1);
    return true;
}

// Clears the flag and redoes the same range, so regions nested inside it that are still folded
// stay hidden.
bool TRichEdit::Unfold(int line) {
    const FoldRegion* region = FoldAt(line);
    if (!region)
        return false;
    const FoldRegion r = *region;
    SetFlag(FirstHidden(r), kFoldedFirst, false);
    ApplyFolds(r.first + 1, r.last - 1);
    return true;
}

// When nothing is folded, the answer is false without a search.
bool TRichEdit::IsFolded(int line) const {
    const FoldRegion* region = FAnyFolded ? FoldAt(line) : nullptr;
    return region && (StateOf(FirstHidden(*region)) & kFoldedFirst);
}

// Clears the flag on every block, then a whole-text pass shows every hidden block.
void TRichEdit::UnfoldAll() {
    if (!FAnyFolded)
        return;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        SetFlag(b, kFoldedFirst, false);
    ApplyFolds();
}

bool TRichEdit::LineHidden(int line) const {
    const QTextBlock b = document()->findBlockByNumber(FLayer->FMap.FirstBlockOfLine(line));
    return b.isValid() && !b.isVisible();
}

// A line counts as changed if any of its pieces is; the walk follows the blocks while they
// continue into the next one.
bool TRichEdit::LineChanged(int line) const {
    int n = FLayer->FMap.FirstBlockOfLine(line);
    for (QTextBlock b = document()->findBlockByNumber(n); b.isValid(); b = b.next(), ++n) {
        if (StateOf(b) & kChanged)
            return true;
        if (!FLayer->Continues(n))
            break;
    }
    return false;
}

// Unfolds each folded region whose hidden lines meet the lines first..last, and returns whether
// any region was unfolded.
bool TRichEdit::UnfoldAround(int first, int last) {
    // The regions must be those of the text as it is now.
    if (FFoldsStale)
        UpdateFolds();
    // The lines of the regions unfolded, whose blocks show again.
    int from = std::numeric_limits<int>::max();
    int to = -1;
    for (const FoldRegion& r : FFolds) {
        // The regions are sorted, and any region opening on or after `last` hides only lines below
        // the range, so the walk can stop there.
        if (r.first >= last)
            break;
        if (r.last - 1 < first || r.first + 1 > last)
            continue;
        QTextBlock hidden = FirstHidden(r);
        if (StateOf(hidden) & kFoldedFirst) {
            SetFlag(hidden, kFoldedFirst, false);
            from = std::min(from, r.first + 1);
            to = std::max(to, r.last - 1);
        }
    }
    if (to < 0) {
        // Blocks left hidden by a region an edit took away: the whole text is put right.
        ApplyFolds();
        return false;
    }
    ApplyFolds(from, to);
    return true;
}

// Works on the whole text when the range covers everything, and otherwise only on the lines
// from..to. Visibility is set from the folded regions that meet the range, and the changed span is
// relaid out.
void TRichEdit::ApplyFolds(int from, int to) {
    const bool whole = from <= 0 && to == std::numeric_limits<int>::max();
    QTextDocument* doc = document();
    // The lines each folded region hides, merged: [first, last] rising; and the first line of
    // each, whose block keeps the flag.
    std::vector<std::pair<int, int>> hidden;
    std::vector<int> flagged;
    auto hide = [&](const FoldRegion& r) {
        flagged.push_back(r.first + 1);
        // Requires regions in rising order of first line. Overlapping or adjacent hidden spans are
        // merged: regions 10..20 and 15..18 give 11..19, and region 20..30 then extends that span
        // to 11..29.
        if (!hidden.empty() && r.first + 1 <= hidden.back().second + 1)
            hidden.back().second = std::max(hidden.back().second, r.last - 1);
        else
            hidden.emplace_back(r.first + 1, r.last - 1);
    };
    if (whole) {
        // One walk finds the flagged lines, rather than a search for each region's block.
        std::vector<int> lines;
        int n = 0;
        int line = 0;
        bool starts = true;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++n) {
            // Only the first block of a line counts as the holder of a flag; the pieces after it
            // do not.
            if (starts && (StateOf(b) & kFoldedFirst))
                lines.push_back(line);
            starts = !FLayer->Continues(n);
            if (starts)
                ++line;
        }
        // The lines were collected in rising order, so a binary search works on them.
        if (!lines.empty())
            for (const FoldRegion& r : FFolds)
                if (std::binary_search(lines.begin(), lines.end(), r.first + 1))
                    hide(r);
    } else {
        // Only the regions whose hidden lines meet the range: those nested in it and the few
        // around it.
        for (const FoldRegion& r : FFolds) {
            // The regions are sorted, so none after this one can hide a line at or before `to`.
            if (r.first + 1 > to)
                break;
            if (r.last - 1 >= from && (StateOf(FirstHidden(r)) & kFoldedFirst))
                hide(r);
        }
    }
    // Sorted for the binary search below.
    std::sort(flagged.begin(), flagged.end());
    int dirtyFrom = -1;
    int dirtyTo = -1;
    size_t k = 0;
    int n = whole ? 0 : FLayer->FMap.FirstBlockOfLine(from);
    int line = whole ? 0 : from;
    bool starts = true;
    for (QTextBlock b = doc->findBlockByNumber(n); b.isValid() && line <= to; b = b.next(), ++n) {
        // Skips the hidden spans that end before this line; the line is hidden when the next span
        // starts at or before it.
        while (k < hidden.size() && hidden[k].second < line)
            ++k;
        const bool hide = k < hidden.size() && hidden[k].first <= line;
        // Only blocks whose visibility actually changes are touched, and only they widen the span
        // to be relaid out.
        if (b.isVisible() == hide) {
            b.setVisible(!hide);
            if (dirtyFrom < 0)
                dirtyFrom = b.position();
            dirtyTo = b.position() + b.length();
        }
        // A flag no folded region accounts for any more goes.
        if (whole && (StateOf(b) & kFoldedFirst) &&
            !(starts && std::binary_search(flagged.begin(), flagged.end(), line)))
            SetFlag(b, kFoldedFirst, false);
        starts = !FLayer->Continues(n);
        if (starts)
            ++line;
    }
    // A range tells only of itself: regions folded elsewhere may remain.
    FAnyFolded = whole ? !hidden.empty() : FAnyFolded || !hidden.empty();
    if (dirtyFrom >= 0) {
        // The layout is recomputed over the span, so hidden blocks stop taking height and shown
        // blocks get it back.
        doc->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
        viewport()->update();
    }
    FGutter->update();
}

// Draws white-space marks and the folded-line box over the text area, for the visible blocks that
// meet the painted area.
void TRichEdit::PaintViewMarks(const QRect& area) {
    QPainter p(viewport());
    const brindle::ColourScheme& scheme = SchemeOf(FScheme);
    const QColor ink = Rgb(scheme.Of(ColourRole::Gutter).ink);
    const qreal unit = QFontMetricsF(font()).height();
    // The dot is an eighth of the font height, rounded, and never smaller than 2: a 20 px font
    // gives round(2.5) = 3.
    const qreal dot = std::max<qreal>(2, std::round(unit / 8));
    p.setPen(QPen(ink, 1));
    const QPointF offset = contentOffset();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > area.bottom())
            break;
        const QTextLayout* layout = b.layout();
        if (r.bottom() < area.top() || !layout || layout->lineCount() == 0)
            continue;
        // A block that continues into the next is a piece of a long line, so no line break is
        // drawn after it.
        const bool endsLine = !FLayer->Continues(b.blockNumber());
        const bool breakFollows = endsLine && b.next().isValid();
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        // Where the line's text ends: the line end's mark goes there, the fold's after it.
        qreal endX = r.left() + last.x() + last.naturalTextWidth() + 2;
        const qreal lastMiddle = r.top() + last.y() + last.height() / 2;
        if (FViewOptions.whiteSpace) {
            const QString text = b.text();
            const std::u16string_view view(reinterpret_cast<const char16_t*>(text.constData()),
                                           static_cast<size_t>(text.size()));
            for (const TBlankMark& m : BlankMarks(view, endsLine)) {
                const QTextLine line = layout->lineForTextPosition(m.at);
                if (!line.isValid())
                    continue;
                const qreal x0 = r.left() + line.cursorToX(m.at);
                const qreal x1 = r.left() + line.cursorToX(m.at + 1);
                const qreal y = std::round(r.top() + line.y() + line.height() / 2);
                if (m.kind == TBlankKind::TrailingSpace) {
                    // A square dot centred in the trailing space's cell.
                    p.fillRect(QRectF(std::round((x0 + x1 - dot) / 2), y - dot / 2, dot, dot), ink);
                } else { // an arrow across the tab
                    const qreal from = x0 + 2;
                    // The shaft is at least two dots long, so the arrow stays readable across a
                    // narrow tab.
                    const qreal to = std::max(from + dot * 2, x1 - 2);
                    p.drawLine(QPointF(from, y), QPointF(to, y));
                    p.drawLine(QPointF(to - dot * 1.5, y - dot * 1.5), QPointF(to, y));
                    p.drawLine(QPointF(to - dot * 1.5, y + dot * 1.5), QPointF(to, y));
                }
            }
            // Drawn only where a real line break follows: not after a piece of a long line and not
            // after the last block.
            if (breakFollows) { // a return arrow
                const qreal w = unit / 2;
                const qreal y = std::round(lastMiddle + unit / 6);
                p.drawLine(QPointF(endX + w, y - unit / 3), QPointF(endX + w, y));
                p.drawLine(QPointF(endX + w, y), QPointF(endX, y));
                p.drawLine(QPointF(endX + dot * 1.5, y - dot * 1.5), QPointF(endX, y));
                p.drawLine(QPointF(endX + dot * 1.5, y + dot * 1.5), QPointF(endX, y));
                // Moves endX past the arrow, so a fold box drawn after it does not overlap it.
                endX += w + 2;
            }
        }
        // The line below is hidden: a region folded on this line. A box with three dots
        // after its text says so.
        if (FViewOptions.folding && breakFollows && !b.next().isVisible()) {
            const QRectF box(std::round(endX + unit / 3), std::round(lastMiddle - unit * 0.35),
                             std::round(unit * 1.6), std::round(unit * 0.7));
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Rgb(scheme.Of(ColourRole::Gutter).background));
            p.drawRoundedRect(box, unit / 6, unit / 6);
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing, false);
            for (int i = -1; i <= 1; ++i)
                p.fillRect(QRectF(std::round(box.center().x() + i * unit * 0.4 - dot / 2),
                                  std::round(box.center().y() - dot / 2), dot, dot),
                           ink);
        }
    }
}

// Builds one row for each visible block that meets top..bottom. The number is 0 on pieces after a
// line's first block, so they show no number. rowHeight is the first visual row's height, which
// aligns the number with the top of a wrapped block. fold is 2 when folded, 1 when open and 0 when
// there is no region.
std::vector<TRichEdit::TGutterRow> TRichEdit::GutterRows(int top, int bottom) const {
    std::vector<TGutterRow> rows;
    const int caretLine = FLayer->FMap.LineOfBlock(textCursor().blockNumber());
    const bool folds = FViewOptions.folding && FFoldLanguage != FoldLanguage::None;
    const int fontHeight = QFontMetrics(font()).height();
    const QPointF offset = contentOffset();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > bottom)
            break;
        if (!b.isVisible() || r.bottom() < top)
            continue;
        const int n = b.blockNumber();
        const bool starts = n == 0 || !FLayer->Continues(n - 1);
        const int line = FLayer->FMap.LineOfBlock(n);
        TGutterRow row;
        row.top = static_cast<int>(r.top());
        row.height = static_cast<int>(std::ceil(r.height()));
        const QTextLayout* layout = b.layout();
        row.rowHeight = layout && layout->lineCount() > 0
                            ? static_cast<int>(std::ceil(layout->lineAt(0).height()))
                            : fontHeight;
        row.number = starts ? line + 1 : 0;
        row.current = line == caretLine;
        row.changed = StateOf(b) & kChanged;
        // Only the first block of a line can carry a fold marker.
        if (const FoldRegion* region = folds && starts ? FoldAt(line) : nullptr)
            row.fold = StateOf(FirstHidden(*region)) & kFoldedFirst ? 2 : 1;
        rows.push_back(row);
    }
    return rows;
}

// Lays the gutter out from its right edge: the fold column is one font height wide, the change
// mark takes 5 px, and the numbers are right-aligned 2 px before the mark, matching
// GutterWidthFor.
void TRichEdit::PaintGutter(QPaintEvent* event) {
    QPainter p(FGutter);
    const brindle::ColourScheme& scheme = SchemeOf(FScheme);
    const RoleColours& gutter = scheme.Of(ColourRole::Gutter);
    const RoleColours& current = scheme.Of(ColourRole::CurrentLine);
    const QRect area = event->rect();
    p.fillRect(area, Rgb(gutter.background));
    const bool folds = FViewOptions.folding && FFoldLanguage != FoldLanguage::None;
    const int foldWidth = folds ? QFontMetrics(font()).height() : 0;
    const int markWidth = FViewOptions.changeMarks ? 5 : 0;
    const int width = FGutter->width();
    const int numberRight = width - foldWidth - markWidth - 2;
    QFont bold = font();
    bold.setBold(true);
    for (const TGutterRow& row : GutterRows(area.top(), area.bottom())) {
        if (row.current)
            p.fillRect(QRect(0, row.top, width, row.height), Rgb(current.background));
        if (FViewOptions.lineNumbers && row.number > 0) {
            p.setFont(row.current ? bold : font());
            p.setPen(Rgb(row.current ? current.ink : gutter.ink));
            p.drawText(QRect(0, row.top, numberRight, row.rowHeight),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(row.number));
        }
        if (markWidth && row.changed)
            p.fillRect(QRect(numberRight + 2, row.top, 3, row.height),
                       Rgb(scheme.Of(ColourRole::ChangeMark).ink));
        if (row.fold) {
            // The triangle takes half the fold column; its centre is in the middle of the column
            // and of the block's first row.
            const qreal size = foldWidth * 0.5;
            const QPointF c(width - foldWidth / 2.0, row.top + row.rowHeight / 2.0);
            QPainterPath triangle;
            if (row.fold == 2) { // pointing right: folded
                triangle.moveTo(c.x() - size / 3, c.y() - size / 2);
                triangle.lineTo(c.x() + size / 2, c.y());
                triangle.lineTo(c.x() - size / 3, c.y() + size / 2);
            } else { // pointing down: open
                triangle.moveTo(c.x() - size / 2, c.y() - size / 3);
                triangle.lineTo(c.x() + size / 2, c.y() - size / 3);
                triangle.lineTo(c.x(), c.y() + size / 2);
            }
            triangle.closeSubpath();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(triangle, Rgb(gutter.ink));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

// Finds the block under the click's y; the x position is not checked. The fold is toggled only
// when that block is the first piece of a line that opens a region, and the walk ends at the first
// block hit.
void TRichEdit::GutterPressed(const QPoint& at) {
    const QPointF offset = contentOffset();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > at.y())
            break;
        if (!b.isVisible() || r.bottom() < at.y())
            continue;
        const int n = b.blockNumber();
        const int line = FLayer->FMap.LineOfBlock(n);
        if (FViewOptions.folding && FoldAt(line) && (n == 0 || !FLayer->Continues(n - 1))) {
            if (IsFolded(line))
                Unfold(line);
            else
                Fold(line);
        }
        return;
    }
}

} // namespace brindle::ui
