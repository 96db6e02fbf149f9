// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/MarkupScan.h"

#include <gtest/gtest.h>

#include <random>

using namespace brindle;

namespace {

// Maps each place to its enumerator's name so that a failed EXPECT_STREQ prints words and not
// numbers. "?" covers any value the switch does not name.
const char* Name(TMarkupPlace p) {
    switch (p) {
    case TMarkupPlace::Text:
        return "Text";
    case TMarkupPlace::TagName:
        return "TagName";
    case TMarkupPlace::Tag:
        return "Tag";
    case TMarkupPlace::Value:
        return "Value";
    case TMarkupPlace::Comment:
        return "Comment";
    case TMarkupPlace::Other:
        return "Other";
    case TMarkupPlace::RawText:
        return "RawText";
    }
    return "?";
}

// The place at the "|" of marked.
TMarkupPlace PlaceAt(std::u16string_view marked) {
    // The caret's offset is counted in the text with the "|" removed, so PlaceAt(u"ab|") scans
    // "ab" up to offset 2. A case with no "|" would make find return npos, and erase would then
    // throw std::out_of_range.
    std::u16string text(marked);
    const size_t caret = text.find(u'|');
    text.erase(caret, 1);
    const TUtf16TextSource source(text);
    // Only the place is kept from the scan. The tag fields are checked in KnowsTheLastTag.
    return ScanMarkup(source, int32_t(caret)).Place();
}

} // namespace

TEST(MarkupScan, PlacesAsBrowsersReadThem) {
    struct Case {
        std::u16string_view marked;
        TMarkupPlace expected;
    };
    using P = TMarkupPlace;
    // A "<" followed by a space stays Text. A "<" at the very end is already TagName. Inside
    // script or style only the element's own end tag counts: "</SCRIPT >" ends it, while
    // "</scripty>", "</style>" and a bare "</scr" do not. "<script/>" still opens raw text, and
    // "</script " without its ">" is an open Tag.
    const Case cases[] = {
        {u"|", P::Text},
        {u"<p>Hello|", P::Text},
        {u"a < b|", P::Text},
        {u"if a<|", P::TagName},
        {u"x <di|", P::TagName},
        {u"</p|", P::TagName},
        {u"<p |", P::Tag},
        {u"<a href=|", P::Tag},
        {u"<a href=\"x?a=1&b|", P::Value},
        {u"<a href='x>y' |", P::Tag},
        {u"<a title=\"a>b\">|", P::Text},
        {u"<td width=3|", P::Value},
        {u"<p a\"b>|", P::Text}, // a quote in a name opens no value
        // Comments, declarations, instructions.
        {u"<!-- <p>|", P::Comment},
        {u"<!-- a -- b |", P::Comment},
        {u"<!-- x -->|", P::Text},
        {u"<!-- x --!>|", P::Text},
        {u"<!-->|", P::Text},
        {u"<!--->|", P::Text},
        {u"<!DOCTYPE html>|", P::Text},
        {u"<!DOCTYPE |", P::Other},
        {u"<?xml version=\"1.0\"?>|", P::Text},
        {u"</ x>|", P::Text},
        // Script and style content is text up to the element's own end tag.
        {u"<script>|", P::RawText},
        {u"<SCRIPT type=\"module\">x|", P::RawText},
        {u"<script>var s = \"<p>hi|", P::RawText},
        {u"<script>\n <div>|", P::RawText},
        {u"<script>for (i = 0; i <|", P::RawText},
        {u"<script>if (i<n|", P::RawText},
        {u"<script>a = \"</p>\"; b = '<!-- x'|", P::RawText},
        {u"<script>s = \"</script>\"|", P::Text}, // a string does not hide the end tag
        {u"<script>x</SCRIPT >|", P::Text},
        {u"<script>x</scripty>|", P::RawText},
        {u"<script>x</style>|", P::RawText},
        {u"<script>x</scr|", P::RawText},
        {u"<script>x</script |", P::Tag},
        {u"<script/>x|", P::RawText},
        {u"<style>p > a { }|", P::RawText},
        {u"<style>a{}</style><p>|", P::Text},
        {u"<scripts>|", P::Text},
        {u"<!-- <script> -->|", P::Text},
        {u"<p title=\"<script>\">|", P::Text},
        {u"<script src=\"a.js\"></script>|", P::Text},
    };
    // The message narrows each UTF-16 unit to a char, which reads correctly for these ASCII cases.
    for (const Case& c : cases)
        EXPECT_STREQ(Name(PlaceAt(c.marked)), Name(c.expected))
            << std::string(c.marked.begin(), c.marked.end());
}

TEST(MarkupScan, KnowsTheLastTag) {
    const std::u16string text = u"<p><A href=\"x>\">z</a><br/><script>s=\"<b>\"</Script>";
    const TUtf16TextSource source(text);
    auto at = [&](std::u16string_view upTo) {
        // Scans up to just past the first occurrence of upTo. For u"\">" that is the quote and ">"
        // that close the href value, not the ">" inside the value.
        return ScanMarkup(source, int32_t(text.find(upTo) + upTo.size()));
    };
    TMarkupScan s = at(u"\">");
    EXPECT_EQ(s.TagName(), u"A");
    // Here "<" sits at offset 3, so the value 4 is the offset just past it, where the name "A"
    // starts.
    EXPECT_EQ(s.TagOpen(), 4);
    // The offset found plus 2 lies just past the ">" that closes the tag.
    EXPECT_EQ(s.TagClose(), int32_t(text.find(u"\">")) + 2);
    EXPECT_FALSE(s.EndTag());
    s = at(u"</a");
    EXPECT_TRUE(s.EndTag());
    // The scan stops right after "</a", so this end tag has no ">" yet and TagClose reads 0.
    EXPECT_EQ(s.TagClose(), 0);
    s = at(u"<br/>");
    EXPECT_EQ(s.TagName(), u"br");
    EXPECT_TRUE(s.SelfClosing());
    // The first "<b>" lies inside the script's string. It gives no tag, and the last tag is still
    // the script start tag.
    s = at(u"<b>"); // inside the script: no tag
    EXPECT_EQ(s.TagName(), u"script");
    EXPECT_EQ(s.Place(), TMarkupPlace::RawText);
    s = at(u"</Script>");
    // The name keeps the case it is written in, "Script", although it closes a lower-case
    // "<script>". Its ">" is the last unit of the text, so TagClose equals the text's size.
    EXPECT_EQ(s.TagName(), u"Script");
    EXPECT_TRUE(s.EndTag());
    EXPECT_EQ(s.TagClose(), int32_t(text.size()));
}

// The cache answers as a reading from the start does, while the text changes under it.
TEST(MarkupScan, CacheAnswersAsAFreshReading) {
    // The fixed seed makes both the text and the edits the same on every run.
    std::mt19937 random(7);
    const std::u16string pieces[] = {u"<p>",      u"</p>", u"<script>", u"</script>", u"<!--",
                                     u"-->",      u"\"",   u"'",        u"<a href=",  u" ",
                                     u"text\r\n", u">",    u"<",        u"<style>",   u"</"};
    std::u16string text;
    while (text.size() < 200'000)
        text += pieces[random() % std::size(pieces)];
    TMarkupScanCache cache;
    for (int round = 0; round < 300; ++round) {
        // Every tenth round inserts a piece at a random offset and calls Forget with that offset
        // plus 1. The reads after it must still agree with a fresh scan.
        if (round % 10 == 0) {
            const size_t at = random() % text.size();
            text.insert(at, pieces[random() % std::size(pieces)]);
            cache.Forget(int32_t(at) + 1);
        }
        // The source is built again each round because an insert can reallocate the string's
        // buffer.
        const TUtf16TextSource source(text);
        // The offset runs from 0 up to and including the text's size, so a scan to the very end is
        // also checked.
        const auto c = int32_t(random() % (text.size() + 1));
        const TMarkupScan cached = cache.ScanTo(source, c);
        const TMarkupScan fresh = ScanMarkup(source, c);
        ASSERT_EQ(cached.Position(), c);
        // The ASSERTs stop at the first mismatch, and this one reports the round and the offset.
        ASSERT_EQ(int(cached.Place()), int(fresh.Place())) << "round " << round << " at " << c;
        ASSERT_EQ(cached.TagOpen(), fresh.TagOpen());
        ASSERT_EQ(cached.TagName(), fresh.TagName());
    }
}

// Empty text counts as Markup. A byte-order mark and whitespace before "<!DOCTYPE" or "<html"
// still give Page. An ASP directive is Markup. A leading comment, an at-rule or a selector with
// braces gives StyleSheet. Prose and comma-separated values give Other.
TEST(MarkupScan, KindOfText) {
    EXPECT_EQ(KindOfText(u""), TTextKind::Markup);
    EXPECT_EQ(KindOfText(u"\xFEFF  <!DOCTYPE HTML>\n<html>"), TTextKind::Page);
    EXPECT_EQ(KindOfText(u"\n<html lang=en>"), TTextKind::Page);
    EXPECT_EQ(KindOfText(u"<%@ Language=\"VBScript\" %>"), TTextKind::Markup);
    EXPECT_EQ(KindOfText(u"/* Style sheet */\nbody { }"), TTextKind::StyleSheet);
    EXPECT_EQ(KindOfText(u"@import url(a.css);"), TTextKind::StyleSheet);
    EXPECT_EQ(KindOfText(u"ul > li { margin: 0 }"), TTextKind::StyleSheet);
    EXPECT_EQ(KindOfText(u"Dear reader; hello"), TTextKind::Other);
    EXPECT_EQ(KindOfText(u"a,b,c\n1,2,3"), TTextKind::Other);
}
