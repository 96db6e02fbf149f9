// SPDX-License-Identifier: GPL-3.0-or-later
// The copy of a page the preview shows: each start tag carries the place of its "<" in the
// source as a private attribute, so that an element the engine shows leads back to its tag
// and a place in the source leads to the element around it. The page itself never changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// The attribute the copy's start tags carry: the 0-based place of the tag's "<".
inline constexpr std::u16string_view kPreviewPosAttribute = u"data-brindle-pos";

// A tag of the page, as the markup scan read it.
struct TPreviewTag {
    int32_t Open = 0;  // 0-based place of its "<"
    int32_t Close = 0; // 0-based place of its ">"
    bool End = false;
    bool Empty = false;  // a void element or "/>": it holds nothing
    std::u16string Name; // lower case
};

struct TPreviewCopy {
    std::u16string Text;
    std::vector<TPreviewTag> Tags; // in the order of the page
};

// Reads page as browsers do (scripts and styles as text, comments skipped) and gives the copy
// with the attribute in every start tag. base is added to every place: page is the part of a
// larger page that starts there (at a tag's "<" or in text).
TPreviewCopy MakePreviewCopy(std::u16string_view page, int32_t base = 0);

// A change of the page shown that one element's new markup carries: the element is replaced
// where it stands, and the marks of the elements after the change move along.
struct TPreviewPatch {
    int32_t Element = -1;  // place of the element's "<" (the same before and after); -1: no change
    std::u16string Name;   // its name, lower case
    int32_t From = 0;      // marks at or after this place (before the change) ...
    int32_t Shift = 0;     // ... move by this much
    std::u16string Markup; // the element's new markup, marked, with its end tag
};

// The patch that turns the page shown (before, with its tags) into after (with its tags), if
// one element holds the whole change and browsers read that element's markup the same
// wherever it stands: no head, script, style, table structure or form control in it, no
// element that closes others by itself, and nothing before it that a browser would carry
// into it. Without such an element, nothing: the page is loaded whole.
std::optional<TPreviewPatch> FindPreviewPatch(std::u16string_view before,
                                              const std::vector<TPreviewTag>& beforeTags,
                                              std::u16string_view after,
                                              const std::vector<TPreviewTag>& afterTags);

// The place of the start tag of the innermost element that holds the 0-based place pos (a
// place inside a start tag is that element's), or -1 for none. End tags close the element of
// their name and those opened inside it; an element a browser closes by itself (a paragraph
// or list item followed by another) closes too.
int32_t ElementAt(const std::vector<TPreviewTag>& tags, int32_t pos);

} // namespace brindle
