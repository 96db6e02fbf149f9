// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace brindle;

namespace {

// One line per entry: its depth as indentation, a mark for its kind, its text and offset.
std::string Show(const std::vector<TOutlineEntry>& entries) {
    std::string out;
    for (const TOutlineEntry& e : entries) {
        // Kinds outside these six get no mark, so such an entry prints with only its text and
        // offset.
        const char* mark = e.kind == TOutlineKind::Heading    ? "h "
                           : e.kind == TOutlineKind::Target   ? "# "
                           : e.kind == TOutlineKind::AtRule   ? "@ "
                           : e.kind == TOutlineKind::Element  ? "e "
                           : e.kind == TOutlineKind::Function ? "f "
                           : e.kind == TOutlineKind::Class    ? "c "
                                                              : "";
        // Each depth level adds two spaces. The text is followed by " @" and the entry's byte
        // offset.
        out += std::string(2 * static_cast<size_t>(e.depth), ' ') + mark + e.text + " @" +
               std::to_string(e.offset) + "\n";
    }
    return out;
}

} // namespace

TEST(PageOutline, HeadingsAndTargetsOfAPage) {
    // The trailing numbers are the byte offsets at which each line starts, and the expected
    // offsets below are counted from them.
    const std::string page = "<html><body>\n"                                // 0
                             "<H1 id=\"top\">Main &amp; <i>title</i></H1>\n" // 13
                             "<p>text <a name=intro>here</a></p>\n"          // 55
                             "<h2>Part\n  one</h2><!-- <h2>not</h2> -->\n"   // 90
                             "<h3 class='x'>Deep<b>er</b></h3>\n"            // 131
                             "<section id=''><h2></h2></section>\n"          // 164
                             "<a href=\"#top\" name=\"n2\">x</a>\n";         // 199
    // A heading's offset is its "<", and a target's offset is the first character of its value: 13
    // plus 8 for `<H1 id="` gives 21. Heading depth follows the level (h1 0, h2 1, h3 2), and a
    // target goes one deeper than the last heading. Inner tags are dropped, "&amp;" is decoded and
    // whitespace is collapsed. The h2 in the comment and the href="#top" give no entries, and an
    // empty id="" gives no target. The empty h2 keeps an entry with empty text at 164 + 15 = 179.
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
    // At-rules are marked "@" and keep their prelude up to ";" or "{". Selectors carry no mark and
    // lose the line break and spaces before "{". The comment before "body" is skipped, so that
    // entry starts at 18 + 8 = 26. Rules inside @media go one level deeper, as "a" at 65 + 2 = 67
    // shows.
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
    // Each of the 200 sections gives a heading and a target.
    ASSERT_EQ(whole.size(), 400u);
    TOutlineScan scan(page, TOutlineLanguage::Html);
    int steps = 1;
    // Step is called with 7 until it returns true. More than 100 calls are required, so the result
    // checks a scan done in many parts against the single ScanOutline pass.
    while (!scan.Step(7))
        ++steps;
    EXPECT_GT(steps, 100);
    EXPECT_EQ(scan.Entries(), whole);
}

TEST(PageOutline, OpenTagsAndEmptyTexts) {
    // Empty text gives no entries, and a heading with no end tag takes the text to the end.
    EXPECT_EQ(Show(ScanOutline("", TOutlineLanguage::Html)), "");
    EXPECT_EQ(Show(ScanOutline("<h1>Open heading", TOutlineLanguage::Html)), "h Open heading @0\n");
    // An id value with no closing quote still gives target "a" at offset 8. The heading has empty
    // text.
    EXPECT_EQ(Show(ScanOutline("<h2 id=\"a", TOutlineLanguage::Html)), "  h  @0\n    # a @8\n");
    // A selector whose block is never closed is still listed.
    EXPECT_EQ(Show(ScanOutline("a { x", TOutlineLanguage::Css)), "a @0\n");
    // Leading and trailing whitespace is dropped, and each inner run of spaces, tabs or line
    // breaks becomes one space.
    EXPECT_EQ(CollapseSpace("  a \n\t b  "), "a b");
    // With 3 as the second argument, three two-byte "é" give only the first two, each whole.
    EXPECT_EQ(CollapseSpace("\xC3\xA9\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xC3\xA9");
}

// Script and style content is text up to the element's end tag, as browsers read it: tags and
// attributes written in it are no targets or headings, whatever quotes or comments hold them.
// The element itself has an entry.
TEST(PageOutline, ScriptAndStyleContentGivesNoEntries) {
    const struct {
        const char* page;
        // Each page gives its expected outline. A script or style element has an "e" entry showing
        // its start tag as written. Targets and headings after it are not nested under it: "# b"
        // stays at depth 0.
        const char* outline;
    } cases[] = {
        {"<script>var s = '<a name=\"_footnote_' + n + '\">';</script><h1 id=top>T</h1>",
         "e <script> @0\nh T @58\n  # top @65\n"},
        {"<script>el.innerHTML = \"<h2 id=x>\" + t;\nvar a = \"<a href=#_footnote_\" + n + "
         "\"\";</script>",
         "e <script> @0\n"},
        // The first "</script" followed by ">", "/" or space ends it, even inside a string.
        {"<script>s = \"</script><h2 id=a>A</h2>\";</script>",
         "e <script> @0\n  h A @22\n    # a @29\n"},
        {"<SCRIPT type=x>\"</Script >\"<a name=b></a>", "e <SCRIPT type=x> @0\n# b @35\n"},
        {"<script>\"</scripts><h2>x</h2>\"</script/><a id=c>", "e <script> @0\n# c @46\n"},
        {"<script>if (a <!--b) x = '<h1 id=d>';</script><a id=e>", "e <script> @0\n# e @52\n"},
        {"<style>p::after { content: '<h1 id=f>' }</style><h3>S</h3>",
         "e <style> @0\n  p::after @7\n    h S @48\n"},
        {"<script/><a id=g></a>", "e <script/> @0\n"},
        {"<script>open <a id=h>", "e <script> @0\n"},
        {"<scripts><a id=i></a>", "# i @15\n"},
    };
    // In the third case the "</script>" inside the string ends the element, so the h2 and its id
    // after it are entries. "<script/>" still opens script content and hides anchor g. "<scripts>"
    // is no script element, so anchor i counts. A style element's selectors sit one level below
    // its entry.
    for (const auto& c : cases)
        EXPECT_EQ(Show(ScanOutline(c.page, TOutlineLanguage::Html)), c.outline) << c.page;
}

// Markup is read as browsers read it: a ">" in a quoted value ends no tag, and a comment runs
// to "-->" past any ">" in it.
TEST(PageOutline, MarkupAsBrowsersReadIt) {
    const struct {
        const char* page;
        const char* outline;
    } cases[] = {
        {"<h2 title=\"a > b\" id=x>T</h2>", "  h T @0\n    # x @21\n"},
        {"<a title='<h1 id=no>' name=n>x</a>", "# n @27\n"},
        {"<!-- <p>x</p> <h2 id=old>Old</h2> -->\n<h3>New</h3>", "    h New @38\n"},
        {"<!--\n<h1>a</h1>\n--><!--> <h2>b</h2> <!---> <h4>c</h4>", "  h b @25\n      h c @43\n"},
        {"<h1>A <!-- <b>note</b> --> &lt;B&gt;</h1>", "h A <B> @0\n"},
        {"<!-- open <h1>x</h1>", ""},
    };
    // "<!-->" and "<!--->" each close at once, so headings b and c count. h4 goes to depth 3. A
    // comment inside a heading is dropped from its text, and "&lt;B&gt;" reads as "<B>". A comment
    // that is never closed hides everything after it.
    for (const auto& c : cases)
        EXPECT_EQ(Show(ScanOutline(c.page, TOutlineLanguage::Html)), c.outline) << c.page;
}

// The selectors of a style element and the functions and classes of a script element come
// under the element's entry, each with its place; a ".js" file's at the top.
TEST(PageOutline, StyleSelectorsAndScriptFunctions) {
    // The trailing numbers are the byte offsets at which each line starts.
    const std::string page = "<h1>T</h1>\n"                                                // 0
                             "<style media=print>\n"                                       // 11
                             "p.a, b { x: '}' }\n"                                         // 31
                             "@media (x) { i { y: z } }\n"                                 // 49
                             "</style>\n"                                                  // 75
                             "<script>\n"                                                  // 84
                             "function f(a) { return a > 1 }\n"                            // 93
                             "class C extends B {\n"                                       // 124
                             "  static s() {}\n"                                           // 144
                             "  get v() { if (x) {} }\n"                                   // 160
                             "  n = g(1);\n"                                               // 184
                             "}\n"                                                         // 196
                             "const h = (a, {b}) => a, k = 1, m = async function () {};\n" // 198
                             "let w = q => 2; var u = function* () {}\n"                   // 256
                             "</script><script type=text/x-tmpl>function no() {}</script>";
    // Functions are listed as their name plus "()" at the name's offset: 93 + 9 = 102 for f, and
    // 198 + 6 = 204 for h. Class members s and v go one level below class C, and the field n =
    // g(1) gives no entry. Of the three declarators of h's line only h is listed, while w and u
    // come from arrow and generator forms. The element typed text/x-tmpl gets an entry, but no
    // functions are listed from its content.
    EXPECT_EQ(Show(ScanOutline(page, TOutlineLanguage::Html)),
              "h T @0\n"
              "  e <style media=print> @11\n"
              "    p.a, b @31\n"
              "    @ @media (x) @49\n"
              "      i @62\n"
              "  e <script> @84\n"
              "    f f() @102\n"
              "    c class C @130\n"
              "      f s() @153\n"
              "      f v() @166\n"
              "    f h() @204\n"
              "    f w() @260\n"
              "    f u() @276\n"
              "  e <script type=text/x-tmpl> @305\n");
    // In a Js file the entries start at depth 0, and each method goes one level below its class.
    EXPECT_EQ(Show(ScanOutline("function a() {}\nclass B { m() {} }\n", TOutlineLanguage::Js)),
              "f a() @9\nc class B @22\n  f m() @26\n");
}

namespace {

// A text as the editor holds it: blocks, each a line or a piece of a long line.
struct TBlocks {
    std::vector<std::string> blocks;
    // When continues[i] is true, no line break follows block i.
    std::vector<bool> continues; // the block's line goes on in the next block

    // The last block never gets a "\n". Every other block gets one unless its line continues in
    // the next block.
    std::string BlockText(size_t i) const {
        if (i + 1 == blocks.size())
            return blocks[i];
        return blocks[i] + (continues[i] ? "" : "\n");
    }
    // Joins all blocks, and when starts is given, pushes each block's byte offset in the joined
    // text. For blocks {"ab", "c", ""} with continues {true, false, false}, the text is "abc\n"
    // and the starts are 0, 2 and 4.
    std::string Text(std::vector<int64_t>* starts = nullptr) const {
        std::string text;
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (starts)
                starts->push_back(static_cast<int64_t>(text.size()));
            text += BlockText(i);
        }
        return text;
    }
};

// Lines longer than piece bytes are cut into pieces (never inside a UTF-8 sequence).
TBlocks Split(const std::string& text, size_t piece) {
    TBlocks t;
    size_t at = 0;
    for (;;) {
        // find gives npos when no "\n" is left, and min turns that into the text's end, so the
        // last line is handled the same way.
        const size_t nl = std::min(text.find('\n', at), text.size());
        size_t from = at;
        // For a 20-byte ASCII line and a piece of 9, this gives blocks of 9, 9 and 2 bytes, the
        // first two marked as continuing.
        while (nl - from > piece) {
            size_t cut = from + piece;
            // Moves the cut past UTF-8 continuation bytes (10xxxxxx) so that each block starts on
            // a lead byte.
            while (cut < nl && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                ++cut;
            // If that move reaches the line's end, the rest of the line stays in one block, longer
            // than piece.
            if (cut >= nl)
                break;
            t.blocks.push_back(text.substr(from, cut - from));
            t.continues.push_back(true);
            from = cut;
        }
        // A text ending in "\n" ends with an empty block, so Text() gives back the input exactly.
        t.blocks.push_back(text.substr(from, nl - from));
        t.continues.push_back(false);
        if (nl == text.size())
            return t;
        at = nl + 1;
    }
}

std::vector<TOutlinePlace> FullReading(const TBlocks& t, TOutlineLanguage language) {
    std::vector<int64_t> starts;
    const std::string text = t.Text(&starts);
    // The reference result: one ScanOutline over the whole text, placed against the block starts.
    return PlaceEntries(text, starts, 0, ScanOutline(text, language));
}

TOutlineLines Adopted(const TBlocks& t, TOutlineLanguage language) {
    std::vector<int64_t> starts;
    const std::string text = t.Text(&starts);
    TOutlineScan scan(text, language, 0, starts);
    // Steps with 100 until the scan is done, because Adopt below is given the completed scan.
    while (!scan.Step(100)) {
    }
    TOutlineLines lines;
    lines.Adopt(language, text, starts, scan);
    return lines;
}

// Tells lines which blocks changed from a to b, as the editor's change signal does.
void Tell(TOutlineLines& lines, const TBlocks& a, const TBlocks& b) {
    size_t head = 0;
    // head counts the leading blocks whose text and continues flag are equal in a and b.
    while (head < a.blocks.size() && head < b.blocks.size() && a.blocks[head] == b.blocks[head] &&
           a.continues[head] == b.continues[head])
        ++head;
    // Clamped so that at least the last block of each side is reported. If a and b are the same,
    // the call is Replace(size - 1, 1, 1). Split always gives at least one block, so size - 1
    // cannot wrap.
    head = std::min({head, a.blocks.size() - 1, b.blocks.size() - 1});
    size_t tail = 0;
    // The "+ 1" keeps tail from reaching the block at head, so both counts passed to Replace are
    // at least 1.
    while (tail + head + 1 < a.blocks.size() && tail + head + 1 < b.blocks.size() &&
           a.blocks[a.blocks.size() - 1 - tail] == b.blocks[b.blocks.size() - 1 - tail] &&
           a.continues[a.blocks.size() - 1 - tail] == b.continues[b.blocks.size() - 1 - tail])
        ++tail;
    // For a = {x, y, z} and b = {x, Y, z}, head and tail are both 1, giving Replace(1, 1, 1).
    lines.Replace(head, a.blocks.size() - head - tail, b.blocks.size() - head - tail);
}

} // namespace

// Random edits of a page and a sheet, one to three at a time before each reading: the entries
// kept block by block are always those a reading of the whole text gives, and their places.
TEST(PageOutline, KeptByBlockEqualsAFullReading) {
    const struct {
        TOutlineLanguage language;
        std::string start;
        std::vector<std::string> pieces;
    } cases[] = {
        {TOutlineLanguage::Html,
         "<html><body>\n<h1 id=top>Title</h1>\n<p>Some <a name=n1>text</a> here.</p>\n"
         "<h2>Part\none</h2>\n<script>var s = '<h1>';\n</script>\n<!-- <h3>x</h3> -->\n"
         "<h3 class=x>Déep</h3>\n<p id=\"p2\">more</p>\n",
         {"<h1>",
          "</h1>",
          "<h2 id=a>",
          "</h2>",
          "\n",
          "\n\n",
          "<script>",
          "</script>",
          "<style>",
          "</style>",
          "<!--",
          "-->",
          "x",
          " ",
          "<a name=n>",
          "é",
          "\"",
          "'",
          ">",
          "<",
          "&amp;",
          "<p>",
          "id=q ",
          "</",
          "title=\"a > b\"",
          "<!-- <h2 id=c>",
          "--><h4>",
          "function f(",
          "class C {",
          "}",
          "{",
          "m() {",
          "const g = (a) =>",
          "= function",
          "`${",
          "/*",
          "*/",
          "<style>p {",
          "<script type=x>"}},
        {TOutlineLanguage::Css,
         "body { color: red }\n@media screen {\n  h1, h2 { margin: 0 }\n  p { x: y }\n}\n"
         "@import url(a.css);\n/* note { } */\na:hover\n{ b: c }\n",
         {"{", "}", "@media x", "@font-face", ";", "/*", "*/", "\n", "\n\n", "p", " ", ".c", "é",
          ",", "'", "\"", "@import b;"}},
        {TOutlineLanguage::Js,
         "function a(x) {\n  return x;\n}\nclass B extends C {\n  static m() { }\n  get n() {}\n}\n"
         "const f = (a, b) =>\n  a + b;\nlet s = `x ${ {y: 1}.y }\n z`; /* c\n */\n",
         {"function ", "class D {", "{",     "}",       "(",      ")",  "=>", "=",
          "const ",    " g",        "\n",    "`",       "${",     "/*", "*/", "'",
          "\"",        "//",        "m() {", "static ", "async ", "é"}},
    };
    for (const auto& c : cases) {
        // The fixed seed makes the edits the same on each run. It is seeded again for each
        // language.
        std::mt19937 rng(27);
        std::string text = c.start;
        // The text is not reset between the two sizes, so the run with 9-byte pieces starts from
        // the text the 1000-byte run left. With 9, most lines are cut into several blocks.
        for (const size_t piece : {size_t(1000), size_t(9)}) {
            TBlocks blocks = Split(text, piece);
            TOutlineLines lines = Adopted(blocks, c.language);
            // Before any edit, the adopted lines must already match the full reading.
            ASSERT_EQ(lines.Places(), FullReading(blocks, c.language));
            for (int step = 0; step < 300; ++step) {
                const int edits = 1 + static_cast<int>(rng() % 3);
                for (int e = 0; e < edits; ++e) {
                    // at runs from 0 to the text's size and then moves forward off continuation
                    // bytes, so an edit never starts inside a UTF-8 sequence.
                    size_t at = rng() % (text.size() + 1);
                    while (at < text.size() &&
                           (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                        ++at;
                    // About one edit in four removes up to 11 bytes, capped at what is left after
                    // at. The others only insert. The end of the cut is then moved off
                    // continuation bytes too.
                    size_t cut =
                        std::min<size_t>(rng() % 4 == 0 ? rng() % 12 : 0, text.size() - at);
                    while (at + cut < text.size() &&
                           (static_cast<unsigned char>(text[at + cut]) & 0xC0) == 0x80)
                        ++cut;
                    const std::string& put = c.pieces[rng() % c.pieces.size()];
                    text.replace(at, cut, put);
                    TBlocks next = Split(text, piece);
                    // Each edit is reported against the blocks from the edit before it, so the
                    // changes of several edits pile up before one reading.
                    Tell(lines, blocks, next);
                    blocks = std::move(next);
                }
                // Every edit inserts a piece that is not empty, so after the Replace calls the
                // lines must be marked for reading.
                ASSERT_TRUE(lines.Dirty());
                // Read fetches the text of each block it needs through the callback. Apply then
                // installs the result, after which the places must equal a fresh full reading.
                TOutlineLines::TUpdate u =
                    lines.Read([&](size_t i) { return blocks.BlockText(i); });
                lines.Apply(std::move(u));
                ASSERT_EQ(lines.Places(), FullReading(blocks, c.language))
                    << "step " << step << " piece " << piece << "\n"
                    << text;
            }
        }
    }
}

// A key in a tag of a long page is read again with the few blocks around it.
TEST(PageOutline, AnEditIsReadWithTheBlocksAroundIt) {
    std::string page;
    for (int i = 0; i < 2000; ++i)
        page += i % 50 == 0 ? "<h2 id=s" + std::to_string(i) + ">Section</h2>\n"
                            : "<p class=x>Some text</p>\n";
    TBlocks blocks = Split(page, 1000);
    TOutlineLines lines = Adopted(blocks, TOutlineLanguage::Html);
    // Inserting "y" at 3 turns "<h2" into "<h2y". That is no heading, so this block's entries
    // change.
    blocks.blocks[1000].insert(3, "y");
    lines.Replace(1000, 1, 1);
    const TOutlineLines::TUpdate u = lines.Read([&](size_t i) { return blocks.BlockText(i); });
    // The blocks read again, from first up to end, are no more than four out of 2000.
    EXPECT_LE(u.end - u.first, 4u);
    lines.Apply(u);
    EXPECT_EQ(lines.Places(), FullReading(blocks, TOutlineLanguage::Html));
}
