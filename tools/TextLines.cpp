// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TextLines.h"

#include <algorithm>
#include <cstring>

namespace brindle {

TTextLines::TTextLines(std::string_view text, TColumnUnit unit) : FText(text), FUnit(unit) {
    // Starting with 0 keeps upper_bound's result past the first start, so the step back to the
    // line's start is always valid; a text ending in a line feed also gets a start at its size, an
    // empty last line.
    FStarts.push_back(0);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (!lf)
            break;
        p = static_cast<const char*>(lf) + 1;
        FStarts.push_back(p - begin);
    }
}

TTextPlace TTextLines::PlaceOf(int64_t offset) const {
    offset = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(FText.size()));
    const auto next = std::upper_bound(FStarts.begin(), FStarts.end(), offset);
    const int64_t lineStart = *(next - 1);
    TTextPlace place;
    place.line = static_cast<int32_t>(next - FStarts.begin());
    const std::string_view before = FText.substr(lineStart, offset - lineStart);
    place.column = static_cast<int32_t>(
        1 + (FUnit == TColumnUnit::Utf16 ? Utf16Length(before) : CodePointLength(before)));
    return place;
}

int64_t Utf16Length(std::string_view utf8) {
    int64_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++units; // a lead byte or ASCII
        // A four-byte lead byte (0xF0 and up) was counted once above; this adds the pair's second
        // unit.
        if (b >= 0xF0)
            ++units; // a character beyond the BMP takes a surrogate pair
    }
    return units;
}

int64_t CodePointLength(std::string_view utf8) {
    return std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // a lead byte or ASCII
    });
}

} // namespace brindle
