// SPDX-License-Identifier: GPL-3.0-or-later
// The JavaScript tokenizer: what it makes of the cases that decide a token's kind, that a
// reading cut anywhere and taken up again gives each byte the same kind as one reading, and
// that it reads the scripts of installed Debian packages without losing a byte.
#include "colouring/JsTokenizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace brindle;

namespace {

// One letter per byte: the kind of the token it lies in, "." between tokens.
std::string Kinds(std::string_view text, const std::vector<JsToken>& tokens) {
    std::string out(text.size(), '.');
    for (const JsToken& t : tokens)
        for (size_t i = t.start; i < t.end; ++i)
            out[i] = "?cstnkrip"[static_cast<int>(t.kind)];
    return out;
}

std::string Whole(std::string_view text) {
    std::vector<JsToken> tokens;
    JsState state = 0;
    const size_t end = JsScan(text, 0, text.size(), state, true, tokens);
    EXPECT_EQ(end, text.size());
    return Kinds(text, tokens);
}

// Reads text in pieces of step bytes, each call taking up where the last one stopped.
std::string Pieces(std::string_view text, size_t step) {
    std::vector<JsToken> tokens;
    JsState state = 0;
    size_t at = 0;
    size_t to = std::min(text.size(), step);
    while (at < text.size()) {
        const bool last = to == text.size();
        const size_t stop = JsScan(text, at, to, state, last, tokens);
        EXPECT_GE(stop, at);
        if (last) {
            EXPECT_EQ(stop, text.size());
            break;
        }
        if (stop > at)
            at = stop;
        to = std::min(text.size(), std::max(to, at) + step);
    }
    for (size_t i = 1; i < tokens.size(); ++i)
        EXPECT_LE(tokens[i - 1].end, tokens[i].start);
    return Kinds(text, tokens);
}

TEST(JsTokenizer, KindsOfTokens) {
    struct Case {
        const char* text;
        const char* kinds; // c comment, s string, t template, n number, k keyword, r regex,
                           // i identifier, p punctuation
    };
    const Case cases[] = {
        {"var a = 1;", "kkk.i.p.np"},
        {"x = a / b / c", "i.p.i.p.i.p.i"},
        {"x = /a[/]b/g.test(s)", "i.p.rrrrrrrrpiiiipip"},
        {"return /re/.source", "kkkkkk.rrrrpiiiiii"},
        {"a = (b) / 2", "i.p.pip.p.n"}, // after ")" too
        // After the ")" of a condition a statement starts.
        {"if (x) /re/.test(s)", "kk.pip.rrrrpiiiipip"},
        {"while (f(a)) /b/g", "kkkkk.pipipp.rrrr"},
        {"for await (x of y) /z/", "kkk.kkkkk.pi.kk.ip.rrr"},
        {"if /* c */ (a) /b/", "kk.ccccccc.pip.rrr"},
        {"if (a) x = (b) / 2", "kk.pip.i.p.pip.p.n"},
        {"a = b\n/re/i", "i.p.i.piipi"}, // after an operand a "/" divides, lines or not
        {"'it\\'s' + \"q\"", "sssssss.p.sss"},
        {"`a${b + `c${d}`}e`", "tttti.p.ttttittttt"},
        {"`x${ {a:1} }y`", "tttt.pipnp.ttt"},
        {"// a\nb /* c\nd */ e", "cccc.i.ccccccccc.i"},
        {"<!-- old\n--> also", "cccccccc.cccccccc"},
        {"a-->b", "ipppi"},
        {"0x1F + 1.5e-3 + .5", "nnnn.p.nnnnnn.p.nn"},
        {"o.return = this", "ipiiiiii.p.kkkk"},
        {"s = '\\\n'", "i.p.ssss"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Whole(c.text), c.kinds) << c.text;
}

TEST(JsTokenizer, ReadingInPiecesGivesTheSameKinds) {
    const std::string text =
        "/* a long\n comment */ function f(a, b) {\n"
        "  const re = /[a-z]+\\/x/gi, s = `line ${a + `in ${b}`}\n more ${ {k: 1}.k } end`;\n"
        "  return a / b + 'it\\'s' + \"\\\"q\" // done\n}\n<!-- hidden\n--> too\n";
    const std::string whole = Whole(text);
    for (size_t step = 1; step <= text.size(); ++step)
        ASSERT_EQ(Pieces(text, step), whole) << "pieces of " << step;
}

// Every byte of a script is in a token or white space between tokens, and tokens rise.
void ExpectLossless(const std::string& name, std::string_view text) {
    std::vector<JsToken> tokens;
    JsState state = 0;
    ASSERT_EQ(JsScan(text, 0, text.size(), state, true, tokens), text.size()) << name;
    size_t p = 0;
    for (const JsToken& t : tokens) {
        ASSERT_LT(t.start, t.end) << name;
        ASSERT_GE(t.start, p) << name;
        for (; p < t.start; ++p)
            ASSERT_TRUE(std::string_view(" \t\r\n\f\v").find(text[p]) != std::string_view::npos)
                << name << " at " << p;
        p = t.end;
    }
    ASSERT_LE(p, text.size());
}

TEST(JsTokenizer, ReadsDebianScriptsWhole) {
    // The scripts of libjs-jquery and libjs-bootstrap (scripts/install-deps.sh installs them).
    std::vector<std::filesystem::path> files;
    for (const char* dir : {"/usr/share/javascript/jquery", "/usr/share/javascript/bootstrap"}) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().extension() == ".js" && it->is_regular_file())
                files.push_back(it->path());
    }
    if (files.empty())
        GTEST_SKIP() << "no scripts in /usr/share/javascript/{jquery,bootstrap}: install "
                        "libjs-jquery and libjs-bootstrap (scripts/install-deps.sh)";
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        ExpectLossless(file.string(), text);
        // Minified scripts are one long line: read in pieces, they come out the same.
        if (text.size() < 400'000) {
            EXPECT_EQ(Pieces(text, 16 * 1024), Whole(text)) << file;
        }
    }
}

} // namespace
