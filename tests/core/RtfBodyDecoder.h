// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the characters of an RTF body as the syntax filters write it, read back the
// way a rich-text control reads RTF: groups and formatting words dropped, raw line breaks
// ignored, \par as lineBreak, \tab as a tab, \'hh as that byte, \\ \{ \} as the character.
#pragma once

#include <string>
#include <string_view>

namespace brindle::test {

inline std::string DecodeRtfBody(std::string_view rtf, std::string_view lineBreak) {
    auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string out;
    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\' || i + 1 == rtf.size()) {
            out += c;
            ++i;
        } else if (const char n = rtf[i + 1]; n == '\\' || n == '{' || n == '}') {
            out += n;
            i += 2;
        } else if (n == '\'' && i + 3 < rtf.size()) {
            out += static_cast<char>(hex(rtf[i + 2]) * 16 + hex(rtf[i + 3]));
            i += 4;
        } else if (letter(n)) {
            size_t j = i + 1;
            while (j < rtf.size() && letter(rtf[j]))
                ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            if (j < rtf.size() && rtf[j] == '-')
                ++j;
            while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9')
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            if (word == "par")
                out += lineBreak;
            else if (word == "tab")
                out += '\t';
            i = j;
        } else {
            out += n; // a control symbol the filters never write
            i += 2;
        }
    }
    return out;
}

} // namespace brindle::test
