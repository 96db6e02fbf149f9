// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing many matches at once: one edit of the text, one change of the format layer.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace brindle::ui {

void TRichEdit::ReplaceMatches(const std::vector<int32_t>& matches, int32_t length,
                               const QString& text) {
    std::vector<TReplacement> replacements;
    replacements.reserve(matches.size());
    for (const int32_t m : matches)
        replacements.push_back(TReplacement{m, length, text});
    ReplaceRanges(replacements);
}

void TRichEdit::ReplaceRanges(const std::vector<TReplacement>& replacements) {
    if (replacements.empty())
        return;
    FormatLayer& L = *FLayer;
    QTextDocument* doc = document();

    // The matches as document ranges, each with its text in the document's line breaks. One
    // that ends where a piece of a long line starts ends at the end of the piece before it,
    // so that the cut between the two stays.
    std::vector<std::pair<int, int>> ranges;
    std::vector<QString> texts;
    ranges.reserve(replacements.size());
    texts.reserve(replacements.size());
    PositionMap::Walker starts(L.FMap, replacements.front().start);
    PositionMap::Walker ends(L.FMap, replacements.front().start);
    bool joinable = true;
    const QString* lastText = nullptr;
    // Matches close together in one line are replaced by one edit of the stretch from the
    // first to the end of the last: a text edit costs about the same whatever its length.
    constexpr int kJoinGap = 256;
    constexpr int kJoinSpan = 1024;
    for (const TReplacement& r : replacements) {
        const int a = starts.To(r.start);
        int e = std::max(a, ends.To(r.start + r.length));
        if (e > a && ends.AtPieceStart(e))
            --e;
        if (!ranges.empty() && a < ranges.back().second)
            continue;
        ranges.emplace_back(a, e);
        // The same text as the one before is made once (Replace All gives one text to all).
        if (lastText && r.text.isSharedWith(*lastText))
            texts.push_back(texts.back());
        else
            texts.push_back(NormalizedPlain(r.text));
        lastText = &r.text;
        joinable = joinable && !texts.back().contains(u'\n') && texts.back().size() <= kJoinSpan;
    }

    // The runs of the lines the change touches, laid end to end: position 0 is the start of
    // the first one, and each line's break takes one position.
    const QTextBlock firstBlock = doc->findBlock(ranges.front().first);
    const QTextBlock lastBlock = doc->findBlock(ranges.back().second);
    const int first = firstBlock.blockNumber();
    const int last = lastBlock.blockNumber();
    const bool plan =
        first >= 0 && first <= last && L.FBlocks.size() == static_cast<size_t>(doc->blockCount());
    const int base = firstBlock.position();
    std::vector<Run> old;
    std::vector<std::pair<int32_t, LineBreak>> oldBreaks; // where each line ends, and how
    int64_t oldEnd = 0;                                   // the end of the last line's text
    if (plan) {
        int64_t at = 0;
        for (int k = first; k <= last; ++k) {
            const BlockInfo& b = L.FBlocks[static_cast<size_t>(k)];
            if (b.runs.empty())
                PushRun(old, Run{static_cast<int32_t>(at), 0});
            for (const Run& r : b.runs)
                PushRun(old, Run{static_cast<int32_t>(at + r.start), r.fmt});
            at += b.length + 1;
            if (k < last && !b.cont)
                oldBreaks.emplace_back(static_cast<int32_t>(at - 1), b.brk);
        }
        oldEnd = at - 1;
    }

    struct Edit {
        size_t first;
        size_t last;
    };
    std::vector<Edit> edits;
    edits.reserve(ranges.size());
    int lineEnd = -1; // where the line of the last edit's start ends
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (joinable && !edits.empty()) {
            const int start = ranges[edits.back().first].first;
            if (ranges[i].first - ranges[edits.back().last].second <= kJoinGap &&
                ranges[i].second - start <= kJoinSpan && ranges[i].second <= lineEnd) {
                edits.back().last = i;
                continue;
            }
        }
        edits.push_back(Edit{i, i});
        if (joinable) {
            const QTextBlock b = doc->findBlock(ranges[i].first);
            lineEnd = b.position() + b.length() - 1;
        }
    }

    ++FChangeBlock;
    std::vector<int> inserted(ranges.size());
    QTextCursor c(doc);
    QTextCursor caret; // after the last replacement, moving with the edits before it
    c.beginEditBlock();
    // From the last edit back, so that the ranges before each still hold.
    for (size_t k = edits.size(); k-- > 0;) {
        const Edit& edit = edits[k];
        const int a = ranges[edit.first].first;
        const int e = ranges[edit.last].second;
        c.setPosition(a);
        c.setPosition(e, QTextCursor::KeepAnchor);
        if (edit.first == edit.last) {
            InsertLines(c, texts[edit.first]);
            inserted[edit.first] = c.position() - a;
        } else {
            // The replacements with the text between them, all in the one line.
            const QTextBlock b = c.block();
            const QString line = b.text();
            const int at = b.position();
            QString joined;
            for (size_t i = edit.first; i <= edit.last; ++i) {
                if (i > edit.first)
                    joined += QStringView(line).mid(ranges[i - 1].second - at,
                                                    ranges[i].first - ranges[i - 1].second);
                joined += texts[i];
                inserted[i] = static_cast<int>(texts[i].size());
            }
            if (joined.isEmpty())
                c.removeSelectedText();
            else
                c.insertText(joined);
        }
        if (caret.isNull())
            caret = c;
    }
    if (plan) {
        // The new lines' runs: the old ones shifted past each replacement, which comes in plain.
        FormatLayer::PlannedRuns planned;
        planned.block = first;
        planned.position = base;
        std::vector<Run>& out = planned.runs;
        out.reserve(old.size() + 2 * ranges.size());
        size_t r = 0;
        auto copy = [&](int64_t from, int64_t to, int64_t shift) {
            if (to <= from)
                return;
            while (r + 1 < old.size() && old[r + 1].start <= from)
                ++r;
            PushRun(out, Run{static_cast<int32_t>(from + shift), old[r].fmt});
            for (size_t k = r + 1; k < old.size() && old[k].start < to; ++k)
                PushRun(out, Run{static_cast<int32_t>(old[k].start + shift), old[k].fmt});
        };
        // The line breaks outside the matches keep their kind.
        size_t brk = 0;
        auto keepBreaks = [&](int64_t to, int64_t shift) {
            for (; brk < oldBreaks.size() && oldBreaks[brk].first < to; ++brk)
                planned.breaks.emplace_back(static_cast<int32_t>(oldBreaks[brk].first + shift),
                                            oldBreaks[brk].second);
        };
        int64_t shift = 0;
        int64_t done = 0;
        for (size_t i = 0; i < ranges.size(); ++i) {
            const int64_t a = ranges[i].first - base;
            const int64_t e = ranges[i].second - base;
            copy(done, a, shift);
            keepBreaks(a, shift);
            while (brk < oldBreaks.size() && oldBreaks[brk].first < e)
                ++brk;
            if (inserted[i] > 0)
                PushRun(out, Run{static_cast<int32_t>(a + shift), 0});
            shift += inserted[i] - (e - a);
            done = e;
        }
        copy(done, oldEnd + 1, shift); // with the last line's break
        keepBreaks(oldEnd + 1, shift);
        planned.length = oldEnd + shift;
        L.FPlanned = std::move(planned);
    }
    c.endEditBlock();
    L.FPlanned = FormatLayer::PlannedRuns();
    setTextCursor(caret);

    EndChangeBlock();
}

} // namespace brindle::ui
