// SPDX-License-Identifier: GPL-3.0-or-later
// Live colouring: the formats follow the text. Each line keeps the kind of the token that holds
// its start (BlockInfo::scan). A change is read again from the start of its first line (inside
// the token held there, when one is) until a line start where the new reading is in the same
// state as the old one was: from there on the old tokens and formats stand. What lies on
// screen is coloured at once, the rest in slices on the event loop.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"
#include "platform/LiveState.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace brindle::ui {

namespace {

// Bytes read at a time; a slice on the event loop goes on for this long.
constexpr size_t kChunk = 16 * 1024;
constexpr qint64 kSliceNs = 4'000'000;

bool SameRuns(const std::vector<Run>& a, const std::vector<Run>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Run& x, const Run& y) {
        return x.start == y.start && x.fmt == y.fmt;
    });
}

// The runs of b with [a, e) of the line (e may take in its line break) replaced by pieces,
// which start at a and rise.
std::vector<Run> WithSpan(const BlockInfo& b, int32_t a, int32_t e,
                          const std::vector<Run>& pieces) {
    std::vector<Run> out;
    out.reserve(b.runs.size() + pieces.size() + 2);
    if (a > 0) {
        if (b.runs.empty())
            out.push_back(Run{0, 0});
        for (const Run& r : b.runs) {
            if (r.start >= a)
                break;
            PushRun(out, r);
        }
    }
    for (const Run& p : pieces)
        PushRun(out, p);
    if (e <= b.length) {
        PushRun(out, Run{e, FmtAt(b, e)});
        for (const Run& r : b.runs)
            if (r.start > e)
                PushRun(out, r);
    }
    FinishRuns(out);
    return out;
}

} // namespace

void TRichEdit::SetLiveColouring(LiveLanguage language) {
    if (!FLive) {
        FLive = std::make_unique<LiveState>();
        FLive->timer.setSingleShot(true);
        connect(&FLive->timer, &QTimer::timeout, this, [this] {
            QElapsedTimer clock;
            clock.start();
            bool changed = false;
            size_t want = kChunk;
            while (FLive->pass.Pending() && clock.nsecsElapsed() < kSliceNs)
                want = LiveChunk(want, -1, changed) ? kChunk : want * 2;
            LiveFlush(changed);
            if (changed)
                viewport()->update();
            if (FLive->pass.Pending())
                FLive->timer.start(0);
        });
    }
    if (FLive->language == language)
        return;
    if (FLive->pass.Pending())
        FLayer->FScannedAs = LiveLanguage::None; // what was left to read stays unread
    FLive->language = language;
    FLayer->FLiveOwns = language != LiveLanguage::None;
    FLive->fmtOfStyle.clear();
    if (language == LiveLanguage::None || language == FLayer->FScannedAs) {
        LiveReset();
        return;
    }
    LiveLinesChanged(0, 0, LineCount() - 1, true);
    LiveRun(-1);
}

LiveLanguage TRichEdit::LiveColouring() const {
    return FLive ? FLive->language : LiveLanguage::None;
}

bool TRichEdit::LiveColouringDone() const {
    return !FLive || !FLive->pass.Pending();
}

void TRichEdit::CompleteLiveColouring() {
    if (!FLive)
        return;
    bool changed = false;
    size_t want = kChunk;
    while (FLive->pass.Pending())
        want = LiveChunk(want, -1, changed) ? kChunk : want * 2;
    LiveFlush(changed);
    FLive->timer.stop();
    if (changed)
        viewport()->update();
}

void TRichEdit::LiveReset() {
    if (!FLive)
        return;
    FLive->pass.Finish();
    FLive->timer.stop();
    FLive->cachedBlock = -1;
    FLive->cachedText.clear();
}

void TRichEdit::LiveLinesChanged(int first, int oldLast, int last, bool all) {
    if (!FLive || FLive->language == LiveLanguage::None)
        return;
    LiveState& S = *FLive;
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    if (blocks.empty())
        return;
    S.cachedBlock = -1;
    if (all) {
        S.pass.ReadAll();
        return;
    }
    S.pass.LinesChanged(first, oldLast, last, static_cast<int>(blocks.size()),
                        [&](int line) { return blocks[static_cast<size_t>(line)].scan; });
}

// Gives the formats kept for a line to it.
void TRichEdit::LiveFlush(bool& changed) {
    LiveState& S = *FLive;
    if (S.stashLine < 0)
        return;
    const int line = S.stashLine;
    S.stashLine = -1;
    std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    if (static_cast<size_t>(line) >= blocks.size())
        return;
    BlockInfo& info = blocks[static_cast<size_t>(line)];
    std::vector<Run> runs = WithSpan(info, S.stashFrom, S.stashTo, S.stash);
    S.stash.clear();
    if (SameRuns(runs, info.runs))
        return;
    info.runs.swap(runs);
    changed = true;
    if (line == S.stashLayoutLine) {
        // Qt lays this line out straight after the change that is being reported.
        document()->findBlockByNumber(line).layout()->setFormats(FLayer->Ranges(info));
        info.applied = true;
    } else {
        info.applied = false;
    }
}

void TRichEdit::LiveRun(int layoutLine) {
    if (!FLive || !FLive->pass.Pending())
        return;
    LiveState& S = *FLive;
    // The lines on screen, and a few more, are done now.
    const QTextBlock top = firstVisibleBlock();
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    const int lastShown =
        (top.isValid() ? top.blockNumber() : 0) + viewport()->height() / lineHeight + 2;
    bool changed = false;
    size_t want = kChunk;
    while (S.pass.Pending() && S.pass.Line() <= lastShown)
        want = LiveChunk(want, layoutLine, changed) ? kChunk : want * 2;
    LiveFlush(changed);
    if (changed)
        viewport()->update();
    if (S.pass.Pending() && !S.timer.isActive())
        S.timer.start(0);
}

// Reads about want bytes from where the reading stands and gives their lines their formats.
// Returns false when the bytes did not suffice to read anything.
bool TRichEdit::LiveChunk(size_t want, int layoutLine, bool& changed) {
    LiveState& S = *FLive;
    QTextDocument* doc = document();
    std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    if (blocks.size() != static_cast<size_t>(doc->blockCount())) {
        S.pass.Finish();
        return true;
    }
    const LiveStyles& styles = LiveStylesFor(S.language);
    if (S.fmtOfStyle.empty())
        for (size_t i = 0; i < styles.formats.size(); ++i)
            S.fmtOfStyle.push_back(FLayer->Intern(styles.formats[i], styles.roles[i]));

    // The bytes: from the cursor on, whole lines while they fit, at least one piece.
    QTextBlock start = doc->findBlockByNumber(S.pass.Line());
    if (!start.isValid()) {
        S.pass.Finish();
        return true;
    }
    const int startCol = std::clamp(S.pass.Col(), 0, start.length() - 1);
    const int64_t at = start.position() + startCol;
    std::string bytes;
    bool last = false;
    int col = startCol;
    for (QTextBlock b = start; b.isValid(); b = b.next(), col = 0) {
        const int length = b.length() - 1;
        const size_t room = want > bytes.size() ? want - bytes.size() : 0;
        const int take =
            static_cast<int>(std::min<size_t>(static_cast<size_t>(length - col), room));
        if (take > 0) {
            QString shortText;
            const QString* text = &shortText;
            if (length > 4096) {
                if (S.cachedBlock != b.blockNumber() || S.cachedRevision != doc->revision()) {
                    S.cachedText = b.text();
                    S.cachedBlock = b.blockNumber();
                    S.cachedRevision = doc->revision();
                }
                text = &S.cachedText;
            } else {
                shortText = b.text();
            }
            const char16_t* p = reinterpret_cast<const char16_t*>(text->constData()) + col;
            const size_t old = bytes.size();
            bytes.resize(old + static_cast<size_t>(take));
            for (int i = 0; i < take; ++i)
                bytes[old + static_cast<size_t>(i)] = LiveByte(p[i]);
        }
        if (col + take < length)
            break; // the line goes on past what fits
        if (!b.next().isValid()) {
            last = true;
            break;
        }
        if (bytes.size() >= want)
            break;
        // The layer reads on over the cut between two pieces of a long line.
        const bool cut = IsLayered(S.language) && blocks[static_cast<size_t>(b.blockNumber())].cont;
        bytes.push_back(cut ? kLiveCut : '\n');
    }

    const LiveScanResult r = LiveScan(S.language, at, S.pass.Open(), bytes, last);
    if (!last && r.resume == at)
        return false;

    // Lines from the cursor's to the one holding r.resume.
    size_t t = 0; // first token that may reach into the line
    size_t stateCursor = 0;
    auto fmtOf = [&](uint8_t kind) { return S.fmtOfStyle[styles.styleOfKind[kind]]; };
    const int32_t gap = S.fmtOfStyle[0];
    QTextBlock b = start;
    for (int n = S.pass.Line(); b.isValid(); b = b.next(), ++n) {
        const int64_t lineStart = b.position();
        if (lineStart > r.resume)
            break;
        BlockInfo& info = blocks[static_cast<size_t>(n)];
        if (lineStart > at) {
            // The state at this line's start.
            const LiveScanState state = LiveStateAt(S.language, r, lineStart, stateCursor);
            while (t < r.tokens.size() && r.tokens[t].end <= lineStart)
                ++t;
            if (S.pass.EndsAt(n, state, info.scan))
                return true;
            info.scan = state;
        }
        const bool hasBreak = b.next().isValid();
        const int64_t segStart = std::max(at, lineStart);
        const int64_t segEnd = std::min(r.resume, lineStart + info.length + (hasBreak ? 1 : 0));
        if (segEnd > segStart) {
            std::vector<Run> pieces;
            int64_t p = segStart;
            size_t k = t;
            while (k < r.tokens.size() && r.tokens[k].end <= segStart)
                ++k;
            for (; k < r.tokens.size() && r.tokens[k].start < segEnd; ++k) {
                const LiveToken& tok = r.tokens[k];
                const int64_t s = std::max(tok.start, p);
                const int64_t e = std::min(tok.end, segEnd);
                if (s > p)
                    pieces.push_back(Run{static_cast<int32_t>(p - lineStart), gap});
                if (e > s) {
                    pieces.push_back(Run{static_cast<int32_t>(s - lineStart), fmtOf(tok.kind)});
                    p = e;
                }
            }
            if (p < segEnd)
                pieces.push_back(Run{static_cast<int32_t>(p - lineStart), gap});
            const int32_t from = static_cast<int32_t>(segStart - lineStart);
            const int32_t to = static_cast<int32_t>(segEnd - lineStart);
            if (S.stashLine == n && S.stashTo == from) {
                S.stash.insert(S.stash.end(), pieces.begin(), pieces.end());
                S.stashTo = to;
            } else {
                LiveFlush(changed);
                S.stashLine = n;
                S.stashFrom = from;
                S.stashTo = to;
                S.stash = std::move(pieces);
            }
            S.stashLayoutLine = layoutLine;
            if (segEnd < lineStart + info.length + (hasBreak ? 1 : 0))
                break; // the line goes on in the next piece
            LiveFlush(changed);
        }
    }
    // Go on from r.resume.
    const QTextBlock at2 = doc->findBlock(static_cast<int>(r.resume));
    if (last && r.resume >= doc->characterCount() - 1) {
        S.pass.Finish();
        return true;
    }
    if (!at2.isValid()) {
        S.pass.Finish();
        return true;
    }
    const int resumeCol = static_cast<int>(r.resume - at2.position());
    S.pass.StandAt(at2.blockNumber(), resumeCol, r.open);
    if (resumeCol == 0)
        blocks[static_cast<size_t>(at2.blockNumber())].scan = r.open;
    return true;
}

} // namespace brindle::ui
