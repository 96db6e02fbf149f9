// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageOutline.h"

#include "core/Streams.h"
#include "tools/MarkupScan.h"

#include <algorithm>

namespace brindle {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The element name at the start of a tag's body.
std::string_view TagName(std::string_view body) {
    size_t n = 0;
    while (n < body.size() && !IsSpace(body[n]) && body[n] != '/' && body[n] != '>')
        ++n;
    return body.substr(0, n);
}

// 1 to 6 for h1 to h6, else 0.
int HeadingLevel(std::string_view name) {
    if (name.size() == 2 && Lower(name[0]) == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    return 0;
}

// Calls found(name, value, valueOffset) for each attribute of a tag's body after its name.
template <class Found> void EachAttribute(std::string_view body, Found found) {
    size_t i = TagName(body).size();
    const size_t n = body.size();
    while (i < n) {
        while (i < n && (IsSpace(body[i]) || body[i] == '/'))
            ++i;
        const size_t nameStart = i;
        while (i < n && !IsSpace(body[i]) && body[i] != '=' && body[i] != '/')
            ++i;
        const std::string_view name = body.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < n && IsSpace(body[j]))
            ++j;
        if (j >= n || body[j] != '=') {
            if (name.empty())
                ++i;
            continue;
        }
        ++j;
        while (j < n && IsSpace(body[j]))
            ++j;
        size_t valueStart = j;
        size_t valueEnd;
        if (j < n && (body[j] == '"' || body[j] == '\'')) {
            const char quote = body[j];
            valueStart = j + 1;
            valueEnd = body.find(quote, valueStart);
            if (valueEnd == std::string_view::npos)
                valueEnd = n;
            i = std::min(n, valueEnd + 1);
        } else {
            valueEnd = j;
            while (valueEnd < n && !IsSpace(body[valueEnd]))
                ++valueEnd;
            i = valueEnd;
        }
        found(name, body.substr(valueStart, valueEnd - valueStart), valueStart);
    }
}

// The character of a few common entities; the entity itself for the others.
std::string EntityText(std::string_view entity) {
    static const struct {
        std::string_view name;
        std::string_view text;
    } known[] = {{"&amp;", "&"},   {"&lt;", "<"},          {"&gt;", ">"},
                 {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}, {"&#39;", "'"}};
    for (const auto& k : known)
        if (entity == k.name)
            return std::string(k.text);
    return std::string(entity);
}

// Where the content of a script or style element that begins at from ends: the "<" of the
// element's end tag, or the end of the text. The markup scan decides, so that the outline and
// the typing aids agree on where such content ends.
int64_t RawTextEnd(std::string_view text, int64_t from, std::string_view element) {
    TMarkupScan scan;
    scan.Feed(u'<');
    for (const char c : element)
        scan.Feed(static_cast<char16_t>(Lower(c)));
    scan.Feed(u'>');
    const int32_t lead = scan.Position();
    for (size_t i = static_cast<size_t>(from); i < text.size(); ++i) {
        // Bytes of UTF-8 sequences stand for characters the scan never looks for.
        scan.Feed(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
        if (scan.Place() != TMarkupPlace::RawText)
            return from + (scan.Less() - 1 - lead);
    }
    return static_cast<int64_t>(text.size());
}

} // namespace

std::string CollapseSpace(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit + 4));
    bool space = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) {
            if (out.size() >= limit)
                break;
            out += ' ';
            space = false;
        }
        // Stop at a character boundary once past the limit (a character has at most four
        // bytes; a longer run of continuation bytes is not one).
        if (out.size() >= limit &&
            ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || out.size() >= limit + 3))
            break;
        out += c;
    }
    return out;
}

TOutlineScan::TOutlineScan(std::string_view text, TOutlineLanguage language, int32_t level,
                           std::vector<int64_t> lineStarts)
    : FText(text), FLanguage(language), FStream(std::make_unique<TViewStream>(text)),
      FLineStarts(std::move(lineStarts)) {
    FLineStates.reserve(FLineStarts.size());
    if (language == TOutlineLanguage::Css)
        FDepth = level;
    else
        FLevel = level;
    if (language == TOutlineLanguage::Css)
        FParser = std::make_unique<TLongLineParser<TCSSParser>>(FStream.get());
    else
        FParser = std::make_unique<TLongLineParser<THtmlParser>>(FStream.get());
}

TOutlineScan::~TOutlineScan() = default;

bool TOutlineScan::Step(int64_t tokens) {
    if (FDone)
        return true;
    for (int64_t i = 0; i < tokens; ++i) {
        const uint8_t kind = FParser->Token;
        if (kind == tkEnd) {
            MarkLines(static_cast<int64_t>(FText.size()));
            Finish();
            return true;
        }
        if (FLineStates.size() < FLineStarts.size())
            MarkLines(TokenStart());
        if (FLanguage == TOutlineLanguage::Css)
            CssToken(kind);
        else
            HtmlToken(kind);
        FLastEnd = std::max(FLastEnd, TokenEnd());
        if (FRestart >= 0) {
            FLastEnd = std::max(FLastEnd, FRestart);
            RestartAt(FRestart);
        } else {
            FParser->NextToken();
        }
    }
    return false;
}

void TOutlineScan::RestartAt(int64_t offset) {
    // The old tokenizer hands its input back to its stream before the stream goes.
    FParser.reset();
    FBase = offset;
    FRestart = -1;
    FStream = std::make_unique<TViewStream>(FText.substr(static_cast<size_t>(offset)));
    FParser = std::make_unique<TLongLineParser<THtmlParser>>(FStream.get());
}

void TOutlineScan::MarkLines(int64_t offset) {
    while (FLineStates.size() < FLineStarts.size() && FLineStarts[FLineStates.size()] <= offset) {
        const int64_t start = FLineStarts[FLineStates.size()];
        const bool afresh = FLastEnd <= start && FHeading < 0 && FRegionStart < 0;
        const int32_t level = FLanguage == TOutlineLanguage::Css ? FDepth : FLevel;
        FLineStates.push_back(afresh ? level : kOutlineBusy);
    }
}

void TOutlineScan::Finish() {
    if (FLanguage == TOutlineLanguage::Css)
        CssRegion(static_cast<int64_t>(FText.size()), false, FDepth);
    else
        CloseHeading();
    FDone = true;
}

// --- Pages -----------------------------------------------------------------------------------

void TOutlineScan::HtmlToken(uint8_t kind) {
    const int64_t start = TokenStart();
    const int64_t end = TokenEnd();
    switch (kind) {
    case tkTag: {
        // The body between "<" and ">" (or the end of the text for an open tag).
        const int64_t bodyEnd = FParser->TokenClosed() ? end - 1 : end;
        const std::string_view body = FText.substr(start + 1, bodyEnd - start - 1);
        const std::string_view name = TagName(body);
        if (const int level = HeadingLevel(name)) {
            CloseHeading();
            FLevel = level;
            FHeading = static_cast<int64_t>(FEntries.size());
            FHeadingTextEnd = -1;
            FEntries.push_back({TOutlineKind::Heading, level - 1, std::string(), start});
        }
        const bool anchor = SameName(name, "a");
        EachAttribute(body, [&](std::string_view attr, std::string_view value, size_t at) {
            if (SameName(attr, "id") || (anchor && SameName(attr, "name")))
                AddTarget(value, start + 1 + static_cast<int64_t>(at));
        });
        // Script and style content is text up to the element's end tag, however the
        // tokenizer would split it: read on from that end tag.
        if (FParser->TokenClosed() && (SameName(name, "script") || SameName(name, "style")))
            FRestart = RawTextEnd(FText, end, name);
        break;
    }
    case tkEndTag: {
        const std::string_view body =
            FText.substr(start + 2, std::max<int64_t>(0, end - start - 2));
        if (HeadingLevel(TagName(body)))
            CloseHeading();
        break;
    }
    case tkComment:
    case tkHashTag:
    case 33: // "<!" of a declaration
        break;
    default:
        if (FHeading >= 0) {
            std::string& text = FEntries[static_cast<size_t>(FHeading)].text;
            if (text.size() < 160) {
                // A space where white space parts this text from the text before it.
                const bool spaced = !text.empty() && start > FHeadingTextEnd &&
                                    (IsSpace(FText[static_cast<size_t>(start - 1)]) ||
                                     IsSpace(FText[static_cast<size_t>(FHeadingTextEnd)]));
                if (spaced)
                    text += ' ';
                const std::string_view source = FText.substr(start, end - start);
                text += kind == tkEntity ? EntityText(source) : std::string(source);
            }
            FHeadingTextEnd = end;
        }
        break;
    }
}

void TOutlineScan::CloseHeading() {
    if (FHeading < 0)
        return;
    std::string& text = FEntries[static_cast<size_t>(FHeading)].text;
    text = CollapseSpace(text);
    FHeading = -1;
}

void TOutlineScan::AddTarget(std::string_view value, int64_t offset) {
    const std::string name = CollapseSpace(value);
    if (name.empty())
        return;
    FEntries.push_back({TOutlineKind::Target, FLevel, name, offset});
}

// --- Style sheets ----------------------------------------------------------------------------

void TOutlineScan::CssToken(uint8_t kind) {
    const int64_t start = FParser->TokenPosition();
    const int64_t end = FParser->TokenEndPosition();
    switch (kind) {
    case tkComment:
        CssRegion(start, false, FDepth);
        FRegionStart = -1;
        break;
    case tkBlock: {
        CssRegion(start, true, FDepth);
        // A "{" inside the block opens a rule inside an at-rule: the text before it is that
        // rule's selector, and the block's "}" closes the innermost of them.
        const int64_t bodyEnd = FParser->TokenClosed() ? end - 1 : end;
        int64_t from = start + 1;
        int32_t depth = FDepth;
        for (int64_t p = from; p < bodyEnd; ++p) {
            if (FText[static_cast<size_t>(p)] != '{')
                continue;
            FRegionStart = from;
            CssRegion(p, true, ++depth);
            from = p + 1;
        }
        FDepth = depth;
        FRegionStart = -1;
        break;
    }
    case '}':
        CssRegion(start, false, FDepth);
        FRegionStart = -1;
        FDepth = std::max(0, FDepth - 1);
        break;
    default:
        if (FRegionStart < 0)
            FRegionStart = start;
        break;
    }
}

void TOutlineScan::CssRegion(int64_t end, bool opensBlock, int32_t depth) {
    if (FRegionStart < 0 || end <= FRegionStart)
        return;
    const std::string_view region = FText.substr(FRegionStart, end - FRegionStart);
    size_t from = 0;
    for (;;) {
        const size_t semicolon = region.find(';', from);
        const bool last = semicolon == std::string_view::npos;
        const std::string_view part =
            region.substr(from, last ? region.size() - from : semicolon - from);
        size_t lead = 0;
        while (lead < part.size() && IsSpace(part[lead]))
            ++lead;
        const std::string text = CollapseSpace(part);
        const int64_t offset = FRegionStart + static_cast<int64_t>(from + lead);
        if (!text.empty()) {
            if (text[0] == '@')
                FEntries.push_back({TOutlineKind::AtRule, depth, text, offset});
            else if (last && opensBlock)
                FEntries.push_back({TOutlineKind::Selector, depth, text, offset});
        }
        if (last)
            break;
        from = semicolon + 1;
    }
    FRegionStart = -1;
}

std::vector<TOutlineEntry> ScanOutline(std::string_view text, TOutlineLanguage language) {
    TOutlineScan scan(text, language);
    while (!scan.Step(1 << 20)) {
    }
    return scan.TakeEntries();
}

// --- Kept block by block ----------------------------------------------------------------------

std::vector<TOutlinePlace> PlaceEntries(std::string_view text,
                                        const std::vector<int64_t>& blockStarts, size_t block0,
                                        std::vector<TOutlineEntry> entries) {
    std::vector<TOutlinePlace> places;
    places.reserve(entries.size());
    // Units are counted on from the last entry while the entries rise within a block.
    size_t block = 0;
    int64_t counted = 0;
    int64_t units = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (TOutlineEntry& e : entries) {
        const int64_t offset = std::clamp<int64_t>(e.offset, 0, static_cast<int64_t>(text.size()));
        const size_t b =
            static_cast<size_t>(std::upper_bound(blockStarts.begin(), blockStarts.end(), offset) -
                                blockStarts.begin() - 1);
        if (b != block || offset < counted) {
            block = b;
            counted = blockStarts[b];
            units = 0;
        }
        for (; counted < offset; ++counted) {
            const unsigned char c = bytes[counted];
            units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
        }
        e.offset = offset - blockStarts[b];
        places.push_back({std::move(e), static_cast<int64_t>(block0 + b), units});
    }
    return places;
}

void TOutlineLines::Adopt(TOutlineLanguage language, std::string_view text,
                          const std::vector<int64_t>& blockStarts, const TOutlineScan& scan) {
    FLanguage = language;
    FStates = scan.LineStates();
    FStates.resize(std::max<size_t>(1, blockStarts.size()), kOutlineBusy);
    FStates[0] = 0;
    FPlaces = PlaceEntries(text, blockStarts, 0, scan.Entries());
    FDirtyFirst = FDirtyEnd = 0;
}

void TOutlineLines::Replace(size_t first, size_t removed, size_t added) {
    first = std::min(first, FStates.size());
    removed = std::min(removed, FStates.size() - first);
    const int64_t shift = static_cast<int64_t>(added) - static_cast<int64_t>(removed);
    // The old reading's state at the blocks after the change stays, to be met again.
    FStates.erase(FStates.begin() + static_cast<ptrdiff_t>(first),
                  FStates.begin() + static_cast<ptrdiff_t>(first + removed));
    FStates.insert(FStates.begin() + static_cast<ptrdiff_t>(first), added, kOutlineBusy);
    if (FStates.empty())
        FStates.push_back(0);
    FStates[0] = 0;
    const auto at = static_cast<int64_t>(first);
    const auto removedEnd = static_cast<int64_t>(first + removed);
    for (TOutlinePlace& p : FPlaces) {
        if (p.block >= removedEnd)
            p.block += shift;
        else if (p.block >= at)
            p.block = at; // read again with its block
    }
    auto map = [&](size_t x) {
        if (x <= first)
            return x;
        if (x >= first + removed)
            return static_cast<size_t>(static_cast<int64_t>(x) + shift);
        return first + added;
    };
    if (Dirty()) {
        FDirtyFirst = std::min(map(FDirtyFirst), first);
        FDirtyEnd = std::max(map(FDirtyEnd), first + added);
    } else {
        FDirtyFirst = first;
        FDirtyEnd = first + added;
    }
    FDirtyEnd = std::min(std::max(FDirtyEnd, FDirtyFirst + 1), FStates.size());
}

TOutlineLines::TUpdate TOutlineLines::Read(const BlockText& blockText) const {
    TUpdate u;
    const size_t count = FStates.size();
    // Start a block before the change, in case a token there looked ahead into it, at a block
    // start where a scan can begin afresh.
    size_t from = FDirtyFirst > 0 ? FDirtyFirst - 1 : 0;
    while (from > 0 && FStates[from] == kOutlineBusy)
        --from;
    const int32_t level = from == 0 ? 0 : FStates[from];
    std::string text;
    std::vector<int64_t> starts;
    size_t end = from;
    size_t more = 8;
    for (;;) {
        const size_t to = std::min(count, std::max(FDirtyEnd, end) + more);
        for (; end < to; ++end) {
            starts.push_back(static_cast<int64_t>(text.size()));
            text += blockText(end);
        }
        TOutlineScan scan(text, FLanguage, level, starts);
        while (!scan.Step(1 << 16)) {
        }
        const std::vector<int32_t>& states = scan.LineStates();
        // The first block after the change whose start the new reading reaches as the old
        // reading did: from there on the old entries stand.
        size_t meet = end;
        for (size_t b = std::max(FDirtyEnd, from + 1); b < end; ++b) {
            const int32_t s = states[b - from];
            if (s != kOutlineBusy && s == FStates[b]) {
                meet = b;
                break;
            }
        }
        if (meet < end || end == count) {
            u.first = from;
            u.end = meet;
            u.states.assign(states.begin(), states.begin() + static_cast<ptrdiff_t>(meet - from));
            u.states[0] = level;
            std::vector<TOutlineEntry> entries = scan.TakeEntries();
            const int64_t limit =
                meet < end ? starts[meet - from] : static_cast<int64_t>(text.size()) + 1;
            std::erase_if(entries, [&](const TOutlineEntry& e) { return e.offset >= limit; });
            u.places = PlaceEntries(text, starts, from, std::move(entries));
            break;
        }
        more *= 4;
    }
    auto rowOf = [&](size_t block) {
        return static_cast<size_t>(
            std::lower_bound(FPlaces.begin(), FPlaces.end(), static_cast<int64_t>(block),
                             [](const TOutlinePlace& p, int64_t b) { return p.block < b; }) -
            FPlaces.begin());
    };
    u.row = rowOf(u.first);
    u.rowEnd = rowOf(u.end);
    return u;
}

void TOutlineLines::Apply(TUpdate u) {
    std::copy(u.states.begin(), u.states.end(), FStates.begin() + static_cast<ptrdiff_t>(u.first));
    FPlaces.erase(FPlaces.begin() + static_cast<ptrdiff_t>(u.row),
                  FPlaces.begin() + static_cast<ptrdiff_t>(u.rowEnd));
    FPlaces.insert(FPlaces.begin() + static_cast<ptrdiff_t>(u.row),
                   std::make_move_iterator(u.places.begin()),
                   std::make_move_iterator(u.places.end()));
    FDirtyFirst = FDirtyEnd = 0;
}

} // namespace brindle
