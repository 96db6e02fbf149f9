// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageCheck.h"
#include "tools/TextLines.h"

#include <gtest/gtest.h>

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
    // A tab and a two-byte character before the faults: columns count characters.
    const std::string page = "<!DOCTYPE html>\n"
                             "<html><head><title>t</title></head>\n"
                             "<body>\n"
                             "\t<p>\xC3\xA9 <b>bold</p>\n"
                             "<img src=\"a.png\">\n"
                             "<foo>x</foo>\n"
                             "</body></html>\n";
    const std::vector<TCheckMessage> messages = CheckHtml(page);
    EXPECT_TRUE(Has(messages, 4, 7, "missing </b> before </p>")) << Show(messages);
    EXPECT_TRUE(Has(messages, 5, 1, "lacks \"alt\" attribute")) << Show(messages);
    EXPECT_TRUE(Has(messages, 6, 1, "<foo> is not recognized")) << Show(messages);
    EXPECT_EQ(CountLevel(messages, TCheckLevel::Error), 1) << Show(messages);
    EXPECT_GE(CountLevel(messages, TCheckLevel::Warning), 2) << Show(messages);
    // In order of place, and nothing from Tidy's summary or information lines.
    for (size_t i = 1; i < messages.size(); ++i)
        EXPECT_LE(messages[i - 1].line, messages[i].line);
    for (const TCheckMessage& m : messages)
        EXPECT_EQ(m.text.find("Tidy found"), std::string::npos) << m.text;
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
        // CR LF breaks: lines and columns as the file has them.
        {"a { x: y }\r\n\r\nb { content: 'x\r\n  }\r\n}\r\n",
         "3:14 error String not closed\n5:1 error \"}\" without \"{\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(CheckStyleSheet(c.sheet)), c.expected) << c.sheet;
}

TEST(TextLines, PlacesCountLinesAndUtf16Columns) {
    const std::string text = "ab\r\n\xC3\xA9x\n\xF0\x9F\x98\x80y";
    const TTextLines lines(text);
    EXPECT_EQ(lines.LineCount(), 3);
    const struct {
        int64_t offset;
        int line, column;
    } cases[] = {{0, 1, 1}, {2, 1, 3}, {4, 2, 1}, {6, 2, 2}, {8, 3, 1}, {12, 3, 3}, {99, 3, 4}};
    for (const auto& c : cases) {
        const TTextPlace p = lines.PlaceOf(c.offset);
        EXPECT_EQ(p.line, c.line) << c.offset;
        EXPECT_EQ(p.column, c.column) << c.offset;
    }
}
