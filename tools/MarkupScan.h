// SPDX-License-Identifier: GPL-3.0-or-later
// Where a place in a page lies, found by reading the page from its start as browsers read it:
// in text, in a tag (its name, between its attributes, in a value), in a comment or a
// declaration, or in the content of a script or style element, which is text up to that
// element's end tag whatever it holds. The typing aids ask it before they act.
//
// Positions as in the live highlighting: T[1] .. T[n], a place c (0-based caret) lies after
// T[c].
#pragma once

#include "colouring/LiveHighlight.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

enum class TMarkupPlace {
    Text,    // between tags
    TagName, // right after "<" or "</", or in the name that follows
    Tag,     // inside a tag, after its name and outside its attributes' values
    Value,   // inside an attribute's value
    Comment, // inside "<!--" .. "-->"
    Other,   // inside a declaration, an instruction or another tag that is no element's
    RawText, // in the content of a script or style element
};

// The reader, one character at a time.
class TMarkupScan {
public:
    void Feed(char16_t ch);
    void Feed(std::u16string_view text) {
        for (char16_t ch : text)
            Feed(ch);
    }
    // Characters read so far: the place lies after T[Position()].
    int32_t Position() const { return FPos; }
    TMarkupPlace Place() const;

    // Where the last "<" read outside comments and values is: inside a tag, its "<".
    int32_t Less() const { return FLess; }
    // The tag read last, or being read: where its "<" is (0: none yet), its name as written
    // (at most the first 64 characters), whether it is an end tag, and where its ">" is (0
    // while it is still open).
    int32_t TagOpen() const { return FTagOpen; }
    const std::u16string& TagName() const { return FTagName; }
    bool EndTag() const { return FEndTag; }
    bool SelfClosing() const { return FSelfClosing; }
    int32_t TagClose() const { return FTagClose; }

private:
    enum class State : uint8_t {
        Data,
        TagOpen,       // "<"
        EndTagOpen,    // "</"
        Name,          // the tag's name
        BeforeAttr,    // between attributes
        AttrName,      // an attribute's name
        AfterAttrName, // white space after it
        BeforeValue,   // after "="
        ValueDouble,
        ValueSingle,
        ValueBare,
        Bang,     // "<!"
        BangDash, // "<!-"
        Comment,  // after "<!--"
        Bogus,    // a declaration, an instruction, "</" and no letter: up to ">"
        Raw,      // script or style content
        RawLess,  // "<" in it
        RawName,  // "</" and as much of the element's name as was read, in it
    };
    void EndOfTag();
    void StartTag(bool end);

    State FState = State::Data;
    int32_t FPos = 0;
    int32_t FLess = 0; // the last "<" read in text
    int32_t FTagOpen = 0;
    int32_t FTagClose = 0;
    std::u16string FTagName;
    bool FEndTag = false;
    bool FSelfClosing = false;
    bool FSlash = false;        // the last character in the tag was "/"
    uint8_t FRawElement = 0;    // 1: script, 2: style
    std::u16string FRawWritten; // the raw element's name after "</", as written so far
    int32_t FCommentLength = 0; // characters since "<!--"
    uint8_t FDashes = 0;        // "-" just before, in a comment
    bool FDashesBang = false;   // "--!" just before, in a comment
};

// Places read before, kept while the text before them stays: a reader stopped every so many
// characters, so that asking about a place reads only from the last stop before it.
class TMarkupScanCache {
public:
    // The reader stopped after T[c] (c clamped to 0 .. n).
    TMarkupScan ScanTo(const TTextSource& T, int32_t c);
    // The text changed from T[first] on: stops after it are forgotten.
    void Forget(int32_t first);

private:
    std::vector<TMarkupScan> FStops; // after T[k * kStride], k = 1, 2, ...
};

// The place after T[c], read from the start of T.
TMarkupScan ScanMarkup(const TTextSource& T, int32_t c, TMarkupScanCache* known = nullptr);

// What a text holds, judged from its first characters (after white space): Page when it opens
// with "<!DOCTYPE html" or "<html", Markup when it opens with another "<" or is empty,
// StyleSheet when it opens with a style sheet's comment, at-rule or rule, else Other.
enum class TTextKind { Page, Markup, StyleSheet, Other };
TTextKind KindOfText(std::u16string_view head);

} // namespace brindle
