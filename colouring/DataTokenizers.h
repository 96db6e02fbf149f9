// SPDX-License-Identifier: GPL-3.0-or-later
// Tokenizers for comma-separated values and for expressions.
#pragma once

#include "colouring/Tokenizer.h"

#include <string>
#include <vector>

namespace brindle {

class TCSVParser : public TCustomParser {
public:
    explicit TCSVParser(TStream* stream);
    explicit TCSVParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;

protected:
    // Unlike the public constructors, these do not call ReadFirstToken, so the caller decides when
    // the first token is read.
    TCSVParser(TStream* stream, Deferred d) : TCustomParser(stream, d) {}
    TCSVParser(const std::string& text, Deferred d) : TCustomParser(text, d) {}
};

// Reads expressions. Brackets and quotes give value tokens, and '|' takes the rest of the input as
// a comment.
class TExpParser : public TCustomParser {
public:
    explicit TExpParser(TStream* stream);
    explicit TExpParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;

protected:
    // These leave ReadFirstToken to the caller, as the CSV parser's protected constructors do.
    TExpParser(TStream* stream, Deferred d) : TCustomParser(stream, d) {}
    TExpParser(const std::string& text, Deferred d) : TCustomParser(text, d) {}
};

} // namespace brindle
