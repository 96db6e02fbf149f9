// SPDX-License-Identifier: GPL-3.0-or-later
// Closing tags as the user types: scans of the text before and after the caret that find the
// tag just typed, the innermost element left open and whether a place lies inside a comment.
//
// Positions as in the live highlighting: T[1] .. T[n] with CR LF line breaks, the caret c
// 0-based, so T[c] is the character just before it.
#pragma once

#include "colouring/LiveHighlight.h"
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

// What an earlier search found: whether caret position at lies inside a comment. It holds as
// long as the text before at stays as it was.
struct TCommentState {
    int32_t at = -1; // -1: nothing known
    bool inside = false;
};

// Whether the caret lies inside a comment: after a "<!--" that no "-->" has closed yet. The
// search reads back from the caret to the nearest of the two, or only as far as known->at when
// known is given, and leaves its answer for the caret in known.
bool InsideComment(const TTextSource& T, int32_t c, TCommentState* known = nullptr);

// After a ">" typed just before the caret: the end tag to put after the caret, without its
// case applied ("</p>"), or empty when none belongs there: the tag is no start tag, is a void
// element or closes itself ("<br/>"), lies inside a comment or inside a script or style
// element, or its end tag already follows the caret (after white space at most). known is
// handed to InsideComment.
std::u16string EndTagAfterGreater(const TTextSource& T, int32_t c, TCommentState* known = nullptr);

// After a "/" typed just after a "<": the rest of the end tag that closes the innermost open
// element ("p>"), without its case applied, or empty when none is open, its end tag already
// follows the caret (after white space at most) or the caret lies inside a comment. known is
// handed to InsideComment.
std::u16string EndTagAfterSlash(const TTextSource& T, int32_t c, TCommentState* known = nullptr);

} // namespace brindle
