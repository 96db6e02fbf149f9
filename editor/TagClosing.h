// SPDX-License-Identifier: GPL-3.0-or-later
// Closing tags as the user types: scans of the text before and after the caret that find the
// tag just typed and the innermost element left open.
//
// Positions as in the live highlighting: T[1] .. T[n] with CR LF line breaks, the caret c
// 0-based, so T[c] is the character just before it.
#pragma once

#include "colouring/LiveHighlight.h"
#include "tools/MarkupScan.h"
#include "tools/TagCase.h"

#include <string>
#include <string_view>

namespace brindle {

// The name (ASCII letters only) in that case.
std::u16string InTagCase(std::u16string_view name, TagCase tagCase);

// The name, as written, of the innermost element whose start tag lies before the caret and
// is not closed before it: end tags close the elements they name (and what those hold),
// void and self-closing tags close nothing, comments are skipped. Empty when every element
// before the caret is closed.
std::u16string InnermostOpenElement(const TTextSource& T, int32_t c);

// After a ">" typed just before the caret: the end tag to put after the caret, without its
// case applied ("</p>"), or empty when none belongs there: the ">" ends no start tag (it stands
// in text, a comment, an attribute's value, or the content of a script or style element), the
// tag is a void element or closes itself ("<br/>"), or its end tag already follows the caret
// (after white space at most). known keeps what the page's reading found for later calls.
std::u16string EndTagAfterGreater(const TTextSource& T, int32_t c,
                                  TMarkupScanCache* known = nullptr);

// After a "/" typed just after a "<" in text: the rest of the end tag that closes the innermost
// open element ("p>"), without its case applied, or empty when none is open, its end tag already
// follows the caret (after white space at most) or the "</" stands in a comment, a tag or the
// content of a script or style element. known as above.
std::u16string EndTagAfterSlash(const TTextSource& T, int32_t c, TMarkupScanCache* known = nullptr);

} // namespace brindle
