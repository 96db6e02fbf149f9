// SPDX-License-Identifier: GPL-3.0-or-later
// Refills must not show: whatever the window size and however the stream delivers its
// bytes, the tokens come out as if the whole input had been in one buffer.
#include "TokenizerTestSupport.h"
#include "tests/RealPages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace brindle;
using namespace brindle::test;

namespace {

// One way of reading an input: a window size and the sizes the stream's reads deliver
// (empty: whole requests).
struct Mode {
    const char* name;
    int32_t window; // 0: large enough for the whole input
    std::vector<int32_t> chunks;
};

// Runs every mode over input in lockstep with a reference run through one large window and
// returns the first difference, or "" when there is none. A mode may stop early with
// "Line too long" (its window is smaller than a line); until then it must agree.
std::string Compare(Kind kind, const std::string& input, const std::vector<Mode>& modes,
                    bool* anyLineTooLong = nullptr) {
    struct Runner {
        std::string name;
        std::unique_ptr<TStream> stream;
        std::unique_ptr<TCustomParser> parser;
        std::string error;
    };
    auto start = [&](const Mode& m) {
        Runner r;
        r.name = m.name;
        if (m.chunks.empty())
            r.stream = std::make_unique<TMemoryStream>(input);
        else
            r.stream = std::make_unique<ChunkedStream>(input, m.chunks);
        BufferSize size(m.window ? m.window : static_cast<int32_t>(input.size()) + 16);
        try {
            r.parser = MakeParser(kind, r.stream.get());
        } catch (const EParserError& e) {
            r.error = e.what();
        }
        return r;
    };
    Runner ref = start({"reference", 0, {}});
    std::vector<Runner> runs;
    for (const Mode& m : modes)
        runs.push_back(start(m));
    if (anyLineTooLong)
        *anyLineTooLong = false;

    for (size_t n = 0;; ++n) {
        std::optional<Tok> want;
        if (ref.parser)
            want = Record(*ref.parser);
        for (Runner& r : runs) {
            if (!r.parser)
                continue;
            const Tok got = Record(*r.parser);
            if (!want || got != *want) {
                std::ostringstream os;
                os << KindName(kind) << " " << r.name << ", token " << n << ": " << got
                   << " instead of ";
                if (want)
                    os << *want;
                else
                    os << ref.error;
                return os.str();
            }
        }
        if (!ref.parser || ref.parser->Token == tkEnd)
            break;
        auto advance = [](Runner& r) {
            try {
                r.parser->NextToken();
            } catch (const EParserError& e) {
                r.error = e.what();
                r.parser.reset();
            }
        };
        advance(ref);
        for (Runner& r : runs)
            if (r.parser)
                advance(r);
    }
    for (Runner& r : runs) {
        if (r.error == ref.error)
            continue;
        if (r.error.rfind("Line too long on line ", 0) == 0) {
            if (anyLineTooLong)
                *anyLineTooLong = true;
            continue;
        }
        return std::string(KindName(kind)) + " " + r.name + " ended with \"" + r.error +
               "\" instead of \"" + ref.error + "\"";
    }
    return "";
}

const std::vector<Mode> StandardModes = {
    {"4096", 0 + ParseBufferSize, {}},
    {"4096 short reads", ParseBufferSize, {1, 7, 3, 13, 700, 2, 4096, 5}},
    {"window 128", 128, {}},
    {"window 128 short reads", 128, {1, 2, 3, 5, 8, 13, 21, 34, 55}},
};

// Short lines of fragments that every tokenizer reads without errors, among them tokens
// that span lines (comments, tags, blocks, groups, CSV fields) and may be long.
std::string Generate(uint32_t seed, size_t size) {
    std::mt19937 rng(seed);
    static const char* const atoms[] = {
        "word",
        "x1_y",
        "e-mail",
        "123",
        "-4.5e+3",
        "$1F",
        "<a href=\"x\">",
        "</a>",
        "<#inc>",
        "<!DOCTYPE html>",
        "&amp;",
        "&#169;",
        "&x",
        " 'it''s'#13#10",
        " 'abc'",
        "#65",
        "a,b,c",
        ",",
        ";",
        "#",
        "(1+2)*[3]",
        "\"q r\"",
        "R^2",
        "1/2",
        "p.c:hover",
        "<!-x",
        "&",
        "(* x *)",
        "{ c }",
        "// line",
        "*",
        "-",
        ">",
        "}",
        ")",
        "\xe9\xe8",
        "\t",
        "<>",
        "/",
        "$",
    };
    static const char* const open[] = {"<!--", "<p ", "{", "/*", "(*", "(", "\"", "[", "<"};
    static const char* const close[] = {"-->", ">", "}", "*/", "*)", ")", "\"", "]", ">"};
    std::string out;
    while (out.size() < size) {
        const uint32_t roll = rng() % 100;
        if (roll < 6) {
            // A token over several lines; now and then over many.
            const size_t which = rng() % std::size(open);
            const int lines = rng() % 10 == 0 ? 20 + rng() % 200 : 1 + rng() % 4;
            out += open[which];
            for (int i = 0; i < lines; ++i) {
                out += " body";
                out += std::to_string(rng() % 1000);
                out += rng() % 4 == 0 ? "\r\n" : "\n";
            }
            out += close[which];
            out += ' ';
        }
        const int n = rng() % 7;
        for (int i = 0; i < n; ++i) {
            out += atoms[rng() % std::size(atoms)];
            out += rng() % 5 == 0 ? "" : " ";
        }
        out += rng() % 3 == 0 ? "\r\n" : "\n";
        if (rng() % 20 == 0)
            out += "\n\n   \n";
    }
    return out;
}

TEST(TokenizerRefill, GeneratedInputsReadAlike) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const std::string input = Generate(seed, 30000);
        for (Kind k : AllKinds) {
            bool lineTooLong = false;
            EXPECT_EQ(Compare(k, input, StandardModes, &lineTooLong), "") << "seed " << seed;
            EXPECT_FALSE(lineTooLong) << "seed " << seed;
            // The generated text is one the tokenizer reads to its end.
            const TokenRun r = Tokenize(k, input);
            EXPECT_EQ(r.error, "") << KindName(k) << " seed " << seed;
        }
    }
}

// A token that straddles the end of the first fill, for every position of that end from
// just before the token to just after it: its text and position are those of the token
// read whole. Single-line tokens straddle when a read stops short; tokens over several
// lines also when the window is full and the scan region ends after a line feed.
TEST(TokenizerRefill, StraddlingTokens) {
    const struct {
        Kind kind;
        std::string token;
        int expectedKind;
        std::string expectedText;
    } cases[] = {
        {Kind::Html, "<!-- a\nb -- >", tkComment, " a\nb -- "},
        {Kind::Html, "<a\nhref=\"x\">", tkTag, "a\nhref=\"x\""},
        {Kind::Html, "</a\n>", tkEndTag, "a\n"},
        {Kind::Html, "<#x\n>", tkHashTag, "x\n"},
        {Kind::Html, "&#169;", tkEntity, "&#169;"},
        {Kind::Html, "<!-", 33, "<!-"},
        {Kind::Css, "{ color: red;\n margin: 0 }", tkBlock, " color: red;\n margin: 0 "},
        {Kind::Css, "/* a *\n**/", tkComment, " a *\n*"},
        {Kind::Pas, "'it''s'#13#10'x'", tkString, "it's\r\nx"},
        {Kind::Pas, "$FFa0", tkInteger, "$FFa0"},
        {Kind::Csv, "field one\ntwo,", tkSymbol, "field one\ntwo"},
        {Kind::Text, "don't-stop", tkSymbol, "don't-stop"},
        {Kind::Text, "-12.5e+3", tkNumber, "-12.5e+3"},
        {Kind::EnhPas, "(* a\n*)", tkComment, " a\n"},
        {Kind::EnhPas, "// line", tkComment, " line"},
        {Kind::Exp, "(a\n(b)\n)", tkBlock, "a\n(b)\n"},
        {Kind::Exp, "1.5e-3", tkNumber, "1.5e-3"},
        {Kind::Exp, "\"a\nb\"", tkQuoted, "a\nb"},
    };
    auto check = [](Kind kind, TStream& s, int32_t pos, int expectedKind, const std::string& text,
                    int32_t end) {
        auto p = MakeParser(kind, &s);
        p->NextToken();
        p->NextToken();
        Tok got = Record(*p);
        got.decls.clear();
        EXPECT_EQ(got, (Tok{expectedKind, text, pos, end, 3, true, {}}));
    };
    for (const auto& c : cases) {
        const int32_t len = static_cast<int32_t>(c.token.size());
        const int32_t trim = c.kind == Kind::Csv; // the "," is not part of a field
        // Digits before the token: a number for every tokenizer.
        const auto input = [&](int32_t start) {
            std::string tail;
            for (int i = 0; i < 2000; ++i)
                tail += "\nb";
            return "1\n" + std::string(start - 3, '2') + "\n" + c.token + tail;
        };
        // The token starts 3000 bytes in, on line 3; the first read stops at the cut.
        for (int32_t cut = 2998; cut <= 3002 + len; ++cut) {
            SCOPED_TRACE(c.token + " cut at " + std::to_string(cut));
            ChunkedStream s(input(3000), {cut, 4096});
            check(c.kind, s, 3000, c.expectedKind, c.expectedText, 3000 + len - trim);
        }
        // Whole reads: a token over several lines is cut after one of its line feeds.
        for (int32_t start = 4000; start <= 4096; ++start) {
            SCOPED_TRACE(c.token + " at " + std::to_string(start));
            TStringStream s(input(start));
            check(c.kind, s, start, c.expectedKind, c.expectedText, start + len - trim);
        }
    }
}

// Every tokenizer reads the four real pages in dir alike in every mode; only the minified
// style sheet has lines longer than the window.
void ExpectPagesReadAlike(const std::filesystem::path& dir) {
    const std::vector<Mode> modes = {
        {"4096", ParseBufferSize, {}},
        {"4096 short reads", ParseBufferSize, {4096, 1, 777, 3, 2048, 64}},
    };
    for (const char* name : pages::Names) {
        SCOPED_TRACE((dir / name).string());
        const std::string input = pages::ReadBytes(dir / name);
        ASSERT_FALSE(input.empty());
        for (Kind k : AllKinds) {
            bool lineTooLong = false;
            EXPECT_EQ(Compare(k, input, modes, &lineTooLong), "") << KindName(k);
            EXPECT_EQ(lineTooLong, std::string(name) == "rtd-theme.css") << KindName(k);
        }
    }
}

TEST(TokenizerRefill, PagesReadAlike) {
    ExpectPagesReadAlike(pages::SlicesDir());
}

TEST(TokenizerRefill, CorpusFilesReadAlike) {
    const std::filesystem::path dir = pages::FullCorpusDir();
    if (dir.empty())
        GTEST_SKIP() << pages::NoCorpusMessage();
    ExpectPagesReadAlike(dir);
}

} // namespace
