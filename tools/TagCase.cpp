// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TagCase.h"

#include "tools/MarkupChars.h"

namespace brindle {

namespace {

char16_t InCase(char16_t c, TagCase to) {
    return to == TagCase::Lower ? LowerAscii(c) : UpperAscii(c);
}

// Where the name of a start or end tag begins when a tag opens at text[lt] ("<" or "</"
// followed by a letter); npos otherwise.
size_t TagNameStart(std::u16string_view text, size_t lt) {
    size_t i = lt + 1;
    if (i < text.size() && text[i] == u'/')
        ++i;
    return i < text.size() && IsMarkupLetter(text[i]) ? i : std::u16string_view::npos;
}

// The end of a comment or declaration opening at text[lt] ("<!" or "<?"): just past its ">"
// ("-->" for a comment), or the text's end.
size_t SkipSpecial(std::u16string_view text, size_t lt) {
    const bool comment = text.substr(lt, 4) == u"<!--";
    const size_t end = comment ? text.find(u"-->", lt + 4) : text.find(u'>', lt + 2);
    if (end == std::u16string_view::npos)
        return text.size();
    return end + (comment ? 3 : 1);
}

} // namespace

TagCase DocumentTagCase(std::u16string_view text) {
    size_t lower = 0, upper = 0;
    size_t i = 0;
    while ((i = text.find(u'<', i)) != std::u16string_view::npos) {
        if (i + 1 < text.size() && (text[i + 1] == u'!' || text[i + 1] == u'?')) {
            i = SkipSpecial(text, i);
            continue;
        }
        size_t p = TagNameStart(text, i);
        if (p == std::u16string_view::npos) {
            ++i;
            continue;
        }
        bool hasLower = false, hasUpper = false;
        for (; p < text.size() && IsMarkupNameChar(text[p]); ++p) {
            hasLower |= text[p] >= u'a' && text[p] <= u'z';
            hasUpper |= text[p] >= u'A' && text[p] <= u'Z';
        }
        if (hasLower != hasUpper)
            ++(hasLower ? lower : upper);
        i = p;
    }
    return lower > upper || upper == 0 ? TagCase::Lower : TagCase::Upper;
}

std::u16string TagsInCase(std::u16string_view markup, TagCase to) {
    std::u16string out(markup);
    size_t i = 0;
    while ((i = out.find(u'<', i)) != std::u16string::npos) {
        if (i + 1 < out.size() && (out[i + 1] == u'!' || out[i + 1] == u'?')) {
            i = SkipSpecial(out, i);
            continue;
        }
        size_t p = TagNameStart(out, i);
        if (p == std::u16string::npos) {
            ++i;
            continue;
        }
        for (; p < out.size() && IsMarkupNameChar(out[p]); ++p)
            out[p] = InCase(out[p], to);
        // Attributes up to the tag's ">": names changed, values kept.
        while (p < out.size() && out[p] != u'>' && out[p] != u'<') {
            const char16_t c = out[p];
            if (c == u'"' || c == u'\'') {
                const size_t close = out.find(c, p + 1);
                p = close == std::u16string::npos ? out.size() : close + 1;
            } else if (c == u'=') {
                // An unquoted value runs to the next space or ">".
                ++p;
                while (p < out.size() && IsMarkupSpace(out[p]))
                    ++p;
                if (p < out.size() && out[p] != u'"' && out[p] != u'\'')
                    while (p < out.size() && !IsMarkupSpace(out[p]) && out[p] != u'>')
                        ++p;
            } else {
                out[p] = InCase(c, to);
                ++p;
            }
        }
        i = p;
    }
    return out;
}

} // namespace brindle
