// SPDX-License-Identifier: GPL-3.0-or-later
// Shared body of the tokenizer fuzz targets. The first input byte chooses a window size and
// how the stream delivers its bytes; the rest is the text. Checks, for every token: its
// position lies inside the input and grows from token to token, its text is the input at
// that position (with the delimiters its kind drops put back), and it is the token a run
// through one large window gives.
#pragma once

#include "tests/core/TokenizerTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace brindle::fuzz {

using test::Kind;
using test::Tok;

// The source bytes of a token whose text is a collected value, or "" when they cannot be
// told from the text (a Pascal string).
using RebuildFn = std::string (*)(const Tok& t, const std::string& input);

[[noreturn]] inline void Fail(const char* what, const Tok& t) {
    std::fprintf(stderr, "%s: kind %d at %d-%d line %d text \"%s\"\n", what, t.kind, t.pos, t.end,
                 t.line, t.text.c_str());
    std::abort();
}

inline std::vector<Tok> Run(Kind kind, TStream& s, int32_t window, std::string& error) {
    std::vector<Tok> tokens;
    test::BufferSize size(window);
    try {
        auto p = test::MakeParser(kind, &s);
        for (;;) {
            tokens.push_back(test::Record(*p));
            if (p->Token == tkEnd)
                break;
            p->NextToken();
        }
    } catch (const EParserError& e) {
        error = e.what(); // expected: unclosed Pascal strings, lines longer than the window
    }
    return tokens;
}

inline int FuzzTokenizer(Kind kind, const uint8_t* data, size_t size, RebuildFn rebuild) {
    if (size == 0)
        return 0;
    const uint8_t config = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int32_t total = static_cast<int32_t>(input.size());

    std::string refError;
    TStringStream whole(input);
    const std::vector<Tok> ref = Run(kind, whole, total + 16, refError);

    int32_t last = -1;
    for (const Tok& t : ref) {
        if (t.pos < 0 || t.pos > t.end || t.end > total)
            Fail("position outside the input", t);
        if (t.kind != tkEnd && t.pos <= last)
            Fail("position does not grow", t);
        if (t.kind == tkEnd && (t.pos < last || !t.text.empty()))
            Fail("bad end", t);
        last = t.pos;
        const std::string source =
            input.substr(static_cast<size_t>(t.pos), static_cast<size_t>(t.end - t.pos));
        const std::string rebuilt = rebuild ? rebuild(t, input) : t.text;
        if (rebuilt != "\x01" && rebuilt != source)
            Fail("text differs from the input", t);
    }
    if (!refError.empty() && refError.find("Line too long") != std::string::npos)
        Fail("line too long in a window holding the whole input", ref.back());

    // The same input through a small or standard window, with reads of varying sizes.
    const int32_t window = (config & 0x80) ? ParseBufferSize : 4 + (config & 0x3F);
    std::vector<int32_t> chunks = {window};
    if (config & 0x40)
        chunks = {1 + (config & 7), 2 + (config >> 3 & 7), 4096};
    test::ChunkedStream chunked(input, chunks);
    std::string error;
    const std::vector<Tok> got = Run(kind, chunked, window, error);
    const bool lineTooLong = error.find("Line too long") != std::string::npos;
    if (got.size() > ref.size() ||
        (!lineTooLong && (got.size() != ref.size() || error != refError)))
        Fail("small window ends differently", got.empty() ? Tok{} : got.back());
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != ref[i])
            Fail("small window gives another token", got[i]);
    return 0;
}

// Delimiters of the kinds whose text is a collected value; "\x01" when not checked.
inline std::string Wrap(const Tok& t, const char* open, const char* close) {
    return open + t.text + (t.closed ? close : "");
}

} // namespace brindle::fuzz
