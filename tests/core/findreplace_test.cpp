// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FindReplace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace brindle;

namespace {

// ASCII-only case folding for the fake's "any case": 'A' to 'Z' map to 'a' to 'z', and everything
// else is unchanged.
char16_t Fold(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? ch - u'A' + u'a' : ch;
}

// ASCII letters, digits and '_' count as word characters for the whole-word check.
bool WordChar(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
           ch == u'_';
}

// An editor over a string: a selection, a search like the control's, and an undo count.
class FakeEditor : public TSearchTarget {
public:
    explicit FakeEditor(std::u16string text) : text(std::move(text)) {}

    int32_t TextLength() const override { return static_cast<int32_t>(text.size()); }
    int32_t SelStart() const override { return selStart; }
    int32_t SelLength() const override { return selLength; }
    // Scans [start, start + length) for the first place where the whole find text fits inside that
    // window; the whole-word test looks at neighbours in the whole text, even outside the window;
    // the result is -1 when nothing fits.
    int32_t FindText(const std::u16string& find, int32_t start, int32_t length,
                     TFindOptions options) const override {
        const int32_t size = static_cast<int32_t>(find.size());
        for (int32_t p = start; p + size <= start + length; ++p) {
            bool same = true;
            for (int32_t i = 0; i < size && same; ++i) {
                const char16_t a = text[p + i];
                const char16_t b = find[i];
                same = (options & foMatchCase) ? a == b : Fold(a) == Fold(b);
            }
            if (!same)
                continue;
            if ((options & foWholeWord) && ((p > 0 && WordChar(text[p - 1])) ||
                                            (p + size < TextLength() && WordChar(text[p + size]))))
                continue;
            return p;
        }
        return -1;
    }
    void Select(int32_t start, int32_t length) override {
        selStart = start;
        selLength = length;
    }
    void ReplaceSelection(const std::u16string& with) override {
        // The caret goes to the end of the new text with nothing selected.
        text.replace(selStart, selLength, with);
        selStart += static_cast<int32_t>(with.size());
        selLength = 0;
        // Outside an edit block each replacement is one undo step; inside one it only marks the
        // block as changed.
        if (depth == 0)
            ++undoSteps;
        else
            blockChanged = true;
    }
    void Focus() override { ++focused; }
    // Blocks nest by depth; only the outermost BeginEdit clears the changed flag and only the
    // outermost EndEdit adds a step, one for the whole block and none if nothing changed.
    void BeginEdit() override {
        if (depth++ == 0)
            blockChanged = false;
    }
    void EndEdit() override {
        if (--depth == 0 && blockChanged)
            ++undoSteps;
    }

    std::u16string Selected() const { return text.substr(selStart, selLength); }

    std::u16string text;
    int32_t selStart = 0;
    int32_t selLength = 0;
    int undoSteps = 0;
    int focused = 0;
    int depth = 0;
    bool blockChanged = false;
};

TEST(FindReplace, FindNextWalksForwardWithoutWrapping) {
    const struct {
        const char* what;
        std::u16string find;
        TFindOptions options;
        std::vector<int32_t> matches; // positions of successive presses
    } cases[] = {
        {"any case", u"two", 0, {4, 8, 12, 21}},
        {"match case", u"two", foMatchCase, {8, 12, 21}},
        {"whole word", u"two", foWholeWord, {4, 8, 21}},
        {"both", u"Two", foWholeWord | foMatchCase, {4}},
        {"absent", u"three", 0, {}},
        {"empty", u"", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In this text "Two" is at 4, "two" at 8 and 21, and "twofold" starts at 12: ignoring case
        // adds 4, and whole words drop 12.
        FakeEditor ed(u"one Two two twofold, two");
        ed.Select(16, 0); // a caret with no selection: the search starts at the top
        for (int32_t expected : c.matches) {
            ASSERT_TRUE(FindNext(ed, c.find, c.options));
            EXPECT_EQ(ed.selStart, expected);
            EXPECT_EQ(ed.selLength, static_cast<int32_t>(c.find.size()));
        }
        const int32_t start = ed.selStart;
        const int32_t length = ed.selLength;
        // With no further match FindNext returns false, leaves the selection and does not wrap;
        // the editor is focused once per found match only.
        EXPECT_FALSE(FindNext(ed, c.find, c.options));
        EXPECT_EQ(ed.selStart, start);
        EXPECT_EQ(ed.selLength, length);
        EXPECT_EQ(ed.focused, static_cast<int>(c.matches.size()));
    }
}

TEST(FindReplace, FindNextStartsAfterASelection) {
    FakeEditor ed(u"ab ab ab");
    ed.Select(1, 3); // "b a", no match
    // The search starts at the end of the selection, 4, so the match at 3, which overlaps it, is
    // skipped and 6 is found.
    ASSERT_TRUE(FindNext(ed, u"ab", 0));
    EXPECT_EQ(ed.selStart, 6);
}

TEST(FindReplace, FindNextWrappingStartsAtTheCaretAndWrapsOnce) {
    struct Case {
        int32_t caret, selLength;
        const char16_t* find;
        bool found, wrapped;
        int32_t at;
    };
    // "ab cd ab": matches of "ab" at 0 and 6.
    const Case cases[] = {
        {1, 0, u"ab", true, false, 6},  // from the caret, not from the top
        {7, 0, u"ab", true, true, 0},   // past the last match: from the top
        {6, 2, u"ab", true, true, 0},   // after a selected last match
        {0, 0, u"ab", true, false, 0},  // caret at the top: no wrap
        {3, 0, u"cd", true, false, 3},  // a match at the caret
        {4, 0, u"xy", false, false, 4}, // nowhere: nothing changes
    };
    for (const Case& c : cases) {
        FakeEditor ed(u"ab cd ab");
        ed.Select(c.caret, c.selLength);
        // Set to the opposite of the expected value, so the check proves that FindNextWrapping
        // assigns it in every case.
        bool wrapped = !c.wrapped;
        EXPECT_EQ(FindNextWrapping(ed, c.find, 0, wrapped), c.found) << c.caret;
        EXPECT_EQ(wrapped, c.wrapped) << c.caret;
        EXPECT_EQ(ed.selStart, c.at) << c.caret;
    }
}

TEST(FindReplace, ReplaceReplacesAMatchingSelectionAndSelectsTheNext) {
    FakeEditor ed(u"Cat cat concat cat");
    // Nothing selected: the first press only selects the first match.
    TReplaceResult r = ReplaceNext(ed, u"cat", u"dog", foWholeWord);
    EXPECT_FALSE(r.Replaced);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(ed.text, u"Cat cat concat cat");
    EXPECT_EQ(ed.Selected(), u"Cat");
    r = ReplaceNext(ed, u"cat", u"dog", foWholeWord);
    EXPECT_TRUE(r.Replaced);
    EXPECT_EQ(ed.text, u"dog cat concat cat");
    EXPECT_EQ(ed.selStart, 4);
    r = ReplaceNext(ed, u"cat", u"dog", foWholeWord);
    EXPECT_EQ(ed.text, u"dog dog concat cat"); // "concat" is no whole word
    // After the second replacement the next whole-word "cat" is at 15, since "concat" fills 8 to
    // 13.
    EXPECT_EQ(ed.selStart, 15);
    r = ReplaceNext(ed, u"cat", u"dog", foWholeWord);
    EXPECT_TRUE(r.Replaced);
    EXPECT_FALSE(r.Found); // the last one: the caret stays after it
    EXPECT_EQ(ed.text, u"dog dog concat dog");
    EXPECT_EQ(ed.selStart, 18);
    EXPECT_EQ(ed.selLength, 0);
    EXPECT_EQ(ed.focused, 0); // the focus stays in the dialog
    // Three replacements give three undo steps, so each one is undone by itself.
    EXPECT_EQ(ed.undoSteps, 3);
}

TEST(FindReplace, ReplaceHonoursMatchCase) {
    FakeEditor ed(u"Cat cat");
    ed.Select(0, 3); // "Cat" is no match with match case
    TReplaceResult r = ReplaceNext(ed, u"cat", u"dog", foMatchCase);
    EXPECT_FALSE(r.Replaced);
    EXPECT_TRUE(r.Found);
    // The selection is no match, so nothing is replaced and the search goes on from its end to
    // "cat" at 4.
    EXPECT_EQ(ed.selStart, 4);
    r = ReplaceNext(ed, u"cat", u"dog", foMatchCase);
    EXPECT_EQ(ed.text, u"Cat dog");
}

TEST(FindReplace, AReplacementHoldingTheFindTextIsNotFoundAgain) {
    FakeEditor ed(u"a-a");
    ed.Select(0, 1);
    ReplaceNext(ed, u"a", u"aa", 0);
    EXPECT_EQ(ed.text, u"aa-a");
    // After "aa" is inserted the caret is at 2, so the search goes on from there and the "a" of
    // the replacement is not met again.
    EXPECT_EQ(ed.selStart, 3); // the next "a" of the text, not one in the replacement
    TReplaceResult r = ReplaceNext(ed, u"a", u"aa", 0);
    EXPECT_EQ(ed.text, u"aa-aa");
    // The replacement at the end leaves no "a" after the caret, so Found is false.
    EXPECT_FALSE(r.Found);
}

TEST(FindReplace, ReplaceAll) {
    const struct {
        const char* what;
        std::u16string text, find, replacement;
        TFindOptions options;
        int32_t count;
        std::u16string result;
        int32_t selStart, selLength;   // before
        int32_t keptStart, keptLength; // after
    } cases[] = {
        {"every match, any case", u"Cat cat concat", u"cat", u"dog", 0, 3, u"dog dog condog", 8, 0,
         8, 0},
        {"whole word and case; the selected match becomes its replacement", u"Cat cat concat",
         u"cat", u"dog", foWholeWord | foMatchCase, 1, u"Cat dog concat", 4, 3, 4, 3},
        {"the caret moves with the longer text before it", u"a a", u"a", u"aa", 0, 2, u"aa aa", 2,
         0, 3, 0},
        {"and with the shorter", u"<B>x</B><B>", u"<B>", u"", 0, 2, u"x</B>", 4, 0, 1, 0},
        {"a caret inside a match goes to the start of its replacement", u"<B>x</B><B>", u"<B>",
         u"[b]", 0, 2, u"[b]x</B>[b]", 9, 0, 8, 0},
        {"a selection over several matches holds their replacements", u"a-a-a", u"a", u"bb", 0, 3,
         u"bb-bb-bb", 1, 3, 2, 4},
        // Both dots are whole words in the text as it stands, though the first replacement
        // puts a word character beside the second.
        {"matches of the text as it stands", u"..", u".", u"x", foWholeWord, 2, u"xx", 0, 0, 0, 0},
        {"none", u"abc", u"x", u"y", 0, 0, u"abc", 1, 1, 1, 1},
        {"empty find text", u"abc", u"", u"y", 0, 0, u"abc", 1, 1, 1, 1},
    };
    // Each case checks the count, the text, one undo step when anything changed and none
    // otherwise, balanced edit blocks, and the selection shifted by the length changes before it:
    // in "<B>x</B><B>" a caret at 4 moves to 1 once the first "<B>" is removed, and in "a-a-a" the
    // selection 1,3 becomes 2,4 as the "a" before it and the one inside it each grow by one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEditor ed(c.text);
        ed.Select(c.selStart, c.selLength);
        EXPECT_EQ(ReplaceAll(ed, c.find, c.replacement, c.options), c.count);
        EXPECT_EQ(ed.text, c.result);
        EXPECT_EQ(ed.undoSteps, c.count > 0 ? 1 : 0);
        EXPECT_EQ(ed.depth, 0);
        EXPECT_EQ(ed.selStart, c.keptStart);
        EXPECT_EQ(ed.selLength, c.keptLength);
    }
}

TEST(FindReplace, FindAllAgreesWithOneSearchAfterAnother) {
    // Long texts, searched a window at a time: matches across window ends are found once.
    std::mt19937 random(3);
    // Random texts of 'a', 'b' and ' ', with 'a' twice as likely, drawn from a fixed seed so every
    // run sees the same texts.
    for (const std::u16string find : {u"ab", u"ba ab", u"aaaa"}) {
        std::u16string text(40000, u' ');
        for (char16_t& ch : text)
            ch = u"aab "[std::uniform_int_distribution<int>(0, 3)(random)];
        const FakeEditor ed(text);
        for (TFindOptions options : {0u, unsigned{foWholeWord}}) {
            std::vector<int32_t> expected;
            const int32_t size = static_cast<int32_t>(find.size());
            // Each FindText call resumes just after the previous match, so the expected matches
            // never overlap, and FindAll must give the same list.
            for (int32_t p = ed.FindText(find, 0, ed.TextLength(), options); p >= 0;
                 p = ed.FindText(find, p + size, ed.TextLength() - p - size, options))
                expected.push_back(p);
            EXPECT_EQ(ed.FindAll(find, options), expected);
        }
    }
}

} // namespace
