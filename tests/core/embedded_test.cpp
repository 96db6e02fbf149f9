// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's colouring of pages with their style sheets and scripts: the roles it gives the
// places that browsers read differently from the syntax filters, and that a reading started
// at any line with the state kept for it, or cut anywhere and taken up again, colours the rest
// as one reading of the whole text does (what the live colouring relies on).
#include "colouring/EmbeddedColouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brindle;
using namespace std::literals;

namespace {

// The kind of each byte's token, 0 between tokens, from a reading of text[from..] in state.
std::vector<uint8_t> KindsOf(LiveLanguage language, std::string_view text, size_t from,
                             LiveScanState state, LiveScanResult* whole = nullptr) {
    // Reads text[from..] in the given state with the last piece flagged, so the reading must take
    // up everything; token offsets are absolute and are made relative to from when filed.
    const LiveScanResult r =
        LiveScan(language, static_cast<int64_t>(from), state, text.substr(from), true);
    EXPECT_EQ(r.resume, static_cast<int64_t>(text.size()));
    std::vector<uint8_t> kinds(text.size() - from, 0);
    int64_t last = static_cast<int64_t>(from);
    for (const LiveToken& t : r.tokens) {
        // Tokens come in order, never overlap and are never empty; bytes no token covers keep kind
        // 0.
        EXPECT_GE(t.start, last);
        EXPECT_LT(t.start, t.end);
        last = t.end;
        for (int64_t i = t.start; i < t.end; ++i)
            kinds[static_cast<size_t>(i) - from] = t.kind;
    }
    // The whole result goes back to the caller so the states recorded at line starts can be
    // checked.
    if (whole)
        *whole = r;
    return kinds;
}

// Reads the whole text from offset 0 in state 0 and maps the kind at the first byte of the first
// match to its role; a byte outside any token counts as plain text.
ColourRole RoleAt(LiveLanguage language, std::string_view text, std::string_view what) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string_view::npos) << what;
    const std::vector<uint8_t> kinds = KindsOf(language, text, 0, 0);
    return kinds[at] == 0 ? ColourRole::Text : RoleOfKind(language, kinds[at]);
}

TEST(EmbeddedColouring, RolesAsBrowsersRead) {
    using R = ColourRole;
    struct Case {
        const char* text;
        const char* what; // the first byte of its first occurrence has role
        R role;
    };
    // Each case pins a place where a browser's reading differs from a naive one: a quoted
    // "</style>" or "</script>" still ends its element, so what follows is markup; a template
    // script's body is plain text; a "/" after an operand divides, one elsewhere opens a regex.
    const Case cases[] = {
        // Markup.
        {"<!-- <h2>a</h2> -->x", "a</h2>", R::Comment},
        {"<!-- <h2>a</h2> -->x", "x", R::Text},
        {"<a title=\"x>y\" href=z>text", "y\"", R::AttributeValue},
        {"<a title=\"x>y\" href=z>text", "href", R::AttributeName},
        {"<a title=\"x>y\" href=z>text", "text", R::Text},
        {"<a title='&amp;'>", "&amp;", R::Entity},
        {"<!DOCTYPE html><p>", "html", R::Doctype},
        {"<!DOCTYPE html><p>", "<p>", R::Tag},
        {"</p >x", "p >", R::EndTag},
        {"<#tpl a>b", "a>", R::TemplateTag},
        // Style sheets.
        {"<style>a{b:url(x;y)} c{d:'}'} e{}</style>", "c{", R::Selector},
        {"<style>a{b:url(x;y)} c{d:'}'} e{}</style>", "e{", R::Selector},
        {"<style>a{b:url(x;y)} c{d:'}'} e{}</style>", "y)", R::CssBlock},
        {"<style>p{margin:0;/* note } here */color:red}q{}</style>", "here", R::Comment},
        {"<style>p{margin:0;/* note } here */color:red}q{}</style>", "color", R::CssBlock},
        {"<style>p{margin:0;/* note } here */color:red}q{}</style>", "q{", R::Selector},
        {"<style>@media print{p{color:red}h1{x:y}}i{}</style>", "h1", R::Selector},
        {"<style>@media print{p{color:red}h1{x:y}}i{}</style>", "color", R::CssBlock},
        {"<style>@media print{p{color:red}h1{x:y}}i{}</style>", "i{", R::Selector},
        {"<style>a{content:'</style>'}</style>b", "'}", R::Text},
        {"<style>a{content:'\\</style>'}b", "'}", R::Text},
        {"<p style=\"color:&quot;red&quot;;/*c*/\">", "color", R::CssBlock},
        {"<p style=\"color:&quot;red&quot;;/*c*/\">", "&quot;", R::Entity},
        {"<p style=\"color:&quot;red&quot;;/*c*/\">", "c*/", R::Comment},
        // Scripts.
        {"<script>var s=\"</script>\";x</script>", "var", R::ScriptKeyword},
        {"<script>var s=\"</script>\";x</script>", "\";x", R::Text},
        {"<script type=\"text/template\"><b>if</b></script>", "<b>", R::Text},
        {"<script type=\"text/template\"><b>if</b></script>", "</script>", R::EndTag},
        {"<script type=\"module\">if(a)</script>", "if", R::ScriptKeyword},
        {"<script TYPE=text/javascript>if(a)</script>", "if", R::ScriptKeyword},
        {"<script>x = a / b / c; y = /re/g</script>", "/ b", R::EmbeddedScript},
        {"<script>x = a / b / c; y = /re/g</script>", "/re", R::ScriptRegex},
        {"<script>\n<!-- hide\nf(1)\n--></script>", "hide", R::Comment},
        {"<script>\n<!-- hide\nf(1)\n--></script>", "f(", R::EmbeddedScript},
        {"<script>\n<!-- hide\nf(1)\n--></script>", "1", R::ScriptNumber},
        {"<script>s=`a\n${b}\nc`;</script>", "c`", R::ScriptString},
        {"<script>s=`a\n${b}\nc`;</script>", "b}", R::EmbeddedScript},
        {"<script src=x />y", "y", R::Text},
    };
    // All cases above are read as a page; the last four read a script and a sheet on their own.
    for (const Case& c : cases)
        EXPECT_EQ(RoleAt(LiveLanguage::Page, c.text, c.what), c.role)
            << c.text << " at " << c.what << ": " << RoleName(c.role);

    EXPECT_EQ(RoleAt(LiveLanguage::Script, "if (a) b = 'x' // c", "'x'"), R::ScriptString);
    EXPECT_EQ(RoleAt(LiveLanguage::Script, "if (a) b = 'x' // c", "if"), R::ScriptKeyword);
    EXPECT_EQ(RoleAt(LiveLanguage::Sheet, "a{b:'}'} c{}", "c{"), R::Selector);
    EXPECT_EQ(RoleAt(LiveLanguage::Sheet, "@supports (x:y){a{b:c}}", "a{"), R::Selector);
}

// A long line held in pieces is read on over the cuts between them (\0 here).
TEST(EmbeddedColouring, ScriptsReadOnOverCutsInALongLine) {
    using R = ColourRole;
    // The \0 in each text marks where a long line is cut into pieces; a comment, a regex or a
    // string that is open before the cut must stay open after it.
    struct Case {
        LiveLanguage language;
        std::string_view text;
        std::string_view what;
        R role;
    };
    constexpr LiveLanguage kScript = LiveLanguage::Script;
    constexpr LiveLanguage kHtml = LiveLanguage::Page;
    // In "x=/a, \0b\nc/" no closing "/" comes before the line break, so no regex is read and "b"
    // is plain script.
    const Case cases[] = {
        {kScript, "a=1; // a note, \0still the note\nb"sv, "still", R::Comment},
        {kScript, "a=1; // a note, \0still the note\nb"sv, "b", R::EmbeddedScript},
        {kScript, "x=s.split(/, \0|; /g, z)"sv, "|;", R::ScriptRegex},
        {kScript, "x=s.split(/, \0|; /g, z)"sv, "g,", R::ScriptRegex},
        {kScript, "x=s.split(/, \0|; /g, z)"sv, "z)", R::EmbeddedScript},
        {kScript, "x=/[a, \0/]/;y"sv, "]/", R::ScriptRegex},
        {kScript, "x=/[a, \0/]/;y"sv, "y", R::EmbeddedScript},
        {kScript, "x=a / b, \0c / d"sv, "c /", R::EmbeddedScript},
        {kScript, "x=a / b, \0c / d"sv, "/ d", R::EmbeddedScript},
        {kScript, "x=/a, \0b\nc/"sv, "b", R::EmbeddedScript}, // a line break ends it
        {kHtml, "<script>a; // c, \0d</script>e"sv, "d", R::Comment},
        {kHtml, "<script>a; // c, \0d</script>e"sv, "</script>", R::EndTag},
        {kHtml, "<script>a; // c, \0d</script>e"sv, "e", R::Text},
        {kHtml, "<script>s.split(/, \0/)</script>"sv, "/)", R::ScriptRegex},
        {kHtml, "<script>s= / \0</script>/b"sv, "</script>", R::EndTag},
        {kHtml, "<script>s= / \0</script>/b"sv, "b", R::Text},
        {kHtml, "<p \0title=x>"sv, "title", R::AttributeName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoleAt(c.language, c.text, c.what), c.role)
            << c.text << " at " << c.what << ": " << RoleName(c.role);
}

// A page of the cases that carry a state over lines.
constexpr std::string_view kPage =
    "<!DOCTYPE html>\n<html><head><title>t &amp; u</title>\n"
    "<style media=\"screen\">\n@media (min-width: 1px) {\n  a[href=\"}\"] { color: red; }\n"
    "  /* a comment\n  over lines } */\n  p { margin: 0; background: url(a;b.png) }\n}\n"
    "q::after { content: 'a quoted text long enough to be cut inside, \\'escaped\\' }' }\n"
    "</style>\n<script>\nvar t = `line ${a + `in ${b}`}\n more ${ {k: 1}.k } end`;\n"
    "/* comment\n</p> */ if (a / b > /x\\/y/g.exec(s)) { s = \"</scr\" + 'ipt>'; }\n"
    "x = s.replace(/a, b\0c/g, ''), y = 1; // a note, \0still it\nif (x) /re/.test(y)\n"
    "</script>\n<script type=\"text/x-template\">\n<b>{{ x }}</b>\n</script>\n"
    "</head><body>\n<!-- <h2>Hidden</h2>\n<ul><li>a</li></ul> -->\n"
    "<p title=\"a > b\n c\" style=\"color: red; /* c\n */ margin: 0\">x</p>\n"
    "<#template name=\"x\n y\">\n</body></html>\n"sv;

// The same page text is read as a page, as a script and as a sheet, each as a whole first; the
// kinds from that reading are what every other reading must match.
TEST(EmbeddedColouring, ReadingFromAnyLineOrPieceColoursAlike) {
    for (LiveLanguage language : {LiveLanguage::Page, LiveLanguage::Script, LiveLanguage::Sheet}) {
        LiveScanResult whole;
        const std::vector<uint8_t> all = KindsOf(language, kPage, 0, 0, &whole);
        // From each line's (or piece's) start, in the state the whole reading gave it.
        size_t line = 0;
        // Lines and pieces both start after a break, so "\n" and "\0" are looked for together and
        // each break followed by more text takes the next entry of whole.starts.
        constexpr std::string_view breaks = "\n\0"sv;
        for (size_t p = kPage.find_first_of(breaks); p != std::string_view::npos;
             p = kPage.find_first_of(breaks, p + 1), ++line) {
            // A break as the last byte starts no line, so there is nothing to read from it.
            if (p + 1 >= kPage.size())
                break;
            ASSERT_LT(line, whole.starts.size());
            // Pins that the whole reading records a start just past each break, in the order the
            // breaks come.
            ASSERT_EQ(whole.starts[line].at, static_cast<int64_t>(p + 1));
            if (whole.starts[line].state & kInexactScan)
                continue; // no reading starts there
            // The tail read from that line in the recorded state must give, byte for byte, the
            // kinds the whole reading gave from there on.
            const std::vector<uint8_t> rest =
                KindsOf(language, kPage, p + 1, whole.starts[line].state);
            ASSERT_EQ(rest, std::vector<uint8_t>(all.begin() + static_cast<long>(p + 1), all.end()))
                << "from line " << line + 1;
        }
        // In pieces of every size, each reading taking up where the last stopped.
        for (size_t step = 1; step < 64; ++step) {
            std::vector<uint8_t> got(kPage.size(), 0);
            int64_t at = 0;
            LiveScanState state = 0;
            size_t to = step;
            for (;;) {
                to = std::min(to, kPage.size());
                const bool last = to == kPage.size();
                const LiveScanResult r = LiveScan(
                    language, at, state,
                    kPage.substr(static_cast<size_t>(at), to - static_cast<size_t>(at)), last);
                // Tokens are clipped to [at, resume): bytes past resume are read again by the next
                // call, and that reading is the one that counts.
                for (const LiveToken& t : r.tokens)
                    for (int64_t i = std::max(t.start, at); i < std::min(t.end, r.resume); ++i)
                        got[static_cast<size_t>(i)] = t.kind;
                at = r.resume;
                // The state left open at resume is what the next piece starts in.
                state = r.open;
                if (last)
                    break;
                // The next piece ends step bytes past the later of the last end and resume: with
                // step 5, a first piece [0,5) that stops at 3 is followed by [3,10).
                to = std::max(to, static_cast<size_t>(at)) + step;
            }
            // Only used for the message: the offset of the first byte whose kind differs from the
            // whole reading.
            const auto differ = std::mismatch(got.begin(), got.end(), all.begin());
            ASSERT_EQ(got, all) << "pieces of " << step << ", first at "
                                << differ.first - got.begin() << " language " << int(language);
        }
    }
}

// Where the typing aids stand: the reading tells markup, style sheets, style attributes and
// scripts apart at any place, and a reading kept in stops over a long text agrees with one
// read from the start after edits anywhere.
TEST(EmbeddedPlaces, TellsWhereAPlaceLies) {
    using P = EmbeddedPlace;
    // Besides the place, a case checks whether the caret is inside declarations (a rule's braces
    // or a style attribute) and whether it is inside a CSS comment or string.
    struct Case {
        LiveLanguage language;
        const char16_t* text; // "|" marks the place
        P place;
        bool declarations;
        bool inComment;
        bool inString;
    };
    constexpr LiveLanguage Page = LiveLanguage::Page;
    // At-rule braces alone ("@media print { ") are not declarations; a rule's braces inside them
    // are.
    const Case cases[] = {
        {Page, u"<p>|", P::Markup, false, false, false},
        {Page, u"<!-- <style> |", P::Markup, false, false, false},
        {Page, u"<p title=\"<style>|", P::Markup, false, false, false},
        {Page, u"<script>|", P::Script, false, false, false},
        {Page, u"<script>s = \"<style>|", P::Script, false, false, false},
        {Page, u"<script type=\"text/template\"><p>|", P::Script, false, false, false},
        {Page, u"<script>s = \"</script>|", P::Markup, false, false, false},
        {Page, u"<script src=a.js />|", P::Markup, false, false, false},
        {Page, u"<style>|", P::Style, false, false, false},
        {Page, u"<STYLE media=print>p, a:hover |", P::Style, false, false, false},
        {Page, u"<style>p { color: r|", P::Style, true, false, false},
        {Page, u"<style>p { a: url(x); }\r\n|", P::Style, false, false, false},
        {Page, u"<style>p { /* x |", P::Style, true, true, false},
        {Page, u"<style>p { content: \"}|", P::Style, true, false, true},
        {Page, u"<style>@media print { |", P::Style, false, false, false},
        {Page, u"<style>@media print { p { |", P::Style, true, false, false},
        {Page, u"<style>p{}</style>|", P::Markup, false, false, false},
        {Page, u"<p style=\"|", P::StyleAttribute, true, false, false},
        {Page, u"<p style='color: red; /* |", P::StyleAttribute, true, true, false},
        {Page, u"<p style=\"a:b\" |", P::Markup, false, false, false},
        {Page, u"<p class=\"|", P::Markup, false, false, false},
        {LiveLanguage::Sheet, u"|", P::Style, false, false, false},
        {LiveLanguage::Sheet, u"a {\r\n  col|", P::Style, true, false, false},
        {LiveLanguage::Script, u"var a = '<p>|", P::Script, false, false, false},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        const auto caret = static_cast<int32_t>(text.find(u'|'));
        text.erase(static_cast<size_t>(caret), 1);
        const TUtf16TextSource source(text);
        TEmbeddedPlaces places(c.language);
        const EmbeddedWhere where = places.At(source, caret);
        const std::string name(text.begin(), text.end());
        EXPECT_EQ(where.place, c.place) << name;
        EXPECT_EQ(where.declarations, c.declarations) << name;
        EXPECT_EQ(where.cssComment, c.inComment) << name;
        EXPECT_EQ(where.cssString, c.inString) << name;
    }
    // A style attribute reports the quote it was opened with, here the single quote.
    const std::u16string attr = u"<p style='x";
    TEmbeddedPlaces places;
    EXPECT_EQ(places.At(TUtf16TextSource(attr), int32_t(attr.size())).quote, u'\'');
    // One object is used for both texts; Forget(1) is called after each so the next, different
    // text is not read from what was kept for this one.
    for (const std::u16string_view script : {u"<script type=text/html>", u"<script>"}) {
        const EmbeddedWhere where =
            places.At(TUtf16TextSource(script), static_cast<int32_t>(script.size()));
        // Only the script whose type names html counts as another kind of script.
        EXPECT_EQ(where.otherScript, script.find(u"html") != std::u16string_view::npos);
        places.Forget(1);
    }
}

// About 400 copies of a mixed block make the text long, so the kept object answers from stops
// along the way while a fresh one reads from the start every time.
TEST(EmbeddedPlaces, StopsAgreeWithAFreshReadingAfterEdits) {
    std::u16string text;
    for (int i = 0; i < 400; ++i)
        text += u"<p class=\"a\">x</p>\n<style>p { color: red; }</style>\n"
                u"<script>var s = `a${b}` + '</p>';</script>\n<p style=\"margin: 0\">y</p>\n";
    TEmbeddedPlaces kept;
    auto agree = [&](int32_t c) {
        TEmbeddedPlaces fresh;
        const TUtf16TextSource source(text);
        const EmbeddedWhere a = kept.At(source, c);
        const EmbeddedWhere b = fresh.At(source, c);
        EXPECT_EQ(a.place, b.place) << c;
        EXPECT_EQ(a.declarations, b.declarations) << c;
        EXPECT_EQ(a.cssString, b.cssString) << c;
    };
    const auto n = static_cast<int32_t>(text.size());
    // Asking at points 997 apart from the end back lets the kept object gather stops over the
    // whole text before any edit.
    for (int32_t c = n; c > 0; c -= 997)
        agree(c);
    // An edit far back turns the rest into a style sheet's content; one later turns it back.
    const int32_t at = n / 3;
    text.insert(static_cast<size_t>(at), u"<style>");
    // The kept object is told the text changed from at + 1 on; the text before at is the same as
    // before the insert.
    kept.Forget(at + 1);
    // n still holds the length before the insert, so the checks cover the old length only, every
    // 1013 units from the edit on.
    for (int32_t c = at; c < n; c += 1013)
        agree(c);
    // Removing the 7 units just inserted gives back the first text, and the checks run again over
    // all of it.
    text.erase(static_cast<size_t>(at), 7);
    kept.Forget(at + 1);
    for (int32_t c = 1; c < n; c += 2011)
        agree(c);
}

} // namespace
