#include "colouring/Filters.h"

#include "colouring/Newparse.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace brindle {

namespace {

// A read-only stream over bytes the caller keeps alive; spares the tokenizer a copy of the text.
class TViewStream : public TStream {
public:
    TViewStream(const char* data, int64_t size) : FData(data), FSize(size) {}
    int32_t Read(void* buffer, int32_t count) override {
        const int64_t n = std::clamp<int64_t>(FSize - FPosition, 0, std::max(count, 0));
        std::memcpy(buffer, FData + FPosition, static_cast<size_t>(n));
        FPosition += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        const int64_t base = origin == SeekOrigin::Beginning
                                 ? 0
                                 : (origin == SeekOrigin::Current ? FPosition : FSize);
        FPosition = std::clamp<int64_t>(base + offset, 0, FSize);
        return FPosition;
    }

private:
    const char* FData;
    int64_t FSize;
    int64_t FPosition = 0;
};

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
// go between open and close.
struct Wrap {
    std::string_view open, close;
};

using WrapTable = std::array<Wrap, 256>;

WrapTable MakeHtmlWraps() {
    WrapTable t{};
    t[tkComment] = {"{\\cf1\\i", "}"};
    t[tkTag] = t[tkEndTag] = {"{\\fs18\\b", "}"};
    t[tkHashTag] = {"{\\fs18\\cf2\\b", "}"};
    t[tkEntity] = {"{\\cf3", "}"};
    return t;
}

WrapTable MakeCssWraps() {
    WrapTable t{};
    t.fill({"{\\fs18\\cf0\\b ", "}"});
    t[tkComment] = {"{\\cf1\\i ", "}"};
    t[tkBlock] = {"{\\fs18\\cf2 ", "}"};
    t['\\'] = t['{'] = t['}'] = {"", ""};
    return t;
}

class BodyWriter {
public:
    BodyWriter(std::string& out, int32_t& lines) : FOut(out), FLines(lines) {}

    void Literal(std::string_view s) { FOut.append(s); }

    // Token bytes: escapes and line breaks; every other byte as it is.
    void Token(const char* p, const char* e) {
        const char* run = p;
        while (p < e) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (!TokenSpecial[c]) {
                ++p;
                continue;
            }
            FOut.append(run, static_cast<size_t>(p - run));
            if (ByteClasses[c] == bcEscape) {
                const char pair[2] = {'\\', static_cast<char>(c)};
                FOut.append(pair, 2);
                ++p;
            } else {
                p = LineBreak(p, e);
            }
            run = p;
        }
        FOut.append(run, static_cast<size_t>(p - run));
    }

    // White space between tokens, byte by byte.
    void Gap(const char* p, const char* e) {
        while (p < e) {
            const unsigned char c = static_cast<unsigned char>(*p);
            switch (ByteClasses[c]) {
            case bcPlain:
                FOut += static_cast<char>(c);
                ++p;
                break;
            case bcEscape:
                Token(p, p + 1);
                ++p;
                break;
            case bcCR:
            case bcLF:
                p = LineBreak(p, e);
                break;
            case bcTab:
                FOut.append("\\tab ", 5);
                ++p;
                break;
            default: {
                static constexpr char Hex[] = "0123456789abcdef";
                const char code[4] = {'\\', '\'', Hex[c >> 4], Hex[c & 15]};
                FOut.append(code, 4);
                ++p;
            }
            }
        }
    }

private:
    const char* LineBreak(const char* p, const char* e) {
        FOut.append("\\par ", 5);
        ++FLines;
        if (*p == '\r' && p + 1 < e && p[1] == '\n')
            return p + 2;
        return p + 1;
    }

    std::string& FOut;
    int32_t& FLines;
};

template <class Parser>
void RunFilter(const std::string& text, const WrapTable& wraps, std::string& out, int32_t& line,
               int32_t& pos) {
    // The tokenizer ends its input at a zero byte; so does the body.
    const char* data = text.data();
    const char* zero = static_cast<const char*>(std::memchr(data, 0, text.size()));
    const int64_t size = zero ? zero - data : static_cast<int64_t>(text.size());
    if (size > INT32_MAX)
        throw std::length_error("Text too long to colour");

    out.clear();
    out.reserve(static_cast<size_t>(size + size / 2 + 64));
    line = 1;
    pos = 0;
    BodyWriter writer(out, line);
    TViewStream stream(data, size);
    Parser parser(&stream);
    while (parser.Token != tkEnd) {
        const int32_t start = parser.TokenPosition();
        const int32_t end = parser.TokenEndPosition();
        writer.Gap(data + pos, data + start);
        const Wrap& wrap = wraps[parser.Token];
        writer.Literal(wrap.open);
        writer.Token(data + start, data + end);
        writer.Literal(wrap.close);
        pos = end;
        parser.NextToken();
    }
    writer.Gap(data + pos, data + size);
    pos = static_cast<int32_t>(size);
}

} // namespace

std::string TFilter::RtfBody() {
    Run();
    return std::move(FRtf);
}

void THtmlSyntaxFilter::Run() {
    static const WrapTable wraps = MakeHtmlWraps();
    RunFilter<THtmlParser>(FText, wraps, FRtf, FLine, FPos);
}

void TCSSSyntaxFilter::Run() {
    static const WrapTable wraps = MakeCssWraps();
    RunFilter<TCSSParser>(FText, wraps, FRtf, FLine, FPos);
}

} // namespace brindle
