// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/LineDiff.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace brindle {

namespace {

// Below this many differences the script is always the shortest one.
constexpr ptrdiff_t kMinCostLimit = 256;

// Where a part of the problem is cut in two, and whether each half must be solved exactly
// (its cost is known to be small) or may be cut short again.
struct TSplit {
    ptrdiff_t older = 0;
    ptrdiff_t newer = 0;
    bool exactLow = true;
    bool exactHigh = true;
};

// Myers' linear-space algorithm over a and b: marks the lines of a that go (removed) and the
// lines of b that come (added); the unmarked lines of both are a common subsequence, the
// longest one unless the cost limit cut a part short.
class TMyers {
public:
    TMyers(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
           std::vector<char>& removed, std::vector<char>& added)
        : A(a), B(b), Removed(removed), Added(added) {
        const ptrdiff_t n = static_cast<ptrdiff_t>(a.size());
        const ptrdiff_t m = static_cast<ptrdiff_t>(b.size());
        // Diagonals k = x - y run from -m - 1 to n + 1 with the sentinels beside them.
        Forward.assign(static_cast<size_t>(n + m + 3), 0);
        Backward.assign(static_cast<size_t>(n + m + 3), 0);
        Offset = m + 1;
        ptrdiff_t root = 1;
        while (root * root < n + m + 3)
            ++root;
        CostLimit = std::max(kMinCostLimit, root);
    }

    void Run() {
        // Parts still to be compared: older [low1, high1) with newer [low2, high2). A stack
        // in place of recursion, so that no input runs the call stack out.
        struct TPart {
            ptrdiff_t low1, high1, low2, high2;
            bool exact;
        };
        std::vector<TPart> parts{
            {0, static_cast<ptrdiff_t>(A.size()), 0, static_cast<ptrdiff_t>(B.size()), false}};
        while (!parts.empty()) {
            TPart p = parts.back();
            parts.pop_back();
            while (p.low1 < p.high1 && p.low2 < p.high2 && A[p.low1] == B[p.low2])
                ++p.low1, ++p.low2;
            while (p.low1 < p.high1 && p.low2 < p.high2 && A[p.high1 - 1] == B[p.high2 - 1])
                --p.high1, --p.high2;
            if (p.low1 == p.high1) {
                std::fill(Added.begin() + p.low2, Added.begin() + p.high2, 1);
            } else if (p.low2 == p.high2) {
                std::fill(Removed.begin() + p.low1, Removed.begin() + p.high1, 1);
            } else {
                const TSplit s = Split(p.low1, p.high1, p.low2, p.high2, p.exact);
                parts.push_back({s.older, p.high1, s.newer, p.high2, s.exactHigh});
                parts.push_back({p.low1, s.older, p.low2, s.newer, s.exactLow});
            }
        }
    }

private:
    // Finds the middle snake of the part: searches from both ends at once, one difference
    // more each round, until the two searches meet. Past the cost limit (unless exact), cuts
    // at the point either search got furthest to.
    TSplit Split(ptrdiff_t low1, ptrdiff_t high1, ptrdiff_t low2, ptrdiff_t high2, bool exact) {
        ptrdiff_t* forward = Forward.data() + Offset;   // furthest x on each diagonal
        ptrdiff_t* backward = Backward.data() + Offset; // nearest x on each diagonal
        const ptrdiff_t lowest = low1 - high2, highest = high1 - low2;
        const ptrdiff_t forwardMid = low1 - low2, backwardMid = high1 - high2;
        const bool odd = ((forwardMid - backwardMid) & 1) != 0;
        ptrdiff_t fMin = forwardMid, fMax = forwardMid, bMin = backwardMid, bMax = backwardMid;
        constexpr ptrdiff_t kFar = std::numeric_limits<ptrdiff_t>::max() / 2;
        forward[forwardMid] = low1;
        backward[backwardMid] = high1;
        for (ptrdiff_t cost = 1;; ++cost) {
            if (fMin > lowest)
                forward[--fMin - 1] = -1;
            else
                ++fMin;
            if (fMax < highest)
                forward[++fMax + 1] = -1;
            else
                --fMax;
            for (ptrdiff_t d = fMax; d >= fMin; d -= 2) {
                ptrdiff_t x =
                    forward[d - 1] >= forward[d + 1] ? forward[d - 1] + 1 : forward[d + 1];
                ptrdiff_t y = x - d;
                while (x < high1 && y < high2 && A[x] == B[y])
                    ++x, ++y;
                forward[d] = x;
                if (odd && bMin <= d && d <= bMax && backward[d] <= x)
                    return {x, y, true, true};
            }
            if (bMin > lowest)
                backward[--bMin - 1] = kFar;
            else
                ++bMin;
            if (bMax < highest)
                backward[++bMax + 1] = kFar;
            else
                --bMax;
            for (ptrdiff_t d = bMax; d >= bMin; d -= 2) {
                ptrdiff_t x =
                    backward[d - 1] < backward[d + 1] ? backward[d - 1] : backward[d + 1] - 1;
                ptrdiff_t y = x - d;
                while (x > low1 && y > low2 && A[x - 1] == B[y - 1])
                    --x, --y;
                backward[d] = x;
                if (!odd && fMin <= d && d <= fMax && x <= forward[d])
                    return {x, y, true, true};
            }
            if (exact || cost < CostLimit)
                continue;
            // Too costly: cut where one of the searches got furthest. The half that search
            // covered costs no more than it has spent, and is solved exactly.
            ptrdiff_t fBest = -1, fBestX = 0;
            for (ptrdiff_t d = fMax; d >= fMin; d -= 2) {
                ptrdiff_t x = std::min(forward[d], high1);
                ptrdiff_t y = x - d;
                if (y > high2)
                    x = high2 + d, y = high2;
                if (x + y > fBest)
                    fBest = x + y, fBestX = x;
            }
            ptrdiff_t bBest = kFar, bBestX = 0;
            for (ptrdiff_t d = bMax; d >= bMin; d -= 2) {
                ptrdiff_t x = std::max(low1, backward[d]);
                ptrdiff_t y = x - d;
                if (y < low2)
                    x = low2 + d, y = low2;
                if (x + y < bBest)
                    bBest = x + y, bBestX = x;
            }
            if ((high1 + high2) - bBest < fBest - (low1 + low2))
                return {fBestX, fBest - fBestX, true, false};
            return {bBestX, bBest - bBestX, false, true};
        }
    }

    const std::vector<uint32_t>& A;
    const std::vector<uint32_t>& B;
    std::vector<char>& Removed;
    std::vector<char>& Added;
    std::vector<ptrdiff_t> Forward, Backward;
    ptrdiff_t Offset = 0;
    ptrdiff_t CostLimit = kMinCostLimit;
};

template <class Char>
std::vector<std::basic_string_view<Char>> Split(std::basic_string_view<Char> text) {
    std::vector<std::basic_string_view<Char>> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Char('\n') && text[i] != Char('\r'))
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

std::vector<TLineChange> DiffLineIds(const std::vector<uint32_t>& older,
                                     const std::vector<uint32_t>& newer) {
    uint32_t top = 0;
    for (uint32_t id : older)
        top = std::max(top, id);
    for (uint32_t id : newer)
        top = std::max(top, id);
    if (top > 2 * (older.size() + newer.size()))
        return DiffLines(older, newer); // numbered again from 0, densely

    // A line found on one side only can be in no common subsequence: it is marked at once
    // and left out of the search, which makes texts that share little cheap to compare.
    std::vector<uint8_t> sides(older.empty() && newer.empty() ? 0 : size_t(top) + 1, 0);
    for (uint32_t id : older)
        sides[id] |= 1;
    for (uint32_t id : newer)
        sides[id] |= 2;
    std::vector<char> removed(older.size(), 0), added(newer.size(), 0);
    std::vector<uint32_t> a, b;
    std::vector<size_t> aAt, bAt; // where each kept line stands in its whole text
    for (size_t i = 0; i < older.size(); ++i) {
        if (sides[older[i]] == 3)
            a.push_back(older[i]), aAt.push_back(i);
        else
            removed[i] = 1;
    }
    for (size_t j = 0; j < newer.size(); ++j) {
        if (sides[newer[j]] == 3)
            b.push_back(newer[j]), bAt.push_back(j);
        else
            added[j] = 1;
    }
    std::vector<char> keptRemoved(a.size(), 0), keptAdded(b.size(), 0);
    TMyers(a, b, keptRemoved, keptAdded).Run();
    for (size_t i = 0; i < a.size(); ++i)
        removed[aAt[i]] = keptRemoved[i];
    for (size_t j = 0; j < b.size(); ++j)
        added[bAt[j]] = keptAdded[j];

    // The unmarked lines of both sides pair off in order; between two pairs lies a change.
    std::vector<TLineChange> changes;
    size_t i = 0, j = 0;
    while (i < older.size() || j < newer.size()) {
        if (i < older.size() && j < newer.size() && !removed[i] && !added[j]) {
            ++i, ++j;
            continue;
        }
        TLineChange change;
        change.olderStart = i;
        change.newerStart = j;
        while (i < older.size() && removed[i])
            ++i;
        while (j < newer.size() && added[j])
            ++j;
        change.olderCount = i - change.olderStart;
        change.newerCount = j - change.newerStart;
        changes.push_back(change);
    }
    return changes;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    return Split(text);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    return Split(text);
}

} // namespace brindle
