// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/RtfReader.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

// The same frame the filters write: one font, a colour table, and a default size of \fs20.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue0;}\\deflang1033\\pard\\plain\\f0\\fs20 ";

// Builds the format the reader should report for text under kHeader: the table's only font, size
// in half points and colour as 0xRRGGBB, with underline left at its default.
TextFormat Fmt(int half, bool bold, bool italic, uint32_t color) {
    TextFormat f;
    f.fontName = "MS Sans Serif";
    f.sizeHalfPoints = half;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    return f;
}

// A control word ends at the first non-letter, so "\b<P>" needs no space. \par gives "\n" even
// inside a group, and \\, \{ and \} give the bare characters. The colour indexes map through
// kHeader's table: \cf1 is 0x000080, \cf2 is 0x800080 and \cf3 is 0x008000.
TEST(RtfReader, ReadsTheColouredSourceTheFiltersWrite) {
    const std::string body = "{\\fs18\\b<P>}Hi {\\cf3&amp;}\\par {\\cf1\\i<!-- a\\par b -->}"
                             "{\\fs18\\cf2\\b<#x>}\\\\\\{\\}";
    const RtfContent c = ReadRtf(kHeader + body + "}");
    EXPECT_EQ(c.text, u"<P>Hi &amp;\n<!-- a\nb --><#x>\\{}");
    const TextFormat plain = Fmt(20, false, false, 0);
    const std::vector<std::pair<std::u16string, TextFormat>> expected = {
        {u"<P>", Fmt(18, true, false, 0)},
        {u"Hi ", plain},
        {u"&amp;", Fmt(20, false, false, 0x008000)},
        {u"\n", plain},
        {u"<!-- a\nb -->", Fmt(20, false, true, 0x000080)},
        {u"<#x>", Fmt(18, true, false, 0x800080)},
        {u"\\{}", plain},
    };
    ASSERT_EQ(c.runs.size(), expected.size());
    // pos follows the end of the previous run, so the runs must cover the text from 0 with no gaps
    // or overlaps.
    int32_t pos = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.runs[i].start, pos) << i;
        EXPECT_EQ(c.text.substr(c.runs[i].start, c.runs[i].length), expected[i].first) << i;
        EXPECT_EQ(c.runs[i].format, expected[i].second) << i;
        pos += c.runs[i].length;
    }
}

TEST(RtfReader, TextOfEscapesAndControlWords) {
    struct Case {
        const char* rtf;
        std::u16string text;
    };
    const Case cases[] = {
        {"{\\rtf1 a\\\\b\\{c\\}}", u"a\\b{c}"},
        {"{\\rtf1 caf\\'e9 \\'80\\'93x\\'94}", u"caf\u00E9 \u20AC\u201Cx\u201D"},
        {"{\\rtf1 \\u8364?x}", u"\u20ACx"},                           // the fallback '?' is skipped
        {"{\\rtf1\\uc0 \\u8364 x}", u"\u20ACx"},                      // no fallback
        {"{\\rtf1\\uc2 \\u8364\\'80\\'80x}", u"\u20ACx"},             // two fallback bytes
        {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},              // a surrogate pair
        {"{\\rtf1 {\\uc3 \\u233 abc}d\\u233 ?e}", u"\u00E9d\u00E9e"}, // \uc is per group
        {"{\\rtf1 a\\par b\\line c\\tab d}", u"a\nb\nc\td"},
        {"{\\rtf1 a\\foo123 b\\bar c}", u"abc"}, // unknown words are ignored
        {"{\\rtf1 a{\\*\\unknown hidden {nested}}b}", u"ab"},
        {"{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}x}", u"x"},
        {"{\\rtf1 a\\bin3 {}\\b}", u"ab"}, // binary data skipped
        {"{\\rtf1 line\r\nbreaks\nin source}", u"linebreaksin source"},
        {"{\\rtf1 \\~\\emdash\\lquote}", u"\u00A0\u2014\u2018"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", u"shown"},
        // \'hh in the document's code page, a two-byte one included; the fallback of \u is
        // counted in bytes.
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"\u041F\u0440\u0438"},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", u"\u0161\u010D"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x\\'b1}", u"\u3042x\uFF71"},
        {"{\\rtf1\\ansi\\ansicpg932\\uc2 \\u12354\\'82\\'a0y}", u"\u3042y"},
        {"{\\rtf1\\ansi\\ansicpg99999 \\'e9}", u"\u00E9"}, // unknown: Windows-1252
    };
    // Only the text is checked here; formats are covered below.
    for (const Case& c : cases)
        EXPECT_EQ(ReadRtf(c.rtf).text, c.text) << c.rtf;
}

// Bytes at or above 0x80 outside escapes are decoded by the encoding passed, unless \ansicpg names
// a code page. Invalid UTF-8 becomes U+FFFD and reading goes on. The literal is split so that "b"
// is not read as part of the \xFF escape.
TEST(RtfReader, RawBytesAboveAsciiFollowTheEncodingAsked) {
    const std::string rtf = kHeader + "caf\xC3\xA9 \xE2\x82\xAC}";
    EXPECT_EQ(ReadRtf(rtf, RawByteEncoding::Utf8).text, u"caf\u00E9 \u20AC");
    EXPECT_EQ(ReadRtf(rtf, RawByteEncoding::Windows1252).text,
              u"caf\u00C3\u00A9 \u00E2\u201A\u00AC");
    // Raw bytes follow the document's code page.
    EXPECT_EQ(ReadRtf("{\\rtf1\\ansi\\ansicpg1251 \xCF\xF0}", RawByteEncoding::Windows1252).text,
              u"\u041F\u0440");
    // Bytes that are not UTF-8 do not stop the reader.
    EXPECT_EQ(ReadRtf("{\\rtf1 a\xFF"
                      "b}",
                      RawByteEncoding::Utf8)
                  .text,
              u"a\uFFFDb");
}

TEST(RtfReader, FormatsFollowGroupsAndResets) {
    const std::string rtf =
        "{\\rtf1\\deff1{\\fonttbl{\\f0 Courier;}{\\f1\\fnil\\fcharset0 Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\b\\i\\ul\\cf1 a}b\\b c\\b0 d\\ul e\\ulnone f\\f0\\fs30\\cf9 g\\plain h}";
    const RtfContent c = ReadRtf(rtf);
    ASSERT_EQ(c.text, u"abcdefgh");
    // Returns the format of the run that covers text index i, or records a failure and returns a
    // default format when none does.
    auto at = [&](size_t i) {
        for (const FormatRun& r : c.runs)
            if (static_cast<size_t>(r.start) <= i && i < static_cast<size_t>(r.start + r.length))
                return r.format;
        ADD_FAILURE() << "no run at " << i;
        return TextFormat{};
    };
    EXPECT_EQ(at(0).fontName, "Arial"); // the default font by \deff
    EXPECT_TRUE(at(0).bold && at(0).italic && at(0).underline);
    EXPECT_EQ(at(0).color, 0xFF0000u);
    EXPECT_FALSE(at(1).bold || at(1).italic || at(1).underline);
    EXPECT_EQ(at(1).color, 0u);
    EXPECT_TRUE(at(2).bold);
    EXPECT_FALSE(at(3).bold);
    EXPECT_TRUE(at(4).underline);
    EXPECT_FALSE(at(5).underline);
    EXPECT_EQ(at(6).fontName, "Courier");
    EXPECT_EQ(at(6).sizeHalfPoints, 30);
    EXPECT_EQ(at(6).color, 0u); // an index past the table is black
    EXPECT_EQ(at(7), at(1));    // \plain: back to the defaults
    EXPECT_EQ(at(7).sizeHalfPoints, 24);
    // Neighbours never share a format.
    for (size_t i = 1; i < c.runs.size(); ++i)
        EXPECT_FALSE(c.runs[i].format == c.runs[i - 1].format);
}

// Truncated escapes, huge counts and numbers, unbalanced braces and unclosed tables must not stop
// the reader; whatever it returns must still have runs that cover its text exactly.
TEST(RtfReader, MalformedInputGivesWhatItCan) {
    const char* cases[] = {
        "",
        "{",
        "}",
        "}}}a{{{",
        "\\",
        "{\\rtf1 a\\",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\u",
        "{\\*",
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1 \\fs-5 \\u99999999 \\uc-3 x\\f999999999999999 y",
        "{\\fonttbl{\\f0 A",
        "{\\colortbl\\red300;;;\\cf2 x",
    };
    for (const char* rtf : cases) {
        const RtfContent c = ReadRtf(rtf);
        int32_t pos = 0;
        for (const FormatRun& r : c.runs) {
            EXPECT_EQ(r.start, pos) << rtf;
            pos += r.length;
        }
        EXPECT_EQ(static_cast<size_t>(pos), c.text.size()) << rtf;
    }
    // Stray closing braces and unclosed groups are ignored, and the text between them is kept.
    EXPECT_EQ(ReadRtf("}}}a{{{b").text, u"ab");
    // A nesting depth of 200000 still yields the inner text.
    EXPECT_EQ(ReadRtf(std::string(200000, '{') + "deep" + std::string(200000, '}')).text, u"deep");
}

// Runs count UTF-16 units: "<b>" is 0-3, "bold</b>" 3-11, and 11-31 holds the tab through
// "{braces}", the surrogate pair whole. The formats a, b, c, a alternate, so reading back cannot
// merge them and must give the same four runs.
TEST(RtfReader, WrittenRtfReadsBackTheSameTextAndFormats) {
    const std::u16string text = u"<b>bold</b>\tcaf\u00E9 \u65E5\u672C \U0001F600\n"
                                u"{braces} \\back\x01\x1F\nlast";
    TextFormat a = Fmt(18, true, false, 0x112233);
    TextFormat b;
    b.fontName = "Deja\xC3\xA9Vu"; // a name outside ASCII, as UTF-8
    b.sizeHalfPoints = 31;
    b.italic = true;
    b.underline = true;
    b.color = 0xFFFFFF;
    TextFormat c = Fmt(20, false, false, 0);
    const std::vector<FormatRun> runs = {
        {0, 3, a}, {3, 8, b}, {11, 20, c}, {31, static_cast<int32_t>(text.size()) - 31, a}};
    const std::string rtf = WriteRtf(text, runs);
    // The written document must be plain ASCII, so every non-ASCII character, the font name
    // included, has to be escaped.
    for (char ch : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << "non-ASCII byte in " << rtf;
    ASSERT_TRUE(rtf.starts_with("{\\rtf1"));
    const RtfContent back = ReadRtf(rtf);
    EXPECT_EQ(back.text, text);
    ASSERT_EQ(back.runs.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(back.runs[i].start, runs[i].start);
        EXPECT_EQ(back.runs[i].length, runs[i].length);
        EXPECT_EQ(back.runs[i].format, runs[i].format) << i;
    }
}

// In the indexed form a run holds an index into formats, so the alternating bold and plain runs
// share two entries. "<a>" is 0-2, "x" is 3 and "<b>" is 4-6, so "y" starts at 7.
TEST(RtfReader, IndexedFormShareFormatsAcrossRuns) {
    const RtfIndexedContent c = ReadRtfIndexed(kHeader + "{\\b<a>}x{\\b<b>}y{\\b<c>}}");
    EXPECT_EQ(c.text, u"<a>x<b>y<c>");
    ASSERT_EQ(c.runs.size(), 5u);
    EXPECT_EQ(c.formats.size(), 2u);
    EXPECT_EQ(c.runs[0].format, c.runs[2].format);
    EXPECT_EQ(c.runs[1].format, c.runs[3].format);
    EXPECT_EQ(c.runs[3].start, 7);
}

// Under UTF-8 the leading bytes give U+FEFF and the bytes before x give U+2029. CheckRtfText
// reports through matches whether the document reads as expected, and returns no text. With
// skipMark set, the leading mark is passed over and "\n" also matches U+2029; without it, both
// must match as they stand.
TEST(RtfReader, CheckingTheTextGivesTheRunsOfReadingIt) {
    const std::string rtf = kHeader + "\xEF\xBB\xBF{\\b<p>}caf\xC3\xA9\xE2\x80\xA9x}";
    const RtfIndexedContent read = ReadRtfIndexed(rtf, RawByteEncoding::Utf8);
    ASSERT_EQ(read.text, u"\uFEFF<p>caf\u00E9\u2029x");
    struct Case {
        std::u16string expected;
        bool skipMark;
        bool matches;
    };
    const Case cases[] = {
        {u"\uFEFF<p>caf\u00E9\u2029x", false, true},
        {u"<p>caf\u00E9\nx", true, true}, // the mark passed over, U+2029 as a line break
        {u"<p>caf\u00E9\u2029x", true, true},
        {u"<p>caf\u00E9\nx", false, false},
        {u"<p>cafe\nx", true, false},
        {u"<p>caf\u00E9\nx!", true, false}, // expected is longer
        {u"<p>caf\u00E9\n", true, false},   // or shorter
        {u"", true, false},
    };
    for (const Case& c : cases) {
        // matches starts as the opposite of the expected answer, so a call that never sets it
        // fails the check.
        bool matches = !c.matches;
        const RtfIndexedContent checked =
            CheckRtfText(rtf, RawByteEncoding::Utf8, c.expected, c.skipMark, matches);
        EXPECT_EQ(matches, c.matches) << std::string(c.expected.begin(), c.expected.end());
        EXPECT_TRUE(checked.text.empty());
        if (!c.matches)
            continue;
        EXPECT_EQ(checked.formats, read.formats);
        // The mark passed over takes no place: its run (here one of its own) goes.
        std::vector<RtfIndexedRun> want(read.runs.begin() + (c.skipMark ? 1 : 0), read.runs.end());
        for (RtfIndexedRun& r : want)
            r.start -= c.skipMark ? 1 : 0;
        ASSERT_EQ(checked.runs.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(checked.runs[i].start, want[i].start);
            EXPECT_EQ(checked.runs[i].format, want[i].format);
        }
    }
}

} // namespace
} // namespace brindle
