// SPDX-License-Identifier: GPL-3.0-or-later
// The fold regions of pages and style sheets.
#include "tools/FoldScan.h"

#include <gtest/gtest.h>

#include <string>

using namespace brindle;

namespace {

// One scan: the language, the text, and the regions expected as {first line, last line}, counted
// from 0.
struct Case {
    const char* what;
    FoldLanguage language;
    const char16_t* text;
    std::vector<FoldRegion> regions;
};

TEST(FoldScan, RegionsOfPagesAndSheets) {
    const Case cases[] = {
        {"element over lines", FoldLanguage::Html, u"<div>\na\nb\n</div>", {{0, 3}}},
        {"nested, one per first line",
         FoldLanguage::Html,
         u"<ul><li>\n<ul>\nx\n</ul>\n</li>\n</ul>",
         {{0, 5}, {1, 3}}},
        {"two lines hide nothing", FoldLanguage::Html, u"<p>a\n</p>", {}},
        {"case and attributes",
         FoldLanguage::Html,
         u"<DIV class=\"a>b\" title='</div>'>\n\n</div>",
         {{0, 2}}},
        {"unclosed and void elements",
         FoldLanguage::Html,
         u"<div>\n<p>\n<br>\n<img src=x>\n</div>\n<li>\n\n",
         {{0, 4}}},
        {"stray end tag", FoldLanguage::Html, u"</div>\n<b>\n\n</b>", {{1, 3}}},
        {"self-closed element", FoldLanguage::Html, u"<x/>\n\n</x>", {}},
        {"comment", FoldLanguage::Html, u"<!-- a\n<div>\n-->\n", {{0, 2}}},
        {"unterminated comment", FoldLanguage::Html, u"<!-- a\n\n\n", {}},
        {"script content is no markup",
         FoldLanguage::Html,
         u"<script>\nif (a<b) x='</div>';\n</SCRIPT>",
         {{0, 2}}},
        {"style with its rules",
         FoldLanguage::Html,
         u"<style>\np {\n color: red;\n}\n</style>",
         {{0, 4}, {1, 3}}},
        {"doctype and processing instruction",
         FoldLanguage::Html,
         u"<!DOCTYPE html>\n<?x?>\n<html>\n\n</html>",
         {{2, 4}}},
        {"less-than in text", FoldLanguage::Html, u"a < b\n<i>\n\n</i>", {{1, 3}}},
        {"rule and at-rule",
         FoldLanguage::Css,
         u"@media print {\n  p {\n    x: y;\n  }\n}",
         {{0, 4}, {1, 3}}},
        {"braces in strings and comments",
         FoldLanguage::Css,
         u"a { content: \"}\"; /* } */\n\n}",
         {{0, 2}}},
        {"sheet comment", FoldLanguage::Css, u"/*\n{\n*/\n", {{0, 2}}},
        {"unbalanced braces", FoldLanguage::Css, u"}\na {\n\n", {}},
        {"no language", FoldLanguage::None, u"<div>\n\n</div>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanFolds(c.language, c.text), c.regions) << c.what;
}

// Each repeat is three lines, with a div over all three and a p on one line, so repeat i gives
// {3i, 3i + 2}; the last, i = 19999, gives {59997, 59999}.
TEST(FoldScan, LargeTextInOnePass) {
    std::u16string text;
    for (int i = 0; i < 20000; ++i)
        text += u"<div class=\"x\">\n<p>text &amp; more</p>\n</div>\n";
    const std::vector<FoldRegion> regions = ScanFolds(FoldLanguage::Html, text);
    ASSERT_EQ(regions.size(), 20000u);
    EXPECT_EQ(regions.back(), (FoldRegion{59997, 59999}));
}

} // namespace
