// SPDX-License-Identifier: GPL-3.0-or-later
// The live colouring's pass over a text of lines in a toy language where "/*" opens a comment
// and "*/" closes it: edits made while a pass is under way, then the pass run out, leave every
// line coloured as reading the whole text afresh colours it.
#include "colouring/LivePass.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace brindle;

namespace {

// The state after a line read from state: 1 inside a comment.
uint8_t After(uint8_t state, const std::string& line) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const std::string two = line.substr(i, 2);
        if (state == 0 && two == "/*") {
            state = 1;
            ++i;
        } else if (state == 1 && two == "*/") {
            state = 0;
            ++i;
        }
    }
    return state;
}

// A line's colours: the state it was read from and its text then.
struct Colour {
    uint8_t state;
    std::string text;
    bool operator==(const Colour&) const = default;
};

// The text with the states and colours kept for its lines, as the control keeps them.
struct Doc {
    std::vector<std::string> lines;
    std::vector<uint8_t> scan;
    std::vector<Colour> colours;
    TLivePass pass;
    int linesRead = 0;

    explicit Doc(std::vector<std::string> text) : lines(std::move(text)) {
        uint8_t state = 0;
        for (const std::string& line : lines) {
            scan.push_back(state);
            colours.push_back({state, line});
            state = After(state, line);
        }
    }

    // Lines first..oldLast become the given lines, which keep the colours they had (or none);
    // the first keeps its state, the others have none yet.
    void Edit(int first, int oldLast, const std::vector<std::string>& with) {
        const auto b = static_cast<size_t>(first);
        const auto e = static_cast<size_t>(oldLast) + 1;
        const uint8_t firstScan = scan[b];
        lines.erase(lines.begin() + first, lines.begin() + oldLast + 1);
        lines.insert(lines.begin() + first, with.begin(), with.end());
        scan.erase(scan.begin() + first, scan.begin() + oldLast + 1);
        scan.insert(scan.begin() + first, with.size(), kUnknownScan);
        scan[b] = firstScan;
        std::vector<Colour> kept(colours.begin() + first, colours.begin() + oldLast + 1);
        kept.resize(with.size(), Colour{7, {}});
        colours.erase(colours.begin() + first, colours.begin() + static_cast<long>(e));
        colours.insert(colours.begin() + first, kept.begin(), kept.end());
        const int last = first + static_cast<int>(with.size()) - 1;
        pass.LinesChanged(first, oldLast, last, static_cast<int>(lines.size()),
                          [&](int line) { return scan[static_cast<size_t>(line)]; });
    }

    // Reads at most count lines on from where the pass stands, as the control's slices do.
    void Read(int count) {
        if (!pass.Pending())
            return;
        int line = pass.Line();
        uint8_t state = pass.Open();
        const int first = line;
        for (int k = 0; k < count; ++k) {
            const auto n = static_cast<size_t>(line);
            if (line > first) {
                if (pass.EndsAt(line, state, scan[n]))
                    return;
                scan[n] = state;
            }
            colours[n] = {state, lines[n]};
            state = After(state, lines[n]);
            ++linesRead;
            if (++line == static_cast<int>(lines.size())) {
                pass.Finish();
                return;
            }
        }
        pass.StandAt(line, 0, state);
        scan[static_cast<size_t>(line)] = state;
    }

    // Empty when every line shows the colours of a fresh reading, else the first that does not.
    std::string Stale() const {
        const Doc fresh(lines);
        for (size_t i = 0; i < lines.size(); ++i)
            if (!(colours[i] == fresh.colours[i]))
                return "line " + std::to_string(i) + " \"" + lines[i] + "\"";
        return {};
    }
};

std::vector<std::string> Lines(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(".c" + std::to_string(i) + " { color: red }");
    return out;
}

// A step: an edit of lines first..oldLast (with the lines given between "|"), or, with first
// -1, reading count lines (-1: to the end).
struct Step {
    int first;
    int oldLast;
    const char* with;
    int count = 0;
};

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, '|');)
        out.push_back(part);
    if (out.empty())
        out.emplace_back();
    return out;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
};

Step Read(int count) {
    return Step{-1, -1, nullptr, count};
}

const Case kCases[] = {
    {"a second key on the line that opened a comment, the pass stood at a line start",
     {{0, 0, "/*.c0 { color: red }"}, Read(5), {0, 0, "/*x.c0 { color: red }"}, Read(-1)}},
    {"a key on the line where the pass stood",
     {{0, 0, "/*.c0"}, Read(5), {5, 5, ".c5 x"}, Read(-1)}},
    {"a key after where the pass stood", {{0, 0, "/*.c0"}, Read(5), {20, 20, "*/ .c20"}, Read(-1)}},
    {"the comment closed again before where the pass stood",
     {{2, 2, "/* .c2"}, Read(4), {3, 3, "*/"}, Read(-1)}},
    {"lines added before where the pass stood",
     {{0, 0, "/*"}, Read(6), {2, 2, "a|b|c|d"}, Read(3), {1, 1, "x"}, Read(-1)}},
    {"lines removed across where the pass stood", {{0, 0, "/*"}, Read(6), {4, 8, "y"}, Read(-1)}},
    {"lines removed up to the line where the pass stood",
     {{0, 0, "/*"}, Read(6), {3, 5, "y"}, Read(-1)}},
    {"a key at the first line, then lines removed after where the pass stood",
     {{0, 0, "/*"}, Read(3), {0, 0, "/**/"}, Read(2), {10, 14, ""}, Read(-1)}},
    {"three keys, each in a pass the one before interrupted",
     {{0, 0, "/"},
      Read(2),
      {0, 0, "/*"},
      Read(2),
      {0, 0, "/* "},
      Read(2),
      {0, 0, "/* x"},
      Read(-1)}},
    {"the comment opened at the end and then closed",
     {{29, 29, "/* open"},
      Read(1),
      {29, 29, "/* open|.w { color: green }"},
      Read(1),
      {30, 30, ".w { color: green } */"},
      Read(-1)}},
};

} // namespace

TEST(LivePass, EditsDuringAPassLeaveNoLineStale) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Doc doc(Lines(30));
        for (const Step& s : c.steps) {
            if (s.first >= 0)
                doc.Edit(s.first, s.oldLast, Split(s.with));
            else
                doc.Read(s.count < 0 ? 1 << 30 : s.count);
        }
        EXPECT_FALSE(doc.pass.Pending());
        EXPECT_EQ(doc.Stale(), "");
    }
}

// The line where an interrupted pass stood may not end the pass that follows the next edit,
// and a pass that has read past every change ends at the first line that keeps its state.
TEST(LivePass, WhereAPassMayEnd) {
    Doc doc(Lines(30));
    doc.Edit(0, 0, {"/*"});
    EXPECT_EQ(doc.pass.MinEnd(), 1);
    doc.Read(5);
    EXPECT_EQ(doc.pass.Line(), 5);
    EXPECT_EQ(doc.pass.Open(), 1);
    doc.Edit(0, 0, {"/*x"});
    EXPECT_EQ(doc.pass.Line(), 0);
    EXPECT_EQ(doc.pass.MinEnd(), 6);
    doc.Edit(1, 2, {"a", "b", "c"}); // one more line before the line where the pass stood
    EXPECT_EQ(doc.pass.MinEnd(), 7);
    doc.Read(1 << 30);
    EXPECT_EQ(doc.Stale(), "");
    // A change that leaves the state after it as it was ends at the next line.
    doc.Edit(3, 3, {"x"});
    doc.Read(2);
    EXPECT_FALSE(doc.pass.Pending());
    EXPECT_EQ(doc.Stale(), "");
}

// Random edits with passes cut short at random: afterwards every line is as a fresh reading.
TEST(LivePass, RandomEditsDuringPasses) {
    const char* pieces[] = {"/*", "*/", "a", "/", "*", "x/*y", "*/z/*", ""};
    std::mt19937 rng(11);
    auto draw = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        Doc doc(Lines(1 + draw(40)));
        int edits = 0;
        for (int step = 0; step < 30; ++step) {
            if (draw(3) == 0) {
                doc.Read(draw(8));
                continue;
            }
            const int size = static_cast<int>(doc.lines.size());
            const int first = draw(size);
            const int oldLast = std::min(size - 1, first + draw(3));
            std::vector<std::string> with(static_cast<size_t>(1 + draw(3)));
            for (std::string& line : with)
                for (int k = draw(3); k > 0; --k)
                    line += pieces[draw(8)];
            doc.Edit(first, oldLast, with);
            ++edits;
        }
        doc.Read(1 << 30);
        ASSERT_FALSE(doc.pass.Pending());
        ASSERT_EQ(doc.Stale(), "") << "round " << round << " after " << edits << " edits";
    }
}
