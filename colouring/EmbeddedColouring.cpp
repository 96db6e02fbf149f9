// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/EmbeddedColouring.h"

#include "colouring/JsTokenizer.h"
#include "colouring/RtfConversions.h"
#include "colouring/RtfReader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace brindle {

// The Scanner counts kLiveCut as a blank, and JsScan must see that same byte as its cut.
static_assert(kLiveCut == kJsCut, "a script reads the layer's cut as its own");

namespace {

// The reading's state, packed in 32 bits (see Pack): where in the page it stands, and inside
// a tag, a style sheet or a script where in those.
enum Mode : uint8_t {
    // Pack stores the mode in 4 bits and Unpack clamps any larger value to mSheet, so at most 16
    // modes can be told apart.
    mText,
    mComment,     // "<!--" to "-->"
    mBogus,       // "<!" or "<?" to ">"
    mDoctype,     // "<!DOCTYPE" to ">"
    mTemplateTag, // "<#" to ">"
    mStartTag,
    mEndTag,
    mScript,    // a script element's content, read as JavaScript
    mRawScript, // one of another type, plain
    mStyle,     // a style element's content, read as CSS
    mJsFile,    // a script on its own
    mSheet,     // a style sheet on its own
};

enum Element : uint8_t { eOther, eScript, eStyle };
enum Phase : uint8_t { pName, pBetween, pAttrName, pAfterName, pBeforeValue, pDouble, pSingle };
enum Attr : uint8_t { aOther, aStyle, aType };
enum CssMode : uint8_t { cSelector, cBlock };

// One reading position's whole state. Line after line, the Scanner only changes it through S, and
// EmbeddedScan stores it packed at each line's start.
struct State {
    Mode mode = mText;
    Element element = eOther;
    bool nonJs = false;
    Phase phase = pName;
    Attr attr = aOther;
    // The style sheet's (or style attribute's) state.
    CssMode css = cSelector;
    bool cssComment = false;
    uint8_t cssQuote = 0; // 0, 1 for ', 2 for "
    // '{' raises this only while it is below 3, and Pack clamps it to 3 as well, so 2 bits hold
    // it.
    uint8_t nest = 0;     // @media and @supports blocks open, up to 3
    bool nests = false;   // the at-rule being read holds rules
    JsState js = 0;
};

// The script's state starts at bit 12, above the page fields in bits 0 to 11, and must end below
// bit 31.
static_assert(12 + kJsStateBits <= 31, "the script's state fits beside the page's");

// Mode sits in bits 0–3, element in 4–5, nonJs in 6, phase in 7–9 and attr in 10–11. From bit 12
// up comes either the script's state, with its inexact flag moved to kInexactScan, or the sheet's
// fields. The two share those bits, so the CSS fields are dropped in script modes.
uint32_t Pack(const State& s) {
    uint32_t v = s.mode | s.element << 4 | (s.nonJs ? 1u : 0u) << 6 | s.phase << 7 | s.attr << 10;
    if (s.mode == mScript || s.mode == mJsFile)
        return v | static_cast<uint32_t>(s.js & ~kJsInexact) << 12 |
               ((s.js & kJsInexact) ? kInexactScan : 0);
    // The css flag goes in bit 12, cssComment in 13, cssQuote in 14–15, nest in 16–17 and nests in
    // 18. mRawScript and the page modes take this branch too.
    return v | s.css << 12 | (s.cssComment ? 1u : 0u) << 13 | s.cssQuote << 14 |
           std::min<uint32_t>(s.nest, 3) << 16 | (s.nests ? 1u : 0u) << 18;
}

// Clamps mode and phase, so any 32-bit value unpacks to valid enum values. The fields Pack left
// out for a mode keep their defaults.
State Unpack(uint32_t v) {
    State s;
    s.mode = static_cast<Mode>(std::min<uint32_t>(v & 15, mSheet));
    s.element = static_cast<Element>((v >> 4) & 3);
    s.nonJs = (v >> 6) & 1;
    s.phase = static_cast<Phase>(std::min<uint32_t>((v >> 7) & 7, pSingle));
    s.attr = static_cast<Attr>((v >> 10) & 3);
    if (s.mode == mScript || s.mode == mJsFile) {
        s.js = (v >> 12) & ((1u << kJsStateBits) - 1);
    } else {
        s.css = static_cast<CssMode>((v >> 12) & 1);
        s.cssComment = (v >> 13) & 1;
        s.cssQuote = (v >> 14) & 3;
        s.nest = (v >> 16) & 3;
        s.nests = (v >> 18) & 1;
    }
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBlank(char c) {
    // kLiveCut counts as white space, so a cut ends a tag or attribute name as a space would.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == kLiveCut;
}

// Whether text at p starts with word (lower case), in any case.
bool StartsWithNoCase(std::string_view text, size_t p, std::string_view word) {
    // The subtraction is unsigned, so callers must keep p at or before text's end.
    if (text.size() - p < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[p + i]) != word[i])
            return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view lower) {
    return a.size() == lower.size() && StartsWithNoCase(a, 0, lower);
}

// Where "</name" followed by a blank, "/" or ">" first stands in [p, to); npos when it does
// not. A "</name" at the very end, whose next byte is not yet read, counts.
size_t FindEndTag(std::string_view t, size_t p, size_t to, std::string_view name) {
    // Each pass jumps to the next "</". A name that merely begins the tag's name, as in
    // "</scripts>", fails the check on the byte after it and the search moves on.
    for (size_t q = p; q + 1 < to; ++q) {
        q = t.find("</", q);
        // An "<" in the last place of [p, to) has its '/' outside the range, so it is not a match.
        if (q == std::string_view::npos || q + 1 >= to)
            return std::string_view::npos;
        if (StartsWithNoCase(t, q + 2, name)) {
            const size_t after = q + 2 + name.size();
            if (after >= to || IsBlank(t[after]) || t[after] == '/' || t[after] == '>')
                return q;
        }
    }
    return std::string_view::npos;
}

} // namespace

// Trims blanks at both ends, then compares without case against the list. A value of only blanks
// trims to empty and matches the list's first entry.
bool IsJavaScriptType(std::string_view value) {
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    static constexpr std::string_view types[] = {"",
                                                 "module",
                                                 "text/javascript",
                                                 "application/javascript",
                                                 "text/ecmascript",
                                                 "application/ecmascript",
                                                 "application/x-javascript",
                                                 "application/x-ecmascript",
                                                 "text/x-javascript",
                                                 "text/x-ecmascript",
                                                 "text/jscript",
                                                 "text/livescript",
                                                 "text/javascript1.0",
                                                 "text/javascript1.1",
                                                 "text/javascript1.2",
                                                 "text/javascript1.3",
                                                 "text/javascript1.4",
                                                 "text/javascript1.5"};
    for (std::string_view t : types)
        if (EqualsNoCase(value, t))
            return true;
    return false;
}

namespace {

// The bytes "&name;" or "&#digits;" (the ";" may be missing) that make a character reference
// at p, 0 when none starts there.
size_t EntityLength(std::string_view t, size_t p, size_t to) {
    // "&amp;" gives 5, "&#38" gives 4 with no ';', and "&;" or "&#;" gives 0. The name is cut at
    // 40 bytes counted from the '&'.
    size_t q = p + 1;
    if (q < to && t[q] == '#')
        ++q;
    const size_t first = q;
    while (q < to && q - p < 40 && (IsLetter(t[q]) || (t[q] >= '0' && t[q] <= '9')))
        ++q;
    if (q == first)
        return 0;
    if (q < to && t[q] == ';')
        ++q;
    return q - p;
}

// Reads one chunk of bytes into LiveTokens in R. Each position is offset by At, and the state is
// carried in S from one Line call to the next.
class Scanner {
public:
    Scanner(std::string_view t, int64_t at, State s, bool textLast, LiveScanResult& r)
        : S(s), T(t), At(at), R(r), TextLast(textLast) {}

    // Reads [p, to), a line with its line break or, without lineLast, the bytes read so far of
    // one, and returns where it stopped: to, or before a step that the bytes after to could
    // still change.
    size_t Line(size_t p, size_t to, bool lineLast) {
        // To and Last are set per line, and every step and Fits check reads them.
        To = to;
        Last = lineLast;
        // A step starting before limit sees everything it needs before to.
        const size_t limit = lineLast ? to : (to > kLook ? to - kLook : 0);
        // Script modes go on to `to` past the limit, because Script itself holds back the bytes
        // that an end tag or the JavaScript scan still needs.
        while (p < limit || (p < to && (S.mode == mScript || S.mode == mJsFile))) {
            const size_t next = Step(p, limit);
            // A step that returns p could not finish with the bytes read. The caller keeps the
            // state from here and reads on later.
            if (next == p)
                return p;
            p = next;
        }
        return p;
    }

    State S;

private:
    static constexpr size_t kLook = 40;

    // A token that begins where the last one ended and has its kind is merged into it: [10,12) and
    // [12,15) of ekTag become [10,15).
    void Emit(size_t s, size_t e, uint8_t kind) {
        if (e <= s)
            return;
        const int64_t gs = At + static_cast<int64_t>(s);
        const int64_t ge = At + static_cast<int64_t>(e);
        if (!R.tokens.empty() && R.tokens.back().end == gs && R.tokens.back().kind == kind)
            R.tokens.back().end = ge;
        else
            R.tokens.push_back(LiveToken{gs, ge, kind});
    }

    // An atomic step [p, e): taken unless it reaches the bytes' end, which could lengthen it.
    bool Fits(size_t e) const { return Last || e < To; }

    // Whether an end tag "</name" that FindEndTag found at q is one: the byte after it is read.
    bool IsEndTag(size_t q, std::string_view name) const { return Fits(q + 2 + name.size()); }

    // Reads up to a closer in mode-wide tokens of kind; the closer ends the mode.
    size_t Until(size_t p, std::string_view closer, uint8_t kind, Mode after) {
        // With no closer found and more bytes to come, closer.size() bytes are held back so that a
        // closer cut by the chunk's end is found next time. With To = 50 and "-->", the emit runs
        // to 47.
        const size_t found = T.substr(0, To).find(closer, p);
        if (found == std::string_view::npos) {
            size_t e = To;
            if (!Last)
                e = std::max(p, To - std::min(To, closer.size()));
            Emit(p, e, kind);
            return e;
        }
        Emit(p, found + closer.size(), kind);
        S.mode = after;
        return found + closer.size();
    }

    size_t Step(size_t p, size_t limit) {
        switch (S.mode) {
        case mText:
            return Text(p, limit);
        case mComment:
            return Until(p, "-->", ekComment, mText);
        case mBogus:
            return Until(p, ">", ekComment, mText);
        case mDoctype:
            return Until(p, ">", ekDoctype, mText);
        case mTemplateTag:
            return Until(p, ">", ekTemplateTag, mText);
        case mEndTag:
            return Until(p, ">", ekEndTag, mText);
        case mStartTag:
            return Tag(p);
        case mScript:
        case mJsFile:
            return Script(p);
        case mRawScript: {
            // Content of a script of another type is plain. Only its end tag is looked for.
            const size_t end = FindEndTag(T, p, To, "script");
            if (end != std::string_view::npos && !IsEndTag(end, "script"))
                return end; // read on to tell
            if (end != std::string_view::npos) {
                S.mode = mText;
                S.element = eOther;
                S.nonJs = false;
                // With the end tag at p itself, Text reads the tag now. Returning p would look
                // like no progress to Line.
                return end == p ? Text(p, To) : end;
            }
            // With no end tag, the plain content runs up to limit, or up to To once the line has
            // ended.
            return Last ? To : std::max(p, limit);
        }
        case mStyle:
        case mSheet:
            return Style(p, limit);
        }
        return To;
    }

    // Plain text runs up to the next '<' or '&' and is not emitted, so it gets no token.
    size_t Text(size_t p, size_t limit) {
        size_t q = p;
        while (q < limit && T[q] != '<' && T[q] != '&')
            ++q;
        if (q > p)
            return q;
        if (T[p] == '&') {
            const size_t n = EntityLength(T, p, To);
            // An '&' that starts no reference is passed over as one plain byte.
            if (n == 0)
                return p + 1;
            if (!Fits(p + n))
                return p;
            Emit(p, p + n, ekEntity);
            return p + n;
        }
        // "<"
        const char c1 = p + 1 < To ? T[p + 1] : 0;
        if (StartsWithNoCase(T, p, "<!--")) {
            Emit(p, p + 4, ekComment);
            S.mode = mComment;
            // "<!-->" and "<!--->" are empty comments.
            if (p + 4 < To && T[p + 4] == '>') {
                Emit(p + 4, p + 5, ekComment);
                S.mode = mText;
                return p + 5;
            }
            if (StartsWithNoCase(T, p + 4, "->")) {
                Emit(p + 4, p + 6, ekComment);
                S.mode = mText;
                return p + 6;
            }
            return p + 4;
        }
        // This is tested before the '!' case, since "<!doctype" also starts "<!". Step re-enters
        // in the new mode, so the '<' itself goes into the token.
        if (StartsWithNoCase(T, p, "<!doctype")) {
            S.mode = mDoctype;
            return Step(p, limit);
        }
        if (c1 == '!' || c1 == '?') {
            S.mode = mBogus;
            return Step(p, limit);
        }
        if (c1 == '#') {
            S.mode = mTemplateTag;
            return Step(p, limit);
        }
        // "</" needs a letter after it. "</ " or "</>" falls through and counts as plain text.
        if (c1 == '/' && p + 2 < To && IsLetter(T[p + 2])) {
            S.mode = mEndTag;
            return Step(p, limit);
        }
        if (IsLetter(c1)) {
            // The tag's name.
            size_t e = p + 1;
            while (e < To && !IsBlank(T[e]) && T[e] != '/' && T[e] != '>')
                ++e;
            if (!Fits(e))
                return p;
            const std::string_view name = T.substr(p + 1, e - p - 1);
            S.mode = mStartTag;
            S.element = EqualsNoCase(name, "script")  ? eScript
                        : EqualsNoCase(name, "style") ? eStyle
                                                      : eOther;
            S.nonJs = false;
            S.phase = pBetween;
            S.attr = aOther;
            Emit(p, e, ekTag);
            return e;
        }
        // Any other '<', as in "a < b", is one plain byte.
        return p + 1;
    }

    // The tag ends at p with ">": what follows it.
    size_t TagEnd(size_t p) {
        Emit(p, p + 1, ekTag);
        S.phase = pName;
        S.attr = aOther;
        S.cssComment = false;
        const bool selfClosing = p > 0 && T[p - 1] == '/';
        if (S.element == eScript && !selfClosing) {
            // A type attribute that IsJavaScriptType rejected gives raw content, which is not
            // scanned as JavaScript.
            S.mode = S.nonJs ? mRawScript : mScript;
            S.js = 0;
        } else if (S.element == eStyle && !selfClosing) {
            S.mode = mStyle;
            S.css = cSelector;
            S.cssComment = false;
            S.cssQuote = 0;
            S.nest = 0;
            S.nests = false;
        } else {
            S.mode = mText;
            S.element = eOther;
        }
        return p + 1;
    }

    // Phases walk name, attribute name, '=', then the value, which is unquoted or in one of the
    // two quote marks. A '>' in any phase outside a quoted value ends the tag.
    size_t Tag(size_t p) {
        const char c = T[p];
        switch (S.phase) {
        case pName:
        case pBetween:
        case pAttrName:
        case pAfterName:
            if (IsBlank(c))
                return p + 1;
            if (c == '>')
                return TagEnd(p);
            if (c == '/') {
                Emit(p, p + 1, ekTag);
                S.phase = pBetween;
                return p + 1;
            }
            // '=' is punctuation only right after an attribute name. Anywhere else it starts a
            // name of its own.
            if (c == '=' && S.phase == pAfterName) {
                Emit(p, p + 1, ekTag);
                S.phase = pBeforeValue;
                return p + 1;
            }
            {
                size_t e = p + 1;
                while (e < To && !IsBlank(T[e]) && T[e] != '/' && T[e] != '>' && T[e] != '=')
                    ++e;
                if (!Fits(e))
                    return p;
                const std::string_view name = T.substr(p, e - p);
                // "type" matters only on a script element. "style" counts on any element, and its
                // quoted value is then read as CSS.
                S.attr = EqualsNoCase(name, "style")                          ? aStyle
                         : EqualsNoCase(name, "type") && S.element == eScript ? aType
                                                                              : aOther;
                Emit(p, e, ekAttrName);
                S.phase = pAfterName;
                return e;
            }
        case pBeforeValue:
            if (IsBlank(c))
                return p + 1;
            if (c == '>')
                return TagEnd(p);
            if (c == '"' || c == '\'') {
                // A quoted type value is read whole, so nonJs is known before the tag's '>'
                // decides how the content is read.
                if (S.attr == aType) {
                    const size_t close = T.substr(0, To).find(c, p + 1);
                    if (close != std::string_view::npos) {
                        S.nonJs = !IsJavaScriptType(T.substr(p + 1, close - p - 1));
                        Emit(p, close + 1, ekAttrValue);
                        S.phase = pBetween;
                        S.attr = aOther;
                        return close + 1;
                    }
                    // With no closing quote yet and more bytes to come, the step waits. At a
                    // line's end it falls back to the per-byte quoted reading, which leaves nonJs
                    // as it was.
                    if (!Fits(To))
                        return p; // the value may close in bytes not read yet
                }
                Emit(p, p + 1, ekAttrValue);
                S.phase = c == '"' ? pDouble : pSingle;
                S.cssComment = false;
                return p + 1;
            }
            {
                size_t e = p;
                while (e < To && !IsBlank(T[e]) && T[e] != '>')
                    ++e;
                if (!Fits(e))
                    return p;
                // An unquoted type value is judged on the bytes up to a blank or '>'.
                if (S.attr == aType)
                    S.nonJs = !IsJavaScriptType(T.substr(p, e - p));
                Emit(p, e, ekAttrValue);
                S.phase = pBetween;
                S.attr = aOther;
                return e;
            }
        case pDouble:
        case pSingle: {
            const char quote = S.phase == pDouble ? '"' : '\'';
            if (c == quote) {
                Emit(p, p + 1, ekAttrValue);
                S.phase = pBetween;
                S.attr = aOther;
                S.cssComment = false;
                return p + 1;
            }
            if (c == '&') {
                const size_t n = EntityLength(T, p, To);
                if (n > 0) {
                    if (!Fits(p + n))
                        return p;
                    Emit(p, p + n, ekEntity);
                    return p + n;
                }
            }
            const bool css = S.attr == aStyle;
            if (css && !S.cssComment && c == '/' && p + 1 < To && T[p + 1] == '*') {
                Emit(p, p + 2, ekComment);
                S.cssComment = true;
                return p + 2;
            }
            if (css && S.cssComment && c == '*' && p + 1 < To && T[p + 1] == '/') {
                Emit(p, p + 2, ekComment);
                S.cssComment = false;
                return p + 2;
            }
            size_t e = p + 1;
            // Runs also stop at '&', so each character reference inside a value gets its own
            // ekEntity token.
            while (e < To && T[e] != quote && T[e] != '&' && T[e] != '/' && T[e] != '*')
                ++e;
            Emit(p, e, css ? (S.cssComment ? ekComment : ekBlock) : ekAttrValue);
            return e;
        }
        }
        return p + 1;
    }

    // In a page, the script's end tag bounds the JavaScript scan. A script on its own runs to To.
    size_t Script(size_t p) {
        size_t end = To;
        bool closes = false;
        if (S.mode == mScript) {
            const size_t found = FindEndTag(T, p, To, "script");
            if (found != std::string_view::npos) {
                end = found;
                closes = IsEndTag(found, "script");
            } else if (!Last) {
                // Holds back 9 bytes, the 8 of "</script" and the byte that tells whether it ends
                // a tag, so a tag cut by the chunk's end is still found.
                end = std::max(p, To > 9 ? To - 9 : 0); // "</script" may be on its way
            }
        }
        // A line held in pieces goes on over the cut that ends these bytes: an expression
        // that the cut divides is told from the rest of the line, up to the script's end.
        size_t lookTo = 0;
        bool lookLast = false;
        // The look-ahead goes over a trailing cut to the next line break, or to the text's end. It
        // stops at any end tag found before that.
        if (end == To && !closes && Last && To > 0 && T[To - 1] == kLiveCut) {
            const size_t nl = T.find('\n', To);
            lookTo = nl == std::string_view::npos ? T.size() : nl;
            lookLast = nl != std::string_view::npos || TextLast;
            if (S.mode == mScript) {
                const size_t tag = FindEndTag(T, To, lookTo, "script");
                if (tag != std::string_view::npos) {
                    // "</script" is 8 bytes, so when any byte follows it, the byte deciding the
                    // tag has been read.
                    lookLast = lookLast || tag + 8 < T.size();
                    lookTo = tag;
                }
            }
        }
        JsTokens.clear();
        JsState js = S.js;
        // The scan is final when the line ended or the end tag closes the script. Either way,
        // JsScan can settle tokens that touch `end`.
        const size_t stop = JsScan(T, p, end, js, Last || closes, JsTokens, lookTo, lookLast);
        for (const JsToken& t : JsTokens)
            Emit(t.start, t.end, JsKindOf(t.kind));
        S.js = js;
        // The page goes back to text only once the scan reached the end tag. Otherwise the next
        // step resumes the script from S.js.
        if (closes && stop == end) {
            S.mode = mText;
            S.element = eOther;
            S.js = 0;
            return end == p ? Text(p, To) : end;
        }
        return stop;
    }

    static uint8_t JsKindOf(JsKind kind) {
        switch (kind) {
        case JsKind::Comment:
            return ekComment;
        case JsKind::String:
        case JsKind::Template:
            return ekString;
        case JsKind::Number:
            return ekNumber;
        case JsKind::Keyword:
            return ekKeyword;
        case JsKind::Regex:
            return ekRegex;
        default:
            return ekScript;
        }
    }

    size_t Style(size_t p, size_t limit) {
        const char c = T[p];
        // The element ends at its end tag wherever that stands, in a string or a comment too.
        const bool element = S.mode == mStyle;
        // "</style" is 7 bytes, so a search window of 8 holds the tag and the byte after it. The
        // check comes before comment and string handling, so the tag ends the element even inside
        // either.
        if (element && c == '<' && FindEndTag(T, p, std::min(To, p + 8), "style") == p) {
            if (!IsEndTag(p, "style"))
                return p; // read on to tell
            S.mode = mText;
            S.element = eOther;
            S.cssComment = false;
            S.cssQuote = 0;
            return Text(p, To);
        }
        if (S.cssComment) {
            size_t e = T.substr(0, To).find("*/", p);
            if (e != std::string_view::npos) {
                e += 2;
                S.cssComment = false;
            } else {
                e = std::max(p, limit);
            }
            const size_t end = element ? FindEndTag(T, p, e, "style") : std::string_view::npos;
            if (end != std::string_view::npos) {
                e = end;
                S.cssComment = true;
            }
            Emit(p, e, ekComment);
            return e;
        }
        const uint8_t body = S.css == cBlock ? ekBlock : ekSelector;
        if (S.cssQuote != 0) {
            const char quote = S.cssQuote == 1 ? '\'' : '"';
            size_t e = p;
            // A string stops at its quote, or at '<' inside an element. A backslash escapes the
            // byte after it, except a '<' in an element, so an end tag still ends the string.
            while (e < To && T[e] != quote && (T[e] != '<' || !element)) {
                if (T[e] == '\\') {
                    if (e + 1 == To && !Last)
                        break; // the byte it escapes is not read yet
                    // A "<" stays itself: the element's end tag ends the string too.
                    if (e + 1 < To && !(element && T[e + 1] == '<'))
                        ++e;
                }
                ++e;
            }
            if (e < To && T[e] == quote) {
                ++e;
                S.cssQuote = 0;
            }
            if (e == p && T[p] == '\\')
                return p; // read on to tell
            // A '<' that stopped the string but is no end tag is read as an ordinary run, so the
            // step still moves on.
            if (e == p)
                return Style0(p, body); // a "<" that is no end tag
            Emit(p, e, body);
            return e;
        }
        if (c == '/' && p + 1 < To && T[p + 1] == '*') {
            Emit(p, p + 2, ekComment);
            S.cssComment = true;
            return p + 2;
        }
        if (IsBlank(c))
            return p + 1;
        if (c == '\'' || c == '"') {
            S.cssQuote = c == '\'' ? 1 : 2;
            Emit(p, p + 1, body);
            return p + 1;
        }
        // After a nesting at-rule, '{' opens one more level, up to 3 levels, and the selector
        // state stays. Otherwise '{' enters a declaration block. In "@media x { a { b:c } }", the
        // first '{' makes nest 1, the second enters the block, and the two '}' undo this in turn.
        // A fourth nested level is read as a block.
        if (c == '{') {
            Emit(p, p + 1, ekCssPunct);
            if (S.css == cSelector && S.nests && S.nest < 3)
                ++S.nest;
            else
                S.css = cBlock;
            S.nests = false;
            return p + 1;
        }
        if (c == '}') {
            Emit(p, p + 1, ekCssPunct);
            if (S.css == cBlock)
                S.css = cSelector;
            else if (S.nest > 0)
                --S.nest;
            S.nests = false;
            return p + 1;
        }
        // A ';' ends an at-rule such as "@import x;", so a later '{' is not taken as nesting.
        if (c == ';' && S.css == cSelector)
            S.nests = false;
        if (c == '@' && S.css == cSelector) {
            for (std::string_view rule : {"@media", "@supports", "@document", "@-moz-document",
                                          "@layer", "@container", "@scope"})
                if (StartsWithNoCase(T, p, rule))
                    S.nests = true;
        }
        // Only in a block: a quoted address is left to the string branch, and an unquoted one is
        // emitted whole with its ')'.
        if (S.css == cBlock && StartsWithNoCase(T, p, "url(")) {
            // An unquoted address runs to its ")".
            size_t e = p + 4;
            while (e < To && IsBlank(T[e]))
                ++e;
            if (e < To && T[e] != '"' && T[e] != '\'') {
                while (e < To && T[e] != ')' && T[e] != '\n' && T[e] != '<')
                    ++e;
                // The ')' must be read, or the line must have ended, before the address is
                // emitted.
                if (!Fits(e + 1))
                    return p;
                e = std::min(To, e + 1);
                Emit(p, e, body);
                return e;
            }
        }
        return Style0(p, body);
    }

    // A run of ordinary bytes of the sheet from p.
    size_t Style0(size_t p, uint8_t body) {
        size_t e = p + 1;
        // Runs also stop at 'u' so that "url(" can be tested wherever it starts. The split pieces
        // have the same kind, so Emit joins them again.
        while (e < To && !IsBlank(T[e]) && std::strchr("{}'\"/<@;u", T[e]) == nullptr)
            ++e;
        Emit(p, e, body);
        return e;
    }

    std::string_view T;
    int64_t At;
    LiveScanResult& R;
    bool TextLast; // the bytes reach the text's end
    size_t To = 0;
    bool Last = false;
    std::vector<JsToken> JsTokens; // kept for its room
};

} // namespace

// Reads bytes that start at offset `at` in state `state`, one line at a time. It records the
// packed state after each line break in r.starts. r.resume is where a later reading may pick up,
// and r.open is the state there.
LiveScanResult EmbeddedScan(LiveLanguage language, int64_t at, uint32_t state,
                            std::string_view bytes, bool last) {
    LiveScanResult r;
    State s = Unpack(state);
    // Only a reading at offset 0 in state 0 starts a script or sheet file. Later readings take the
    // mode from the state they are given.
    if (at == 0 && state == 0 && language == LiveLanguage::Script)
        s.mode = mJsFile;
    if (at == 0 && state == 0 && language == LiveLanguage::Sheet)
        s.mode = mSheet;
    Scanner scanner(bytes, at, s, last, r);
    size_t p = 0;
    const size_t n = bytes.size();
    // A line held in pieces is read piece by piece, each as a line of its own but for what a
    // line break ends in a script.
    const bool cuts = std::memchr(bytes.data(), kLiveCut, n) != nullptr;
    // The last place read whose state holds all a reading needs, where the next may start.
    size_t exactAt = 0;
    uint32_t exactState = state;
    while (p < n) {
        const size_t nl =
            cuts ? bytes.find_first_of(std::string_view("\n\0", 2), p) : bytes.find('\n', p);
        const size_t to = nl == std::string_view::npos ? n : nl + 1;
        const bool lineLast = nl != std::string_view::npos || last;
        const size_t stop = scanner.Line(p, to, lineLast);
        const uint32_t now = Pack(scanner.S);
        // States marked inexact are passed over, so a later reading never resumes from one.
        if (!(now & kInexactScan)) {
            exactAt = std::min(stop, to);
            exactState = now;
        }
        // A line stopped short means the step needs unread bytes, so the reading ends there.
        if (stop < to) {
            p = stop;
            break;
        }
        p = to;
        if (nl != std::string_view::npos)
            r.starts.push_back(LiveLineState{at + static_cast<int64_t>(p), now});
    }
    // Before the last bytes, the reading falls back to the last exact state, and `resume` and
    // `open` then describe that place.
    if (!last && exactAt < p) {
        p = exactAt;
        scanner.S = Unpack(exactState);
    }
    r.resume = at + static_cast<int64_t>(p);
    r.open = last ? Pack(scanner.S) : exactState;
    return r;
}

// Drops the inexact flag before unpacking, then says what the state at a place is inside. Page
// text, tags and comments give the default.
EmbeddedWhere EmbeddedWhereOf(uint32_t packed) {
    const State s = Unpack(packed & ~kInexactScan);
    EmbeddedWhere where;
    switch (s.mode) {
    case mScript:
    case mRawScript:
    case mJsFile:
        where.place = EmbeddedPlace::Script;
        where.otherScript = s.mode == mRawScript;
        return where;
    case mStyle:
    case mSheet:
        where.place = EmbeddedPlace::Style;
        where.cssComment = s.cssComment;
        where.cssString = s.cssQuote != 0;
        where.declarations = s.css == cBlock;
        return where;
    case mStartTag:
        // Only the inside of a quoted style attribute counts. The quote mark is given so a caller
        // knows what ends it.
        if (s.attr == aStyle && (s.phase == pDouble || s.phase == pSingle)) {
            where.place = EmbeddedPlace::StyleAttribute;
            where.cssComment = s.cssComment;
            where.declarations = true;
            where.quote = s.phase == pDouble ? u'"' : u'\'';
        }
        return where;
    default:
        return where;
    }
}

namespace {

// Characters read at a time between two stops of TEmbeddedPlaces.
constexpr int32_t kPlaceStride = 16384;

// The bytes the reading sees for T[first + 1] .. T[first + count].
std::string BytesOf(const TTextSource& T, int32_t first, int32_t count) {
    // Reads T from first + 1 for count units and turns each unit into the byte the scan sees
    // through LiveByte.
    std::u16string units(static_cast<size_t>(count), u'\0');
    if (count > 0)
        T.Read(first + 1, count, units.data());
    std::string bytes(units.size(), '\0');
    for (size_t i = 0; i < units.size(); ++i)
        bytes[i] = LiveByte(units[i]);
    return bytes;
}

} // namespace

// Stops hold states read for one language, so a new language drops them all.
void TEmbeddedPlaces::SetLanguage(LiveLanguage language) {
    if (language != FLanguage)
        FStops.clear();
    FLanguage = language;
}

// Finds the last stop at or before c, or starts from offset 0 in state 0. It reads on from there
// to c with last set, and gives where the state at c stands.
EmbeddedWhere TEmbeddedPlaces::At(const TTextSource& T, int32_t c) {
    c = std::clamp(c, 0, T.Length());
    if (!IsLayered(FLanguage))
        return {};
    auto after = std::upper_bound(FStops.begin(), FStops.end(), c,
                                  [](int32_t at, const Stop& s) { return at < s.at; });
    Stop from = after == FStops.begin() ? Stop{} : *(after - 1);
    // Stops on the way, each a stride's reading on from the last one.
    while (after == FStops.end() && c - from.at > kPlaceStride) {
        const std::string bytes = BytesOf(T, from.at, kPlaceStride);
        const LiveScanResult r = EmbeddedScan(FLanguage, from.at, from.state, bytes, false);
        // A reading that cannot move past from.at adds no stop, and the final read takes the whole
        // span.
        if (r.resume <= from.at)
            break; // one token fills the stride: read it with the rest
        from = Stop{static_cast<int32_t>(r.resume), r.open};
        FStops.push_back(from);
        after = FStops.end();
    }
    const std::string bytes = BytesOf(T, from.at, c - from.at);
    return EmbeddedWhereOf(EmbeddedScan(FLanguage, from.at, from.state, bytes, true).open);
}

void TEmbeddedPlaces::Forget(int32_t first) {
    // A stop after T[at] holds while the text changed after what its reading looked at, which
    // is a token's length past at at most.
    constexpr int32_t kLookedAhead = 64;
    // A stop's reading may have looked up to kLookedAhead characters past it, so every stop that
    // close to a change, or after it, is dropped.
    while (!FStops.empty() && FStops.back().at + kLookedAhead >= first)
        FStops.pop_back();
}

namespace {

struct KindLook {
    EmbeddedKind kind;
    // The group opens an RTF group in the colour table of kHeader. An empty group leaves the text
    // with the header's default format.
    const char* group; // the RTF group's opening, colours as in EmbeddedRtfHeader
    ColourRole role;
};

// Colour table: 0 black, 1 navy, 2 purple, 3 green, then the layer's own.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue0;\\red128\\green0\\blue0;\\red0\\green0\\blue192;"
    "\\red90\\green90\\blue90;\\red128\\green64\\blue0;\\red26\\green26\\blue166;"
    "\\red163\\green21\\blue21;\\red9\\green110\\blue80;\\red129\\green31\\blue63;}"
    "\\deflang1033\\pard\\plain\\f0\\fs20 %s}";

// The order here fixes the style numbers: MakeEmbeddedStyles gives entry k the style k + 1, and
// style 0 is plain text.
constexpr KindLook kLooks[] = {
    {ekTag, "{\\fs18\\b ", ColourRole::Tag},
    {ekEndTag, "{\\fs18\\b ", ColourRole::EndTag},
    {ekComment, "{\\cf1\\i ", ColourRole::Comment},
    {ekEntity, "{\\cf3 ", ColourRole::Entity},
    {ekTemplateTag, "{\\fs18\\cf2\\b ", ColourRole::TemplateTag},
    {ekAttrName, "{\\fs18\\cf4\\b ", ColourRole::AttributeName},
    {ekAttrValue, "{\\fs18\\cf5\\b ", ColourRole::AttributeValue},
    {ekDoctype, "{\\fs18\\cf6\\b ", ColourRole::Doctype},
    {ekSelector, "{\\fs18\\cf0\\b ", ColourRole::Selector},
    {ekBlock, "{\\fs18\\cf2 ", ColourRole::CssBlock},
    {ekCssPunct, "", ColourRole::Text},
    {ekScript, "{\\cf7 ", ColourRole::EmbeddedScript},
    {ekKeyword, "{\\cf8\\b ", ColourRole::ScriptKeyword},
    {ekString, "{\\cf9 ", ColourRole::ScriptString},
    {ekNumber, "{\\cf10 ", ColourRole::ScriptNumber},
    {ekRegex, "{\\cf11 ", ColourRole::ScriptRegex},
};

} // namespace

std::string_view EmbeddedRtfHeader() {
    return kHeader;
}

LiveLanguage EditorLanguage(LiveLanguage conversionLanguage, std::string_view fileName) {
    if (conversionLanguage == LiveLanguage::Html)
        return LiveLanguage::Page;
    if (conversionLanguage == LiveLanguage::Css)
        return LiveLanguage::Sheet;
    if (conversionLanguage == LiveLanguage::None) {
        // The last '.' or '/' is taken, so a dot in a folder name, as in "a.js/b", is not read as
        // the extension.
        const size_t dot = fileName.find_last_of("./");
        if (dot != std::string_view::npos && fileName[dot] == '.' &&
            (EqualsNoCase(fileName.substr(dot + 1), "js") ||
             EqualsNoCase(fileName.substr(dot + 1), "mjs")))
            return LiveLanguage::Script;
    }
    return conversionLanguage;
}

// For each look, puts a one-character sample into the header's "%s", inside the group and closed
// by "}". It reads that text back with ReadRtfIndexed and keeps the first run's format, or a
// default format when no run comes back.
LiveStyles MakeEmbeddedStyles() {
    LiveStyles styles;
    const size_t at = kHeader.find("%s");
    auto formatOf = [&](std::string_view group) {
        std::string body = group.empty() ? std::string("<") : std::string(group) + "<}";
        const std::string doc =
            std::string(kHeader.substr(0, at)) + body + std::string(kHeader.substr(at + 2));
        const RtfIndexedContent content = ReadRtfIndexed(doc);
        return content.runs.empty() ? TextFormat{}
                                    : content.formats[static_cast<size_t>(content.runs[0].format)];
    };
    // Style 0, the plain text format, is added first, so each kind's index counts from 1.
    styles.formats.push_back(formatOf({}));
    styles.roles.push_back(ColourRole::Text);
    for (const KindLook& look : kLooks) {
        styles.styleOfKind[look.kind] = static_cast<uint8_t>(styles.formats.size());
        styles.formats.push_back(formatOf(look.group));
        styles.roles.push_back(look.role);
    }
    return styles;
}

} // namespace brindle
