// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/SyntaxFilters.h"

#include "colouring/Tokenizers.h"
#include "core/TextEncoding.h"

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
    bcHigh,    // above ASCII: part of a character written as "\uN?"
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 1; c < 32; ++c)
        t[c] = bcControl;
    t['\\'] = t['{'] = t['}'] = bcEscape;
    t['\r'] = bcCR;
    t['\n'] = bcLF;
    t['\t'] = bcTab;
    for (int c = 0x80; c < 256; ++c)
        t[c] = bcHigh;
    return t;
}
constexpr std::array<uint8_t, 256> ByteClasses = MakeByteClasses();

// Bytes that need more than a copy inside a token.
constexpr std::array<bool, 256> MakeTokenSpecial() {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = t['\r'] = t['\n'] = true;
    for (int c = 0x80; c < 256; ++c)
        t[c] = true;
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
        // A space ends each group's last control word, which some readers need before text.
        table[tkComment] = MakeWrap("{\\cf1\\i ", "}");
        table[tkTag] = table[tkEndTag] = MakeWrap("{\\fs18\\b ", "}");
        table[tkHashTag] = MakeWrap("{\\fs18\\cf2\\b ", "}");
        table[tkEntity] = MakeWrap("{\\cf3 ", "}");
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
// room with Reserve for the most they can produce: eight bytes for each input byte (a
// Windows-1252 byte as "\u8364 ?") plus Slack for the groups, the 16-byte block copies and a
// character that runs on past the end of a token.
class BodyWriter {
public:
    static constexpr size_t Slack = 3 * WrapBlock + 32;

    // utf8: bytes above ASCII are UTF-8 sequences; otherwise each is a Windows-1252 character.
    BodyWriter(std::string& out, int32_t& lines, bool utf8)
        : FOut(out), FLines(lines), FUtf8(utf8) {
        Rebase(0);
    }

    void Reserve(size_t inputBytes) {
        const size_t need = 8 * inputBytes + Slack;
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

    // Token bytes, textEnd being the end of the whole text: escapes, line breaks and
    // characters above ASCII; every other byte as it is. Returns where it stopped: past e when
    // the last character runs on beyond the token.
    const char* Token(const char* p, const char* e, const char* textEnd) {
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
                // The top bit of each byte marks those above ASCII.
                unsigned mask =
                    static_cast<unsigned>(_mm_movemask_epi8(hit) | _mm_movemask_epi8(v));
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
            switch (ByteClasses[static_cast<unsigned char>(*p)]) {
            case bcEscape:
                FCur[0] = '\\';
                FCur[1] = *p++;
                FCur += 2;
                break;
            case bcHigh:
                p = Character(p, textEnd);
                break;
            default:
                p = LineBreak(p, e);
            }
        }
        return p;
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
            case bcHigh:
                p = Character(p, e);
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
    // The character above ASCII at p as "\uN ?" (N the UTF-16 unit as a signed 16-bit number,
    // "?" what a reader without Unicode shows); one beyond the basic plane as its two
    // surrogates. Returns the byte after it.
    const char* Character(const char* p, const char* e) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        uint32_t cp = 0;
        size_t n = 1;
        if (!FUtf8) {
            cp = Cp1252ToUnicode(u[0]);
        } else {
            // The text was checked to be UTF-8; a sequence cut short by e is taken byte by
            // byte as Windows-1252 rather than read past e.
            n = u[0] >= 0xF0 ? 4 : u[0] >= 0xE0 ? 3 : u[0] >= 0xC0 ? 2 : 1;
            if (n == 1 || static_cast<size_t>(e - p) < n) {
                n = 1;
                cp = Cp1252ToUnicode(u[0]);
            } else {
                cp = u[0] & (0x7Fu >> n);
                for (size_t i = 1; i < n; ++i)
                    cp = (cp << 6) | (u[i] & 0x3Fu);
            }
        }
        if (cp >= 0x10000) {
            Unit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            Unit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            Unit(static_cast<char16_t>(cp));
        }
        return p + n;
    }

    void Unit(char16_t unit) {
        int32_t v = static_cast<int16_t>(unit);
        *FCur++ = '\\';
        *FCur++ = 'u';
        if (v < 0) {
            *FCur++ = '-';
            v = -v;
        }
        char digits[5];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (k > 0)
            *FCur++ = digits[--k];
        // The space ends the word, so that no reader takes the "?" for part of it.
        *FCur++ = ' ';
        *FCur++ = '?';
    }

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
    bool FUtf8;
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
    // Characters above ASCII are UTF-8 when the whole text is, else Windows-1252 bytes, as a
    // file's encoding is told.
    const bool utf8 = IsValidUtf8(text);
    BodyWriter writer(out, line, utf8);
    // A byte-order mark is no token: the tokenizer starts after it. In UTF-8 it is not text
    // either and is left out; in Windows-1252 its bytes are three characters.
    const int32_t bom = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (utf8)
        pos = bom;
    const char* done = data + pos; // written up to here; a character may run past a token
    const Wrap* open = nullptr;    // the group written last, not closed yet
    TViewStream stream(std::string_view(data + bom, text.size() - bom));
    Parser parser(&stream);
    while (parser.Token != tkEnd) {
        const int32_t start = parser.TokenPosition() + bom;
        const int32_t end = parser.TokenEndPosition() + bom;
        writer.Reserve(static_cast<size_t>(end - pos));
        const Wrap& wrap = wraps[parser.Token];
        // A token that goes on from the last one inside a word of characters above ASCII,
        // in the same format, goes on in its group: a name such as "café" stays one group,
        // and a character never falls in two.
        const bool joins = open && start == pos && start > 0 &&
                           (static_cast<unsigned char>(data[start]) >= 0x80 ||
                            static_cast<unsigned char>(data[start - 1]) >= 0x80) &&
                           open->openSize == wrap.openSize &&
                           std::memcmp(open->open, wrap.open, wrap.openSize) == 0;
        if (!joins) {
            if (open)
                writer.Block(open->close, open->closeSize);
            writer.Gap(std::max(data + pos, done), data + start);
            writer.Block(wrap.open, wrap.openSize);
        }
        done = writer.Token(std::max(data + start, done), data + end, dataEnd);
        open = &wrap;
        pos = end;
        if (sink && writer.Size() >= SinkPiece) {
            (*sink)(writer.Written());
            writer.Rewind();
        }
        parser.NextToken();
    }
    writer.Reserve(text.size() - static_cast<size_t>(pos));
    if (open)
        writer.Block(open->close, open->closeSize);
    writer.Gap(std::max(data + pos, done), dataEnd);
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
