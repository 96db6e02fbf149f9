// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/MarkupScan.h"

#include "tools/MarkupChars.h"

#include <algorithm>

namespace brindle {

namespace {

// Tag names are kept to at most this many characters; the characters after that are still read as
// part of the name but are not stored.
constexpr size_t kLongestName = 64;
// Characters between two stops of the cache.
constexpr int32_t kStride = 16 * 1024;

// The elements whose content is text up to their end tag.
constexpr std::u16string_view kRawElements[] = {u"", u"script", u"style"};

// Only written is lowered, so lower must already be all lowercase. For example, "SCRIPT" matches
// "script", but "script" does not match "Script".
bool SameName(std::u16string_view written, std::u16string_view lower) {
    if (written.size() != lower.size())
        return false;
    for (size_t i = 0; i < written.size(); ++i)
        if (LowerAscii(written[i]) != lower[i])
            return false;
    return true;
}

// This is a prefix test with the same case folding, so "<!DOCTYPE HTML>" starts with "<!doctype
// html". A text shorter than the prefix never matches.
bool StartsWithLower(std::u16string_view text, std::u16string_view lower) {
    return text.size() >= lower.size() && SameName(text.substr(0, lower.size()), lower);
}

} // namespace

// This runs after the tag's first letter has been read, so FLess already holds the position of the
// tag's "<". For an end tag, that is the "<" of "</".
void TMarkupScan::StartTag(bool end) {
    FTagOpen = FLess;
    FTagClose = 0;
    FTagName.clear();
    FEndTag = end;
    FSelfClosing = false;
    FSlash = false;
}

// FSlash is set only when a "/" came right before ">", because any other character in the tag
// clears it. So "<br/>" is self-closing, and "</p/>" is not. Indices 1 and 2 of kRawElements are
// script and style, and they match FRawElement.
void TMarkupScan::EndOfTag() {
    FTagClose = FPos;
    FSelfClosing = FSlash && !FEndTag;
    FSlash = false;
    FState = State::Data;
    // "<script/>" opens a script as well: the slash means nothing on an element that has an
    // end tag.
    if (!FEndTag)
        for (uint8_t e = 1; e < std::size(kRawElements); ++e)
            if (SameName(FTagName, kRawElements[e])) {
                // From here on, everything is text until FRawElement's end tag is found.
                FState = State::Raw;
                FRawElement = e;
            }
}

void TMarkupScan::Feed(char16_t ch) {
    ++FPos;
    switch (FState) {
    case State::Data:
        if (ch == u'<') {
            FLess = FPos;
            FState = State::TagOpen;
        }
        break;
    case State::TagOpen:
        if (IsMarkupLetter(ch)) {
            StartTag(false);
            FTagName.push_back(ch);
            FState = State::Name;
        } else if (ch == u'/') {
            FState = State::EndTagOpen;
        } else if (ch == u'!') {
            FState = State::Bang;
        } else if (ch == u'?') {
            FState = State::Bogus;
        } else if (ch == u'<') {
            // In "<<a", the second "<" becomes the one that may open the tag.
            FLess = FPos; // the first "<" was text
        } else {
            // Something like "< " or "<3" is plain text, and the scan returns to text.
            FState = State::Data;
        }
        break;
    case State::EndTagOpen:
        if (IsMarkupLetter(ch)) {
            StartTag(true);
            FTagName.push_back(ch);
            FState = State::Name;
        } else {
            // "</>" is dropped; "</" and anything else is read as a comment up to ">".
            FState = ch == u'>' ? State::Data : State::Bogus;
        }
        break;
    case State::Name:
        if (IsMarkupSpace(ch)) {
            FState = State::BeforeAttr;
        } else if (ch == u'/') {
            FSlash = true;
            FState = State::BeforeAttr;
        } else if (ch == u'>') {
            EndOfTag();
        } else if (FTagName.size() < kLongestName) {
            FTagName.push_back(ch);
        }
        break;
    // A "/" keeps FSlash set. Any other character that is not a space starts an attribute and
    // clears it, so "<a / href>" is not self-closing.
    case State::BeforeAttr:
        if (ch == u'>') {
            EndOfTag();
        } else if (ch == u'/') {
            FSlash = true;
        } else if (!IsMarkupSpace(ch)) {
            FSlash = false;
            FState = State::AttrName;
        }
        break;
    // Attribute names are not stored. After white space, the next character that is not a space
    // starts a new attribute and goes back to AttrName.
    case State::AttrName:
    case State::AfterAttrName:
        if (ch == u'>') {
            EndOfTag();
        } else if (ch == u'=') {
            FState = State::BeforeValue;
        } else if (ch == u'/') {
            FSlash = true;
            FState = State::BeforeAttr;
        } else if (IsMarkupSpace(ch)) {
            FState = State::AfterAttrName;
        } else {
            FState = State::AttrName;
        }
        break;
    // In "<a href=>", the tag ends with an empty value.
    case State::BeforeValue:
        if (ch == u'"')
            FState = State::ValueDouble;
        else if (ch == u'\'')
            FState = State::ValueSingle;
        else if (ch == u'>')
            EndOfTag();
        else if (!IsMarkupSpace(ch))
            FState = State::ValueBare;
        break;
    // A ">" inside a quoted value does not end the tag; only the matching quote ends the value.
    case State::ValueDouble:
        if (ch == u'"')
            FState = State::BeforeAttr;
        break;
    case State::ValueSingle:
        if (ch == u'\'')
            FState = State::BeforeAttr;
        break;
    // A bare value ends only at white space or ">". In "<a href=x/>", the "/" belongs to the
    // value, so the tag is not self-closing.
    case State::ValueBare:
        if (ch == u'>')
            EndOfTag();
        else if (IsMarkupSpace(ch))
            FState = State::BeforeAttr;
        break;
    // "<!-" goes to BangDash and a second "-" opens a comment. "<!>" goes back to text, and
    // something like "<!DOCTYPE" is read up to ">".
    case State::Bang:
    case State::BangDash:
        if (ch == u'-' && FState == State::Bang) {
            FState = State::BangDash;
        } else if (ch == u'-') {
            FState = State::Comment;
            FCommentLength = 0;
            FDashes = 0;
            FDashesBang = false;
        } else {
            FState = ch == u'>' ? State::Data : State::Bogus;
        }
        break;
    case State::Comment:
        // "-->" and "--!>" end a comment, and so do "<!-->" and "<!--->".
        if (ch == u'>' && (FDashes >= 2 || FDashesBang || FCommentLength == 0 ||
                           (FCommentLength == 1 && FDashes == 1))) {
            FState = State::Data;
            break;
        }
        // This must be worked out before FDashes changes. In "a--!>", the "!" comes after two
        // dashes and sets FDashesBang, then resets FDashes to 0, and the ">" ends the comment
        // through FDashesBang.
        FDashesBang = ch == u'!' && FDashes >= 2;
        // FDashes is capped at 2, so a long run of dashes cannot overflow the uint8_t, and "--->"
        // still ends the comment.
        FDashes = ch == u'-' ? uint8_t(std::min(FDashes + 1, 2)) : 0;
        ++FCommentLength;
        break;
    case State::Bogus:
        if (ch == u'>')
            FState = State::Data;
        break;
    case State::Raw:
        if (ch == u'<') {
            FLess = FPos;
            FState = State::RawLess;
        }
        break;
    // In "<<", the later "<" becomes the candidate for the end tag.
    case State::RawLess:
        if (ch == u'/') {
            FRawWritten.clear();
            FState = State::RawName;
        } else if (ch == u'<') {
            FLess = FPos;
        } else {
            FState = State::Raw;
        }
        break;
    // The name is compared case-insensitively, one character at a time. FRawWritten keeps the case
    // as written. "</STYLE>" ends a style element. "</scripts" falls back to Raw, because "s" is
    // not white space, "/" or ">" after a full match.
    case State::RawName: {
        const std::u16string_view name = kRawElements[FRawElement];
        const size_t matched = FRawWritten.size();
        if (matched < name.size() && LowerAscii(ch) == name[matched]) {
            FRawWritten.push_back(ch);
        } else if (matched == name.size() && (IsMarkupSpace(ch) || ch == u'/' || ch == u'>')) {
            // The element's end tag: the content ends here.
            StartTag(true);
            // The end tag's name is kept as it was written, for example "SCRIPT".
            FTagName = FRawWritten;
            if (ch == u'>')
                EndOfTag();
            else
                FState = State::BeforeAttr;
        } else if (ch == u'<') {
            // In "</scr</script>", the second "<" starts the match again.
            FLess = FPos;
            FState = State::RawLess;
        } else {
            FState = State::Raw;
        }
        break;
    }
    }
}

TMarkupPlace TMarkupScan::Place() const {
    switch (FState) {
    case State::Data:
        return TMarkupPlace::Text;
    case State::TagOpen:
    case State::EndTagOpen:
    case State::Name:
        return TMarkupPlace::TagName;
    case State::BeforeAttr:
    case State::AttrName:
    case State::AfterAttrName:
    case State::BeforeValue:
        return TMarkupPlace::Tag;
    case State::ValueDouble:
    case State::ValueSingle:
    case State::ValueBare:
        return TMarkupPlace::Value;
    // "<!-" already counts as a comment. "<!" alone may still turn out to be a declaration, so it
    // counts as Other.
    case State::BangDash:
    case State::Comment:
        return TMarkupPlace::Comment;
    case State::Bang:
    case State::Bogus:
        return TMarkupPlace::Other;
    case State::Raw:
    case State::RawLess:
    case State::RawName:
        return TMarkupPlace::RawText;
    }
    return TMarkupPlace::Other;
}

TMarkupScan TMarkupScanCache::ScanTo(const TTextSource& T, int32_t c) {
    // The scan starts from the last stop at or before c. For example, with c = 40000, c / kStride
    // is 2, so FStops[1] is used: the reader after T[32768].
    c = std::clamp(c, 0, T.Length());
    TMarkupScan scan;
    const size_t usable = std::min(FStops.size(), size_t(c / kStride));
    if (usable > 0)
        scan = FStops[usable - 1];
    char16_t buffer[4096];
    // Text is read in pieces of at most 4096 characters, and a piece never crosses a multiple of
    // kStride, so each stop position is reached exactly.
    while (scan.Position() < c) {
        const int32_t at = scan.Position();
        const int32_t nextStop = (at / kStride + 1) * kStride;
        const int32_t count = std::min({int32_t(std::size(buffer)), c - at, nextStop - at});
        // The next unread character is T[at + 1], because positions are 1-based.
        T.Read(at + 1, count, buffer);
        scan.Feed(std::u16string_view(buffer, size_t(count)));
        // A stop is saved only when it is the next one missing. So FStops[k - 1] is always the
        // reader after T[k * kStride], with no gaps, and going back over a stop that is already
        // kept does not add it twice.
        if (scan.Position() == nextStop && FStops.size() == size_t(nextStop / kStride - 1))
            FStops.push_back(scan);
    }
    return scan;
}

void TMarkupScanCache::Forget(int32_t first) {
    // The stop after T[k * kStride] holds while k * kStride < first.
    const size_t keep = first <= 0 ? 0 : size_t((first - 1) / kStride);
    if (FStops.size() > keep)
        FStops.resize(keep);
}

TMarkupScan ScanMarkup(const TTextSource& T, int32_t c, TMarkupScanCache* known) {
    // Without a cache, each call reads from T[1], and the stops it makes are discarded on return.
    TMarkupScanCache local;
    return (known ? *known : local).ScanTo(T, c);
}

TTextKind KindOfText(std::u16string_view head) {
    size_t i = 0;
    // A leading U+FEFF byte order mark is skipped along with white space.
    while (i < head.size() && (head[i] == u'\xFEFF' || IsMarkupSpace(head[i])))
        ++i;
    const std::u16string_view text = head.substr(i);
    if (text.empty())
        return TTextKind::Markup;
    if (text[0] == u'<')
        return StartsWithLower(text, u"<!doctype html") || StartsWithLower(text, u"<html")
                   ? TTextKind::Page
                   : TTextKind::Markup;
    if (text.substr(0, 2) == u"/*" || text[0] == u'@')
        return TTextKind::StyleSheet;
    // The first of "{", "<" or ";" decides the kind. "body { color: red }" is a StyleSheet. "var x
    // = 1;" and "a < b {" are Other.
    const size_t stop = text.find_first_of(u"{<;");
    return stop != std::u16string_view::npos && text[stop] == u'{' ? TTextKind::StyleSheet
                                                                   : TTextKind::Other;
}

} // namespace brindle
