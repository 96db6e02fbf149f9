// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"

#include <gtest/gtest.h>

using namespace brindle;
using namespace std::string_literals;

namespace {

// The exact frame the filters put before every body, spelled out here so the tests pin
// RtfDocumentHeader byte for byte.
const std::string Header =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue0;}\\deflang1033\\pard\\plain\\f0\\fs20 ";

// Loads stream through the conversion in pieces of size bytes, as the control does.
std::string Load(TConversion& conversion, TStream& stream, int32_t size,
                 std::vector<int32_t>* pieces = nullptr) {
    std::string out;
    std::vector<char> buffer(static_cast<size_t>(size));
    // The cap turns a conversion that never returns 0 into a test failure instead of a hang.
    for (int guard = 0; guard < 100000; ++guard) {
        // Each call fills at most size bytes and returns how many it wrote; 0 means the document
        // is complete.
        const int32_t n = conversion.ConvertReadStream(stream, buffer.data(), size);
        if (pieces)
            pieces->push_back(n);
        // The final 0 is recorded before returning, so a finished load always leaves 0 as the last
        // entry in pieces.
        if (n == 0)
            return out;
        out.append(buffer.data(), static_cast<size_t>(n));
    }
    ADD_FAILURE() << "the load does not end";
    return out;
}

// The class found for the file name is called to make a conversion; a name with no registered
// format gives null.
std::unique_ptr<TConversion> For(const std::string& fileName) {
    const TConversionClass cls = FindConversionFormat(fileName);
    return cls ? cls() : nullptr;
}

} // namespace

// RtfDocumentHeader is a frame ending in "%s}", and RtfDocument puts the body in literally, so
// percent signs and a backslash in the body come out unchanged.
TEST(RtfConversions, DocumentFrame) {
    EXPECT_EQ(RtfDocumentHeader.size(), 205u);
    EXPECT_EQ(std::string(RtfDocumentHeader), Header + "%s}");
    EXPECT_EQ(RtfDocument(""), Header + "}");
    EXPECT_EQ(RtfDocument("%s %d \\"), Header + "%s %d \\}");
}

TEST(RtfConversions, RegisteredByExtension) {
    // Every test in this file calls RegisterConversions, so it runs more than once in the process.
    RegisterConversions();
    const std::string html = "<b>x</b>";
    const std::string css = "p {}";
    struct {
        std::string fileName, text, document;
    } cases[] = {
        {"a.htm", html, RtfDocument(THtmlSyntaxFilter(html).RtfBody())},
        {"/x/A.HTML", html, RtfDocument(THtmlSyntaxFilter(html).RtfBody())},
        {"t.Tpl", html, RtfDocument(THtmlSyntaxFilter(html).RtfBody())},
        {"s.CSS", css, RtfDocument(TCSSSyntaxFilter(css).RtfBody())},
    };
    // The extension is matched regardless of case and of any folders before it, and .tpl files go
    // through the HTML filter.
    for (const auto& c : cases) {
        const auto conversion = For(c.fileName);
        ASSERT_TRUE(conversion) << c.fileName;
        TStringStream in(c.text);
        EXPECT_EQ(Load(*conversion, in, 4096), c.document) << c.fileName;
    }
    EXPECT_FALSE(For("page.asp"));
    EXPECT_FALSE(For("notes.txt"));
}

// With a 10-byte buffer every call returns 10 until the last partial piece of size % 10, then 0; a
// 203-byte document, for example, gives twenty 10s, a 3 and a 0.
TEST(RtfConversions, HandsOutTheDocumentInPieces) {
    RegisterConversions();
    const auto conversion = For("page.htm");
    const std::string text = "<p>a &amp; b</p>\r\n";
    const std::string document = RtfDocument(THtmlSyntaxFilter(text).RtfBody());

    std::vector<int32_t> pieces;
    TStringStream first(text);
    EXPECT_EQ(Load(*conversion, first, 10, &pieces), document);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.back(), 0);
    EXPECT_EQ(pieces[pieces.size() - 2], static_cast<int32_t>(document.size() % 10));
    // Once the document is handed out, further calls on the same stream keep returning 0, even
    // with no buffer.
    EXPECT_EQ(conversion->ConvertReadStream(first, nullptr, 10), 0);

    // The same object loads again from a new stream; an empty file gives the bare frame once.
    TStringStream empty("");
    // The conversion's state starts over with each new stream, so the earlier document leaves
    // nothing behind.
    EXPECT_EQ(Load(*conversion, empty, 64), Header + "}");
    TStringStream again("<i>"s);
    EXPECT_EQ(Load(*conversion, again, 3), RtfDocument("{\\fs18\\b <i>}"));

    // Loading stops at a zero byte; saving passes bytes through.
    TStringStream zero("<b>x\0<i>y"s);
    // Loading stops at the zero byte, so "<i>y" after it is never coloured or returned.
    EXPECT_EQ(Load(*conversion, zero, 4096), RtfDocument("{\\fs18\\b <b>}x"));
    TMemoryStream out;
    // ConvertWriteStream returns the number of bytes written and keeps the CR LF as it is.
    EXPECT_EQ(conversion->ConvertWriteStream(out, "a\r\nb", 4), 4);
    EXPECT_EQ(out.Data(), "a\r\nb");
}

// A 5000-character run between rules checks that long lines are still handed out whole and that
// the text after them is still processed.
TEST(RtfConversions, LongLinesLoadColoured) {
    RegisterConversions();
    const auto conversion = For("min.css");
    const std::string sheet = "a{color:red}" + std::string(5000, 'a') + "{x:y}";
    TStringStream in(sheet);
    const std::string rtf = Load(*conversion, in, 4096);
    // The escaped braces of the rule after the long run show that it was still processed.
    EXPECT_NE(rtf.find("\\{x:y\\}"), std::string::npos);
    EXPECT_NE(rtf.find(std::string(5000, 'a')), std::string::npos);
}
