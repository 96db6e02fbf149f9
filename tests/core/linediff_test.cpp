// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/LineDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

using namespace brindle;

namespace {

using Lines = std::vector<std::string_view>;

// Checks that changes are a well-formed edit script from older to newer (in order, not
// empty, apart from each other, equal lines between them) and returns how many lines it
// removes and adds.
size_t CheckScript(const Lines& older, const Lines& newer,
                   const std::vector<TLineChange>& changes) {
    size_t i = 0, j = 0, edits = 0;
    auto equalRun = [&](size_t untilOlder, size_t untilNewer) {
        EXPECT_EQ(untilOlder - i, untilNewer - j);
        for (; i < untilOlder && j < untilNewer; ++i, ++j)
            EXPECT_EQ(older[i], newer[j]) << "line " << i;
    };
    for (const TLineChange& c : changes) {
        EXPECT_TRUE(c.olderCount > 0 || c.newerCount > 0);
        if (&c != &changes.front()) {
            EXPECT_GT(c.olderStart, i) << "changes touch";
        }
        equalRun(c.olderStart, c.newerStart);
        i += c.olderCount;
        j += c.newerCount;
        edits += c.olderCount + c.newerCount;
    }
    EXPECT_LE(i, older.size());
    EXPECT_LE(j, newer.size());
    equalRun(older.size(), newer.size());
    EXPECT_EQ(i, older.size());
    EXPECT_EQ(j, newer.size());
    return edits;
}

size_t ShortestScript(const Lines& a, const Lines& b) {
    std::vector<std::vector<size_t>> lcs(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1
                                             : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    return a.size() + b.size() - 2 * lcs[a.size()][b.size()];
}

} // namespace

TEST(LineDiff, ChangesBetweenTexts) {
    struct Case {
        const char* name;
        std::string_view older, newer;
        std::vector<TLineChange> changes;
    };
    const Case cases[] = {
        {"equal", "a\nb\nc", "a\nb\nc", {}},
        {"both empty", "", "", {}},
        {"only the breaks differ", "a\r\nb\rc\n", "a\nb\nc\r\n", {}},
        {"older empty", "", "a\nb", {{0, 1, 0, 2}}},
        {"newer empty", "a\nb", "", {{0, 2, 0, 1}}},
        {"insert inside", "a\nb\nc", "a\nb\nX\nY\nc", {{2, 0, 2, 2}}},
        {"insert first", "a\nb", "X\na\nb", {{0, 0, 0, 1}}},
        {"insert last", "a\nb", "a\nb\nX", {{2, 0, 2, 1}}},
        {"a break added at the end", "a\nb", "a\nb\n", {{2, 0, 2, 1}}},
        {"delete", "a\nb\nc\nd", "a\nd", {{1, 2, 1, 0}}},
        {"delete first and last", "a\nb\nc", "b", {{0, 1, 0, 0}, {2, 1, 1, 0}}},
        {"change", "a\nb\nc", "a\nB\nc", {{1, 1, 1, 1}}},
        {"change to more lines", "a\nb\nc", "a\nB1\nB2\nB3\nc", {{1, 1, 1, 3}}},
        {"everything", "a\nb", "c\nd\ne", {{0, 2, 0, 3}}},
        {"several", "a\nb\nc\nd\ne", "a\nX\nc\ne\nf", {{1, 1, 1, 1}, {3, 1, 3, 0}, {5, 0, 4, 1}}},
        {"moved line", "a\nb\nc\nd", "a\nc\nd\nb", {{1, 1, 1, 0}, {4, 0, 3, 1}}},
    };
    for (const Case& c : cases) {
        const Lines older = SplitLines(c.older), newer = SplitLines(c.newer);
        const std::vector<TLineChange> changes = DiffLines(older, newer);
        EXPECT_EQ(changes, c.changes) << c.name;
        CheckScript(older, newer, changes);
    }
    // No lines at all on a side (not even an empty one).
    const Lines two = {"a", "b"};
    EXPECT_EQ(DiffLines(Lines{}, Lines{}), std::vector<TLineChange>{});
    EXPECT_EQ(DiffLines(Lines{}, two), (std::vector<TLineChange>{{0, 0, 0, 2}}));
    EXPECT_EQ(DiffLines(two, Lines{}), (std::vector<TLineChange>{{0, 2, 0, 0}}));
    // UTF-16 lines, as the program compares them, and numbers far apart.
    EXPECT_EQ(DiffLines(SplitLines(u"x\ny"), SplitLines(u"x\nz")),
              (std::vector<TLineChange>{{1, 1, 1, 1}}));
    EXPECT_EQ(DiffLineIds({4000000000u, 7, 5}, {4000000000u, 5}),
              (std::vector<TLineChange>{{1, 1, 1, 0}}));
}

// Many small texts of few different lines, where every line has many equals to be paired
// wrongly: the script rebuilds the newer text and is as short as any.
TEST(LineDiff, ScriptIsCorrectAndShortest) {
    std::mt19937 random(7);
    const std::string_view words[] = {"a", "b", "c", ""};
    for (int round = 0; round < 2000; ++round) {
        Lines older(random() % 24), newer(random() % 24);
        for (auto& line : older)
            line = words[random() % 4];
        for (auto& line : newer)
            line = words[random() % 4];
        const std::vector<TLineChange> changes = DiffLines(older, newer);
        ASSERT_EQ(CheckScript(older, newer, changes), ShortestScript(older, newer))
            << "round " << round;
        if (HasFailure())
            return;
    }
}

// A text of 10 MB with a few changes is compared in time and space near its size; texts that
// differ almost everywhere still give a correct script quickly.
TEST(LineDiff, LargeTexts) {
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "<p>line " + std::to_string(i) + " of a long page, with some words</p>\n";
    ASSERT_GT(big.size(), 10000000u);
    std::string edited = big;
    auto replace = [&edited](std::string_view what, std::string_view with) {
        const size_t at = edited.find(what);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, what.size(), with);
    };
    replace("<p>line 10 of", "<p>LINE 10 of");
    replace("<p>line 100000 of a long page, with some words</p>\n", "");
    replace("<p>line 199990 of", "<p>new</p>\n<p>line 199990 of");

    const auto start = std::chrono::steady_clock::now();
    const Lines older = SplitLines(big), newer = SplitLines(edited);
    const std::vector<TLineChange> changes = DiffLines(older, newer);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(changes, (std::vector<TLineChange>{
                           {10, 1, 10, 1}, {100000, 1, 100000, 0}, {199990, 0, 199989, 1}}));
    EXPECT_LT(took, std::chrono::seconds(60)); // far from the hours of a quadratic search

    // Lines drawn from a few, so that every line has partners on the other side and the
    // search would otherwise go on for about as many rounds as there are lines: the cost
    // limit cuts it short, and the script must still be right.
    std::mt19937 random(11);
    const std::string_view words[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    Lines a(20000), b(20000);
    for (auto& line : a)
        line = words[random() % 8];
    for (auto& line : b)
        line = words[random() % 8];
    const auto farStart = std::chrono::steady_clock::now();
    const std::vector<TLineChange> far = DiffLines(a, b);
    const auto farTook = std::chrono::steady_clock::now() - farStart;
    CheckScript(a, b, far);
    EXPECT_LT(farTook, std::chrono::seconds(60));
}
