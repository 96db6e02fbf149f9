// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TagCase.h"

#include <gtest/gtest.h>

using namespace brindle;

// Only names that are wholly upper or wholly lower case are counted, and a tie goes to Upper. With
// no tags the answer is Lower. In the last case H1, /H1 and H2X are upper (3) against h2x and nav
// (2), so the answer is Upper. An unclosed comment hides every tag after it.
TEST(TagCase, DocumentCaseIsTheMajorityOfPlainNames) {
    struct Case {
        std::u16string_view text;
        TagCase expected;
    };
    const Case cases[] = {
        {u"", TagCase::Lower},
        {u"no tags at all, a < b > c", TagCase::Lower},
        {u"<P>one</P><br>", TagCase::Upper},
        {u"<p>one</p><BR>", TagCase::Lower},
        {u"<P>tie</p>", TagCase::Upper},
        // Mixed names, comments, declarations and instructions count for neither.
        {u"<!DOCTYPE HTML><!-- <B><B><B> --><?XML?><Div><H1>x", TagCase::Upper},
        {u"<TABLE><tr><td>", TagCase::Lower},
        {u"<h1>a</h1><!-- unclosed <B><B><B><B>", TagCase::Lower},
        // Mixed names outnumber the plain ones here: counted by their first letter, or as
        // either case, they would turn the answer.
        {u"<Div><Div><Div><p>x</p>", TagCase::Lower},
        {u"<DIV><Table><Table><Table>", TagCase::Upper},
        {u"<Body><Table><Tr><Td><P>", TagCase::Upper},
        {u"<hTML><bODY><tABLE><b>", TagCase::Lower},
        {u"<H1>x</H1><h2x><H2X><nav>", TagCase::Upper},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentTagCase(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
}

// Element and attribute names change case. Values, text, comments, declarations, entities and "<%"
// blocks stay as written. A tag cut off by the end of the text is still converted up to that
// point.
TEST(TagCase, ChangesNamesButNotValuesOrText) {
    struct Case {
        std::u16string_view in, out;
    };
    const Case cases[] = {
        {u"<B>Bold TEXT</B>", u"<b>Bold TEXT</b>"},
        {u"<A HREF=\"Page.HTML#Top\">", u"<a href=\"Page.HTML#Top\">"},
        {u"<IMG SRC='A.GIF' WIDTH=20 ALT=X BORDER>", u"<img src='A.GIF' width=20 alt=X border>"},
        {u"<TABLE BORDER=\"1\">\n<TR>\n<TD>Cell</TD>\n</TR>\n</TABLE>",
         u"<table border=\"1\">\n<tr>\n<td>Cell</td>\n</tr>\n</table>"},
        {u"<!-- <B>KEEP</B> --><!DOCTYPE HTML><P>", u"<!-- <B>KEEP</B> --><!DOCTYPE HTML><p>"},
        {u"&AMP; 1 < 2 <%= X %>", u"&AMP; 1 < 2 <%= X %>"},
        {u"<FONT FACE=\"Arial", u"<font face=\"Arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagsInCase(c.in, TagCase::Lower), c.out) << std::string(c.in.begin(), c.in.end());
    // Converting to Upper leaves the unquoted value "Big" untouched.
    EXPECT_EQ(TagsInCase(u"<table border=\"1\"><td nowrap class=Big>a</td>", TagCase::Upper),
              u"<TABLE BORDER=\"1\"><TD NOWRAP CLASS=Big>a</TD>");
}
