// SPDX-License-Identifier: GPL-3.0-or-later
// HTML tokenizer: tags, end tags, comments, "<#" tags, entities and running text.
#pragma once

#include "colouring/Tokenizer.h"

#include <string>
#include <vector>

namespace brindle {

class THtmlParser : public TTextParser {
public:
    explicit THtmlParser(TStream* stream);
    explicit THtmlParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;

protected:
    THtmlParser(TStream* stream, Deferred d) : TTextParser(stream, d) {}
    THtmlParser(const std::string& text, Deferred d) : TTextParser(text, d) {}
};

// Restores the delimiters of an HTML token around its text: "<!--" text ">" for a comment,
// "<" text ">" for a tag, "</" text ">" for an end tag, "<#" text ">" for a hash tag, the
// text unchanged for other kinds. The closing ">" only when closed is true.
std::string WrapTag(const std::string& text, uint8_t kind, bool closed = true);

} // namespace brindle
