// SPDX-License-Identifier: GPL-3.0-or-later
// Live tag highlighting: after each change of a document, find the tag, entity or word
// around the caret and decide how to style it. The scans read the text only around the
// caret, through a small access interface, so that their cost does not grow with the size
// of the document.
//
// Positions: T is the document text as 1-based characters T[1] .. T[n], every line break
// counted as the two characters CR LF; the caret c is 0-based (the number of characters
// before it), so the character just before the caret is T[c].
#pragma once

#include <cstdint>
#include <string_view>

namespace brindle {

// Read access to a document text.
class TTextSource {
public:
    virtual ~TTextSource() = default;
    // n, the number of characters.
    virtual int32_t Length() const = 0;
    // Copies T[first] .. T[first + count - 1] to out; 1 <= first and first + count - 1 <= n.
    virtual void Read(int32_t first, int32_t count, char16_t* out) const = 0;
};

// A text of 8-bit characters; each byte reads as its value.
class TByteTextSource : public TTextSource {
public:
    explicit TByteTextSource(std::string_view text) : FText(text) {}
    int32_t Length() const override { return static_cast<int32_t>(FText.size()); }
    void Read(int32_t first, int32_t count, char16_t* out) const override;

private:
    std::string_view FText;
};

// A text of UTF-16 code units.
class TUtf16TextSource : public TTextSource {
public:
    explicit TUtf16TextSource(std::u16string_view text) : FText(text) {}
    int32_t Length() const override { return static_cast<int32_t>(FText.size()); }
    void Read(int32_t first, int32_t count, char16_t* out) const override;

private:
    std::u16string_view FText;
};

// "0" to "9", "A" to "Z", "a" to "z" and "_"; every other character, letters above code 127
// included, ends a word.
constexpr bool IsIdentChar(char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
           ch == u'_';
}

// The span found around the caret. TagStart and TagEnd are the bounds the search gives
// (the span is T[TagStart] .. T[TagEnd - 1]); they can lie outside the text. From and
// Count are the same span cut to the text, as Copy(T, TagStart, TagEnd - TagStart) takes it:
// a start below 1 counts as 1 with the length unchanged, and the end stops at n. Count 0
// is the empty span.
struct TTagSpan {
    int32_t TagStart = 0;
    int32_t TagEnd = 0;
    int32_t From = 1;
    int32_t Count = 0;

    bool Empty() const { return Count == 0; }
    // The span in control positions: start and length.
    int32_t SelStart() const { return From - 1; }
    int32_t SelLength() const { return Count; }
};

// For k from c down to 1, the first k whose T[k] is not an identifier character gives
// k + 1: the start of the word that ends at the caret. 1 when the word reaches the start of
// the text.
int32_t ScanWordStart(const TTextSource& T, int32_t c);

// Over F = Copy(T, c, n) (the whole text for c = 0), for k from 1 while k < length of F,
// the first k whose F[k] is not an identifier character gives k - 1: the length of the
// word that starts just before the caret, less one. The last character of F is never
// examined; when no other character stops the scan, the result is length of F - 1.
int32_t ScanWordEnd(const TTextSource& T, int32_t c);

// The span around caret c. Inside a tag or entity ("<" or "&" before the caret, ">" or
// ";" after it) it runs from the opening through the closing character. After a closed tag
// or entity it starts at the first character of the word at the caret. When a new "<" or
// "&" comes before any closing character, it ends with the last identifier character of
// the run that starts just before the caret. Without a delimiter after the caret, TagEnd is
// 2c - 1, the last character of the text is never examined, and without one before the
// caret TagStart is c - 1.
TTagSpan FindTagAtCaret(const TTextSource& T, int32_t c);

// True when text is non-empty and either begins with "<" and ends with ">" or begins with
// "&" and ends with ";".
bool IsTag(std::u16string_view text);
// The same test on a span of T, reading only its first and last characters.
bool IsTag(const TTextSource& T, const TTagSpan& span);

// How a span is to be styled.
enum class TTagStyle {
    tsNone,      // empty span: change nothing, not even the caret
    tsDefault,   // not a tag: the control's default character attributes, as a whole
    tsTag,       // a tag: bold only, colour unchanged
    tsDirective, // a tag whose second character is "#": bold teal
    tsEntity,    // a span that begins with "&": no style, green
    tsComment,   // a tag whose second character is "!": italic navy
};

TTagStyle HighlightStyle(const TTextSource& T, const TTagSpan& span);

// Font style bits of a tag style (bold 1, italic 2, underline 4) and its colour, or
// KeepColour for the colour the text already has. Not for tsNone and tsDefault.
struct TTagFormat {
    unsigned Style = 0;
    bool KeepColour = true;
    uint8_t Red = 0, Green = 0, Blue = 0;
};
TTagFormat TagStyleFormat(TTagStyle style);

} // namespace brindle
