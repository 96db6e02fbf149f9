// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a page that a spelling check reads: those of its text and of its alt and
// title values. Tags, attribute names, other values, character references, comments,
// scripts and styles are passed over, and so are words that are part of an address, a path
// or a name with digits. The reader goes line by line and its state at a line's start can be
// kept, so that a change is read again from its own line only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

struct TWordRange {
    int32_t start = 0; // UTF-16 units from the start of what was fed
    int32_t length = 0;
    bool operator==(const TWordRange&) const = default;
};

class TSpellScan {
public:
    // Reads a line (its break not included), whose first unit is at base; adds the words
    // to check to words. A line ends every word.
    void FeedLine(std::u16string_view line, int32_t base, std::vector<TWordRange>* words);

    bool operator==(const TSpellScan&) const = default;

private:
    enum class State : uint8_t {
        Text,
        TagOpen,     // "<"
        Name,        // the tag's name
        BeforeAttr,  // between attributes
        AttrName,    // an attribute's name
        AfterName,   // after it, before "="
        BeforeValue, // after "="
        ValueDouble,
        ValueSingle,
        ValueBare,
        Comment, // "<!--" .. "-->"
        Bogus,   // "<!", "<?", "</" .. ">"
        Raw,     // the content of a script or style element
    };
    // The element whose content is read raw, and how much of its end tag has been read.
    State FState = State::Text;
    uint8_t FRaw = 0;        // 1: script, 2: style
    uint8_t FRawMatched = 0; // of "</script" or "</style"
    uint8_t FDashes = 0;     // "-" in a row, in a comment
    bool FEndTag = false;
    bool FCheckValue = false;  // the value being read is an alt or a title
    std::u16string FTag;       // the tag's name, lower case, cut short
    std::u16string FAttr;      // the attribute's name, lower case, cut short
    std::u16string FBangStart; // what follows "<!" so far, to tell a comment
};

// The words to check in a whole text (lines end at LF; a CR before it is part of no word).
std::vector<TWordRange> CheckableWords(std::u16string_view text);

// The language a page names in the lang attribute of its html element, with "-" made "_"
// ("en-US" -> "en_US"); empty when it names none.
std::string PageLanguage(std::u16string_view text);

} // namespace brindle
