// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions behind the editing keys of a source editor, on plain text: the indentation a
// line break gets and a typed "</" or "}" takes off, indenting and outdenting lines, the
// indentation a document uses, putting a comment around lines or taking it off, and the tag
// or bracket that matches the one at the caret.
//
// Lines end at "\n"; a "\r" before it belongs to the break. Edits are given in positions of
// the text they were made for.
#pragma once

#include "colouring/LiveHighlight.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// One level of indentation: a tab, or width spaces.
struct TIndentStyle {
    bool tabs = false;
    int width = 4; // 1 .. 16
    bool operator==(const TIndentStyle&) const = default;
};
std::u16string IndentUnit(const TIndentStyle& style);

// The kind of document, which decides what opens a block and how a comment is written.
enum class TSourceKind { Page, StyleSheet };

// The white space a line starts with.
std::u16string_view LeadingSpace(std::u16string_view line);

// What Enter puts in place of the selection, and where the caret goes in it.
struct TLineBreakInsert {
    std::u16string text; // starts with "\n"
    int32_t caret = 0;   // within text
};
// Enter with before the text of the line up to the caret and after the rest of it: the line's
// indentation, one level more after a line that ends with a block element's start tag (pages)
// or with "{"; when the caret then stands before an end tag or a "}" as well, that goes on a
// line of its own at the line's indentation, the caret on an empty line between.
TLineBreakInsert LineBreakAt(std::u16string_view before, std::u16string_view after,
                             TSourceKind kind, const TIndentStyle& style);

// A replacement of remove characters at at by insert.
struct TTextEdit {
    int32_t at = 0;
    int32_t remove = 0;
    std::u16string insert;
    bool operator==(const TTextEdit&) const = default;
};

// How many characters of indentation to take off the end of leading (the line's white space
// before the caret) for one level: a tab, or up to width spaces back to a multiple of width.
int32_t OneLevelBack(std::u16string_view leading, const TIndentStyle& style);

// Before ch is typed with before the line up to the caret: whether it starts an end tag
// ("/" after "<", pages only) or is a "}" with only white space before it, and then how many
// characters of indentation to take off the end of before (0: none).
int32_t OutdentBeforeTyping(std::u16string_view before, char16_t ch, TSourceKind kind,
                            const TIndentStyle& style);

// The edits that indent (one level at the start of each line holding something) or outdent
// (one level off the start of each line) lines, a text of whole lines.
std::vector<TTextEdit> IndentLines(std::u16string_view lines, const TIndentStyle& style,
                                   bool outdent);

// The indentation the text's lines show (looking at its first maxLines lines): tabs when
// more indented lines start with a tab than with spaces, the width the space-indented lines
// step by most often. Nothing when no line is indented.
std::optional<TIndentStyle> DetectIndentation(std::u16string_view text, int32_t maxLines = 4000);

// The comment syntax for the place: "<!--" "-->" in pages, "/*" "*/" in style sheets and in
// the content of a style element, "//" line comments in scripts.
enum class TCommentSyntax { Markup, Css, Script };

// The edits that put a comment around lines (a text of whole lines), from the first line's
// first character that is not white space to the end of the last line's text, or take it off
// when the lines hold one such comment and nothing else. Empty when nothing is to be done: the
// lines are blank, or hold the comment's end (comments do not nest) and are not one comment.
// Script: "// " goes in front of each line that holds something, at the least indentation of
// those lines, and comes off (with one space after it) when every such line starts with "//".
std::vector<TTextEdit> ToggleComment(std::u16string_view lines, TCommentSyntax syntax);

// A tag or bracket and its partner, as positions into the text searched (0-based, end after
// its last character).
struct TMatchSpan {
    int32_t start = 0;
    int32_t end = 0;
    bool operator==(const TMatchSpan&) const = default;
};
struct TMatch {
    TMatchSpan at;      // the tag or bracket at the caret
    TMatchSpan partner; // its match
    // The element or bracketed stretch: from the start of the first to the end of the second.
    TMatchSpan Whole() const;
};

// Whether an element of that name (ASCII lower case) has no end tag.
using TVoidElementTest = bool (*)(std::string_view name);

// The partner of the tag whose "<" .. ">" holds the caret (or ends right before it) in a page,
// or of the bracket beside the caret ("{}", "()", "[]", after the caret first) in a style
// sheet: searched for from the caret outwards, at most limit characters either way, skipping
// comments, and in pages the content of script and style elements and quoted values. A void
// or self-closing element, an element whose end tag is missing (another end tag closes what
// holds it first) and a stray end tag match nothing. Positions are those of T less one.
std::optional<TMatch> FindMatch(const TTextSource& T, int32_t caret, TSourceKind kind,
                                TVoidElementTest isVoid, int32_t limit = 200000);

// The white space a view shows when it shows white space: every tab, and the spaces that end
// a line (a space inside the text is left alone). endsLine false: the text is a piece of a
// longer line, whose last spaces are not its end. Positions in text, rising.
enum class TBlankKind { Tab, TrailingSpace };
struct TBlankMark {
    int32_t at = 0;
    TBlankKind kind = TBlankKind::Tab;
    bool operator==(const TBlankMark&) const = default;
};
std::vector<TBlankMark> BlankMarks(std::u16string_view text, bool endsLine);

} // namespace brindle
