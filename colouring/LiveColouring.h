// SPDX-License-Identifier: GPL-3.0-or-later
// Live colouring: the tokens of a stretch of text as the syntax filters see them, read from a
// point where no token is under way or from inside a token whose kind is known. The tokenizers
// keep no state between tokens, so a change is re-read from the token that holds it, and the
// reading can stop where it reaches a point the old tokens also passed in the same state.
#pragma once

#include "colouring/ColourSchemes.h"
#include "colouring/LivePass.h"
#include "colouring/RtfReader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brindle {

class TConversion;

// Html and Css colour as the syntax filters do; Page colours a page as the editor shows it,
// with its style sheets and scripts (see EmbeddedColouring.h), Sheet a style sheet so and
// Script a script.
enum class LiveLanguage : uint8_t { None, Html, Css, Page, Script, Sheet };

// Whether language is one of the editor's own layer (Page, Script, Sheet).
constexpr bool IsLayered(LiveLanguage language) {
    return language >= LiveLanguage::Page;
}

struct LiveLineState {
    int64_t at = 0;
    LiveScanState state = 0;
};

struct LiveToken {
    int64_t start = 0;
    int64_t end = 0;
    uint8_t kind = 0;
};

// What LiveScan read. The text before resume is read: every byte of it lies in one of tokens
// or between them. open is the kind of the token under way at resume, 0 when none is, and
// kUnknownScan when the text ends inside a token before its closer (whatever is added after
// it must be read together with the token's start).
struct LiveScanResult {
    std::vector<LiveToken> tokens; // in order; the first may be the rest of a token under way
    int64_t resume = 0;
    LiveScanState open = 0;
    // Page and Script: the state at each line start after at up to resume, in order (for the
    // others it is the kind of the token over the line start).
    std::vector<LiveLineState> starts;
};

// The state at lineStart, a line start after the scan's start and not after r.resume; cursor
// starts at 0 and is moved on by calls for rising line starts.
LiveScanState LiveStateAt(LiveLanguage language, const LiveScanResult& r, int64_t lineStart,
                          size_t& cursor);

// Tokenizes bytes, the text from position at on, starting inside a token of kind open (0: no
// token under way). last tells whether the bytes reach the text's end; when they do not, a token
// that the following bytes could still change is left to the next call, which starts at resume.
// When nothing could be read, resume is at and the call wants more bytes.
LiveScanResult LiveScan(LiveLanguage language, int64_t at, LiveScanState open,
                        std::string_view bytes, bool last);

// The formats the language's filter gives: formats[styleOfKind[k]] for a token of kind k,
// formats[0] for the text between tokens; roles[s] is the colour role of style s. Kinds of one
// format but different roles (tags and end tags) have styles of their own.
struct LiveStyles {
    std::array<uint8_t, 256> styleOfKind{};
    std::vector<TextFormat> formats;
    std::vector<ColourRole> roles;
};

// The colour role of a token of kind in language (Text for kinds the filter leaves plain).
ColourRole RoleOfKind(LiveLanguage language, uint8_t kind);
const LiveStyles& LiveStylesFor(LiveLanguage language);

// The language a conversion colours as, None for a conversion that is no syntax filter.
LiveLanguage LanguageOf(const TConversion& conversion);

// A stretch of a block in one style of LiveStylesFor, reaching to the next one's start (the
// last one to the block's end and over the line break after it).
struct LiveStyleRun {
    int32_t start = 0;
    uint8_t style = 0;
};

// Receives a block's runs (starting at 0, rising, neighbours differing) and the kind of the
// token that holds the block's start inside it (0 when none does), block by block in order.
using LiveBlockSink =
    std::function<void(size_t block, LiveScanState scan, const std::vector<LiveStyleRun>& runs)>;

// Reads a whole text as LiveScan does and gives each of its blocks its styles: text is UTF-16
// with a "\n" after each block but the last, and blocks holds the blocks' lengths; with cont,
// a block whose cont is set is a piece of a long line that goes on in the next block (its
// "\n" is read as kLiveCut in the editor's layer). The formats are those the live colouring
// gives the same blocks.
void LiveStyleText(LiveLanguage language, std::u16string_view text,
                   const std::vector<int32_t>& blocks, const LiveBlockSink& sink,
                   const std::vector<uint8_t>* cont = nullptr);

// The byte a tokenizer sees for a UTF-16 unit of the text: the unit itself below 0x80; above, a
// byte that is a token of its own, as each byte of a character of several bytes is.
inline char LiveByte(char16_t unit) {
    return unit < 0x80 && unit != 0 ? static_cast<char>(unit) : static_cast<char>(0x80);
}

// What the editor's layer (IsLayered) reads between two blocks that hold pieces of one long
// line, where the others read a line break: no byte of the text gives it. The line goes on
// over it (a script's line comment, a regular expression), and a reading may start after it
// as at a line's start.
constexpr char kLiveCut = '\0';

} // namespace brindle
