// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/LiveHighlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace brindle;

namespace {

// From is a 1-based position and Count a length, so the span's text starts at From - 1 in the
// 0-based string; an empty span gives "" without calling substr.
std::string SpanText(std::string_view text, const TTagSpan& span) {
    if (span.Empty())
        return {};
    return std::string(text.substr(span.From - 1, span.Count));
}

struct Example {
    const char* what;
    std::string text;
    // caret counts the characters before the caret, 0 at the start; the span's text is the tagEnd
    // - tagStart characters from tagStart, cut at the end of the text, and both bounds are -1 when
    // the caret is at 0.
    int32_t caret;
    int32_t tagStart;
    int32_t tagEnd;
    std::string span;
    TTagStyle style;
};

// The caret stands after the character just typed.
const Example kExamples[] = {
    {"closing a tag", "Hi <B>", 6, 4, 11, "<B>", TTagStyle::tsTag},
    {"typing inside a tag", "<CENTER>abc", 4, 1, 9, "<CENTER>", TTagStyle::tsTag},
    {"text after a tag is plain", "<B>hello", 8, 4, 15, "hello", TTagStyle::tsDefault},
    {"word between tags", "<P>one two three<BR>", 9, 8, 11, "two", TTagStyle::tsDefault},
    {"closing an entity", "x &amp; y", 7, 3, 8, "&amp;", TTagStyle::tsEntity},
    {"closing a comment", "a <!-- note --> b", 15, 3, 16, "<!-- note -->", TTagStyle::tsComment},
    {"closing a <# tag", "<#inc> z", 6, 1, 7, "<#inc>", TTagStyle::tsDirective},
    {"closing a numeric entity", "&#169; x", 6, 1, 7, "&#169;", TTagStyle::tsEntity},
    {"an entity whose second character is !", "&!x; y", 4, 1, 5, "&!x;", TTagStyle::tsComment},
    {"opening a tag at the end", "ab<", 3, 2, 5, "b<", TTagStyle::tsDefault},
    // The last character of the text is never examined: the tag at the very end is found
    // only when 2c - 2 reaches n.
    {"inside a tag that ends the text", "<CENTER>", 4, 1, 7, "<CENTE", TTagStyle::tsDefault},
    {"late inside a tag that ends the text", "<CENTER>", 7, 1, 13, "<CENTER>", TTagStyle::tsTag},
    {"blank typed between two tags", "<b> <i>", 4, 5, 4, "", TTagStyle::tsNone},
    {"letters above 127 end a word",
     "<b>ab\xE9"
     "cd",
     8, 7, 15, "cd", TTagStyle::tsDefault},
    {"no delimiter, caret at 1", "abc", 1, 0, 1, "a", TTagStyle::tsDefault},
    {"no delimiter, caret at 0", "abc", 0, -1, -1, "", TTagStyle::tsNone},
    {"empty document", "", 0, -1, -1, "", TTagStyle::tsNone},
    // Without a delimiter after the caret the span reaches past the word.
    {"no delimiter after the caret", "<b>x yz", 4, 4, 7, "x y", TTagStyle::tsDefault},
    {"after a line break", "<p>\r\nab", 6, 6, 11, "ab", TTagStyle::tsDefault},
};

// Each example checks four things: both bounds, the text the span covers and the style
// HighlightStyle picks for it.
TEST(LiveHighlight, WorkedExamples) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.what);
        const TByteTextSource source(e.text);
        const TTagSpan span = FindTagAtCaret(source, e.caret);
        EXPECT_EQ(span.TagStart, e.tagStart);
        EXPECT_EQ(span.TagEnd, e.tagEnd);
        EXPECT_EQ(SpanText(e.text, span), e.span);
        EXPECT_EQ(HighlightStyle(source, span), e.style);
    }
}

// In the UTF-16 text é is the 6th character and Ж the 10th. With the caret at 8 the word starts at
// 7, after é, and with no delimiter after the caret the span runs over the blank and Ж to the end.
// At 11 the word start stays 11, since Ж does not join the word.
TEST(LiveHighlight, Utf16TextReadsLikeBytes) {
    // A non-ASCII letter is no identifier character in either form of the text.
    const std::u16string text = u"<b>ab\u00e9cd \u0416x";
    const TUtf16TextSource source(text);
    TTagSpan span = FindTagAtCaret(source, 8);
    EXPECT_EQ(span.TagStart, 7);
    EXPECT_EQ(text.substr(span.From - 1, span.Count), u"cd \u0416x");
    EXPECT_EQ(ScanWordStart(source, 11), 11);
}

// ScanWordStart gives one past the last non-identifier character at or before the caret, or 1 if
// there is none. ScanWordEnd counts the identifier characters that lead F, the text from the caret
// on, leaving out F's last character, and gives -1 when F is empty.
TEST(LiveHighlight, Scans) {
    const struct {
        std::string text;
        int32_t caret;
        int32_t wordStart;
        int32_t wordEnd;
    } cases[] = {
        {"a b_9c<", 6, 3, 1},    // F = "c<": the "<" is the last character, not examined
        {"<p>abc def", 5, 4, 2}, // F = "bc def"
        {"abc", 3, 1, 0},        // the word reaches the start of the text; F = "c"
        {"abc", 0, 1, 2},        // F is the whole text; its last character is not examined
        {"ab cd", 1, 1, 2},      // F = "ab cd": stops at the blank
        {"x;", 2, 3, 0},         // T[c] is ";" itself
        {"", 0, 1, -1},          // F is empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.caret));
        const TByteTextSource source(c.text);
        EXPECT_EQ(ScanWordStart(source, c.caret), c.wordStart);
        EXPECT_EQ(ScanWordEnd(source, c.caret), c.wordEnd);
    }
}

// These cases make a tag a text of at least two characters that starts with "<" and ends with ">",
// or starts with "&" and ends with ";". So "<a;" and "&a>" are not tags, and a blank before or
// after spoils it.
TEST(LiveHighlight, IsTag) {
    const struct {
        std::u16string text;
        bool tag;
    } cases[] = {
        {u"", false},   {u"<", false},    {u"&", false},    {u"<>", true},       {u"&;", true},
        {u"<B>", true}, {u"&amp;", true}, {u"<a;", false},  {u"&a>", false},     {u"<a", false},
        {u"a>", false}, {u" <a>", false}, {u"<a> ", false}, {u"<!-- -->", true}, {u"x&amp;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTag(c.text), c.tag) << std::string(c.text.begin(), c.text.end());
}

TEST(LiveHighlight, StyleFormats) {
    const struct {
        TTagStyle style;
        unsigned fontStyle;
        bool keep;
        int r, g, b;
    } cases[] = {
        {TTagStyle::tsTag, 1, true, 0, 0, 0},
        {TTagStyle::tsDirective, 1, false, 0, 128, 128},
        {TTagStyle::tsEntity, 0, false, 0, 128, 0},
        {TTagStyle::tsComment, 2, false, 0, 0, 128},
    };
    // The colour fields are checked only for styles whose format does not set KeepColour.
    for (const auto& c : cases) {
        const TTagFormat f = TagStyleFormat(c.style);
        EXPECT_EQ(f.Style, c.fontStyle);
        EXPECT_EQ(f.KeepColour, c.keep);
        if (!c.keep) {
            EXPECT_EQ(f.Red, c.r);
            EXPECT_EQ(f.Green, c.g);
            EXPECT_EQ(f.Blue, c.b);
        }
    }
}

// Records which characters a search reads.
class RecordingSource : public TTextSource {
public:
    // Wraps a TByteTextSource and passes each read through, after checking that it stays inside
    // 1..Length().
    explicit RecordingSource(const std::string& text) : FText(text) {}
    int32_t Length() const override { return FText.Length(); }
    void Read(int32_t first, int32_t count, char16_t* out) const override {
        EXPECT_GE(first, 1);
        EXPECT_LE(first + count - 1, Length());
        // lowest and highest are mutable because Read is const. They start as an empty range and
        // widen to the first and last positions any read touched.
        lowest = std::min(lowest, first);
        highest = std::max(highest, first + count - 1);
        FText.Read(first, count, out);
    }
    mutable int32_t lowest = INT32_MAX;
    mutable int32_t highest = 0;

private:
    TByteTextSource FText;
};

// In a text of 1.2 MB the word at the caret must be found while reads stay within 1024 characters
// on either side of it.
TEST(LiveHighlight, ReadsOnlyAroundTheCaret) {
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "<p>word &amp; more</p>\r\n";
    const std::string middle = "<p>word &amp; mo";
    const size_t at = text.size() / 2;
    // Each line is 24 bytes, so line is the 0-based offset of the line start at or below the
    // middle. Adding the 16 bytes of middle puts the caret after the "o" of "more".
    const size_t line = at - at % 24;
    const int32_t caret = static_cast<int32_t>(line + middle.size()); // after the "o" of "more"
    RecordingSource source(text);
    const TTagSpan span = FindTagAtCaret(source, caret);
    EXPECT_EQ(text.substr(span.From - 1, span.Count), "more");
    EXPECT_EQ(HighlightStyle(source, span), TTagStyle::tsDefault);
    EXPECT_GT(source.lowest, caret - 1024);
    EXPECT_LT(source.highest, caret + 1024);
}

// The search read word for word off the algorithm, over the whole text as a string.
std::string Copy(const std::string& s, int64_t i, int64_t m) {
    // A start below 1 counts as 1; a length of zero or less, or a start past the end, gives "".
    // substr cuts a length that runs past the end.
    if (i < 1)
        i = 1;
    if (m <= 0 || i > static_cast<int64_t>(s.size()))
        return {};
    return s.substr(i - 1, m);
}

bool Ident(char ch) {
    return IsIdentChar(static_cast<unsigned char>(ch));
}

// Both bounds start at c - 1. A backward scan of B, the text up to the caret, sets tagStart, and a
// forward scan of F, the text from the caret, sets tagEnd, which is then shifted by c. For "Hi
// <B>" with c = 6 the backward scan meets "<" at 4, and F is ">", so the forward loop does not
// run. tagEnd becomes 5 + 6 = 11, and Copy(T, 4, 7) cut at the end gives "<B>".
std::string ReferenceSearch(const std::string& T, int32_t c, int32_t& tagStart, int32_t& tagEnd) {
    const int32_t n = static_cast<int32_t>(T.size());
    tagStart = c - 1;
    tagEnd = c - 1;
    const std::string B = Copy(T, 1, c);
    // The scan starts at c - 1, so the character at c is not taken as a delimiter here. An opening
    // delimiter starts the span at itself.
    for (int32_t i = c - 1; i >= 1; --i) {
        if (B[i - 1] == '<' || B[i - 1] == '&') {
            tagStart = i;
            break;
        }
        // A closing delimiter puts the caret in text after a tag. The span then starts after the
        // last non-identifier character at or before c, and stays at c - 1 if there is none.
        if (B[i - 1] == '>' || B[i - 1] == ';') {
            for (int32_t k = c; k >= 1; --k) {
                if (!Ident(B[k - 1])) {
                    tagStart = k + 1;
                    break;
                }
            }
            break;
        }
    }
    // A length of n from c always reaches the end of the text. With c = 0 the start is clamped to
    // 1, so F is the whole text.
    const std::string F = Copy(T, c, n);
    for (int32_t j = 1; j < static_cast<int32_t>(F.size()); ++j) {
        if (F[j - 1] == '<' || F[j - 1] == '&') {
            // When an opening delimiter comes first, tagEnd becomes the count of F's leading
            // identifier characters. If these fill all but F's last character, it stays c - 1.
            for (int32_t k = 1; k < static_cast<int32_t>(F.size()); ++k) {
                if (!Ident(F[k - 1])) {
                    tagEnd = k - 1;
                    break;
                }
            }
            break;
        }
        // With a closing delimiter at position j of F, text position c + j - 1, the shift below
        // makes the end c + j, so the span takes the delimiter in.
        if (F[j - 1] == '>' || F[j - 1] == ';') {
            tagEnd = j;
            break;
        }
    }
    tagEnd += c;
    return Copy(T, tagStart, tagEnd - tagStart);
}

TEST(LiveHighlight, AgreesWithTheWholeTextSearch) {
    // Texts of a few read windows, made of delimiters, word characters and others.
    std::mt19937 random(7);
    const std::string alphabet = "<>&;#!abZ_9 \r\n-\xE9";
    for (int round = 0; round < 40; ++round) {
        std::string text(std::uniform_int_distribution<int>(0, 700)(random), ' ');
        const int sparse = round % 4; // some texts with long stretches without delimiters
        for (char& ch : text) {
            const int pick = std::uniform_int_distribution<int>(0, 99)(random);
            // The first six characters of the alphabet, which include the four delimiters, come
            // with chance 2, 8, 14 or 20 in 100 as sparse goes from 0 to 3. The other ten are word
            // characters, a blank, the line breaks, "-" and a byte above 127.
            ch = pick < 2 + sparse * 6 ? alphabet[pick % 6] : alphabet[6 + pick % 10];
        }
        const TByteTextSource source(text);
        // Every caret from 0 to the text's size is tried, both ends included.
        for (int32_t c = 0; c <= static_cast<int32_t>(text.size()); ++c) {
            int32_t tagStart = 0;
            int32_t tagEnd = 0;
            const std::string expected = ReferenceSearch(text, c, tagStart, tagEnd);
            const TTagSpan span = FindTagAtCaret(source, c);
            ASSERT_EQ(span.TagStart, tagStart) << round << " @" << c;
            ASSERT_EQ(span.TagEnd, tagEnd) << round << " @" << c;
            ASSERT_EQ(SpanText(text, span), expected) << round << " @" << c;
            // IsTag over the source and span must agree with IsTag on the expected text widened to
            // UTF-16.
            ASSERT_EQ(IsTag(source, span), IsTag(std::u16string(expected.begin(), expected.end())));
        }
    }
}

TEST(LiveHighlight, LongScansCrossReadWindows) {
    // Delimiters far from the caret, several read windows away on either side.
    const std::string text = "<" + std::string(3000, 'a') + ">" + std::string(2000, 'b') + "&x";
    const TByteTextSource source(text);
    TTagSpan span = FindTagAtCaret(source, 1500);
    EXPECT_EQ(span.TagStart, 1);
    // "<" is at 1, the a's at 2..3001, ">" at 3002, the b's at 3003..5002 and "&" at 5003. From
    // caret 1500 the span runs from "<" through ">", and TagEnd is one past it.
    EXPECT_EQ(span.TagEnd, 3003);
    EXPECT_EQ(HighlightStyle(source, span), TTagStyle::tsTag);
    span = FindTagAtCaret(source, 4000); // after the ">": the word runs to the "&"
    // From 4000 the word starts after ">", at 3003. The forward scan meets "&" first, so the span
    // ends after the last b: 5003 - 3003 = 2000 characters.
    EXPECT_EQ(span.TagStart, 3003);
    EXPECT_EQ(span.TagEnd, 5003);
    EXPECT_EQ(span.Count, 2000);
}

} // namespace
