// SPDX-License-Identifier: GPL-3.0-or-later
// Runs both syntax filters over arbitrary bytes and checks that the body's groups balance and
// that the body reads back as the text up to its first zero byte, each line break as one.
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"
#include "tests/core/RtfBodyDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Balanced(const std::string& rtf) {
    long depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The text up to its first zero byte, each line break as "\n", without a UTF-8 byte-order mark.
std::string Expected(const std::string& text) {
    std::string out;
    const size_t mark = brindle::IsValidUtf8(text) && text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (size_t i = mark; i < text.size() && text[i] != '\0'; ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string whole(reinterpret_cast<const char*>(data), size);
    // The filters read up to the first zero byte, and tell UTF-8 from Windows-1252 there.
    const std::string text = whole.substr(0, whole.find('\0'));
    const std::string expected = Expected(text);
    const bool utf8 = brindle::IsValidUtf8(text);
    for (int css = 0; css < 2; ++css) {
        std::string body;
        try {
            body = css ? brindle::TCSSSyntaxFilter(text).RtfBody()
                       : brindle::THtmlSyntaxFilter(text).RtfBody();
        } catch (const brindle::EParserError&) {
            continue; // a line too long for the tokenizer
        }
        if (!Balanced(body) || brindle::test::DecodeRtfBody(body, "\n", utf8) != expected)
            std::abort();
    }
    return 0;
}
