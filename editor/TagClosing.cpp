// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TagClosing.h"

#include "markup/HtmlElements.h"
#include "tools/MarkupChars.h"

#include <algorithm>
#include <vector>

namespace brindle {

namespace {

// Reads T one character at a time in either direction, through a window of characters.
class TCharReader {
public:
    explicit TCharReader(const TTextSource& text) : FText(text), FLength(text.Length()) {}
    int32_t Length() const { return FLength; }
    // T[k]; 0 outside 1 .. n.
    char16_t At(int32_t k) {
        if (k < 1 || k > FLength)
            return 0;
        if (k < FFirst || k >= FFirst + int32_t(FWindow.size())) {
            // Load a window that reaches mostly backwards when reading backwards. A long scan
            // reads ever larger windows: every read has to find its line first.
            const bool backwards = k < FFirst;
            if (!FWindow.empty())
                FSize = std::min(FSize * 2, kLargestWindow);
            const int32_t first = backwards ? std::max(1, k - FSize + 1)
                                            : std::max(1, std::min(k, FLength - FSize + 1));
            const int32_t count = std::min(FSize, FLength - first + 1);
            FWindow.resize(size_t(count));
            FText.Read(first, count, FWindow.data());
            FFirst = first;
        }
        return FWindow[size_t(k - FFirst)];
    }

private:
    static constexpr int32_t kLargestWindow = 256 * 1024;
    const TTextSource& FText;
    int32_t FSize = 4096;
    int32_t FLength;
    int32_t FFirst = 0;
    std::u16string FWindow;
};

std::u16string Lowered(std::u16string_view s) {
    std::u16string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

std::string Ascii(std::u16string_view s) {
    std::string out;
    for (char16_t ch : s)
        out.push_back(ch < 128 ? char(ch) : '?');
    return out;
}

// A tag that ends with the ">" at T[close].
struct TTag {
    enum Kind { None, Start, End, Comment, Other } kind = None;
    int32_t open = 0; // the "<"
    std::u16string name;
    bool selfClosing = false;
};

// Longest tag looked at; a ">" further from its "<" is taken for text.
constexpr int32_t kMaxTag = 8192;

// The tag whose ">" is T[close], found backwards from it.
TTag TagEndingAt(TCharReader& r, int32_t close) {
    TTag tag;
    // "-->" ends a comment, whatever it holds.
    if (r.At(close - 1) == u'-' && r.At(close - 2) == u'-') {
        for (int32_t k = close - 3; k >= 1; --k)
            if (r.At(k) == u'<' && r.At(k + 1) == u'!' && r.At(k + 2) == u'-' &&
                r.At(k + 3) == u'-') {
                tag.kind = TTag::Comment;
                tag.open = k;
                return tag;
            }
        return tag;
    }
    int32_t open = 0;
    for (int32_t k = close - 1; k >= 1 && k > close - kMaxTag; --k) {
        const char16_t ch = r.At(k);
        if (ch == u'<') {
            open = k;
            break;
        }
        if (ch == u'>')
            return tag;
    }
    if (open == 0)
        return tag;
    tag.open = open;
    int32_t k = open + 1;
    if (r.At(k) == u'/') {
        tag.kind = TTag::End;
        ++k;
    } else if (IsMarkupLetter(r.At(k))) {
        tag.kind = TTag::Start;
    } else {
        tag.kind = TTag::Other;
        return tag;
    }
    while (k < close && IsMarkupNameChar(r.At(k)))
        tag.name.push_back(r.At(k++));
    if (tag.name.empty()) {
        tag.kind = TTag::Other;
        return tag;
    }
    if (tag.kind == TTag::Start && r.At(close - 1) == u'/')
        tag.selfClosing = true;
    return tag;
}

bool ClosesNothing(const TTag& tag) {
    return tag.selfClosing || markup::IsVoidElement(Ascii(tag.name));
}

// Elements whose content is text, not markup.
bool IsRawText(std::u16string_view lowered) {
    return lowered == u"script" || lowered == u"style";
}

// The "<" of the start tag of the script or style element whose content ends before T[k]; 0
// when there is none.
int32_t RawElementStart(TCharReader& r, int32_t k, std::u16string_view lowered) {
    for (--k; k >= 1; --k) {
        if (r.At(k) != u'<')
            continue;
        size_t m = 0;
        while (m < lowered.size() && LowerAscii(r.At(k + 1 + int32_t(m))) == lowered[m])
            ++m;
        if (m == lowered.size() && !IsMarkupNameChar(r.At(k + 1 + int32_t(m))))
            return k;
    }
    return 0;
}

std::u16string InnermostOpen(TCharReader& r, int32_t c) {
    std::vector<std::u16string> closed; // end tags met, innermost last
    for (int32_t k = c; k >= 1; --k) {
        if (r.At(k) != u'>')
            continue;
        const TTag tag = TagEndingAt(r, k);
        if (tag.kind == TTag::None)
            continue;
        k = tag.open;
        if (tag.kind == TTag::End && IsRawText(Lowered(tag.name))) {
            // What a script or style holds is no markup: on to its start tag.
            k = RawElementStart(r, k, Lowered(tag.name));
        } else if (tag.kind == TTag::End) {
            closed.push_back(Lowered(tag.name));
        } else if (tag.kind == TTag::Start && !ClosesNothing(tag)) {
            const std::u16string name = Lowered(tag.name);
            if (closed.empty())
                return tag.name;
            // An element whose end tag was met, or one closed by its parent's end tag.
            const auto it = std::find(closed.rbegin(), closed.rend(), name);
            if (it != closed.rend())
                closed.erase(std::next(it).base(), closed.end());
        }
    }
    return {};
}

// Whether the end tag of name follows the caret, after white space at most.
bool EndTagFollows(TCharReader& r, int32_t c, std::u16string_view name) {
    int32_t k = c + 1;
    while (k <= r.Length() && k <= c + kMaxTag && IsMarkupSpace(r.At(k)))
        ++k;
    if (r.At(k) != u'<' || r.At(k + 1) != u'/')
        return false;
    k += 2;
    for (char16_t ch : name)
        if (LowerAscii(r.At(k++)) != LowerAscii(ch))
            return false;
    return !IsMarkupNameChar(r.At(k));
}

} // namespace

std::u16string InTagCase(std::u16string_view name, TagCase tagCase) {
    std::u16string out(name);
    for (char16_t& ch : out) {
        if (tagCase == TagCase::Upper && ch >= u'a' && ch <= u'z')
            ch = char16_t(ch - u'a' + u'A');
        else if (tagCase == TagCase::Lower)
            ch = LowerAscii(ch);
    }
    return out;
}

std::u16string InnermostOpenElement(const TTextSource& T, int32_t c) {
    TCharReader r(T);
    return InnermostOpen(r, std::min(c, r.Length()));
}

std::u16string EndTagAfterGreater(const TTextSource& T, int32_t c, TMarkupScanCache* known) {
    TCharReader r(T);
    if (c < 1 || c > r.Length() || r.At(c) != u'>')
        return {};
    // Only a start tag that began in text and ends with this ">".
    const TMarkupScan scan = ScanMarkup(T, c, known);
    if (scan.TagClose() != c || scan.EndTag() || scan.SelfClosing())
        return {};
    const std::u16string& name = scan.TagName();
    if (!std::all_of(name.begin(), name.end(), IsMarkupNameChar) ||
        markup::IsVoidElement(Ascii(name)) || EndTagFollows(r, c, name))
        return {};
    return u"</" + name + u">";
}

std::u16string EndTagAfterSlash(const TTextSource& T, int32_t c, TMarkupScanCache* known) {
    TCharReader r(T);
    if (c < 2 || c > r.Length() || r.At(c) != u'/' || r.At(c - 1) != u'<')
        return {};
    if (ScanMarkup(T, c - 2, known).Place() != TMarkupPlace::Text)
        return {};
    const std::u16string name = InnermostOpen(r, c - 2);
    if (name.empty() || EndTagFollows(r, c, name))
        return {};
    return name + u">";
}

} // namespace brindle
