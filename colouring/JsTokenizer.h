// SPDX-License-Identifier: GPL-3.0-or-later
// A JavaScript tokenizer for colouring: comments, strings, template literals (with their
// "${...}" parts), numbers, keywords, regular-expression literals, identifiers and
// punctuation. It reads any bytes without failing, keeps no text, and can stop and go on
// later: its whole state between two tokens (or inside a comment or a template's text) fits
// in a JsState, so that a reading may start at a line or piece of the text on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

enum class JsKind : uint8_t {
    Comment = 1, // "//" to the line's end, "/* */", and the "<!--" and "-->" line comments
    String,      // '...' and "..."
    Template,    // the text of `...`, to its end or to a "${" (and from the "}" that closes it)
    Number,
    Keyword,
    Regex, // /.../flags where an expression may start
    Identifier,
    Punctuation,
};

struct JsToken {
    size_t start = 0;
    size_t end = 0;
    JsKind kind = JsKind::Punctuation;
};

// Where a reading stands, packed in the low kJsStateBits bits (0 is the start of a script). It
// holds template literals nested three deep, with up to three braces open in each "${"; a
// reading stops only where its state fits, but for its end with last, whose state has
// kJsInexact set when it does not fit or lies inside a regular expression (a reading taken up
// from it may colour what follows otherwise).
using JsState = uint32_t;
constexpr int kJsStateBits = 19;
constexpr JsState kJsInexact = 0x80000000u;

// A byte that stands for no character: where a long line is held in pieces, the break between
// two of them. The line goes on over it; in code it reads as white space.
constexpr char kJsCut = '\0';

// Reads text[from, to) from state, appending its tokens (rising, not overlapping; the bytes
// between them are white space) to out, and returns where the reading stopped, with state
// the state there. With last, the script ends at to and everything is read. Otherwise a token
// that the bytes after to could still change is left for the next call, which starts where
// this one stopped: a comment or a template's text is read up to a few bytes before to, any
// other token is left whole. The reading stops at from when no token could be read for good.
// With lookTo >= to > 0 (and last), text[to, lookTo) is the rest of the line after a kJsCut at
// to - 1, which a later call reads: a regular expression that the cut divides is told from it,
// the line ending at lookTo when lookLast (else the reading stops before such a "/" and wants
// more bytes), and the state then lies inside the expression.
size_t JsScan(std::string_view text, size_t from, size_t to, JsState& state, bool last,
              std::vector<JsToken>& out, size_t lookTo = 0, bool lookLast = false);

// Whether word is one of JavaScript's reserved words or literals.
bool IsJsKeyword(std::string_view word);

} // namespace brindle
