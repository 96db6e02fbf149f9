// SPDX-License-Identifier: GPL-3.0-or-later
// Tokenizers for Pascal source: the plain one and the one with comments and line comments.
#pragma once

#include "colouring/Tokenizer.h"

#include <string>
#include <vector>

namespace brindle {

class TPasParser : public TTextParser {
public:
    explicit TPasParser(TStream* stream);
    explicit TPasParser(const std::string& text);
    uint8_t NextToken() override;

protected:
    TPasParser(TStream* stream, Deferred d) : TTextParser(stream, d) {}
    TPasParser(const std::string& text, Deferred d) : TTextParser(text, d) {}
    // Strings, "$" hexadecimal numbers, identifiers, then the rules of TTextParser.
    uint8_t ScanPas(char* p);
    uint8_t ScanString(char* p);
};

class TEnhPasParser : public TPasParser {
public:
    explicit TEnhPasParser(TStream* stream);
    explicit TEnhPasParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;

protected:
    TEnhPasParser(TStream* stream, Deferred d) : TPasParser(stream, d) {}
    TEnhPasParser(const std::string& text, Deferred d) : TPasParser(text, d) {}
};

} // namespace brindle
