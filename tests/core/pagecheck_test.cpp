// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageCheck.h"
#include "tools/TextLines.h"
#include "tools/TidyCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace brindle;

namespace {

std::string Show(const std::vector<TCheckMessage>& messages) {
    std::string out;
    for (const TCheckMessage& m : messages)
        out += std::to_string(m.line) + ":" + std::to_string(m.column) +
               (m.level == TCheckLevel::Error ? " error " : " warning ") + m.text + "\n";
    return out;
}

bool Has(const std::vector<TCheckMessage>& messages, int line, int column,
         const std::string& part) {
    for (const TCheckMessage& m : messages)
        if (m.line == line && m.column == column && m.text.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(PageCheck, HtmlFaultsAreReportedWhereTheyAre) {
    // A tab, a two-byte and a four-byte character before the faults: columns count
    // characters, each one.
    const std::string page = "<!DOCTYPE html>\n"
                             "<html><head><title>t</title></head>\n"
                             "<body>\n"
                             "\t<p>\xC3\xA9\xF0\x9F\x98\x80 <b>bold</p>\n"
                             "<img src=\"a.png\">\n"
                             "<foo>x</foo>\n"
                             "<p>\xF0\x9F\x98\x80<img scr=\"a.png\" alt=\"\" align=\"left\"></p>\n"
                             "</body></html>\n";
    const std::vector<TCheckMessage> messages = CheckHtml(page);
    EXPECT_TRUE(Has(messages, 4, 8, "missing </b> before </p>")) << Show(messages);
    EXPECT_TRUE(Has(messages, 5, 1, "lacks \"alt\" attribute")) << Show(messages);
    EXPECT_TRUE(Has(messages, 6, 1, "<foo> is not recognized")) << Show(messages);
    // Found only once Tidy has cleaned and repaired its copy of the page.
    EXPECT_TRUE(Has(messages, 7, 5, "<img> proprietary attribute \"scr\"")) << Show(messages);
    EXPECT_TRUE(Has(messages, 7, 5, "<img> attribute \"align\" not allowed for HTML5"))
        << Show(messages);
    EXPECT_EQ(CountLevel(messages, TCheckLevel::Error), 1) << Show(messages);
    EXPECT_GE(CountLevel(messages, TCheckLevel::Warning), 2) << Show(messages);
    // In order of place, and nothing from Tidy's summary or information lines.
    for (size_t i = 1; i < messages.size(); ++i)
        EXPECT_LE(messages[i - 1].line, messages[i].line);
    for (const TCheckMessage& m : messages)
        EXPECT_EQ(m.text.find("Tidy found"), std::string::npos) << m.text;
}

TEST(PageCheck, AccessibilityChecksOnlyWhenAsked) {
    const std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n"
                             "<body><img src=\"a.png\"></body></html>\n";
    auto checkpoints = [](const std::vector<TCheckMessage>& messages) {
        return std::count_if(messages.begin(), messages.end(), [](const TCheckMessage& m) {
            return m.level == TCheckLevel::Warning && m.text.starts_with("[");
        });
    };
    EXPECT_EQ(checkpoints(CheckHtml(page)), 0);
    const std::vector<TCheckMessage> messages = CheckHtml(page, 3);
    EXPECT_GE(checkpoints(messages), 2) << Show(messages);
    EXPECT_TRUE(Has(messages, 2, 1, "[4.3.1.1]: language not identified.")) << Show(messages);
}

// The lines between the checker process and the editor: what is written is read back the
// same, and a list cut short or garbled is told from a whole one.
TEST(PageCheck, MessagesGoThroughLinesUnchanged) {
    const std::vector<TCheckMessage> messages = {
        {TCheckLevel::Error, 3, 14, "<foo> is not recognized!"},
        {TCheckLevel::Warning, 1, 1, "tab\there, break\nthere, CR\r, back\\slash \\n"},
        {TCheckLevel::Warning, 120000, 7, "[1.1.1.1]: <img> missing 'alt' text."},
        {TCheckLevel::Warning, 0, 0, ""},
    };
    const std::string text = WriteCheckMessages(messages);
    std::vector<TCheckMessage> read;
    EXPECT_TRUE(ReadCheckMessages(text, read));
    EXPECT_EQ(read, messages);
    EXPECT_TRUE(ReadCheckMessages(WriteCheckMessages({}), read));
    EXPECT_TRUE(read.empty());
    // Every cut short of the whole is refused, as is anything that is not such a list.
    for (size_t n = 0; n < text.size(); ++n)
        EXPECT_FALSE(ReadCheckMessages(text.substr(0, n), read)) << n;
    for (const char* bad : {"end\t1\n", "X\t1\t1\tx\nend\t1\n", "W\t1\tx\tx\nend\t1\n",
                            "W\t1\t1\nend\t1\n", "end\t0\nW\t1\t1\tx\n", "Segmentation fault\n"})
        EXPECT_FALSE(ReadCheckMessages(bad, read)) << bad;
}

TEST(PageCheck, CleanPageGivesNothing) {
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                             "<body><p>fine</p></body></html>\n";
    EXPECT_EQ(Show(CheckHtml(page)), "");
    EXPECT_FALSE(TidyVersion().empty());
}

TEST(PageCheck, StyleSheetChecks) {
    const struct {
        const char* sheet;
        const char* expected; // line:column error text, one per line
    } cases[] = {
        {"a { color: red }\n@media print {\n  b { x: y }\n}\n", ""},
        {"a { content: \"x\" ; b: 'y' }\n", ""},
        {"a[title=\"x\"] { }\n", ""},
        {"a { color: red }\n}\n", "2:1 error \"}\" without \"{\"\n"},
        // The first block runs to the first "}": the rule before b lacks its "}".
        {"a { color: red;\nb { x: y }\n", "1:3 error Block not closed: \"{\" without \"}\"\n"},
        {"p {\n  color: red;\n", "1:3 error Block not closed: \"{\" without \"}\"\n"},
        {"@media print {\n  b { x: y }\n", "1:14 error Block not closed: \"{\" without \"}\"\n"},
        {"@media print {\n  b { x: y\n", "1:14 error Block not closed: \"{\" without \"}\"\n"
                                         "2:5 error Block not closed: \"{\" without \"}\"\n"},
        {"a { }\n/* note\nb { }\n", "2:1 error Comment not closed: \"/*\" without \"*/\"\n"},
        {"a { content: \"open;\n  color: red }\n", "1:14 error String not closed\n"},
        {"a[title='x] { }\n", "1:9 error String not closed\n"},
        // The "}" inside the open string does not close the block.
        {"\xC3\xA9 { x: y }\n\xC3\xA9 { x: 'y }\n",
         "2:3 error Block not closed: \"{\" without \"}\"\n2:8 error String not closed\n"},
        {"a { content: \"a\\\"b\" }\n", ""},
        // Braces, semicolons and comment marks inside strings are text.
        {"a { content: \" }\"; b: '{;' }\n", ""},
        {"a::after { content: \"/* x\" }\n}\n", "2:1 error \"}\" without \"{\"\n"},
        // An escaped line break goes on with the string; an escaped brace is no brace.
        {"a { content: \"x\\\r\ny\" }\n.b\\{ { }\n", ""},
        // url( with a quoted address, and unquoted ones holding quotes, braces and "/*".
        {"a { background: url(\"x).png\") }\n", ""},
        {"a { b: url(x'}.png); c: URL( a\"/*b ) }\n", ""},
        {"a { b: url(x.png; }\n", "1:3 error Block not closed: \"{\" without \"}\"\n"},
        // Only url( itself takes an unquoted address.
        {"a { b: my-url(x'y) }\n", "1:3 error Block not closed: \"{\" without \"}\"\n"
                                   "1:16 error String not closed\n"},
        // Comments with braces and quotes inside.
        {"/* } ' \" { */ a { } /* '\n{ */\n", ""},
        // A missing "}" is reported at the "{" it belongs to, however far the sheet goes on.
        {"@media print {\n  a { x: y }\n  b { x: y }\n",
         "1:14 error Block not closed: \"{\" without \"}\"\n"},
        // A character beyond the BMP is one column.
        {"\xF0\x9F\x98\x80 { x: 'y }\n", "1:3 error Block not closed: \"{\" without \"}\"\n"
                                         "1:8 error String not closed\n"},
        // CR LF breaks: lines and columns as the file has them.
        {"a { x: y }\r\n\r\nb { content: 'x\r\n  }\r\n}\r\n",
         "3:14 error String not closed\n5:1 error \"}\" without \"{\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(CheckStyleSheet(c.sheet)), c.expected) << c.sheet;
}

// The sheets of a page's style elements are checked with the page's lines and columns; a
// brace in a script, an attribute value or a comment is not theirs.
TEST(PageCheck, StyleElementsOfAPage) {
    const std::string page = "<html><head><title>t</title>\n"
                             "<!-- <style> a { </style> -->\n"
                             "<script>var s = '<style>{';</script>\n"
                             "<style title=\"a > b\">p { x: y }\n"
                             "  \xC3\xA9 { x: 'y }\n"
                             "</style><style>b {}}</style>\n"
                             "</head><body><p style=\"}\">x</p></body></html>\n";
    EXPECT_EQ(Show(CheckPageStyles(page)), "5:5 error Block not closed: \"{\" without \"}\"\n"
                                           "5:10 error String not closed\n"
                                           "6:20 error \"}\" without \"{\"\n");
    // Check Page lists them among Tidy's messages, in the order of their places.
    const std::vector<TCheckMessage> all = CheckPageText(page, 0);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }));
    EXPECT_EQ(CountLevel(all, TCheckLevel::Error), 3);
}

TEST(TextLines, PlacesCountLinesAndUtf16OrCharacterColumns) {
    const std::string text = "ab\r\n\xC3\xA9x\n\xF0\x9F\x98\x80y";
    const TTextLines lines(text);
    const TTextLines characters(text, TColumnUnit::CodePoint);
    EXPECT_EQ(lines.LineCount(), 3);
    const struct {
        int64_t offset;
        int line, column, character;
    } cases[] = {{0, 1, 1, 1}, {2, 1, 3, 3},  {4, 2, 1, 1}, {6, 2, 2, 2},
                 {8, 3, 1, 1}, {12, 3, 3, 2}, {99, 3, 4, 3}};
    for (const auto& c : cases) {
        const TTextPlace p = lines.PlaceOf(c.offset);
        EXPECT_EQ(p.line, c.line) << c.offset;
        EXPECT_EQ(p.column, c.column) << c.offset;
        EXPECT_EQ(characters.PlaceOf(c.offset).column, c.character) << c.offset;
    }
}
