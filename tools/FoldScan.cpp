// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FoldScan.h"

#include <algorithm>
#include <string>

namespace brindle {

namespace {

// ASCII only: a tag name must start with one of these, so a "<" before a digit, a space or a
// non-ASCII letter is read as plain text.
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Lowers ASCII capitals only, so tag names compare without regard to case ("DIV" reads as "div")
// while other characters pass unchanged.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Names, already lowered, of elements that take no end tag; these are never pushed as open, so a
// later end tag for one finds nothing in Close.
bool IsVoid(std::u16string_view name) {
    static constexpr std::u16string_view kVoid[] = {
        u"area",  u"base",  u"br",       u"col",   u"embed",   u"hr",
        u"img",   u"input", u"link",     u"meta",  u"param",   u"source",
        u"track", u"wbr",   u"basefont", u"frame", u"isindex", u"keygen"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

// FAt indexes FText and FLine is the 0-based line of FText[FAt]; every move across a "\n" must go
// through Step, or later regions get wrong lines. Regions go to FOut unsorted.
class Scanner {
public:
    Scanner(std::u16string_view text, std::vector<FoldRegion>& out) : FText(text), FOut(out) {}

    void Html() {
        const size_t n = FText.size();
        while (FAt < n) {
            const char16_t c = FText[FAt];
            if (c != u'<') {
                Step();
                continue;
            }
            // A comment spans from the line of "<!--" to the line of "-->"; an unclosed one runs
            // to the text's end and makes no region.
            if (Starts(u"<!--")) {
                Comment(u"-->", 4);
                continue;
            }
            // Other "<!" and "<?" constructs are skipped to the next ">" and make no region.
            if (FAt + 1 < n && (FText[FAt + 1] == u'!' || FText[FAt + 1] == u'?')) {
                SkipPast(u'>');
                continue;
            }
            const bool end = FAt + 1 < n && FText[FAt + 1] == u'/';
            const size_t nameAt = FAt + (end ? 2 : 1);
            if (nameAt >= n || !IsAsciiLetter(FText[nameAt])) {
                Step();
                continue;
            }
            // The region's first line is taken at the "<", before the name and attributes can
            // carry FLine past line breaks.
            const int32_t line = FLine;
            FAt = nameAt;
            std::u16string name;
            while (FAt < n &&
                   (IsAsciiLetter(FText[FAt]) || (FText[FAt] >= u'0' && FText[FAt] <= u'9') ||
                    FText[FAt] == u'-' || FText[FAt] == u':'))
                name += Lower(FText[FAt++]);
            // Also read for end tags, so attributes after "</div" are not walked as text.
            const bool selfClosed = TagRest();
            if (end) {
                Close(name);
                continue;
            }
            if (selfClosed || IsVoid(name))
                continue;
            if (name == u"style" || name == u"script") {
                RawText(name, line);
                continue;
            }
            // An element still open at the text's end, or popped by Close for an outer end tag,
            // makes no region.
            FOpen.push_back({std::move(name), line});
        }
    }

    // Braces of a style sheet from the current place to end (the text's end when npos).
    void Css(size_t end = std::u16string_view::npos) {
        end = std::min(end, FText.size());
        std::vector<int32_t> braces;
        while (FAt < end) {
            const char16_t c = FText[FAt];
            if (c == u'/' && FAt + 1 < end && FText[FAt + 1] == u'*') {
                Comment(u"*/", 2, end);
            } else if (c == u'"' || c == u'\'') {
                Step();
                // A string ends at its quote or, unterminated, at the line's end; a backslash
                // skips the next character unless that is a line break.
                while (FAt < end && FText[FAt] != c && FText[FAt] != u'\n') {
                    if (FText[FAt] == u'\\' && FAt + 1 < end && FText[FAt + 1] != u'\n')
                        Step();
                    Step();
                }
                if (FAt < end && FText[FAt] == c)
                    Step();
            } else if (c == u'{') {
                braces.push_back(FLine);
                Step();
            } else if (c == u'}') {
                if (!braces.empty()) {
                    Add(braces.back(), FLine);
                    braces.pop_back();
                }
                Step();
            } else {
                Step();
            }
        }
    }

private:
    struct Open {
        std::u16string name;
        int32_t line;
    };

    // Jumps by FAt += elsewhere pass only over characters known not to be "\n", so this is the one
    // place lines are counted.
    void Step() {
        if (FText[FAt] == u'\n')
            ++FLine;
        ++FAt;
    }

    bool Starts(std::u16string_view s) const { return FText.substr(FAt, s.size()) == s; }

    void Add(int32_t first, int32_t last) {
        if (last > first + 1)
            FOut.push_back({first, last});
    }

    // From an opener of openLength characters to the closer (or the end of the text).
    void Comment(std::u16string_view closer, size_t openLength,
                 size_t end = std::u16string_view::npos) {
        end = std::min(end, FText.size());
        const int32_t line = FLine;
        FAt += openLength;
        while (FAt < end && FText.substr(FAt, closer.size()) != closer)
            Step();
        // With no closer before end, FAt is left at end and no region is made.
        if (FAt >= end)
            return;
        FAt += closer.size();
        Add(line, FLine);
    }

    void SkipPast(char16_t c) {
        while (FAt < FText.size() && FText[FAt] != c)
            Step();
        if (FAt < FText.size())
            ++FAt;
    }

    // The attributes and the closing ">" of a tag whose name was read; true for "/>".
    bool TagRest() {
        const size_t n = FText.size();
        // Any other character and any quoted value clear slash, so only a "/" right before ">"
        // counts: "<p a=x/>" is self-closed, "<p / >" is not.
        bool slash = false;
        while (FAt < n) {
            const char16_t c = FText[FAt];
            if (c == u'>') {
                ++FAt;
                return slash;
            }
            if (c == u'<')
                return false; // an unfinished tag: the next one starts here
            if (c == u'"' || c == u'\'') {
                Step();
                while (FAt < n && FText[FAt] != c)
                    Step();
                if (FAt < n)
                    ++FAt;
                slash = false;
                continue;
            }
            slash = c == u'/';
            Step();
        }
        return false;
    }

    void Close(const std::u16string& name) {
        // Searches down from the innermost open element; a match pops it and every element opened
        // inside it, which get no region. An end tag matching nothing open leaves the stack
        // unchanged.
        for (size_t i = FOpen.size(); i-- > 0;) {
            if (FOpen[i].name != name)
                continue;
            Add(FOpen[i].line, FLine);
            FOpen.resize(i);
            return;
        }
    }

    // The content of a style or script element, up to its end tag.
    void RawText(const std::u16string& name, int32_t line) {
        const size_t n = FText.size();
        size_t end = FAt;
        // Looks for "</" plus the name, compared after lowering; end stays at the text's end when
        // there is none.
        for (; end < n; ++end) {
            if (FText[end] != u'<' || end + 2 + name.size() > n || FText[end + 1] != u'/')
                continue;
            bool same = true;
            for (size_t k = 0; k < name.size() && same; ++k)
                same = Lower(FText[end + 2 + k]) == name[k];
            if (same)
                break;
        }
        // Only style content is scanned, for rule blocks; script content is only stepped over,
        // counting its lines.
        if (name == u"style")
            Css(end);
        while (FAt < end)
            Step();
        // Without an end tag the block makes no region.
        if (FAt >= n)
            return;
        FAt += 2 + name.size();
        TagRest();
        Add(line, FLine);
    }

    std::u16string_view FText;
    std::vector<FoldRegion>& FOut;
    size_t FAt = 0;
    int32_t FLine = 0;
    std::vector<Open> FOpen;
};

} // namespace

std::vector<FoldRegion> ScanFolds(FoldLanguage language, std::u16string_view text) {
    std::vector<FoldRegion> regions;
    // None yields an empty result without scanning.
    if (language == FoldLanguage::None)
        return regions;
    Scanner scanner(text, regions);
    if (language == FoldLanguage::Html)
        scanner.Html();
    else
        scanner.Css();
    // By first line; of those opening on one line, the one reaching furthest.
    std::sort(regions.begin(), regions.end(), [](const FoldRegion& a, const FoldRegion& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    // After the sort, unique keeps the first of each run sharing a first line, the
    // furthest-reaching: {1,4},{3,9},{3,5} becomes {1,4},{3,9}.
    regions.erase(
        std::unique(regions.begin(), regions.end(),
                    [](const FoldRegion& a, const FoldRegion& b) { return a.first == b.first; }),
        regions.end());
    return regions;
}

} // namespace brindle
