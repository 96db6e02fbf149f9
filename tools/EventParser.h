// SPDX-License-Identifier: GPL-3.0-or-later
// Parser component: runs one of the tokenizers over a stream and reports every token to
// its owner through an event.
#pragma once

#include "colouring/Tokenizers.h"
#include "core/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace brindle {

// Selects the tokenizer class of a run.
enum TParserType : uint8_t {
    ptCSV = 0,    // TCSVParser
    ptText = 1,   // TTextParser
    ptPascal = 2, // TPasParser
    ptEnhPas = 3, // TEnhPasParser
    ptHtml = 4,   // THtmlParser
    ptExpr = 5,   // TExpParser
    ptStyle = 6,  // TCSSParser
};

// Fired once per token: sender is the tokenizer (read the token's text through its
// TokenText), token its current kind (tkEnd at the end of the text). Setting abort to true
// ends the run.
using TOnParseEvent = std::function<void(TCustomParser* sender, uint8_t token, bool& abort)>;

// Creates the tokenizer that type selects over stream, which reads its first token.
std::unique_ptr<TCustomParser> CreateParser(TParserType type, TStream* stream);

class TyfsParser {
public:
    TyfsParser() = default;
    TyfsParser(const TyfsParser&) = delete;
    TyfsParser& operator=(const TyfsParser&) = delete;

    // Tokenizes stream from its current position to its end and fires OnParse for every
    // token, the last event with tkEnd, unless a handler aborts. The stream stays the
    // caller's; afterwards it stands where the tokenizer handed the unread input back.
    // Errors of the tokenizer or of a handler end the run and pass on unchanged.
    // A run is not re-entrant: called from a handler during a run, it throws
    // std::logic_error and the run in progress goes on.
    void ParseStream(TMemoryStream& stream);

    TParserType ParserType = ptHtml;
    TOnParseEvent OnParse;

    // The tokenizer of the run in progress; null while idle.
    TCustomParser* Parser() const { return FParser.get(); }

private:
    std::unique_ptr<TCustomParser> FParser;
    TMemoryStream* FStream = nullptr;
};

} // namespace brindle
