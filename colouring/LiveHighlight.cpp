// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/LiveHighlight.h"

#include <algorithm>
#include <array>
#include <limits>

namespace brindle {

namespace {

// Opening and closing delimiters of a tag or entity; FindTagAtCaret stops each of its two scans at
// the first character of either kind.
bool IsOpening(char16_t ch) {
    return ch == u'<' || ch == u'&';
}

bool IsClosing(char16_t ch) {
    return ch == u'>' || ch == u';';
}

// Saturates to the int32 range, so a TagEnd + c beyond INT32_MAX ends at the limit instead of
// wrapping.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Reads T one character at a time in one direction, fetching a window of characters at a
// time so that a scan costs one virtual call per window rather than per character.
class Scanner {
public:
    Scanner(const TTextSource& text, bool forward) : FText(text), FForward(forward) {}

    // T[k], 1 <= k <= n.
    char16_t At(int32_t k) {
        // A miss refills the buffer: forward it starts at k, backward it ends at k, so up to 256
        // steps in the scan's direction need no further Read. k must lie in 1..n.
        if (k < FFirst || k >= FFirst + FCount)
            Fill(k);
        return FBuffer[k - FFirst];
    }

private:
    void Fill(int32_t k) {
        const int32_t n = FText.Length();
        const int32_t size = static_cast<int32_t>(FBuffer.size());
        if (FForward) {
            FFirst = k;
            // For n = 300 and k = 100 this reads T[100] .. T[300], 201 characters.
            FCount = std::min(size, n - k + 1);
        } else {
            // For k = 300 this reads T[45] .. T[300]; for k = 10, T[1] .. T[10].
            FFirst = std::max(1, k - size + 1);
            FCount = k - FFirst + 1;
        }
        FText.Read(FFirst, FCount, FBuffer.data());
    }

    const TTextSource& FText;
    bool FForward;
    int32_t FFirst = 0;
    int32_t FCount = 0;
    std::array<char16_t, 256> FBuffer{};
};

// Copy(T, i, m) as a 1-based start and a count within the text.
void CutToText(int64_t i, int64_t m, int32_t n, int32_t& from, int32_t& count) {
    // For n = 10: i = 8, m = 5 gives from 8, count 3; i = -2, m = 5 gives from 1, count 5; i = 11
    // or m <= 0 gives the empty span.
    from = 1;
    count = 0;
    if (m <= 0)
        return;
    if (i < 1)
        i = 1;
    if (i > n)
        return;
    from = static_cast<int32_t>(i);
    count = static_cast<int32_t>(std::min<int64_t>(m, n - i + 1));
}

// Start of F = Copy(T, c, n) in T, and its length.
void ForwardText(int32_t c, int32_t n, int32_t& first, int32_t& length) {
    // c = 0 gives the whole text; c = 3, n = 10 gives T[3] .. T[10], so F[1] is T[c], the
    // character just before the caret.
    CutToText(c, n, n, first, length);
}

} // namespace

// Each byte widens through unsigned char, so bytes above 127 give codes 128 to 255, not negative
// values.
void TByteTextSource::Read(int32_t first, int32_t count, char16_t* out) const {
    const char* p = FText.data() + (first - 1);
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(p[i]);
}

void TUtf16TextSource::Read(int32_t first, int32_t count, char16_t* out) const {
    std::copy_n(FText.data() + (first - 1), count, out);
}

int32_t ScanWordStart(const TTextSource& T, int32_t c) {
    Scanner s(T, false);
    // The min guards a caret past the text; c = 0 skips the loop and gives 1. For T = "ab cd" and
    // c = 5, k = 3 finds the space and gives 4.
    for (int32_t k = std::min(c, T.Length()); k >= 1; --k) {
        if (!IsIdentChar(s.At(k)))
            return k + 1;
    }
    return 1;
}

int32_t ScanWordEnd(const TTextSource& T, int32_t c) {
    int32_t first = 1;
    int32_t length = 0;
    ForwardText(c, T.Length(), first, length);
    Scanner s(T, true);
    // For T = "ab cd" and c = 1, F is the whole text and k = 3 finds the space, giving 2. An empty
    // F gives -1.
    for (int32_t k = 1; k < length; ++k) {
        if (!IsIdentChar(s.At(first + k - 1)))
            return k - 1;
    }
    return length - 1;
}

// For T = "<b>x" and c = 2, the backward scan meets "<" at 1 and the forward scan over F = "b>x"
// meets ">" at j = 2, so TagEnd becomes 4 and the span is From 1, Count 3, that is "<b>".
TTagSpan FindTagAtCaret(const TTextSource& T, int32_t c) {
    const int32_t n = T.Length();
    TTagSpan span;
    span.TagStart = c - 1;
    span.TagEnd = c - 1;

    // Backward: the character just before the caret, T[c], is not examined.
    Scanner back(T, false);
    for (int32_t i = std::min(c - 1, n); i >= 1; --i) {
        const char16_t ch = back.At(i);
        if (IsOpening(ch)) {
            span.TagStart = i;
            break;
        }
        if (IsClosing(ch)) {
            // A closing character first means the caret follows a finished tag or entity, so the
            // span starts at the word that ends at the caret.
            span.TagStart = ScanWordStart(T, c);
            break;
        }
    }

    // Forward over F = Copy(T, c, n); its last character is not examined.
    int32_t first = 1;
    int32_t length = 0;
    ForwardText(c, n, first, length);
    Scanner ahead(T, true);
    for (int32_t j = 1; j < length; ++j) {
        const char16_t ch = ahead.At(first + j - 1);
        if (IsOpening(ch)) {
            // An opening character first means a new tag starts after the caret, so the span ends
            // with the word run starting at T[c].
            span.TagEnd = ScanWordEnd(T, c);
            break;
        }
        if (IsClosing(ch)) {
            span.TagEnd = j;
            break;
        }
    }
    // j and ScanWordEnd's result are offsets within F; adding c turns them into positions in T.
    span.TagEnd = Clamp32(int64_t{span.TagEnd} + c);

    // The length is taken in 64 bits; a TagEnd at or before TagStart gives the empty span.
    CutToText(span.TagStart, int64_t{span.TagEnd} - span.TagStart, n, span.From, span.Count);
    return span;
}

bool IsTag(std::u16string_view text) {
    if (text.empty())
        return false;
    return (text.front() == u'<' && text.back() == u'>') ||
           (text.front() == u'&' && text.back() == u';');
}

bool IsTag(const TTextSource& T, const TTagSpan& span) {
    if (span.Empty())
        return false;
    char16_t first = 0;
    char16_t last = 0;
    // Only the two end characters are read, so the cost does not depend on the span's length; for
    // Count 1 both are the same character and no pair matches.
    T.Read(span.From, 1, &first);
    T.Read(span.From + span.Count - 1, 1, &last);
    const char16_t ends[] = {first, last};
    return IsTag(std::u16string_view(ends, 2));
}

TTagStyle HighlightStyle(const TTextSource& T, const TTagSpan& span) {
    if (span.Empty())
        return TTagStyle::tsNone;
    if (!IsTag(T, span))
        return TTagStyle::tsDefault;
    // A tag has at least two characters and starts at TagStart.
    char16_t head[2];
    T.Read(span.From, 2, head);
    TTagStyle style = TTagStyle::tsTag;
    // Later tests override earlier ones: "&#x;" becomes tsEntity, not tsDirective, and "&!x;"
    // becomes tsComment.
    if (head[1] == u'#')
        style = TTagStyle::tsDirective;
    if (head[0] == u'&')
        style = TTagStyle::tsEntity;
    if (head[1] == u'!')
        style = TTagStyle::tsComment;
    return style;
}

TTagFormat TagStyleFormat(TTagStyle style) {
    constexpr unsigned bold = 1;
    constexpr unsigned italic = 2;
    switch (style) {
    case TTagStyle::tsDirective:
        // Fields are Style, KeepColour, Red, Green, Blue; only these three kinds set KeepColour
        // false and give a colour of their own.
        return {bold, false, 0, 128, 128};
    case TTagStyle::tsEntity:
        return {0, false, 0, 128, 0};
    case TTagStyle::tsComment:
        return {italic, false, 0, 0, 128};
    case TTagStyle::tsTag:
    case TTagStyle::tsNone:
    case TTagStyle::tsDefault:
        break;
    }
    // tsTag, tsNone and tsDefault all land here: bold, in the colour the text already has.
    return {bold, true, 0, 0, 0};
}

} // namespace brindle
