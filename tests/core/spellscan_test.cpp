// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SpellScan.h"

#include <gtest/gtest.h>

using namespace brindle;

namespace {

// The words found, as text, joined with "|".
std::string Words(std::u16string_view text) {
    // Each range's start and length index UTF-16 code units of text; units at or above 0x80 print
    // as '?', so every expected string stays ASCII.
    std::string out;
    for (const TWordRange& w : CheckableWords(text)) {
        if (!out.empty())
            out += '|';
        for (char16_t ch : text.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)))
            out += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return out;
}

} // namespace

// Only element text and alt or title values are checked. Attribute names, other values, comments,
// script and style bodies, URLs, paths and mail addresses are skipped. So are words with digits or
// underscores, and words touching an entity: "caf&eacute;" and "&#233;t&eacute;" drop out while
// "teh" stays. An apostrophe keeps a word whole, as in "rock'n".
TEST(SpellScan, OnlyTextAndAltTitleValues) {
    struct Case {
        std::u16string text;
        std::string words;
    } cases[] = {
        {u"<p>Helo wrld</p>", "Helo|wrld"},
        {u"<P CLASS=\"teh\" id=wrod>Tetx</P>", "Tetx"},
        {u"<img alt=\"A smal dog\" title='Big cta' src=\"dgo.png\">", "smal|dog|Big|cta"},
        {u"<img alt=bare title = \"spaced valu\">", "bare|spaced|valu"},
        {u"<b>bo</b>ld <i>it</i>", "bo|ld|it"},
        {u"caf&eacute; &amp; teh &#233;t&eacute; s&uuml;pper", "teh"},
        {u"<!-- comnt <b>x</b> --> aftr", "aftr"},
        {u"<script>var wrng = '<p>'; </p></script> <style>p{colr:red}</style>txt", "txt"},
        {u"see https://exmple.org/pth or www.exmple.com, me@hst.org, a/b/pth", "see|or"},
        {u"h2o 3rd file_name don't rock'n", "don't|rock'n"},
        {u"</p title=\"no\"> <?php echo wrd ?> <!DOCTYPE html> end", "end"},
        {u"a < b and c>d", "and"},
    };
    // The message narrows each UTF-16 unit to char, which is readable here because every case is
    // ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(Words(c.text), c.words) << std::string(c.text.begin(), c.text.end());
}

TEST(SpellScan, StateCarriesAcrossLines) {
    // A tag, a comment and a script that span lines: the state at each line's start, kept
    // from the line before, reads the next line as the whole text would.
    const std::u16string lines[] = {u"<img alt=\"first", u"secnd\" src=\"x",
                                    u"y.png\">wordd <!-- noo", u"nope --> <script>",
                                    u"skip </script> lst"};
    std::u16string whole;
    for (const std::u16string& line : lines)
        whole += line + u"\n";
    // One scanner is fed line by line, and its results are compared with a single pass over the
    // joined text.
    TSpellScan scan;
    std::vector<TWordRange> words;
    int32_t base = 0;
    std::vector<TSpellScan> states;
    for (const std::u16string& line : lines) {
        // states[i] holds the scanner before line i is fed, so it is pushed ahead of FeedLine.
        states.push_back(scan);
        scan.FeedLine(line, base, &words);
        // The +1 counts the "\n" added to whole. The first line has 15 units, so the second starts
        // at 16.
        base += static_cast<int32_t>(line.size()) + 1;
    }
    // Equal ranges show that a tag, comment or script left open at a line's end carries over with
    // the right offsets.
    EXPECT_EQ(words, CheckableWords(whole));
    EXPECT_EQ(Words(whole), "first|secnd|wordd|lst");
    // Reading a line again from its kept state gives the same state after it.
    TSpellScan again = states[3];
    again.FeedLine(lines[3], 0, nullptr);
    EXPECT_EQ(again, states[4]);
}

// The language comes only from an html element, matched in any case, with lang or xml:lang. A
// hyphen becomes an underscore, and a commented-out tag is ignored. Junk after the closing quote
// is tolerated, but a value holding a space or '<' gives "".
TEST(SpellScan, PageLanguage) {
    struct Case {
        std::u16string text;
        std::string lang;
    } cases[] = {
        {u"<!DOCTYPE html>\n<html lang=\"en-US\">", "en_US"},
        {u"<!-- <html lang=fr> --><HTML LANG='de'>", "de"},
        {u"<html xml:lang=nl>", "nl"},
        {u"<html>", ""},
        {u"<htmlx lang=en><p lang=fr>", ""},
        {u"<html lang=\"en\"x>", "en"},
        {u"<html lang=\"e n<\">", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageLanguage(c.text), c.lang) << std::string(c.text.begin(), c.text.end());
}
