// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/SyntaxFilters.h"

#include "colouring/Tokenizers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindle {

namespace {

// What a byte becomes in the body.
enum : uint8_t {
    bcPlain,   // itself
    bcEscape,  // "\" and itself: backslash and braces
    bcCR,      // "\par ", swallowing a line feed after it
    bcLF,      // "\par "
    bcTab,     // "\tab " between tokens; itself inside a token
    bcControl, // "\'hh" between tokens; itself inside a token
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 1; c < 32; ++c)
        t[c] = bcControl;
    t['\\'] = t['{'] = t['}'] = bcEscape;
    t['\r'] = bcCR;
    t['\n'] = bcLF;
    t['\t'] = bcTab;
    return t;
}
constexpr std::array<uint8_t, 256> ByteClasses = MakeByteClasses();

// Bytes that need more than a copy inside a token.
constexpr std::array<bool, 256> MakeTokenSpecial() {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> TokenSpecial = MakeTokenSpecial();

// The group a token of some kind is written in; the token's own bytes (delimiters included)
// go between open and close. Kept in fixed blocks so that each is one 16-byte copy.
constexpr size_t WrapBlock = 16;
struct Wrap {
    char open[WrapBlock] = {};
    char close[WrapBlock] = {};
    uint8_t openSize = 0;
    uint8_t closeSize = 0;
};

Wrap MakeWrap(std::string_view open, std::string_view close) {
    Wrap w;
    std::memcpy(w.open, open.data(), open.size());
    std::memcpy(w.close, close.data(), close.size());
    w.openSize = static_cast<uint8_t>(open.size());
    w.closeSize = static_cast<uint8_t>(close.size());
    return w;
}

using WrapTable = std::array<Wrap, 256>;

const WrapTable& HtmlWraps() {
    static const WrapTable t = [] {
        WrapTable table{};
        table[tkComment] = MakeWrap("{\\cf1\\i", "}");
        table[tkTag] = table[tkEndTag] = MakeWrap("{\\fs18\\b", "}");
        table[tkHashTag] = MakeWrap("{\\fs18\\cf2\\b", "}");
        table[tkEntity] = MakeWrap("{\\cf3", "}");
        return table;
    }();
    return t;
}

const WrapTable& CssWraps() {
    static const WrapTable t = [] {
        WrapTable table{};
        table.fill(MakeWrap("{\\fs18\\cf0\\b ", "}"));
        table[tkComment] = MakeWrap("{\\cf1\\i ", "}");
        table[tkBlock] = MakeWrap("{\\fs18\\cf2 ", "}");
        table['\\'] = table['{'] = table['}'] = Wrap{};
        return table;
    }();
    return t;
}

// Writes the body into a string through a cursor. Before each gap and token the caller makes
// room with Reserve for the most they can produce: five bytes for each input byte ("\par ",
// "\tab ") plus Slack for the groups and the 16-byte block copies.
class BodyWriter {
public:
    static constexpr size_t Slack = 3 * WrapBlock + 16;

    BodyWriter(std::string& out, int32_t& lines) : FOut(out), FLines(lines) { Rebase(0); }

    void Reserve(size_t inputBytes) {
        const size_t need = 5 * inputBytes + Slack;
        if (static_cast<size_t>(FLimit - FCur) < need)
            Grow(need);
    }
    size_t Size() const { return static_cast<size_t>(FCur - FOut.data()); }
    std::string_view Written() const { return {FOut.data(), Size()}; }
    void Rewind() { FCur = FOut.data(); }
    void Finish() { FOut.resize(Size()); }

    void Block(const char* block, size_t size) {
        std::memcpy(FCur, block, WrapBlock);
        FCur += size;
    }

    // Token bytes, textEnd being the end of the whole text: escapes and line breaks; every
    // other byte as it is.
    void Token(const char* p, const char* e, const char* textEnd) {
        while (p < e) {
#ifdef __SSE2__
            if (textEnd - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(FCur), v);
                const __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')),
                                              _mm_cmpeq_epi8(v, _mm_set1_epi8('{'))),
                                 _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('}')),
                                                           _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                              _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
                unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
                const ptrdiff_t left = e - p;
                if (left < 16)
                    mask &= (1u << left) - 1;
                if (mask == 0) {
                    const ptrdiff_t n = left < 16 ? left : 16;
                    p += n;
                    FCur += n;
                    continue;
                }
                const int k = __builtin_ctz(mask);
                p += k;
                FCur += k;
            } else if (!TokenSpecial[static_cast<unsigned char>(*p)]) {
                *FCur++ = *p++;
                continue;
            }
#else
            if (!TokenSpecial[static_cast<unsigned char>(*p)]) {
                *FCur++ = *p++;
                continue;
            }
#endif
            if (ByteClasses[static_cast<unsigned char>(*p)] == bcEscape) {
                FCur[0] = '\\';
                FCur[1] = *p++;
                FCur += 2;
            } else {
                p = LineBreak(p, e);
            }
        }
    }

    // White space between tokens, byte by byte.
    void Gap(const char* p, const char* e) {
        while (p < e) {
            const unsigned char c = static_cast<unsigned char>(*p);
            switch (ByteClasses[c]) {
            case bcPlain:
                *FCur++ = static_cast<char>(c);
                ++p;
                break;
            case bcEscape:
                FCur[0] = '\\';
                FCur[1] = static_cast<char>(c);
                FCur += 2;
                ++p;
                break;
            case bcCR:
            case bcLF:
                p = LineBreak(p, e);
                break;
            case bcTab:
                std::memcpy(FCur, "\\tab ", 5);
                FCur += 5;
                ++p;
                break;
            default: {
                static constexpr char Hex[] = "0123456789abcdef";
                FCur[0] = '\\';
                FCur[1] = '\'';
                FCur[2] = Hex[c >> 4];
                FCur[3] = Hex[c & 15];
                FCur += 4;
                ++p;
            }
            }
        }
    }

private:
    const char* LineBreak(const char* p, const char* e) {
        std::memcpy(FCur, "\\par ", 5);
        FCur += 5;
        ++FLines;
        if (*p == '\r' && p + 1 < e && p[1] == '\n')
            return p + 2;
        return p + 1;
    }

    void Grow(size_t need) {
        const size_t used = Size();
        FOut.resize(std::max({FOut.size() * 2, used + need, size_t{4096}}));
        Rebase(used);
    }

    void Rebase(size_t used) {
        FCur = FOut.data() + used;
        FLimit = FOut.data() + FOut.size();
    }

    std::string& FOut;
    int32_t& FLines;
    char* FCur = nullptr;
    char* FLimit = nullptr;
};

// Pieces handed to a sink are about this long.
constexpr size_t SinkPiece = 64 * 1024;

template <class Parser>
void RunFilter(std::string_view text, const WrapTable& wraps, std::string& out, const RtfSink* sink,
               int32_t& line, int32_t& pos) {
    // The tokenizer ends its input at a zero byte; so does the body.
    if (const void* zero = std::memchr(text.data(), 0, text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
    if (text.size() > INT32_MAX)
        throw std::length_error("Text too long to colour");
    const char* data = text.data();
    const char* dataEnd = data + text.size();

    out.clear();
    out.resize(sink ? SinkPiece + 4096 : text.size() + text.size() / 2 + 256);
    line = 1;
    pos = 0;
    BodyWriter writer(out, line);
    // A byte-order mark goes out as it is, as text before the first token: read by the
    // tokenizer its three bytes could become three tokens, each a lone byte in a group.
    const int32_t bom = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    TViewStream stream(std::string_view(data + bom, text.size() - bom));
    Parser parser(&stream);
    while (parser.Token != tkEnd) {
        const int32_t start = parser.TokenPosition() + bom;
        const int32_t end = parser.TokenEndPosition() + bom;
        writer.Reserve(static_cast<size_t>(end - pos));
        writer.Gap(data + pos, data + start);
        const Wrap& wrap = wraps[parser.Token];
        writer.Block(wrap.open, wrap.openSize);
        writer.Token(data + start, data + end, dataEnd);
        writer.Block(wrap.close, wrap.closeSize);
        pos = end;
        if (sink && writer.Size() >= SinkPiece) {
            (*sink)(writer.Written());
            writer.Rewind();
        }
        parser.NextToken();
    }
    writer.Reserve(text.size() - static_cast<size_t>(pos));
    writer.Gap(data + pos, dataEnd);
    pos = static_cast<int32_t>(text.size());
    if (sink) {
        if (writer.Size() > 0)
            (*sink)(writer.Written());
        out.clear();
    } else {
        writer.Finish();
    }
}

} // namespace

std::string_view HtmlTokenGroup(uint8_t kind) {
    const Wrap& w = HtmlWraps()[kind];
    return {w.open, w.openSize};
}

std::string_view CssTokenGroup(uint8_t kind) {
    const Wrap& w = CssWraps()[kind];
    return {w.open, w.openSize};
}

std::string TFilter::RtfBody() {
    Run();
    return std::move(FRtf);
}

void THtmlSyntaxFilter::Run() {
    RunFilter<TLongLineParser<THtmlParser>>(FText, HtmlWraps(), FRtf, nullptr, FLine, FPos);
}

void TCSSSyntaxFilter::Run() {
    RunFilter<TLongLineParser<TCSSParser>>(FText, CssWraps(), FRtf, nullptr, FLine, FPos);
}

void WriteHtmlRtfBody(std::string_view text, const RtfSink& sink) {
    std::string buffer;
    int32_t line = 1, pos = 0;
    RunFilter<TLongLineParser<THtmlParser>>(text, HtmlWraps(), buffer, &sink, line, pos);
}

void WriteCssRtfBody(std::string_view text, const RtfSink& sink) {
    std::string buffer;
    int32_t line = 1, pos = 0;
    RunFilter<TLongLineParser<TCSSParser>>(text, CssWraps(), buffer, &sink, line, pos);
}

} // namespace brindle
