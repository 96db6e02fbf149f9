// SPDX-License-Identifier: GPL-3.0-or-later
#include "TokenizerTestSupport.h"

#include <cctype>
#include <gtest/gtest.h>

using namespace brindle;
using namespace brindle::test;

namespace {

// Builds an expected token; the defaults cover the common case of a closed token with no CSS
// declarations, so most checks give only kind, text, position, end and line.
Tok T(int kind, std::string text, int32_t pos, int32_t end, int32_t line, bool closed = true,
      std::vector<std::string> decls = {}) {
    return Tok{kind, std::move(text), pos, end, line, closed, std::move(decls)};
}

using KT = std::pair<int, std::string>; // kind and text

// One table row: a tokenizer kind, its input and the kind/text pairs expected before the end
// token, which TokenTable appends itself.
struct Case {
    Kind kind;
    std::string input;
    std::vector<KT> expected; // the tokens before tkEnd
};

// Joins two parts around a zero byte. Building it from std::string(1, '\0') keeps the byte, where
// a literal with "\0" inside would cut the string short. The tokenizers stop at that byte, so the
// part after it must never show up in the tokens.
std::string Nul(const std::string& a, const std::string& b) {
    return a + std::string(1, '\0') + b;
}

// Single characters that start no token come back with their own byte as kind, e.g. 39 for "'", 35
// for "#" and 0xE9 for the byte e9. Rows whose input ends inside a tag, comment or block still
// expect one token holding the text up to the end.
const Case Cases[] = {
    // Words and numbers of running text.
    {Kind::Text, "don't e-mail", {{tkSymbol, "don't"}, {tkSymbol, "e-mail"}}},
    {Kind::Text, "x- y", {{tkSymbol, "x"}, {tkInteger, "-"}, {tkSymbol, "y"}}},
    {Kind::Text, "don'", {{tkSymbol, "don"}, {39, "'"}}},
    {Kind::Text, "12 12.5e3 1-2 -e", {{3, "12"}, {4, "12.5e3"}, {4, "1-2"}, {4, "-e"}}},
    {Kind::Text, "(abc #", {{tkSymbol, "(abc"}, {35, "#"}}},
    {Kind::Text, "a_1!b *c ,d", {{1, "a_1"}, {1, "!b"}, {1, "*c"}, {1, ",d"}}},
    {Kind::Text, "\xe9t\xe9", {{0xE9, "\xe9"}, {1, "t"}, {0xE9, "\xe9"}}},
    {Kind::Text, Nul("a b", "c d"), {{1, "a"}, {1, "b"}}},
    {Kind::Text, "\x01\x1f x\x7f", {{1, "x"}, {0x7F, "\x7f"}}},

    // HTML.
    {Kind::Html, "<B>bold</B>", {{tkTag, "B"}, {tkSymbol, "bold"}, {tkEndTag, "B"}}},
    {Kind::Html, "<A NAME=\"top\">", {{tkTag, "A NAME=\"top\""}}},
    {Kind::Html, "<>", {{tkTag, ""}}},
    {Kind::Html, "<!-- note -->", {{tkComment, " note --"}}},
    {Kind::Html,
     "<!-- a > b -->",
     {{tkComment, " a "}, {tkSymbol, "b"}, {tkNumber, "--"}, {62, ">"}}},
    {Kind::Html,
     "<!DOCTYPE html PUBLIC \"-//W3C\">",
     {{33, "<!"},
      {1, "DOCTYPE"},
      {1, "html"},
      {1, "PUBLIC"},
      {34, "\""},
      {3, "-"},
      {47, "/"},
      {47, "/"},
      {1, "W3C"},
      {34, "\""},
      {62, ">"}}},
    {Kind::Html, "<!-x <!", {{33, "<!-"}, {1, "x"}, {33, "<!"}}},
    {Kind::Html,
     "&amp; &#169; &amp &#169 & x &;",
     {{14, "&amp;"}, {14, "&#169;"}, {38, "&amp"}, {38, "&#169"}, {38, "&"}, {1, "x"}, {14, "&;"}}},
    {Kind::Html, "a < b\nc> d", {{1, "a"}, {tkTag, " b\nc"}, {1, "d"}}},
    {Kind::Html, "<#inc file> </ p>", {{tkHashTag, "inc file"}, {tkEndTag, " p"}}},
    {Kind::Html, "<a title=\"x>y\">", {{tkTag, "a title=\"x"}, {1, "y"}, {34, "\""}, {62, ">"}}},
    {Kind::Html, "<b", {{tkTag, "b"}}},
    {Kind::Html, "<", {{tkTag, ""}}},
    {Kind::Html, "<!--", {{tkComment, ""}}},
    {Kind::Html, Nul("<a", "b>"), {{tkTag, "a"}}},

    // CSS.
    {Kind::Css, "P {color: red;}", {{tkSymbol, "P"}, {tkBlock, "color: red;"}}},
    {Kind::Css, "1/2", {{3, "1"}, {47, "/"}, {3, "2"}}},
    {Kind::Css, "/* a * b **/ x", {{tkComment, " a * b *"}, {1, "x"}}},
    {Kind::Css, "/*/ a */", {{tkComment, "/ a "}}},
    {Kind::Css, "/* open *", {{tkComment, " open *"}}},
    {Kind::Css, "a{ x {y} }", {{1, "a"}, {tkBlock, " x {y"}, {125, "}"}}},
    {Kind::Css, "{ open", {{tkBlock, " open"}}},
    {Kind::Css, ".c #i:hover", {{46, "."}, {1, "c"}, {35, "#"}, {1, "i"}, {58, ":"}, {1, "hover"}}},

    // CSV.
    {Kind::Csv,
     "a,b\nc,d",
     {{tkSymbol, "a"}, {44, ","}, {tkSymbol, "b\nc"}, {44, ","}, {tkSymbol, "d"}}},
    {Kind::Csv,
     "12,3.5,\"q\",x y",
     {{3, "12"}, {44, ","}, {4, "3.5"}, {44, ","}, {34, "\""}, {1, "q\""}, {44, ","}, {1, "x y"}}},
    {Kind::Csv, "-,_a", {{3, "-"}, {44, ","}, {1, "_a"}}},

    // Pascal.
    {Kind::Pas, "'it''s'", {{tkString, "it's"}}},
    {Kind::Pas, "#13#10", {{tkString, "\r\n"}}},
    {Kind::Pas, "'ab'#65'c'", {{tkString, "abAc"}}},
    {Kind::Pas, "# #300", {{tkString, std::string(1, '\0')}, {tkString, ","}}},
    {Kind::Pas, "'a' 'b'", {{tkString, "a"}, {tkString, "b"}}},
    {Kind::Pas, "''", {{tkString, ""}}},
    {Kind::Pas, "$1F $ x", {{tkInteger, "$1F"}, {36, "$"}, {tkSymbol, "x"}}},
    {Kind::Pas, "begin end.", {{1, "begin"}, {1, "end"}, {46, "."}}},
    {Kind::Pas, "(abc 12 {x}", {{1, "(abc"}, {3, "12"}, {123, "{"}, {1, "x"}, {125, "}"}}},

    // Pascal with comments.
    {Kind::EnhPas, "{ c } x", {{tkComment, " c "}, {1, "x"}}},
    {Kind::EnhPas, "(* a * b *)", {{tkComment, " a * b "}}},
    {Kind::EnhPas, "/* a *)", {{tkComment, " a "}}},
    {Kind::EnhPas, "// end", {{tkComment, " end"}}},
    {Kind::EnhPas, "// a\r\nb", {{tkComment, " a"}, {1, "b"}}},
    {Kind::EnhPas, "// a\nb", {{tkComment, " a"}, {1, "b"}}},
    {Kind::EnhPas, "(/ x\ny", {{tkComment, " x"}, {1, "y"}}},
    {Kind::EnhPas, "( x / y", {{40, "("}, {1, "x"}, {47, "/"}, {1, "y"}}},
    {Kind::EnhPas, "'s' $f", {{tkString, "s"}, {tkInteger, "$f"}}},
    {Kind::EnhPas, "(* open", {{tkComment, " open"}}},

    // Expressions.
    {Kind::Exp, "2*(3+(4-1))", {{4, "2"}, {11, "*"}, {9, "3+(4-1)"}}},
    {Kind::Exp, "1.5E-3 1e+-2", {{4, "1.5E-3"}, {4, "1e+"}, {11, "-"}, {4, "2"}}},
    {Kind::Exp, "1+2", {{4, "1"}, {11, "+"}, {4, "2"}}},
    {Kind::Exp, "rate Rate", {{10, "rate"}, {11, "R"}, {10, "ate"}}},
    {Kind::Exp, "a | rest\nmore", {{10, "a"}, {6, " rest\nmore"}}},
    {Kind::Exp, "\"x y\" [a(b] ^", {{12, "x y"}, {9, "a(b"}, {11, "^"}}},
    {Kind::Exp, "x=1,) _", {{10, "x"}, {61, "="}, {4, "1"}, {44, ","}, {41, ")"}, {95, "_"}}},
    {Kind::Exp, "((a)", {{9, "(a)"}}},
};

// Each row must tokenize without error, and its pairs must match the table plus a trailing end
// token.
TEST(Tokenizers, TokenTable) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + ": " + c.input);
        const TokenRun r = Tokenize(c.kind, c.input);
        ASSERT_EQ(r.error, "");
        std::vector<KT> got;
        for (const Tok& t : r.tokens)
            got.emplace_back(t.kind, t.text);
        std::vector<KT> want = c.expected;
        want.emplace_back(tkEnd, "");
        EXPECT_EQ(got, want);
        // Source-character tokens lie in the input where their position says.
        for (const Tok& t : r.tokens) {
            // Only kinds above tkHashTag other than tkEntity are checked this way, because the
            // table expects their text to be the input verbatim from pos to end. For "1/2" in CSS,
            // "/" must be the slice at 1..2.
            if (t.kind > tkHashTag && t.kind != tkEntity) {
                EXPECT_EQ(c.input.substr(t.pos, t.end - t.pos), t.text) << t;
            }
        }
    }
}

// A 20-byte run of "a" has one byte replaced at positions 1 to 18, so the byte always sits between
// two letters. Zero is left out because it ends the input.
TEST(Tokenizers, WordCharacters) {
    // Every byte between two letters, and at every place of a 16-byte stretch: a word goes
    // on over letters, digits and "_" only (and "'" or "-" before one of them).
    for (int c = 1; c < 256; ++c) {
        // The text tokenizer also carries a word over "'" and "-", so "aaa-aaa" stays one word
        // there. Pascal splits it, which is why the expectation below needs alnum or "_" for
        // Kind::Pas.
        const bool inWord = std::isalnum(c) || c == '_' || c == '\'' || c == '-';
        for (size_t at = 1; at < 19; ++at) {
            std::string word(20, 'a');
            word[at] = static_cast<char>(c);
            for (Kind k : {Kind::Text, Kind::Pas}) {
                // In Pascal a quote opens a string constant, and an unterminated one raises an
                // error, so that byte is skipped.
                if (k == Kind::Pas && c == '\'')
                    continue; // starts a string
                const TokenRun r = Tokenize(k, word);
                // At least the first token and the end token must come back.
                ASSERT_GE(r.tokens.size(), 2u);
                const bool whole = r.tokens[0].text == word;
                EXPECT_EQ(whole, inWord && (k == Kind::Text || std::isalnum(c) || c == '_'))
                    << KindName(k) << " " << c << " at " << at;
            }
        }
    }
}

// Empty and blank inputs yield the end token alone. In the blank case the end sits at byte 8,
// after all the whitespace. The line is 4 because three line feeds were passed; the CR adds none.
TEST(Tokenizers, EmptyInputsEndAtOnce) {
    for (Kind k : AllKinds) {
        SCOPED_TRACE(KindName(k));
        const TokenRun empty = Tokenize(k, "");
        ASSERT_EQ(empty.tokens.size(), 1u);
        EXPECT_EQ(empty.tokens[0], T(tkEnd, "", 0, 0, 1));

        const TokenRun blank = Tokenize(k, "\n\n\n  \r\t ");
        ASSERT_EQ(blank.tokens.size(), 1u);
        EXPECT_EQ(blank.tokens[0], T(tkEnd, "", 8, 8, 4));
    }
}

TEST(Tokenizers, EndRepeatsAndZeroByteEndsInput) {
    TStringStream s(Nul("<a>\nx", "\ny"));
    THtmlParser p(&s);
    EXPECT_EQ(p.NextToken(), tkSymbol);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.NextToken(), tkEnd);
        EXPECT_EQ(p.TokenPosition(), 5);
        EXPECT_EQ(p.TokenText(), "");
        EXPECT_EQ(p.FLineNumber, 2);
    }
}

TEST(Tokenizers, LineNumbersCountLineFeedsBetweenTokensOnly) {
    // A tag over three lines, two line feeds after it, a comment over two lines.
    const TokenRun r = Tokenize(Kind::Html, "a\n<b\nc\nd>\n\nx <!--\n-->\ry\r\nz");
    std::vector<std::pair<std::string, int>> got;
    for (const Tok& t : r.tokens)
        got.emplace_back(t.text, t.line);
    const std::vector<std::pair<std::string, int>> want = {
        {"a", 1}, {"b\nc\nd", 2}, {"x", 4}, {"\n--", 4}, {"y", 4}, {"z", 5}, {"", 5}};
    EXPECT_EQ(got, want);

    const TokenRun csv = Tokenize(Kind::Csv, "a,b\nc,d");
    EXPECT_EQ(csv.tokens.back().line, 1);
}

// The tag "a" spans "<a>" from 1 to 4, so end includes the delimiters. The unclosed comment runs
// to the end of the input and is marked not closed.
TEST(Tokenizers, PositionsEndsAndClosedFlags) {
    const TokenRun r = Tokenize(Kind::Html, " <a>&amp;x <!-- c");
    ASSERT_EQ(r.tokens.size(), 5u);
    EXPECT_EQ(r.tokens[0], T(tkTag, "a", 1, 4, 1));
    EXPECT_EQ(r.tokens[1], T(tkEntity, "&amp;", 4, 9, 1));
    EXPECT_EQ(r.tokens[2], T(tkSymbol, "x", 9, 10, 1));
    EXPECT_EQ(r.tokens[3], T(tkComment, " c", 11, 17, 1, false));
    EXPECT_EQ(r.tokens[4], T(tkEnd, "", 17, 17, 1));

    // Block tokens carry their parsed declarations. The unclosed block "{c" gives "=c": text
    // without a colon has an empty name.
    const TokenRun css = Tokenize(Kind::Css, "/* x */{a:b}{c");
    ASSERT_EQ(css.tokens.size(), 4u);
    EXPECT_EQ(css.tokens[0], T(tkComment, " x ", 0, 7, 1));
    EXPECT_EQ(css.tokens[1], T(tkBlock, "a:b", 7, 12, 1, true, {"a=b"}));
    EXPECT_EQ(css.tokens[2], T(tkBlock, "c", 12, 14, 1, false, {"=c"}));
}

// WrapTag adds back only what the tokenizer stripped. A comment's text keeps its "--", so only
// "<!--" and ">" are added. Passing false leaves off the closing ">". Entities and single
// characters come back as they are.
TEST(Tokenizers, WrapTagRestoresDelimiters) {
    EXPECT_EQ(WrapTag(" c --", tkComment), "<!-- c -->");
    EXPECT_EQ(WrapTag("a href=x", tkTag), "<a href=x>");
    EXPECT_EQ(WrapTag("p", tkEndTag), "</p>");
    EXPECT_EQ(WrapTag("inc", tkHashTag), "<#inc>");
    EXPECT_EQ(WrapTag("b", tkTag, false), "<b");
    EXPECT_EQ(WrapTag("&amp;", tkEntity), "&amp;");
    EXPECT_EQ(WrapTag("<!", 33), "<!");
}

// Entries are "name=value" with blanks removed and are split at ";". A missing colon gives an
// empty name, and a second colon is dropped, so "a:b:c" gives "a=bc".
TEST(Tokenizers, CssDeclarations) {
    const struct {
        std::string block;
        std::vector<std::string> entries;
    } cases[] = {
        {"color: red;", {"color=red"}},
        {"a : b; c:d", {"a=b", "c=d"}},
        {"color:red;\n", {"color=red", "="}},
        {"font-family: Arial ,\tsans", {"font-family=Arial,sans"}},
        {"abc def", {"=abcdef"}},
        {"a:b:c", {"a=bc"}},
        {":x", {"=x"}},
        {"   ", {}},
        {"", {}},
        {";;", {"=", "="}},
        {"  a:b;  ", {"a=b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        TCSSParser p("{" + c.block + "}");
        // A parser built from a string already stands on the block, but the list stays empty until
        // TokenText is called.
        EXPECT_TRUE(p.FDeclarations.empty());
        EXPECT_EQ(p.TokenText(), c.block);
        EXPECT_EQ(p.FDeclarations, c.entries);
    }

    // A parser built from a stream behaves the same way.
    TMemoryStream stream("{a:b}");
    TCSSParser fromStream(&stream);
    EXPECT_EQ(fromStream.Token, tkBlock);
    EXPECT_TRUE(fromStream.FDeclarations.empty());

    // Only asking for a block's text changes the list.
    TCSSParser p("{a:b} x /* c */ {d:e}");
    p.TokenText();
    for (int i = 0; i < 2; ++i) {
        p.NextToken();
        p.TokenText();
        EXPECT_EQ(p.FDeclarations, std::vector<std::string>{"a=b"});
    }
    p.NextToken();
    EXPECT_EQ(p.FDeclarations, std::vector<std::string>{"a=b"});
    p.TokenText();
    EXPECT_EQ(p.FDeclarations, std::vector<std::string>{"d=e"});
}

TEST(Tokenizers, PascalStringErrors) {
    const struct {
        std::string input;
        size_t tokensBefore;
        std::string error;
    } cases[] = {
        {"x\n'abc\ny", 1, "Invalid string constant on line 2"},
        {"'abc", 0, "Invalid string constant on line 1"},
        {"\n\n 'a''\r\n'", 0, "Invalid string constant on line 3"},
        {Nul("'ab", "c'"), 0, "Invalid string constant on line 1"},
    };
    for (Kind k : {Kind::Pas, Kind::EnhPas})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.input);
            const TokenRun r = Tokenize(k, c.input);
            EXPECT_EQ(r.tokens.size(), c.tokensBefore);
            EXPECT_EQ(r.error, c.error);
        }
}

TEST(Tokenizers, RaiseErrorAddsTheLine) {
    TTextParser p("a\n\n\n\n\n\nb");
    p.NextToken();
    EXPECT_EQ(p.FLineNumber, 7);
    try {
        p.RaiseError("Line too long");
        FAIL();
    } catch (const EParserError& e) {
        EXPECT_STREQ(e.what(), "Line too long on line 7");
    }
}

// Judging by the cases, a line fits only if its line feed lies within the first ParseBufferSize -
// 1 bytes of the window. For example, 4094 bytes plus "\n" puts the line feed at index 4094 and
// passes, while 4095 bytes puts it at 4095 and fails. The 200-byte tail makes every input longer
// than the window. Input shorter than the window never fails.
TEST(Tokenizers, LineTooLong) {
    const auto line = [](size_t n, const char* end) { return std::string(n, 'x') + end; };
    const std::string tail(200, '\n');
    const struct {
        std::string input;
        bool fails;
    } cases[] = {
        {line(4094, "\n") + tail, false},   // the line feed at the window's 4095th byte
        {line(4095, "\n") + tail, true},    // at its last byte, which is not looked at
        {line(4093, "\r\n") + tail, false}, // the longest line with CR LF
        {line(4094, "\r\n") + tail, true},  //
        {line(4095, ""), false},            // shorter than the window: never
        {line(50000, "\n") + "y", true},    //
        {"a\n" + line(4094, "\n") + tail, false},
    };
    for (Kind k : AllKinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(KindName(k)) + " " + std::to_string(c.input.size()));
            const TokenRun r = Tokenize(k, c.input);
            EXPECT_EQ(r.error, c.fails ? "Line too long on line 1" : "");
        }

    // Raised on the line that does not fit, also from NextToken.
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "word\n";
    text += line(5000, "\n");
    TTextParser p(text);
    for (int i = 0; i < 5; ++i)
        p.NextToken();
    EXPECT_EQ(p.TokenText(), "word");
    try {
        p.NextToken();
        FAIL() << "no error";
    } catch (const EParserError& e) {
        EXPECT_STREQ(e.what(), "Line too long on line 7");
    }
}

// About 10 000 bytes take several refills, yet each position must stay the absolute index in the
// text.
TEST(Tokenizers, PositionsAcrossRefills) {
    // 10 000 bytes of short lines: each token's position is the index of its first byte.
    std::string text;
    std::vector<int32_t> starts;
    for (int i = 0; text.size() < 10000; ++i) {
        starts.push_back(static_cast<int32_t>(text.size()));
        // Every seventh word ends with CR LF and a new line. Other multiples of 3 end with two
        // spaces and no new line, and the rest end with a line feed. The line update below mirrors
        // this: w3 is followed by spaces, so w4 stays on w3's line.
        text += "w" + std::to_string(i) + (i % 7 == 0 ? "\r\n" : i % 3 == 0 ? "  " : "\n");
    }
    const TokenRun r = Tokenize(Kind::Text, text);
    ASSERT_EQ(r.tokens.size(), starts.size() + 1);
    int32_t line = 1;
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(r.tokens[i].pos, starts[i]);
        EXPECT_EQ(r.tokens[i].text, "w" + std::to_string(i));
        EXPECT_EQ(r.tokens[i].line, line);
        line += i % 7 == 0 || i % 3 != 0;
    }
    EXPECT_EQ(r.tokens.back().pos, static_cast<int32_t>(text.size()));
}

// Both the comment and the trailing unclosed tag are longer than three windows, so each must be
// gathered over several refills.
TEST(Tokenizers, TokensLongerThanTheWindow) {
    // A comment of many lines, three times the window, between two words.
    std::string body;
    for (int i = 0; body.size() < 3 * ParseBufferSize; ++i)
        body += " line " + std::to_string(i) + "\n";
    const std::string input = "a\n<!--" + body + "-->\nb <" + body;
    const TokenRun r = Tokenize(Kind::Html, input);
    ASSERT_EQ(r.tokens.size(), 5u);
    EXPECT_EQ(r.tokens[1], T(tkComment, body + "--", 2, static_cast<int32_t>(9 + body.size()), 2));
    EXPECT_EQ(r.tokens[2].text, "b");
    EXPECT_EQ(r.tokens[2].line, 3);
    EXPECT_EQ(r.tokens[3].text, body);
    EXPECT_FALSE(r.tokens[3].closed);
}

// The parser reads from where the stream stands, and positions count from there: the tag is at 0
// and "b" at 4, not 5 and 9.
TEST(Tokenizers, ReadsFromTheStreamPosition) {
    TMemoryStream s("skip <a> b");
    s.SetPosition(5);
    THtmlParser p(&s);
    EXPECT_EQ(p.TokenText(), "a");
    EXPECT_EQ(p.TokenPosition(), 0);
    p.NextToken();
    EXPECT_EQ(p.TokenPosition(), 4);
}

// On destruction the stream goes back to offset plus the current token's position. The 100000
// steps stop at the end token.
TEST(Tokenizers, DestructorHandsUnreadInputBack) {
    std::string text;
    for (int i = 0; text.size() < 10000; ++i)
        text += "w" + std::to_string(i) + "\n";
    const int64_t offset = 3;
    const std::string input = "###" + text;

    // Stopped early, at the end, and at a zero byte: the stream is left at the current
    // token's start, though bytes behind the scan region had been read too.
    for (int steps : {0, 1, 40, 900, 1500, 100000}) {
        TMemoryStream s(input);
        s.SetPosition(offset);
        int32_t pos = 0;
        {
            TTextParser p(&s);
            for (int i = 0; i < steps && p.Token != tkEnd; ++i)
                p.NextToken();
            pos = p.TokenPosition();
            // While the parser lives, the stream may be ahead of the token because a whole window
            // was read.
            EXPECT_GE(s.Position(), offset + pos);
        }
        EXPECT_EQ(s.Position(), offset + pos) << steps;
    }
    {
        // The zero byte at index 100 ends the tokens, so the stream is left on it.
        TMemoryStream s(Nul(text.substr(0, 100), text));
        {
            TTextParser p(&s);
            while (p.NextToken() != tkEnd) {
            }
        }
        EXPECT_EQ(s.Position(), 100);
    }
    {
        // A failing constructor hands the input back as well.
        TMemoryStream s("a" + std::string(5000, 'x') + "\n");
        s.SetPosition(1);
        EXPECT_THROW(TTextParser p(&s), EParserError);
        EXPECT_EQ(s.Position(), 1);
    }
}

// After construction the caller's string is overwritten. The parser must still read "b", so it
// must not depend on that string any more.
TEST(Tokenizers, OwnedStringStreamOutlivesTheCaller) {
    std::unique_ptr<TCustomParser> p;
    {
        std::string text = "<a> b";
        p = std::make_unique<THtmlParser>(text);
        text.assign("xxxxx");
    }
    EXPECT_EQ(p->NextToken(), tkSymbol);
    EXPECT_EQ(p->TokenText(), "b");
}

// Collects every stream error message for a test. TearDown clears the handler so later tests do
// not write into a destroyed fixture.
class StreamErrors : public ::testing::Test {
protected:
    void SetUp() override {
        SetStreamErrorHandler([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override { SetStreamErrorHandler(nullptr); }
    std::vector<std::string> messages;
};

// The text is about 6000 bytes of short lines, so a failure after ParseBufferSize bytes lands in
// the second read.
TEST_F(StreamErrors, ReadFailureEndsTheTokensAfterWhatWasRead) {
    std::string text;
    for (int i = 0; text.size() < 6000; ++i)
        text += "<p>w" + std::to_string(i) + "\n";

    // The first read fails: nothing to show at the scan position, no tokens.
    {
        // With a failure at byte 0 nothing is read, so only the end token comes back and the
        // message shows nothing after "= ".
        FailingStream s(text, 0);
        const TokenRun r = Tokenize(Kind::Html, s);
        ASSERT_EQ(r.tokens.size(), 1u);
        EXPECT_EQ(r.tokens[0].kind, tkEnd);
        EXPECT_EQ(messages, std::vector<std::string>{"FSourcePtr^ = "});
    }
    // The second read fails: the bytes of the first read are all tokenized, and the
    // message shows the first byte the scan had not reached.
    messages.clear();
    {
        FailingStream s(text, ParseBufferSize);
        const TokenRun r = Tokenize(Kind::Html, s);
        // The tokens must equal those of the first ParseBufferSize bytes read alone.
        const TokenRun whole = Tokenize(Kind::Html, text.substr(0, ParseBufferSize));
        EXPECT_EQ(r.tokens, whole.tokens);
        // The search starts at ParseBufferSize - 2, the last byte the scan examines. The index
        // after that line feed is the first byte the scan did not reach.
        const size_t scanEnd = text.rfind('\n', ParseBufferSize - 2) + 1;
        EXPECT_EQ(messages, std::vector<std::string>{"FSourcePtr^ = " + text.substr(scanEnd, 1)});
    }
}

// The comment starts at 2, and its text starts after "<!--" at 6. When the read fails at byte 100,
// the comment holds the 94 bytes up to 100 and is marked unclosed. The end token then follows at
// 100 with one message.
TEST_F(StreamErrors, ReadFailureInsideATokenEndsIt) {
    const std::string text = "x <!-- a\n" + std::string(5000, 'b') + "\n-->";
    FailingStream s(text, 100);
    THtmlParser p(&s);
    EXPECT_EQ(p.NextToken(), tkComment);
    EXPECT_EQ(p.TokenText(), text.substr(6, 94));
    EXPECT_FALSE(p.TokenClosed());
    EXPECT_EQ(p.NextToken(), tkEnd);
    EXPECT_EQ(p.TokenPosition(), 100);
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
