// SPDX-License-Identifier: GPL-3.0-or-later
// Style-sheet tokenizer: declaration blocks, comments and the words between them.
#pragma once

#include "colouring/Tokenizer.h"

#include <string>
#include <vector>

namespace brindle {

class TCSSParser : public TTextParser {
public:
    explicit TCSSParser(TStream* stream);
    explicit TCSSParser(const std::string& text);
    ~TCSSParser() override;
    uint8_t NextToken() override;
    // For a block, also fills FDeclarations from its text.
    std::string TokenText() override;

    // Entries "name=value" of the block whose text was asked for last.
    std::vector<std::string> FDeclarations;

protected:
    TCSSParser(TStream* stream, Deferred d) : TTextParser(stream, d) {}
    TCSSParser(const std::string& text, Deferred d) : TTextParser(text, d) {}
    void SplitDeclarations(const std::string& text);
};

} // namespace brindle
