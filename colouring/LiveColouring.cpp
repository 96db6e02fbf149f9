// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/LiveColouring.h"

#include "colouring/EmbeddedColouring.h"
#include "colouring/FilterRoles.h"
#include "colouring/LivePass.h"
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"
#include "core/Streams.h"

namespace brindle {

namespace {

// The bytes that end a token of kind that may run over several lines; empty for other kinds.
std::string_view Closer(LiveLanguage language, uint8_t kind) {
    if (language == LiveLanguage::Html) {
        if (kind == tkComment || kind == tkTag || kind == tkEndTag || kind == tkHashTag)
            return ">";
    } else if (language == LiveLanguage::Css) {
        if (kind == tkComment)
            return "*/";
        if (kind == tkBlock)
            return "}";
    }
    return {};
}

// A token under way this long has shown its kind ("<!--" is the longest opening).
constexpr int64_t kKindKnown = 4;
// Tokens ending this close to the end of the bytes read may grow with the bytes that follow.
constexpr int64_t kLookAhead = 4;

template <class Parser>
void Tokenize(LiveLanguage language, int64_t at, std::string_view bytes, size_t from, bool last,
              LiveScanResult& r) {
    const int64_t base = at + static_cast<int64_t>(from);
    const int64_t end = at + static_cast<int64_t>(bytes.size());
    TViewStream stream(bytes.substr(from));
    Parser parser(&stream);
    bool openAtEnd = false;
    for (; parser.Token != tkEnd; parser.NextToken()) {
        const int64_t s = base + parser.TokenPosition();
        const int64_t e = base + parser.TokenEndPosition();
        const std::string_view closer = Closer(language, parser.Token);
        if (!last && e > end - kLookAhead && !(parser.TokenClosed() && !closer.empty())) {
            // The bytes after these could still change this token: a word goes on over "-"
            // or "'" followed by a letter, "<!-" may become a comment.
            if (!parser.TokenClosed() && !closer.empty() && e - s >= kKindKnown) {
                r.tokens.push_back(LiveToken{s, end, parser.Token});
                r.open = parser.Token;
                // A closer of two bytes may begin with the last byte read.
                r.resume = closer.size() > 1 && bytes.back() == closer.front() ? end - 1 : end;
                return;
            }
            r.resume = s;
            r.open = 0;
            return;
        }
        r.tokens.push_back(LiveToken{s, e, parser.Token});
        // A token the text ends in before its closer: what is typed after it goes on in it.
        openAtEnd = last && e == end && !parser.TokenClosed() && !closer.empty();
    }
    // Only white space follows the last token. Text added after an open token could still
    // change its kind, so the state there is not known: a reading that starts there must
    // start with the token.
    r.resume = end;
    r.open = openAtEnd ? kUnknownScan : 0;
}

LiveStyles MakeStyles(LiveLanguage language) {
    LiveStyles styles;
    auto formatOf = [](std::string_view group) {
        // "<" ends a control word that the group may end with, as a tag's first byte does.
        std::string body = group.empty() ? std::string("<") : std::string(group) + "<}";
        const RtfIndexedContent content = ReadRtfIndexed(RtfDocument(body));
        return content.runs.empty() ? TextFormat{}
                                    : content.formats[static_cast<size_t>(content.runs[0].format)];
    };
    styles.formats.push_back(formatOf({}));
    styles.roles.push_back(ColourRole::Text);
    for (int kind = 1; kind < 256; ++kind) {
        const std::string_view group = language == LiveLanguage::Html
                                           ? HtmlTokenGroup(static_cast<uint8_t>(kind))
                                           : CssTokenGroup(static_cast<uint8_t>(kind));
        const TextFormat f = formatOf(group);
        const ColourRole role = RoleOfKind(language, static_cast<uint8_t>(kind));
        size_t style = 0;
        while (style < styles.formats.size() &&
               !(styles.formats[style] == f && styles.roles[style] == role))
            ++style;
        if (style == styles.formats.size()) {
            styles.formats.push_back(f);
            styles.roles.push_back(role);
        }
        styles.styleOfKind[static_cast<size_t>(kind)] = static_cast<uint8_t>(style);
    }
    return styles;
}

} // namespace

ColourRole RoleOfKind(LiveLanguage language, uint8_t kind) {
    if (language == LiveLanguage::Html) {
        switch (kind) {
        case tkComment:
            return ColourRole::Comment;
        case tkTag:
            return ColourRole::Tag;
        case tkEndTag:
            return ColourRole::EndTag;
        case tkHashTag:
            return ColourRole::TemplateTag;
        case tkEntity:
            return ColourRole::Entity;
        default:
            return ColourRole::Text;
        }
    }
    if (IsLayered(language)) {
        const LiveStyles& styles = LiveStylesFor(language);
        return styles.roles[styles.styleOfKind[kind]];
    }
    if (language == LiveLanguage::Css) {
        if (kind == tkComment)
            return ColourRole::Comment;
        if (kind == tkBlock)
            return ColourRole::CssBlock;
        // The filter writes these bytes plain, as the text between tokens.
        if (kind == '\\' || kind == '{' || kind == '}' || kind == 0)
            return ColourRole::Text;
        return ColourRole::Selector;
    }
    return ColourRole::Text;
}

ColourRole RoleOfFilterFormat(const TextFormat& format) {
    for (LiveLanguage language : {LiveLanguage::Html, LiveLanguage::Css, LiveLanguage::Page}) {
        const LiveStyles& styles = LiveStylesFor(language);
        for (size_t s = 0; s < styles.formats.size(); ++s)
            if (styles.formats[s] == format)
                return styles.roles[s];
    }
    return ColourRole::None;
}

LiveScanState LiveStateAt(LiveLanguage language, const LiveScanResult& r, int64_t lineStart,
                          size_t& cursor) {
    if (lineStart == r.resume)
        return r.open;
    if (IsLayered(language)) {
        while (cursor < r.starts.size() && r.starts[cursor].at < lineStart)
            ++cursor;
        return cursor < r.starts.size() && r.starts[cursor].at == lineStart ? r.starts[cursor].state
                                                                            : 0;
    }
    while (cursor < r.tokens.size() && r.tokens[cursor].end <= lineStart)
        ++cursor;
    return cursor < r.tokens.size() && r.tokens[cursor].start < lineStart ? r.tokens[cursor].kind
                                                                          : 0;
}

LiveScanResult LiveScan(LiveLanguage language, int64_t at, LiveScanState open,
                        std::string_view bytes, bool last) {
    if (IsLayered(language))
        return EmbeddedScan(language, at, open, bytes, last);
    LiveScanResult r;
    r.resume = at;
    r.open = open;
    if (language == LiveLanguage::None)
        return r;
    size_t from = 0;
    if (open != 0) {
        const std::string_view closer = Closer(language, static_cast<uint8_t>(open));
        const size_t found = closer.empty() ? 0 : bytes.find(closer);
        if (found == std::string_view::npos) {
            const int64_t end = at + static_cast<int64_t>(bytes.size());
            if (!bytes.empty())
                r.tokens.push_back(LiveToken{at, end, static_cast<uint8_t>(open)});
            r.resume =
                !last && closer.size() > 1 && !bytes.empty() && bytes.back() == closer.front()
                    ? end - 1
                    : end;
            return r;
        }
        from = found + closer.size();
        r.tokens.push_back(
            LiveToken{at, at + static_cast<int64_t>(from), static_cast<uint8_t>(open)});
    }
    if (language == LiveLanguage::Html)
        Tokenize<TLongLineParser<THtmlParser>>(language, at, bytes, from, last, r);
    else
        Tokenize<TLongLineParser<TCSSParser>>(language, at, bytes, from, last, r);
    return r;
}

LiveLanguage LanguageOf(const TConversion& conversion) {
    if (dynamic_cast<const TCSSToRtf*>(&conversion))
        return LiveLanguage::Css;
    if (dynamic_cast<const THtmlTagToRtf*>(&conversion))
        return LiveLanguage::Html;
    return LiveLanguage::None;
}

void LiveStyleText(LiveLanguage language, std::u16string_view text,
                   const std::vector<int32_t>& blocks, const LiveBlockSink& sink,
                   const std::vector<uint8_t>* cont) {
    if (blocks.empty())
        return;
    // Where the layer reads a cut in place of the "\n" after a piece, rising.
    std::vector<int64_t> cuts;
    if (cont && IsLayered(language)) {
        int64_t end = 0;
        for (size_t k = 0; k + 1 < blocks.size(); ++k) {
            end += blocks[k];
            if (k < cont->size() && (*cont)[k])
                cuts.push_back(end);
            ++end;
        }
    }
    size_t nextCut = 0;
    const LiveStyles& styles = LiveStylesFor(language);
    // The block being given its runs, where it starts, and where it ends with its line break.
    size_t block = 0;
    int64_t blockStart = 0;
    auto endOf = [&] {
        const int64_t end = blockStart + blocks[block];
        return block + 1 < blocks.size() ? end + 1 : end;
    };
    int64_t blockEnd = endOf();
    std::vector<LiveStyleRun> runs;
    LiveScanState scan = 0;
    const bool layered = IsLayered(language);
    const LiveScanResult* reading = nullptr; // the scan being painted
    size_t cursor = 0;
    // Gives [s, e) the style; kind is that of the token there, 0 between tokens.
    auto paint = [&](int64_t s, int64_t e, uint8_t style, uint8_t kind) {
        while (s < e) {
            if (runs.empty() || runs.back().style != style)
                runs.push_back(LiveStyleRun{static_cast<int32_t>(s - blockStart), style});
            s = std::min(e, blockEnd);
            if (s < blockEnd || block + 1 == blocks.size())
                break;
            sink(block, scan, runs);
            runs.clear();
            ++block;
            blockStart = blockEnd;
            blockEnd = endOf();
            scan = layered ? LiveStateAt(language, *reading, blockStart, cursor) : s < e ? kind : 0;
        }
    };

    constexpr size_t kChunk = 256 * 1024;
    size_t want = kChunk;
    std::string bytes;
    int64_t at = 0;
    LiveScanState open = 0;
    const int64_t size = static_cast<int64_t>(text.size());
    for (;;) {
        const size_t take =
            static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(want), size - at));
        const bool last = at + static_cast<int64_t>(take) == size;
        bytes.resize(take);
        const char16_t* units = text.data() + at;
        for (size_t i = 0; i < take; ++i)
            bytes[i] = LiveByte(units[i]);
        while (nextCut < cuts.size() && cuts[nextCut] < at)
            ++nextCut;
        for (size_t k = nextCut; k < cuts.size() && cuts[k] < at + static_cast<int64_t>(take); ++k)
            bytes[static_cast<size_t>(cuts[k] - at)] = kLiveCut;
        const LiveScanResult r = LiveScan(language, at, open, bytes, last);
        if (!last && r.resume == at) {
            want *= 2; // one token does not fit: read more at once
            continue;
        }
        want = kChunk;
        reading = &r;
        cursor = 0;
        // The tokens, clipped to what was read for good; the bytes between them plain.
        int64_t p = at;
        for (const LiveToken& token : r.tokens) {
            const int64_t s = std::max(token.start, p);
            const int64_t e = std::min(token.end, r.resume);
            if (s > p)
                paint(p, s, 0, 0);
            if (e > s) {
                paint(s, e, styles.styleOfKind[token.kind], token.kind);
                p = e;
            }
        }
        if (p < r.resume)
            paint(p, r.resume, 0, 0);
        if (blockStart == r.resume && runs.empty())
            scan = r.open; // a token under way holds the next block's start
        at = r.resume;
        open = r.open;
        if (last)
            break;
    }
    sink(block, scan, runs);
}

const LiveStyles& LiveStylesFor(LiveLanguage language) {
    static const LiveStyles html = MakeStyles(LiveLanguage::Html);
    static const LiveStyles css = MakeStyles(LiveLanguage::Css);
    static const LiveStyles page = MakeEmbeddedStyles();
    if (IsLayered(language))
        return page;
    return language == LiveLanguage::Css ? css : html;
}

} // namespace brindle
