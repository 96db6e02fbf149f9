// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/EventParser.h"

namespace brindle {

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
    bool abort = false;
    FStream = &stream;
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
    while (FParser->Token != tkEnd) {
        FParser->NextToken();
        if (OnParse)
            OnParse(FParser.get(), FParser->Token, abort);
        if (abort)
            break;
    }
}

} // namespace brindle
