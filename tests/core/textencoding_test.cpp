// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(TextEncoding, DetectsTheEncodingOfABytesString) {
    struct Case {
        std::string bytes;
        TextEncoding expected;
    };
    const Case cases[] = {
        {"", TextEncoding::Utf8},
        {"plain ascii\r\n", TextEncoding::Utf8},
        {"\xEF\xBB\xBF<p>", TextEncoding::Utf8Bom},
        {"\xEF\xBB\xBF", TextEncoding::Utf8Bom},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", TextEncoding::Utf8},
        {"caf\xE9", TextEncoding::Windows1252}, // Latin-1 e acute
        {"\xEF\xBB\xBF"
         "caf\xE9",
         TextEncoding::Windows1252},                     // a mark does not make it UTF-8
        {"\xC0\xAF", TextEncoding::Windows1252},         // overlong
        {"\xED\xA0\x80", TextEncoding::Windows1252},     // surrogate
        {"\xF4\x90\x80\x80", TextEncoding::Windows1252}, // past U+10FFFF
        {"ab\xE2\x82", TextEncoding::Windows1252},       // cut short at the end
        {"\x93quoted\x94", TextEncoding::Windows1252},
        {std::string("\xFF\xFE<\0p\0", 6), TextEncoding::Utf16Le},
        {std::string("\xFE\xFF\0<\0p", 6), TextEncoding::Utf16Be},
        {std::string("\xFF\xFE=\xD8\0\xDE", 6), TextEncoding::Utf16Le}, // a surrogate pair
        {std::string("\xFF\xFE<\0p", 5), TextEncoding::Windows1252},    // an odd length
        {std::string("\xFF\xFE\0\xDE", 4), TextEncoding::Windows1252},  // a lone low half
        {std::string("\xFE\xFF\xD8\0", 4), TextEncoding::Windows1252},  // a lone high half
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.bytes;
}

TEST(TextEncoding, FindsTheFirstByteThatIsNotUtf8) {
    const std::pair<std::string, size_t> cases[] = {
        {"", std::string::npos},
        {"caf\xC3\xA9 \xE2\x82\xAC", std::string::npos},
        {"caf\xE9", 3},
        {"0123456789abcdef\x93", 16}, // after a run of ASCII read eight at a time
        {"\xC3\xA9\xC0\xAF", 2},      // an overlong form after a good one
        {"ab\xE2\x82", 2},            // cut short at the end
        {"\xED\xA0\x80", 0},          // a surrogate
    };
    for (const auto& [bytes, offset] : cases)
        EXPECT_EQ(FirstInvalidUtf8(bytes), offset) << bytes;
}

TEST(TextEncoding, EveryWindows1252ByteComesBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string text = DecodeText(all, TextEncoding::Windows1252);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x81], u'\u0081'); // undefined in the code page: kept as itself
    EXPECT_EQ(text[0x9F], u'\u0178');
    EXPECT_EQ(text[0xE9], u'\u00E9');
    std::string back;
    ASSERT_TRUE(EncodeText(text, TextEncoding::Windows1252, back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    const std::u16string text = DecodeText(utf8, TextEncoding::Utf8);
    EXPECT_EQ(text, u"a\u00E9\u20AC\U0001F600z");
    std::string back;
    ASSERT_TRUE(EncodeText(text, TextEncoding::Utf8Bom, back));
    EXPECT_EQ(back, utf8); // the mark is the caller's to write

    EXPECT_EQ(DecodeText("a\xFF"
                         "b\xE2\x82",
                         TextEncoding::Utf8),
              u"a\uFFFDb\uFFFD\uFFFD");
    std::string lone;
    EncodeText(u"x\xD800y", TextEncoding::Utf8, lone);
    EXPECT_EQ(lone, "x\xEF\xBF\xBDy");
}

TEST(TextEncoding, Utf16ComesBackUnitForUnit) {
    const std::u16string text = u"<p>caf\u00E9 \U0001F600\uFEFF\u2028</p>\r\n";
    for (TextEncoding e : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        std::string bytes(EncodingPrefix(e));
        ASSERT_TRUE(EncodeText(text, e, bytes));
        EXPECT_EQ(bytes.size(), 2 + 2 * text.size());
        EXPECT_EQ(DetectEncoding(bytes), e);
        EXPECT_EQ(EncodingPrefixLength(e), 2u);
        EXPECT_EQ(DecodeText(std::string_view(bytes).substr(2), e), text);
    }
    std::string le;
    EncodeText(u"<\u20AC", TextEncoding::Utf16Le, le);
    EXPECT_EQ(le, std::string("<\0\xAC\x20", 4));
}

TEST(TextEncoding, Windows1252RefusesCharactersItCannotHold) {
    std::string out = "kept";
    EXPECT_FALSE(EncodeText(u"ok \u65E5\u672C", TextEncoding::Windows1252, out));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(CanEncode(u"\u0080", TextEncoding::Windows1252)); // 0x80 is the euro sign
    EXPECT_TRUE(CanEncode(u"\u20AC\u00FF\u0081", TextEncoding::Windows1252));
    EXPECT_TRUE(CanEncode(u"\u65E5", TextEncoding::Utf8));
}

// The conversions get UTF-8 for a UTF-16 file; other bytes stay as they are.
TEST(TextEncoding, TextAsConvertedReadsUtf16AsUtf8) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "<p>\xC3\xA9"},
        {std::string("\xFE\xFF\0<\xD8\x3D\xDE\0", 8), "<\xF0\x9F\x98\x80"},
        {"\xEF\xBB\xBF<p>", "\xEF\xBB\xBF<p>"},
        {"caf\xE9", "caf\xE9"},
        {std::string("\xFF\xFE<\0p", 5), std::string("\xFF\xFE<\0p", 5)}, // odd: not UTF-16
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAsConverted(c.bytes), c.expected) << c.bytes;
}

} // namespace
// Each frame mark has its stand-in and back; nothing else is either.
TEST(TextEncoding, FrameMarksAndTheirStandIns) {
    for (const char16_t mark : {u'\uFDD0', u'\uFDD1'}) {
        EXPECT_TRUE(IsFrameMark(mark));
        EXPECT_TRUE(IsFrameMarkStandIn(FrameMarkStandIn(mark)));
        EXPECT_EQ(FrameMarkOf(FrameMarkStandIn(mark)), mark);
    }
    for (const char16_t other : {u'\uFDCF', u'\uFDD2', u'\uF8CF', u'\uF8D2', u'\xDCD0', u'a'})
        EXPECT_FALSE(IsFrameMark(other) || IsFrameMarkStandIn(other)) << int(other);
    EXPECT_TRUE(HasFrameMarks(u"a\uFDD1"));
    EXPECT_FALSE(HasFrameMarks(u"a\uF8D1\U000100D0"));
    EXPECT_TRUE(HasFrameMarkStandIns(u"a\uF8D0"));
    EXPECT_FALSE(HasFrameMarkStandIns(u"a\uFDD0\U000100D0"));
}

} // namespace brindle
