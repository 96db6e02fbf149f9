// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CodeEditing.h"

#include "markup/HtmlElements.h"

#include <gtest/gtest.h>

using namespace brindle;

namespace {

// The first value asks for tabs and the second is the level width; all three styles are shared by
// the tests below.
const TIndentStyle kFour{false, 4};
const TIndentStyle kTwo{false, 2};
const TIndentStyle kTabs{true, 4};

// The text after the edits (which rise and do not overlap).
std::u16string Apply(std::u16string text, const std::vector<TTextEdit>& edits) {
    // Each edit's offsets refer to the unedited text, so the edits are applied from the last one
    // back. Replacing an earlier span first would shift the positions of every edit after it.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        text.replace(size_t(e->at), size_t(e->remove), e->insert);
    return text;
}

// Narrows each UTF-16 unit to one char and spells a tab as "\t", so failure messages show tabs;
// this suits the ASCII-only strings of these tests.
std::string U8(std::u16string_view s) {
    std::string out;
    for (char16_t ch : s)
        out += ch == u'\t' ? std::string("\\t") : std::string(1, char(ch));
    return out;
}

} // namespace

// Each case gives the line's text before and after the caret, and the text LineBreakAt should
// insert, with "|" marking where the caret should land.
TEST(CodeEditing, EnterKeepsTheIndentationAndOpensBlocks) {
    struct Case {
        TSourceKind kind;
        std::u16string_view before, after;
        TIndentStyle style;
        std::u16string_view text; // "|" marks the caret
    };
    using K = TSourceKind;
    // For example "  <div>" with four-space levels keeps its two spaces and adds one level, giving
    // six spaces; a matching end tag after the caret pushes it to a line of its own at the
    // original indentation.
    const Case cases[] = {
        {K::Page, u"text", u"", kFour, u"\n|"},
        {K::Page, u"  text", u"", kFour, u"\n  |"},
        {K::Page, u"\t\ttext", u"more", kFour, u"\n\t\t|"},
        {K::Page, u"  <div>", u"", kFour, u"\n      |"},
        {K::Page, u"<DIV class=\"a\">", u"", kTabs, u"\n\t|"},
        {K::Page, u"\t<ul>  ", u"", kTabs, u"\n\t\t|"},
        // The three lines of an element whose end tag follows the caret.
        {K::Page, u"  <div>", u"</div>", kTwo, u"\n    |\n  "},
        {K::Page, u"<td>", u"  </td>", kFour, u"\n    |\n"},
        // Inline elements, void elements, closed elements and text after a tag open nothing.
        {K::Page, u"  <b>", u"</b>", kFour, u"\n  |"},
        {K::Page, u"<br>", u"", kFour, u"\n|"},
        {K::Page, u"<div/>", u"", kFour, u"\n|"},
        {K::Page, u"<div>text", u"", kFour, u"\n|"},
        {K::Page, u"<p>a</p>", u"", kFour, u"\n|"},
        {K::Page, u"</div>", u"", kFour, u"\n|"},
        {K::Page, u"<!-- <div> -->", u"", kFour, u"\n|"},
        // Rules, in sheets and in a page's style element.
        {K::StyleSheet, u"  p {", u"", kTwo, u"\n    |"},
        {K::StyleSheet, u"p {", u"}", kFour, u"\n    |\n"},
        {K::StyleSheet, u"@media print {", u"", kTabs, u"\n\t|"},
        {K::StyleSheet, u"  color: red;", u"", kFour, u"\n  |"},
        {K::Page, u"  h1 {", u"}", kTwo, u"\n    |\n  "},
        {K::StyleSheet, u"a </", u"", kFour, u"\n|"},
    };
    for (const Case& c : cases) {
        // The caret is written into the result, so a caret in the wrong place fails as a visible
        // difference in the text.
        const TLineBreakInsert got = LineBreakAt(c.before, c.after, c.kind, c.style);
        std::u16string marked = got.text;
        marked.insert(marked.begin() + got.caret, u'|');
        EXPECT_EQ(U8(marked), U8(c.text)) << U8(c.before) << " | " << U8(c.after);
    }
}

// The expected value is the number of leading characters removed when the typed character ends a
// block. It is zero when the line holds more than indentation before the "<", or when the
// character does not end a block of that kind.
TEST(CodeEditing, TypingAnEndTakesOneLevelOff) {
    struct Case {
        std::u16string_view before;
        char16_t ch;
        TSourceKind kind;
        TIndentStyle style;
        int32_t expected;
    };
    using K = TSourceKind;
    // Six spaces with a width of four lose 2 and land on the level below, at 4; a tab counts as
    // one character, so "\t\t<" loses 1.
    const Case cases[] = {
        {u"    <", u'/', K::Page, kFour, 4},
        {u"      <", u'/', K::Page, kFour, 2}, // back to the level below
        {u"  <", u'/', K::Page, kFour, 2},
        {u"\t\t<", u'/', K::Page, kTabs, 1},
        {u"\t  <", u'/', K::Page, kTwo, 2},
        {u"<", u'/', K::Page, kFour, 0},
        {u"  a<", u'/', K::Page, kFour, 0}, // not at the line's start
        {u"    <", u'/', K::StyleSheet, kFour, 0},
        {u"    ", u'}', K::StyleSheet, kFour, 4},
        {u"\t", u'}', K::Page, kTabs, 1},
        {u"  x", u'}', K::StyleSheet, kFour, 0},
        {u"    ", u'x', K::StyleSheet, kFour, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutdentBeforeTyping(c.before, c.ch, c.kind, c.style), c.expected)
            << U8(c.before) << " then " << char(c.ch);
}

// IndentLines returns edits that are applied with Apply. Blank lines gain nothing when indenting.
// Outdenting removes up to one level: a lone tab, or spaces up to the width, stopping at a tab.
TEST(CodeEditing, IndentAndOutdentLines) {
    struct Case {
        std::u16string_view lines;
        TIndentStyle style;
        bool outdent;
        std::u16string_view expected;
    };
    // In " \t a" only the single space before the tab is removed, and "\t\tb" loses one tab, as
    // the expected texts show.
    const Case cases[] = {
        {u"<ul>\r\n<li>a\r\n\r\n</ul>", kTwo, false, u"  <ul>\r\n  <li>a\r\n\r\n  </ul>"},
        {u"a\nb", kTabs, false, u"\ta\n\tb"},
        {u"    a\n  b\nc\n\tx", kFour, true, u"a\nb\nc\nx"},
        {u"      a\r\n\t\tb", kFour, true, u"  a\r\n\tb"},
        {u" \t a", kFour, true, u"\t a"},
    };
    for (const Case& c : cases) {
        const std::u16string got =
            Apply(std::u16string(c.lines), IndentLines(c.lines, c.style, c.outdent));
        EXPECT_EQ(U8(got), U8(c.expected)) << U8(c.lines);
    }
}

// No indented line gives no result. In the third case four-space indentation gives width 4. Lines
// indented with tabs plus one line of two spaces give tabs with width 2, and the stars of a block
// comment do not count as indentation.
TEST(CodeEditing, DetectsTheDocumentsIndentation) {
    struct Case {
        std::u16string_view text;
        std::optional<TIndentStyle> expected;
    };
    const Case cases[] = {
        {u"<html>\n<body>\n<p>a</p>\n", std::nullopt},
        {u"<ul>\n  <li>a\n  <li>b\n    <b>x</b>\n</ul>\n", TIndentStyle{false, 2}},
        {u"p {\n    color: red;\n}\n", TIndentStyle{false, 4}},
        {u"<ul>\n\t<li>a\n\t\t<b>\n  <i>\n", TIndentStyle{true, 2}},
        // A block comment's stars are not indentation.
        {u"/*\n * a\n * b\n */\np {\n  x: y;\n}\n", TIndentStyle{false, 2}},
    };
    for (const Case& c : cases) {
        const auto got = DetectIndentation(c.text);
        // Stops the case here when only one side has a value, so the dereferences below are
        // reached only when both do.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << U8(c.text);
        if (got) {
            EXPECT_EQ(*got, *c.expected) << U8(c.text);
        }
    }
}

// ToggleComment returns edits; an expected text equal to the input means it returned none.
TEST(CodeEditing, TogglesCommentsInPagesAndSheets) {
    struct Case {
        std::u16string_view lines;
        TCommentSyntax syntax;
        std::u16string_view expected; // the same text: nothing done
    };
    using S = TCommentSyntax;
    // Markup and Css wrap all the lines in one comment from the first non-blank character, with
    // the trailing line break left outside. Script puts "// " on each non-blank line at the least
    // indentation, and it uncomments only when every such line starts with "//", with or without
    // the space after it.
    const Case cases[] = {
        {u"  <p>a</p>", S::Markup, u"  <!-- <p>a</p> -->"},
        {u"  <p>a</p>\r\n  <p>b</p>\r\n", S::Markup, u"  <!-- <p>a</p>\r\n  <p>b</p> -->\r\n"},
        {u"  <!-- <p>a</p>\r\n  <p>b</p> -->\r\n", S::Markup, u"  <p>a</p>\r\n  <p>b</p>\r\n"},
        {u"<!--x-->", S::Markup, u"x"},
        {u"<!---->", S::Markup, u""},
        // Two comments are no one comment; a comment's end inside cannot be wrapped.
        {u"<!-- a --> b <!-- c -->", S::Markup, u"<!-- a --> b <!-- c -->"},
        {u"<p>a</p> <!-- b -->", S::Markup, u"<p>a</p> <!-- b -->"},
        {u"   \r\n", S::Markup, u"   \r\n"},
        {u"p { color: red; }", S::Css, u"/* p { color: red; } */"},
        {u"\t/* p { color: red; } */", S::Css, u"\tp { color: red; }"},
        {u"a { } /* b */", S::Css, u"a { } /* b */"},
        {u"<!-- p -->", S::Css, u"/* <!-- p --> */"},
        // Scripts: "//" on each line that holds something, at the least indentation.
        {u"  if (a) {\r\n    b();\r\n\r\n  }\r\n", S::Script,
         u"  // if (a) {\r\n  //   b();\r\n\r\n  // }\r\n"},
        {u"  // if (a) {\r\n  //   b();\r\n\r\n  //}", S::Script,
         u"  if (a) {\r\n    b();\r\n\r\n  }"},
        {u"\tx = 1; // one\n", S::Script, u"\t// x = 1; // one\n"},
        {u"// a\nb", S::Script, u"// // a\n// b"}, // not every line is a comment
        {u"a /* b */", S::Script, u"// a /* b */"},
        {u"  \r\n", S::Script, u"  \r\n"},
    };
    for (const Case& c : cases) {
        const std::u16string once =
            Apply(std::u16string(c.lines), ToggleComment(c.lines, c.syntax));
        EXPECT_EQ(U8(once), U8(c.expected)) << U8(c.lines);
    }
    // A round trip gives the lines back.
    for (const S syntax : {S::Markup, S::Script})
        for (const std::u16string_view lines : {u"  <p>a</p>\n  <p>b</p>", u"x", u" a\n\n  b"}) {
            const std::u16string on = Apply(std::u16string(lines), ToggleComment(lines, syntax));
            EXPECT_EQ(U8(Apply(on, ToggleComment(on, syntax))), U8(lines));
        }
}

// Each case strips the markers to get the text, the caret and the expected partner start, then
// checks the match both ways.
TEST(CodeEditing, MatchesTagsAndBrackets) {
    struct Case {
        TSourceKind kind;
        // "|" marks the caret, "^" the partner's start; no "^": nothing matches.
        std::u16string_view marked;
    };
    using K = TSourceKind;
    const Case cases[] = {
        {K::Page, u"<d|iv>a^</div>"},
        {K::Page, u"<div|>a^</div>"},
        {K::Page, u"<div>|a^</div>"}, // right after the ">"
        {K::Page, u"|<div>a^</div>"}, // right before the "<"
        {K::Page, u"^<div>a</di|v>"},
        {K::Page, u"^<DIV class=\"x>y\">a</div|>"},
        // Nested elements of one name, and the inner pair.
        {K::Page, u"<div|><div></div>^</div>"},
        {K::Page, u"^<div><div></div></di|v>"},
        {K::Page, u"<div><div|>^</div></div>"},
        // Void and self-closing elements, unclosed elements and stray end tags match nothing.
        {K::Page, u"<p><b|r>a</p>"},
        {K::Page, u"<div/|>a</div>"},
        {K::Page, u"<ul><l|i>a<li>b</ul>"},
        {K::Page, u"<ul><li>a^<li>b</l|i></ul>"},
        {K::Page, u"<p>a</p></p|>"},
        {K::Page, u"<d|iv>a"},
        // An element left open inside does not stop the search.
        {K::Page, u"<div|><p>a<br>^</div>"},
        {K::Page, u"^<div><p>a<br></div|>"},
        // Comments and script content are skipped.
        {K::Page, u"<div|><!-- </div> -->^</div>"},
        {K::Page, u"^<div><!-- <div> --></di|v>"},
        {K::Page, u"<div|><script>if (a</div) x = '</div>';</script>^</div>"},
        {K::Page, u"^<div><script>'<div>'</script></div|>"},
        {K::Page, u"<sc|ript>a<b>^</script>"},
        {K::Page, u"te|xt <div></div>"},
        {K::Page, u"<!-- <d|iv> --></div>"},
        // Brackets in sheets: beside the caret, after it first.
        {K::StyleSheet, u"p |{ a: b; ^}"},
        {K::StyleSheet, u"p {| a: b; ^}"},
        {K::StyleSheet, u"p ^{ a: url(x); }|"},
        {K::StyleSheet, u"@media x { p ^{ a: b; |} }"},
        {K::StyleSheet, u"a:not|([x]^) { }"},
        {K::StyleSheet, u"a|[x=\"]\"^] { }"},
        {K::StyleSheet, u"p |{ /* } */ ^}"},
        {K::StyleSheet, u"p |{ a: b; )"},
        {K::StyleSheet, u"p |{ a: b;"},
        {K::StyleSheet, u"p a|b"},
    };
    for (const Case& c : cases) {
        std::u16string text(c.marked);
        const size_t caret = text.find(u'|');
        text.erase(caret, 1);
        size_t partner = text.find(u'^');
        if (partner != text.npos)
            text.erase(partner, 1);
        const TUtf16TextSource source(text);
        const auto got = FindMatch(source, int32_t(caret), c.kind, markup::IsVoidElement);
        ASSERT_EQ(got.has_value(), partner != text.npos) << U8(c.marked);
        if (!got)
            continue;
        EXPECT_EQ(size_t(got->partner.start), partner) << U8(c.marked);
        // From the partner, the way back.
        const auto back = FindMatch(source, got->partner.start + 1, c.kind, markup::IsVoidElement);
        ASSERT_TRUE(back.has_value()) << U8(c.marked);
        EXPECT_EQ(back->partner, got->at) << U8(c.marked);
    }
}

// The last argument limits how far the search looks: the end tag lies past 5000 characters, so a
// limit of 6000 finds it and 4000 does not.
TEST(CodeEditing, MatchingSearchesOnlySoFar) {
    std::u16string text = u"<div>";
    text += std::u16string(5000, u'x');
    text += u"</div>";
    const TUtf16TextSource source(text);
    EXPECT_TRUE(FindMatch(source, 2, TSourceKind::Page, markup::IsVoidElement, 6000));
    EXPECT_FALSE(FindMatch(source, 2, TSourceKind::Page, markup::IsVoidElement, 4000));
}

// Tabs are always marked. Spaces are marked only when nothing but blanks follows them and the text
// ends its line, so a piece of a long line shows no trailing spaces.
TEST(CodeEditing, ShowsTabsAndTrailingSpacesOnly) {
    using K = TBlankKind;
    struct Case {
        std::u16string_view text;
        bool endsLine;
        std::vector<TBlankMark> marks;
    };
    // In "x \t " both spaces are trailing because only blanks follow them, so each is marked, and
    // the tab between them is marked as a tab.
    const Case cases[] = {
        {u"a b c", true, {}},
        {u"a b  ", true, {{3, K::TrailingSpace}, {4, K::TrailingSpace}}},
        {u"\tx\ty", true, {{0, K::Tab}, {2, K::Tab}}},
        {u"x \t ", true, {{1, K::TrailingSpace}, {2, K::Tab}, {3, K::TrailingSpace}}},
        {u"   ", true, {{0, K::TrailingSpace}, {1, K::TrailingSpace}, {2, K::TrailingSpace}}},
        {u"", true, {}},
        // A piece of a long line: its last spaces are inside the line.
        {u"a, b, ", false, {}},
        {u"a,\t", false, {{2, K::Tab}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlankMarks(c.text, c.endsLine), c.marks) << U8(c.text) << " " << c.endsLine;
}
