// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the characters of an RTF body as the syntax filters write it, read back the
// way a rich-text control reads RTF: groups and formatting words dropped, raw line breaks
// ignored, \par as lineBreak, \tab as a tab, \'hh as that byte, \\ \{ \} as the character,
// \uN with its one fallback character as the UTF-16 unit N, written back in UTF-8 (utf8) or
// in Windows-1252.
#pragma once

#include "core/TextEncoding.h"

#include <string>
#include <string_view>

namespace brindle::test {

inline std::string DecodeRtfBody(std::string_view rtf, std::string_view lineBreak,
                                 bool utf8 = true) {
    auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string out;
    std::u16string units; // of \u words not yet written
    auto flush = [&] {
        if (!units.empty())
            EncodeText(units, utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252, out);
        units.clear();
    };
    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c != '\\' || i + 1 == rtf.size() || rtf[i + 1] != 'u')
            flush();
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
            const bool negative = j < rtf.size() && rtf[j] == '-';
            if (negative)
                ++j;
            int value = 0;
            while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9')
                value = value * 10 + (rtf[j++] - '0');
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            if (word == "u") {
                units += static_cast<char16_t>(negative ? 65536 - value : value);
                i = j + 1; // and its fallback character
                continue;
            }
            flush();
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
    flush();
    return out;
}

} // namespace brindle::test
