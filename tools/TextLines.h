// SPDX-License-Identifier: GPL-3.0-or-later
// Lines and columns of places in a UTF-8 text, as an editor shows them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

struct TTextPlace {
    int32_t line = 1;   // 1-based
    int32_t column = 1; // 1-based, in the text's units (see TColumnUnit) from the line's start
};

// What a column counts: UTF-16 code units, as the editor's positions do, or characters
// (code points), as a person and HTML Tidy count them.
enum class TColumnUnit : uint8_t { Utf16, CodePoint };

// The line starts of a text (lines end at a line feed; a carriage return before it belongs
// to the line), and the place of a byte offset in it.
class TTextLines {
public:
    explicit TTextLines(std::string_view text, TColumnUnit unit = TColumnUnit::Utf16);
    // The place of the byte at offset (cut to the text's length).
    TTextPlace PlaceOf(int64_t offset) const;
    int32_t LineCount() const { return static_cast<int32_t>(FStarts.size()); }

private:
    std::string_view FText;
    TColumnUnit FUnit;
    std::vector<int64_t> FStarts;
};

// How many UTF-16 code units the UTF-8 bytes stand for (a four-byte sequence counts two).
int64_t Utf16Length(std::string_view utf8);
// How many characters (code points) the UTF-8 bytes hold.
int64_t CodePointLength(std::string_view utf8);

} // namespace brindle
