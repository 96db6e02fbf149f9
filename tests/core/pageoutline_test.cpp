// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageOutline.h"

#include <gtest/gtest.h>

using namespace brindle;

namespace {

// One line per entry: its depth as indentation, a mark for its kind, its text and offset.
std::string Show(const std::vector<TOutlineEntry>& entries) {
    std::string out;
    for (const TOutlineEntry& e : entries) {
        const char* mark = e.kind == TOutlineKind::Heading  ? "h "
                           : e.kind == TOutlineKind::Target ? "# "
                           : e.kind == TOutlineKind::AtRule ? "@ "
                                                            : "";
        out += std::string(2 * static_cast<size_t>(e.depth), ' ') + mark + e.text + " @" +
               std::to_string(e.offset) + "\n";
    }
    return out;
}

} // namespace

TEST(PageOutline, HeadingsAndTargetsOfAPage) {
    const std::string page = "<html><body>\n"                                // 0
                             "<H1 id=\"top\">Main &amp; <i>title</i></H1>\n" // 13
                             "<p>text <a name=intro>here</a></p>\n"          // 55
                             "<h2>Part\n  one</h2><!-- <h2>not</h2> -->\n"   // 90
                             "<h3 class='x'>Deep<b>er</b></h3>\n"            // 131
                             "<section id=''><h2></h2></section>\n"          // 164
                             "<a href=\"#top\" name=\"n2\">x</a>\n";         // 199
    EXPECT_EQ(Show(ScanOutline(page, TOutlineLanguage::Html)), "h Main & title @13\n"
                                                               "  # top @21\n"
                                                               "  # intro @71\n"
                                                               "  h Part one @90\n"
                                                               "    h Deeper @131\n"
                                                               "  h  @179\n"
                                                               "    # n2 @220\n");
}

TEST(PageOutline, SelectorsAndAtRulesOfASheet) {
    const std::string sheet = "@charset \"utf-8\";\n"              // 0
                              "/* c */ body, p\n  { margin: 0 }\n" // 18
                              "@media print {\n"                   // 50
                              "  a { color: red }\n"               // 65
                              "  @page { x: y }\n"                 // 84
                              "  b:hover { }\n"                    // 101
                              "}\n"                                // 115
                              "@import url(x.css);\n";             // 117
    EXPECT_EQ(Show(ScanOutline(sheet, TOutlineLanguage::Css)), "@ @charset \"utf-8\" @0\n"
                                                               "body, p @26\n"
                                                               "@ @media print @50\n"
                                                               "  a @67\n"
                                                               "  @ @page @86\n"
                                                               "  b:hover @103\n"
                                                               "@ @import url(x.css) @117\n");
}

TEST(PageOutline, StepsGiveTheSameOutlineAsOneScan) {
    std::string page;
    for (int i = 0; i < 200; ++i)
        page += "<h2 id=\"s" + std::to_string(i) + "\">Section " + std::to_string(i) +
                "</h2><p>text</p>\n";
    const std::vector<TOutlineEntry> whole = ScanOutline(page, TOutlineLanguage::Html);
    ASSERT_EQ(whole.size(), 400u);
    TOutlineScan scan(page, TOutlineLanguage::Html);
    int steps = 1;
    while (!scan.Step(7))
        ++steps;
    EXPECT_GT(steps, 100);
    EXPECT_EQ(scan.Entries(), whole);
}

TEST(PageOutline, OpenTagsAndEmptyTexts) {
    EXPECT_EQ(Show(ScanOutline("", TOutlineLanguage::Html)), "");
    EXPECT_EQ(Show(ScanOutline("<h1>Open heading", TOutlineLanguage::Html)), "h Open heading @0\n");
    EXPECT_EQ(Show(ScanOutline("<h2 id=\"a", TOutlineLanguage::Html)), "  h  @0\n    # a @8\n");
    EXPECT_EQ(Show(ScanOutline("a { x", TOutlineLanguage::Css)), "a @0\n");
    EXPECT_EQ(CollapseSpace("  a \n\t b  "), "a b");
    EXPECT_EQ(CollapseSpace("\xC3\xA9\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xC3\xA9");
}

// Script and style content is text up to the element's end tag, as browsers read it: tags and
// attributes written in it are no targets or headings, whatever quotes or comments hold them.
TEST(PageOutline, ScriptAndStyleContentGivesNoEntries) {
    const struct {
        const char* page;
        const char* outline;
    } cases[] = {
        {"<script>var s = '<a name=\"_footnote_' + n + '\">';</script><h1 id=top>T</h1>",
         "h T @58\n  # top @65\n"},
        {"<script>el.innerHTML = \"<h2 id=x>\" + t;\nvar a = \"<a href=#_footnote_\" + n + "
         "\"\";</script>",
         ""},
        // The first "</script" followed by ">", "/" or space ends it, even inside a string.
        {"<script>s = \"</script><h2 id=a>A</h2>\";</script>", "  h A @22\n    # a @29\n"},
        {"<SCRIPT type=x>\"</Script >\"<a name=b></a>", "# b @35\n"},
        {"<script>\"</scripts><h2>x</h2>\"</script/><a id=c>", "# c @46\n"},
        {"<script>if (a <!--b) x = '<h1 id=d>';</script><a id=e>", "# e @52\n"},
        {"<style>p::after { content: '<h1 id=f>' }</style><h3>S</h3>", "    h S @48\n"},
        {"<script/><a id=g></a>", ""},
        {"<script>open <a id=h>", ""},
        {"<scripts><a id=i></a>", "# i @15\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(ScanOutline(c.page, TOutlineLanguage::Html)), c.outline) << c.page;
}
