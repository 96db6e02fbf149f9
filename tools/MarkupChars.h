// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of markup's names and the space between them, as the tag scans read them.
#pragma once

namespace brindle {

inline bool IsMarkupLetter(char16_t ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

// A character of a tag or attribute name after its first letter.
inline bool IsMarkupNameChar(char16_t ch) {
    return IsMarkupLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u':' ||
           ch == u'_' || ch == u'.';
}

inline bool IsMarkupSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\f';
}

inline char16_t LowerAscii(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

inline char16_t UpperAscii(char16_t ch) {
    return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
}

} // namespace brindle
