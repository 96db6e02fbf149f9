// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"
#include "core/Testing.h"
#include "tools/StringHelpers.h"

#include "RtfBodyDecoder.h"
#include "tests/RealPages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace brindle;
using namespace std::string_literals;
using brindle::test::DecodeRtfBody;

namespace {

struct Case {
    std::string input, body;
};

std::string HtmlBody(const std::string& text) {
    return THtmlSyntaxFilter(text).RtfBody();
}
std::string CssBody(const std::string& text) {
    return TCSSSyntaxFilter(text).RtfBody();
}

// The body as the position-counting rule builds it: line breaks counted by the tokenizer, then
// one space per other gap byte; token text escaped, then each CR LF replaced one at a time.
std::string CountedBody(const std::string& text, bool html) {
    const bool utf8 = IsValidUtf8(text);
    std::unique_ptr<TCustomParser> parser;
    if (html)
        parser = std::make_unique<THtmlParser>(text);
    else
        parser = std::make_unique<TCSSParser>(text);
    auto escape = [utf8](const std::string& s) {
        std::string e;
        const std::u16string units =
            DecodeText(s, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
        for (char16_t c : units) {
            if (c >= 0x80) {
                e += "\\u" + std::to_string(static_cast<int16_t>(c)) + " ?";
                continue;
            }
            if (c == '\\' || c == '{' || c == '}')
                e += '\\';
            e += static_cast<char>(c);
        }
        while (e.find("\r\n") != std::string::npos)
            ReplaceFirst("\\par ", "\r\n", e);
        return e;
    };
    std::string rtf;
    int32_t line = 1, pos = 0;
    while (parser->Token != tkEnd) {
        for (; parser->FLineNumber > line; ++line, pos += 2)
            rtf += "\\par ";
        for (; parser->TokenPosition() > pos; ++pos)
            rtf += ' ';
        const uint8_t kind = parser->Token;
        const std::string t = parser->TokenText();
        int32_t delimiters = 0;
        if (kind == '\\' || kind == '{' || kind == '}') {
            rtf += escape(t);
        } else if (html) {
            const std::string w = escape(WrapTag(t, kind));
            if (kind == tkComment)
                rtf += "{\\cf1\\i " + w + "}", delimiters = 5;
            else if (kind == tkTag || kind == tkEndTag)
                rtf += "{\\fs18\\b " + w + "}", delimiters = kind == tkTag ? 2 : 3;
            else if (kind == tkHashTag)
                rtf += "{\\fs18\\cf2\\b " + w + "}", delimiters = 3;
            else if (kind == tkEntity)
                rtf += "{\\cf3 " + w + "}";
            else
                rtf += w;
        } else if (kind == tkComment) {
            rtf += "{\\cf1\\i /*" + escape(t) + "*/}", delimiters = 4;
        } else if (kind == tkBlock) {
            rtf += "{\\fs18\\cf2 \\{" + escape(t) + "\\}}", delimiters = 2;
        } else {
            rtf += "{\\fs18\\cf0\\b " + escape(t) + "}";
        }
        pos += delimiters + static_cast<int32_t>(t.size());
        parser->NextToken();
    }
    for (; parser->FLineNumber > line; ++line)
        rtf += "\\par ";
    return rtf;
}

std::string Normalized(const std::string& s, size_t limit = std::string::npos) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < limit && s[i] != '\0'; ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Whether the file's body, whole and handed out in pieces, reads back as its text; false
// when the filter stopped at a line longer than its window, which it may.
bool ReadsBackAsTheText(const std::filesystem::path& file) {
    SCOPED_TRACE(file.string());
    const std::string text = pages::ReadBytes(file);
    EXPECT_FALSE(text.empty());
    const bool css = file.extension() == ".css";
    std::string body;
    try {
        body = css ? CssBody(text) : HtmlBody(text);
    } catch (const EParserError& e) {
        EXPECT_NE(std::string(e.what()).find("Line too long"), std::string::npos);
        return false;
    }
    // A UTF-8 byte-order mark is left out.
    const bool utf8 = IsValidUtf8(text);
    const size_t mark = utf8 && text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    EXPECT_TRUE(DecodeRtfBody(body, "\n", utf8) == text.substr(mark));
    // Handed out in pieces, the body is the same.
    std::string joined;
    int pieces = 0;
    const RtfSink sink = [&](std::string_view piece) {
        joined += piece;
        ++pieces;
    };
    css ? WriteCssRtfBody(text, sink) : WriteHtmlRtfBody(text, sink);
    EXPECT_TRUE(joined == body);
    EXPECT_GE(pieces, static_cast<int>(body.size() / (128 * 1024)));
    return true;
}

} // namespace

TEST(SyntaxFilters, HtmlBodies) {
    const Case cases[] = {
        {"", ""},
        {"<B>", "{\\fs18\\b <B>}"},
        {"<B>bold</B>", "{\\fs18\\b <B>}bold{\\fs18\\b </B>}"},
        {"a  b", "a  b"},
        {"x\r\n\r\ny", "x\\par \\par y"},
        {"a\r\n", "a\\par "},
        {"\r\n    <b>", "\\par     {\\fs18\\b <b>}"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"<img src=\"C:\\x\\{y}.gif\">", "{\\fs18\\b <img src=\"C:\\\\x\\\\\\{y\\}.gif\">}"},
        {"<!-- \\ -->", "{\\cf1\\i <!-- \\\\ -->}"},
        {"<!-- a\r\nb\r\nc -->\r\n  x", "{\\cf1\\i <!-- a\\par b\\par c -->}\\par   x"},
        {"&amp; &#169;", "{\\cf3 &amp;} {\\cf3 &#169;}"},
        {"&amp &", "&amp &"},
        {"<#include x>", "{\\fs18\\cf2\\b <#include x>}"},
        {"<!DOCTYPE html>", "<!DOCTYPE html>"},
        {"<p class", "{\\fs18\\b <p class}"},
        {"<!-- open", "{\\cf1\\i <!-- open}"},
        // Characters above ASCII as \uN: from UTF-8 when the whole text is UTF-8 (beyond the
        // basic plane as two surrogates; a byte-order mark left out), else from Windows-1252.
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "caf\\u233 ? \\u8364 ? \\u-10179 ?\\u-8704 ?"},
        {"\xEF\xBB\xBF<p>\xC3\xA9", "{\\fs18\\b <p>}\\u233 ?"},
        {"caf\xC3\xA9 \x80", "caf\\u195 ?\\u169 ? \\u8364 ?"},
        {"\xEF\xBB\xBF\xE9", "\\u239 ?\\u187 ?\\u191 ?\\u233 ?"},
        // The text's own white space, where counting positions would rearrange it.
        {"a\tb", "a\\tab b"},
        {"a  ", "a  "},
        {"<p>  \r\n    <b>", "{\\fs18\\b <p>}  \\par     {\\fs18\\b <b>}"},
        {"a\nb\rc\r\r\nd", "a\\par b\\par c\\par \\par d"},
        {"<a\nb\rc\td>", "{\\fs18\\b <a\\par b\\par c\td>}"},
        {"a\x0C\x01 b", "a\\'0c\\'01 b"},
        {"a\0b c"s, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlBody(c.input), c.body) << c.input;
}

TEST(SyntaxFilters, CssBodies) {
    const Case cases[] = {
        {"", ""},
        {"P { color: red; }", "{\\fs18\\cf0\\b P} {\\fs18\\cf2 \\{ color: red; \\}}"},
        {"a {\r\n  x: 1;\r\n}\r\n  b, c {}",
         "{\\fs18\\cf0\\b a} {\\fs18\\cf2 \\{\\par   x: 1;\\par \\}}\\par   {\\fs18\\cf0\\b b}"
         "{\\fs18\\cf0\\b ,} {\\fs18\\cf0\\b c} {\\fs18\\cf2 \\{\\}}"},
        {"/* note */", "{\\cf1\\i /* note */}"},
        {"/* a **/", "{\\cf1\\i /* a **/}"},
        {"1/2", "{\\fs18\\cf0\\b 1}{\\fs18\\cf0\\b /}{\\fs18\\cf0\\b 2}"},
        {"} \\", "\\} \\\\"},
        {"a { b: \"{\\\"\" }", "{\\fs18\\cf0\\b a} {\\fs18\\cf2 \\{ b: \"\\{\\\\\"\" \\}}"},
        // Closers only where the text has them; white space as it is.
        {"/* open", "{\\cf1\\i /* open}"},
        {"a { x: 1", "{\\fs18\\cf0\\b a} {\\fs18\\cf2 \\{ x: 1}"},
        {"a\t{}\n", "{\\fs18\\cf0\\b a}\\tab {\\fs18\\cf2 \\{\\}}\\par "},
        // A name with letters above ASCII is one group, in UTF-8 and in Windows-1252.
        {".caf\xC3\xA9s{}", "{\\fs18\\cf0\\b .}{\\fs18\\cf0\\b caf\\u233 ?s}{\\fs18\\cf2 \\{\\}}"},
        {"\xE9t\xE9 x", "{\\fs18\\cf0\\b \\u233 ?t\\u233 ?} {\\fs18\\cf0\\b x}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CssBody(c.input), c.body) << c.input;
}

// For CR LF text whose gaps are line breaks followed by spaces, with nothing after the last
// token, the body is the one the position-counting rule gives.
TEST(SyntaxFilters, CountedLayoutWhereTheTextAllowsIt) {
    const std::vector<std::string> html = {"<b>",
                                           "</b>",
                                           "<!-- x\r\ny -->",
                                           "&amp;",
                                           "&x",
                                           "word",
                                           "12.5",
                                           "\\",
                                           "{",
                                           "}",
                                           "<#h a>",
                                           "<a href=\"c:\\x\">",
                                           "<!x",
                                           "<p\r\nclass=a>",
                                           "\xE9t\xE9",
                                           "<>",
                                           "#"};
    const std::vector<std::string> css = {"a",
                                          "p.x",
                                          "{ color: red; }",
                                          "{\r\n  a: b;\r\n}",
                                          "/* c\r\n */",
                                          "/",
                                          "12px",
                                          ":",
                                          "\\",
                                          "}",
                                          "#id",
                                          ","};
    const std::vector<std::string> gaps = {"", " ", "\r\n", "\r\n  ", "\r\n\r\n    ", "   "};
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        const bool isHtml = round % 2 == 0;
        const auto& pieces = isHtml ? html : css;
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) {
            text += gaps[rng() % gaps.size()];
            text += pieces[rng() % pieces.size()];
        }
        EXPECT_EQ(isHtml ? HtmlBody(text) : CssBody(text), CountedBody(text, isHtml)) << text;
    }
}

// Read back, every body gives the text's characters (line breaks as one kind), whatever the
// bytes.
TEST(SyntaxFilters, BodyReadsBackAsTheText) {
    std::mt19937 rng(11);
    const std::string alphabet = "<>!-#&;/*{}\\\"' \t\r\n\x0B\x0C\x01\x80\xFF"
                                 "aZ09.:";
    // Characters of two, three and four bytes in UTF-8, inside and between tokens.
    const std::string wide[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const size_t n = rng() % 60;
        for (size_t i = 0; i < n; ++i) {
            const size_t k = rng() % (alphabet.size() + 4);
            if (round % 2 == 0 && k >= alphabet.size())
                text += wide[k - alphabet.size()];
            else
                text += alphabet[k % alphabet.size()];
        }
        const bool utf8 = IsValidUtf8(text);
        EXPECT_EQ(DecodeRtfBody(HtmlBody(text), "\n", utf8), Normalized(text)) << text;
        EXPECT_EQ(DecodeRtfBody(CssBody(text), "\n", utf8), Normalized(text)) << text;
    }
}

TEST(SyntaxFilters, PagesReadBackAsTheText) {
    int checked = 0;
    for (const char* name : pages::Names)
        checked += ReadsBackAsTheText(pages::SlicesDir() / name);
    EXPECT_GE(checked, 3);
}

TEST(SyntaxFilters, CorpusReadsBackAsTheText) {
    const std::filesystem::path dir = pages::FullCorpusDir();
    if (dir.empty())
        GTEST_SKIP() << pages::NoCorpusMessage();
    int checked = 0;
    for (const char* name : pages::Names)
        checked += ReadsBackAsTheText(dir / name);
    EXPECT_GE(checked, 3);
}

// Tokens that straddle a refill of the tokenizer's buffer come out as with one large buffer.
TEST(SyntaxFilters, TokensAcrossRefills) {
    std::string html, css;
    for (int i = 0; html.size() < 20000; ++i) {
        html += "<p class=\"c" + std::to_string(i) + "\">text &amp; more</p>\r\n";
        html += "<!-- comment\r\n over lines " + std::to_string(i) + " -->\r\n  ";
    }
    for (int i = 0; css.size() < 20000; ++i)
        css += ".r" + std::to_string(i) + " {\r\n  color: red;\r\n}\r\n/* c\r\n */\r\n";
    for (int shift = 0; shift < 60; shift += 7) {
        const std::string h = std::string(static_cast<size_t>(shift), ' ') + html;
        const std::string c = std::string(static_cast<size_t>(shift), ' ') + css;
        const std::string smallH = HtmlBody(h), smallC = CssBody(c);
        brindle::testing::SetTokenizerBufferSize(1 << 20);
        const std::string largeH = HtmlBody(h), largeC = CssBody(c);
        brindle::testing::SetTokenizerBufferSize(0);
        EXPECT_EQ(smallH, largeH) << shift;
        EXPECT_EQ(smallC, largeC) << shift;
        EXPECT_EQ(DecodeRtfBody(smallH, "\r\n"), h);
        EXPECT_EQ(DecodeRtfBody(smallC, "\r\n"), c);
    }
}

// The filters' window grows to the line: a minified page or sheet on one line of any length
// is coloured like the same text with its line breaks.
TEST(SyntaxFilters, LinesOfAnyLengthAreColoured) {
    for (const int length : {4093, 4094, 4095, 4096, 5000, 100000}) {
        const std::string words(static_cast<size_t>(length), 'a');
        const std::string html = "<p>" + words + "</p><!-- c -->&amp;";
        const std::string body = HtmlBody(html);
        EXPECT_TRUE(DecodeRtfBody(body, "\n") == html) << length;
        EXPECT_NE(body.find("\\b <p>}"), std::string::npos) << length;
        const std::string css = "\n\n" + words + "{color:red}/* c */";
        EXPECT_TRUE(DecodeRtfBody(CssBody(css), "\n") == css) << length;
    }
    // Long lines after short ones, and a long line at the end without a line break.
    const std::string mixed =
        "<b>x</b>\n" + std::string(9000, 'b') + "<i>\n<u>" + std::string(20000, 'c');
    EXPECT_TRUE(DecodeRtfBody(HtmlBody(mixed), "\n") == mixed);
}
