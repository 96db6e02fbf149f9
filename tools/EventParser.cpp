// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/EventParser.h"

#include <stdexcept>

namespace brindle {

// Maps type to its tokenizer over stream. A value outside the enumeration falls past the switch
// and gets the HTML tokenizer, the same one a default ParserType selects.
std::unique_ptr<TCustomParser> CreateParser(TParserType type, TStream* stream) {
    switch (type) {
    case ptCSV:
        return std::make_unique<TCSVParser>(stream);
    case ptText:
        return std::make_unique<TTextParser>(stream);
    case ptPascal:
        return std::make_unique<TPasParser>(stream);
    case ptEnhPas:
        return std::make_unique<TEnhPasParser>(stream);
    case ptHtml:
        return std::make_unique<THtmlParser>(stream);
    case ptExpr:
        return std::make_unique<TExpParser>(stream);
    case ptStyle:
        return std::make_unique<TCSSParser>(stream);
    }
    return std::make_unique<THtmlParser>(stream);
}

void TyfsParser::ParseStream(TMemoryStream& stream) {
    // The run in progress owns the tokenizer its handler is reading; a second run would
    // release it under the first.
    if (FParser)
        throw std::logic_error("TyfsParser::ParseStream: a run is already in progress on this "
                               "parser; a handler must not start another one");
    bool abort = false;
    FStream = &stream;
    // The guard runs on every way out: normal end, the abort return, or an exception from the
    // tokenizer or a handler. It empties FParser so that Parser() reads null again and a later run
    // is allowed, and it forgets the stream.
    struct Release {
        TyfsParser& self;
        ~Release() {
            self.FParser.reset();
            self.FStream = nullptr;
        }
    } release{*this};

    FParser = CreateParser(ParserType, FStream);
    if (OnParse)
        OnParse(FParser.get(), FParser->Token, abort);
    if (abort)
        return;
    // Each pass advances first and then fires, so the last event carries tkEnd. An abort stops
    // before another token is read.
    while (FParser->Token != tkEnd) {
        FParser->NextToken();
        if (OnParse)
            OnParse(FParser.get(), FParser->Token, abort);
        if (abort)
            break;
    }
}

} // namespace brindle
