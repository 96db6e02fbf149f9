// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/RtfReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace brindle {

namespace {

// The destination belongs to each group: Text collects characters, FontTable collects names up to
// ";", ColorTable collects entries up to ";", and Skip drops everything until its group closes.
enum class Dest : uint8_t { Text, FontTable, ColorTable, Skip };

// Character formatting as the reader tracks it; names and colours are resolved at the end,
// when the tables are complete.
struct FormatKey {
    int32_t font = -1;  // -1: the default font (\deff)
    int32_t size = 24;  // half-points
    int32_t color = -1; // colour table index; -1: automatic (black)
    uint8_t style = 0;  // 1 bold, 2 italic, 4 underline
    bool operator==(const FormatKey&) const = default;
};

// Mixes the four fields with the multiplier 1000003 and folds the high bits down with h >> 29.
// Equal keys under operator== always hash equally.
struct FormatKeyHash {
    size_t operator()(const FormatKey& k) const noexcept {
        uint64_t h = static_cast<uint32_t>(k.font);
        h = h * 1000003u ^ static_cast<uint32_t>(k.size);
        h = h * 1000003u ^ static_cast<uint32_t>(k.color);
        h = h * 1000003u ^ k.style;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Used in Finish to merge formats that resolve to the same font name, size, colour and style.
struct TextFormatHash {
    size_t operator()(const TextFormat& f) const noexcept {
        size_t h = std::hash<std::string>()(f.fontName);
        h = h * 1000003u ^ static_cast<uint32_t>(f.sizeHalfPoints);
        h = h * 1000003u ^ f.color;
        h = h * 1000003u ^ (f.bold ? 1u : 0u) ^ (f.italic ? 2u : 0u) ^ (f.underline ? 4u : 0u);
        return h;
    }
};

// Each "{" pushes a copy of the enclosing state, and each "}" pops it, which restores the parent's
// format, uc and destination.
struct GroupState {
    FormatKey format;
    int32_t uc = 1; // fallback characters after \u
    Dest dest = Dest::Text;
};

// Kinds of bytes in RTF text.
enum : uint8_t { kAscii, kStop, kHigh };
// Zero, the array's default, is kAscii: bytes that PlainText copies directly. kStop marks the six
// bytes that Run handles, and kHigh marks 0x80 to 0xFF, which need decoding.
constexpr std::array<uint8_t, 256> kByteClass = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0x80; c < 256; ++c)
        t[static_cast<size_t>(c)] = kHigh;
    for (unsigned char c : {'\\', '{', '}', '\r', '\n', '\0'})
        t[c] = kStop;
    return t;
}();

inline bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Returns -1 for any non-hex byte, which makes \' fall back to "?".
inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not part of the text.
bool IsSkippedDestination(std::string_view w) {
    // Searched in order; consulted only for words that no case of ControlWord handles.
    static constexpr std::string_view kSkipped[] = {
        "annotation",
        "atnauthor",
        "atnid",
        "author",
        "bkmkend",
        "bkmkstart",
        "buptim",
        "category",
        "colorschememapping",
        "comment",
        "company",
        "creatim",
        "datastore",
        "doccomm",
        "docvar",
        "falt",
        "fldinst",
        "filetbl",
        "fontemb",
        "fontfile",
        "footer",
        "footerf",
        "footerl",
        "footerr",
        "footnote",
        "generator",
        "header",
        "headerf",
        "headerl",
        "headerr",
        "info",
        "keywords",
        "latentstyles",
        "listoverridetable",
        "listtable",
        "manager",
        "mmathPr",
        "nonshppict",
        "objdata",
        "object",
        "operator",
        "panose",
        "pgdsctbl",
        "pict",
        "printim",
        "private",
        "revtim",
        "revtbl",
        "rsidtbl",
        "shpinst",
        "stylesheet",
        "subject",
        "tc",
        "themedata",
        "title",
        "txe",
        "userprops",
        "xe",
        "xmlnstbl",
        "xmlopen",
    };
    for (std::string_view s : kSkipped)
        if (s == w)
            return true;
    return false;
}

// The characters of the bytes above ASCII in a Windows code page (\ansicpg), Windows-1252 by
// default; a code page of two-byte characters (932, 936, 949, 950) marks its lead bytes.
class CodePage {
public:
    // A table entry of 0 marks a lead byte, so Byte returns Lead exactly when the byte begins a
    // two-byte character.
    static constexpr char16_t Lead = 0; // a byte that starts a two-byte character

    CodePage() { Set(1252); }
    ~CodePage() { Close(); }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // Code pages the system cannot convert keep the current one.
    void Set(int32_t number) {
        // FNumber starts at 0, so the constructor's Set(1252) always fills the table.
        if (number == FNumber)
            return;
        // Code page 1252 is built from Cp1252ToUnicode without iconv and closes any open
        // converter, so Pair then returns U+FFFD.
        if (number == 1252) {
            Close();
            FNumber = 1252;
            for (int b = 0x80; b < 0x100; ++b)
                FTable[static_cast<size_t>(b - 0x80)] =
                    Cp1252ToUnicode(static_cast<unsigned char>(b));
            return;
        }
        const std::string name = "CP" + std::to_string(number);
        iconv_t cd = iconv_open("UTF-16LE", name.c_str());
        // A failed open returns before Close, leaving the table, converter and number as they
        // were.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        Close();
        FIconv = cd;
        FNumber = number;
        for (int b = 0x80; b < 0x100; ++b) {
            const char in[1] = {static_cast<char>(b)};
            char16_t units[2];
            const int n = Convert(in, 1, units);
            // A byte that converts to one unit maps to it. An incomplete sequence (-2) marks a
            // lead byte, and anything else, including two units, maps to U+FFFD.
            FTable[static_cast<size_t>(b - 0x80)] = n == 1 ? units[0] : n == -2 ? Lead : 0xFFFD;
        }
    }

    // The character of a single byte above ASCII, or Lead.
    char16_t Byte(unsigned char b) const { return FTable[b - 0x80u]; }

    // The character of a lead byte and the byte after it.
    char16_t Pair(unsigned char lead, unsigned char trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char16_t units[2];
        return FIconv && Convert(in, 2, units) == 1 ? units[0] : 0xFFFD;
    }

private:
    // The UTF-16 units of in (1 or 2), -2 when in is the start of a longer sequence, -1 when
    // it is no character.
    int Convert(const char* in, size_t size, char16_t* units) {
        // Resets the converter's shift state, so an earlier call cannot affect this conversion.
        iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = reinterpret_cast<char*>(units);
        size_t inLeft = size, outLeft = 2 * sizeof(char16_t);
        if (iconv(FIconv, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return errno == EINVAL ? -2 : -1;
        // Units written equal the output bytes used divided by two: four bytes offered with two
        // left gives one unit.
        const int n = static_cast<int>((2 * sizeof(char16_t) - outLeft) / sizeof(char16_t));
        if (n == 0)
            return -1;
        // Units in little-endian order, as asked for.
        for (int i = 0; i < n; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(&units[i]);
            units[i] = static_cast<char16_t>(b[0] | (b[1] << 8));
        }
        return n;
    }

    void Close() {
        if (FIconv)
            iconv_close(FIconv);
        FIconv = nullptr;
    }

    int32_t FNumber = 0;
    iconv_t FIconv = nullptr;
    std::array<char16_t, 128> FTable{};
};

// Appends UTF-16 units to a UTF-8 string (font names).
void AppendUtf8(std::string& out, std::u16string_view text) {
    EncodeText(text, TextEncoding::Utf8, out);
}

// Reads RTF in one pass over its bytes. It either keeps the text (no expected text) or only counts
// it while comparing with the expected text. Format runs are collected in both modes.
class Reader {
public:
    Reader(std::string_view rtf, RawByteEncoding raw, const std::u16string_view* expected = nullptr,
           bool skipMark = false)
        : FP(reinterpret_cast<const unsigned char*>(rtf.data())), FEnd(FP + rtf.size()), FRaw(raw),
          FExpected(expected ? expected->data() : nullptr),
          FExpectedSize(expected ? expected->size() : 0), FSkipMark(skipMark) {
        FStack.reserve(64);
        // The base state is never popped, since CloseGroup refuses to pop below one, so State()
        // always has an entry.
        FStack.push_back(GroupState{});
        // Never more characters than bytes; pages of the reserve never written cost nothing.
        if (!FExpected)
            FText.reserve(rtf.size());
    }

    // A match needs every expected unit to be matched; a correct but shorter text does not match.
    bool Matches() const { return !FMismatch && FCount == FExpectedSize; }

    RtfIndexedContent Run() {
        while (FP < FEnd) {
            const unsigned char c = *FP;
            switch (c) {
            case '{':
                ++FP;
                OpenGroup();
                break;
            case '}':
                ++FP;
                CloseGroup();
                break;
            case '\\':
                ++FP;
                ControlSymbolOrWord();
                break;
            // Source line breaks and zero bytes are not text; newlines come only from \par, \line,
            // \row or an escaped line break.
            case '\r':
            case '\n':
            case '\0':
                ++FP;
                break;
            default:
                PlainText();
                break;
            }
        }
        // Unbalanced groups are closed at the end so that an open font table still commits its
        // last name.
        while (FStack.size() > 1)
            CloseGroup();
        if (!FFontName.empty())
            CommitFont();
        return Finish();
    }

private:
    GroupState& State() { return FStack.back(); }

    void OpenGroup() {
        FStack.push_back(FStack.back());
        FSkipChars = 0;
        FGroupJustOpened = true;
    }

    void CloseGroup() {
        FSkipChars = 0;
        FGroupJustOpened = false;
        if (FStack.size() <= 1)
            return; // unbalanced: ignored
        // Commits a name with no ";" before its group closes, as in "{\f1 Arial}".
        if (FStack.back().dest == Dest::FontTable && !FFontName.empty())
            CommitFont();
        const FormatKey before = FStack.back().format;
        FStack.pop_back();
        // Only a format that actually differs after the pop starts a new run.
        if (!(FStack.back().format == before))
            FFormatDirty = true;
    }

    // A stretch of bytes that are neither markup nor source line breaks.
    void PlainText() {
        FGroupJustOpened = false;
        const Dest dest = State().dest;
        // Alternates between a stretch of plain ASCII and one byte above ASCII until a stop byte
        // or the end of input.
        for (;;) {
            const unsigned char* q = FP;
            while (q < FEnd && kByteClass[*q] == kAscii)
                ++q;
            if (q > FP) {
                // A lead byte left waiting by \'hh is dropped by plain ASCII that follows it.
                FLeadByte = 0;
                // The bulk copy is used only in Text with no fallback pending. Other destinations
                // go through Char one byte at a time, so ";" and skip counts are seen.
                if (dest == Dest::Text && FSkipChars == 0) {
                    BeginChars();
                    AppendAscii(FP, static_cast<size_t>(q - FP));
                } else if (dest != Dest::Skip) {
                    for (const unsigned char* r = FP; r < q; ++r)
                        Char(*r);
                }
                FP = q;
            }
            if (FP >= FEnd || kByteClass[*FP] == kStop)
                return;
            // A byte above ASCII.
            if (dest == Dest::Skip) {
                ++FP;
            } else if (FSkipChars > 0) {
                // A fallback character of \u: one byte, or one UTF-8 sequence.
                FP += RawCharLength(FP, FEnd);
                --FSkipChars;
            } else {
                char16_t units[2];
                // n is 0 while a lead byte waits for its trail byte, and 2 for a surrogate pair.
                const int n = DecodeRaw(FP, FEnd, units);
                for (int i = 0; i < n; ++i)
                    Char(units[i]);
            }
        }
    }

    // Bytes taken by the raw character at p.
    size_t RawCharLength(const unsigned char* p, const unsigned char* end) const {
        if (*p < 0x80 || FRaw == RawByteEncoding::Windows1252)
            return 1;
        char16_t units[2];
        const unsigned char* q = p;
        DecodeUtf8(q, end, units);
        return static_cast<size_t>(q - p);
    }

    // Decodes the raw character at p (advancing it) into units; returns their count.
    int DecodeRaw(const unsigned char*& p, const unsigned char* end, char16_t* units) {
        if (*p < 0x80) {
            units[0] = *p++;
            return 1;
        }
        // In Windows1252 mode high bytes are decoded through FCodePage, which \ansicpg may have
        // switched to another code page.
        if (FRaw == RawByteEncoding::Windows1252) {
            if (CodePageChar(*p++, units) == 1)
                return 1;
            // A lead byte: the next byte ends the character.
            if (p < end && *p >= 0x40 && *p != '\\' && *p != '{' && *p != '}')
                return CodePageChar(*p++, units);
            FLeadByte = 0;
            units[0] = 0xFFFD;
            return 1;
        }
        return DecodeUtf8(p, end, units);
    }

    // A byte of the document's code page: the character it ends, as units (one), or 0 when
    // it starts a two-byte character whose second byte comes next.
    int CodePageChar(unsigned char b, char16_t* units) {
        // A pending lead byte combines with whatever byte comes next.
        if (FLeadByte != 0) {
            const unsigned char lead = FLeadByte;
            FLeadByte = 0;
            units[0] = FCodePage.Pair(lead, b);
            return 1;
        }
        // Bytes below 0x80 reach this point only through \'hh.
        if (b < 0x80) {
            units[0] = b;
            return 1;
        }
        const char16_t ch = FCodePage.Byte(b);
        if (ch == CodePage::Lead) {
            FLeadByte = b;
            return 0;
        }
        units[0] = ch;
        return 1;
    }

    // Accepts only well-formed sequences: lead bytes from C2 (no overlong two-byte forms), no
    // surrogates, and nothing above U+10FFFF. Any other byte gives U+FFFD and advances one byte,
    // so the bytes after it are decoded on their own. For example, E2 82 AC gives 0x2000 | 0x80 |
    // 0x2C = 0x20AC.
    static int DecodeUtf8(const unsigned char*& p, const unsigned char* end, char16_t* units) {
        const unsigned char b = p[0];
        const size_t left = static_cast<size_t>(end - p);
        auto cont = [&](size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
        uint32_t cp = 0;
        size_t n = 0;
        if (b >= 0xC2 && b <= 0xDF && cont(1)) {
            cp = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            n = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
            cp = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                n = 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            cp = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                 (p[3] & 0x3Fu);
            if (cp >= 0x10000 && cp <= 0x10FFFF)
                n = 4;
        }
        if (n == 0) {
            units[0] = 0xFFFD;
            ++p;
            return 1;
        }
        p += n;
        if (cp < 0x10000) {
            units[0] = static_cast<char16_t>(cp);
            return 1;
        }
        // For U+1F600: 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
        units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        return 2;
    }

    // One character of the current destination.
    void Char(char16_t ch) {
        FGroupJustOpened = false;
        FLeadByte = 0; // a lead byte that nothing completed is dropped
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        switch (State().dest) {
        case Dest::Text:
            if (ch == 0)
                return;
            BeginChars();
            AppendUnit(ch);
            return;
        case Dest::FontTable:
            if (ch == ';')
                CommitFont();
            else
                FFontName.push_back(ch);
            return;
        case Dest::ColorTable:
            if (ch == ';') {
                // An entry with no colour word gives 0. For example,
                // "\colortbl;\red255\green0\blue0;" gives the entries 0 and 0xFF0000.
                FColors.push_back(FColorSet ? FColor : 0);
                FColor = 0;
                FColorSet = false;
            }
            return;
        case Dest::Skip:
            return;
        }
    }

    // The text so far: kept, or checked against the text expected and only counted.
    size_t TextSize() const { return FExpected ? FCount : FText.size(); }

    void AppendAscii(const unsigned char* p, size_t n) {
        if (!FExpected) {
            const size_t old = FText.size();
            FText.resize(old + n);
            char16_t* o = FText.data() + old;
            for (size_t i = 0; i < n; ++i)
                o[i] = p[i];
            return;
        }
        if (!FMismatch) {
            // On overflow, the count still advances, so Matches fails.
            if (FCount + n > FExpectedSize) {
                FMismatch = true;
            } else {
                const char16_t* e = FExpected + FCount;
                for (size_t i = 0; i < n; ++i)
                    if (e[i] != p[i]) {
                        FMismatch = true;
                        break;
                    }
            }
        }
        FCount += n;
    }

    void AppendUnit(char16_t ch) {
        if (!FExpected) {
            FText.push_back(ch);
            return;
        }
        // The flag is cleared by the first non-ASCII unit, so U+FEFF is dropped only when no text
        // was counted before it.
        if (FSkipMark) {
            FSkipMark = false;
            if (FCount == 0 && ch == 0xFEFF)
                return; // a byte-order mark the expected text does not hold
        }
        if (!FMismatch) {
            // A paragraph separator in the text is a line break of the expected text.
            if (FCount >= FExpectedSize ||
                (FExpected[FCount] != ch && !(FExpected[FCount] == u'\n' && ch == 0x2029)))
                FMismatch = true;
        }
        ++FCount;
    }

    // Starts a new run when the format changed since the last character.
    void BeginChars() {
        if (!FFormatDirty)
            return;
        FFormatDirty = false;
        const FormatKey& key = State().format;
        const int32_t pos = static_cast<int32_t>(TextSize());
        if (!FRuns.empty() && FKeys[static_cast<size_t>(FRuns.back().format)] == key)
            return;
        const int32_t index = Intern(key);
        if (!FRuns.empty() && FRuns.back().start == pos) {
            // The previous run got no characters.
            FRuns.pop_back();
            if (!FRuns.empty() && FRuns.back().format == index)
                return;
        }
        FRuns.push_back(RtfIndexedRun{pos, index});
    }

    // Returns the key's index in FKeys, adding new keys at the end; runs store these indices, so
    // they never change.
    int32_t Intern(const FormatKey& key) {
        auto [it, inserted] = FKeyIndex.try_emplace(key, static_cast<int32_t>(FKeys.size()));
        if (inserted)
            FKeys.push_back(key);
        return it->second;
    }

    // A name is stored under FFontNumber and replaces an earlier name with the same number; a name
    // of only blanks is stored as empty.
    void CommitFont() {
        // Names end at ";" and lose surrounding blanks.
        size_t b = 0, e = FFontName.size();
        while (b < e && FFontName[b] == u' ')
            ++b;
        while (e > b && FFontName[e - 1] == u' ')
            --e;
        std::string name;
        AppendUtf8(name, std::u16string_view(FFontName).substr(b, e - b));
        FFonts[FFontNumber] = std::move(name);
        FFontName.clear();
    }

    void ControlSymbolOrWord() {
        if (FP >= FEnd)
            return;
        const unsigned char c = *FP;
        if (!IsLetter(c)) {
            ++FP;
            ControlSymbol(c);
            return;
        }
        const unsigned char* wordStart = FP;
        while (FP < FEnd && IsLetter(*FP))
            ++FP;
        const std::string_view word(reinterpret_cast<const char*>(wordStart),
                                    static_cast<size_t>(FP - wordStart));
        bool hasParam = false;
        bool negative = false;
        int64_t param = 0;
        // "-" belongs to the word only when a digit follows it, so "\fs-5" gives -5.
        if (FP < FEnd && *FP == '-' && FP + 1 < FEnd && IsDigit(FP[1])) {
            negative = true;
            ++FP;
        }
        while (FP < FEnd && IsDigit(*FP)) {
            hasParam = true;
            // Digits past the cap are still consumed but no longer added, which keeps the int64_t
            // from overflowing before the int32_t clamp.
            if (param < 100000000000LL)
                param = param * 10 + (*FP - '0');
            ++FP;
        }
        if (negative)
            param = -param;
        param = std::clamp<int64_t>(param, INT32_MIN, INT32_MAX);
        // One space ends the word and is not text.
        if (FP < FEnd && *FP == ' ')
            ++FP;
        ControlWord(word, hasParam, static_cast<int32_t>(param));
    }

    void ControlSymbol(unsigned char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(c);
            return;
        case '\'': {
            // An incomplete or non-hex \' yields "?", and its bytes are left to be read as text.
            if (FEnd - FP >= 2) {
                const int h = HexValue(FP[0]), l = HexValue(FP[1]);
                if (h >= 0 && l >= 0) {
                    FP += 2;
                    // A byte of a \u's fallback counts as one of its characters.
                    if (FSkipChars > 0) {
                        --FSkipChars;
                        FGroupJustOpened = false;
                        return;
                    }
                    char16_t unit;
                    // A lead byte yields nothing yet; the next \'hh or raw byte completes it.
                    if (CodePageChar(static_cast<unsigned char>(h * 16 + l), &unit) == 1)
                        Char(unit);
                    else
                        FGroupJustOpened = false;
                    return;
                }
            }
            Char(u'?');
            return;
        }
        case '*':
            // "\*" marks the group as skipped only when it comes first in the group, so
            // "{\*\anything ...}" is dropped whole.
            if (FGroupJustOpened)
                State().dest = Dest::Skip;
            return;
        case '~':
            Char(0x00A0);
            return;
        case '_':
            Char(0x2011);
            return;
        case '\r':
        case '\n':
            Char(u'\n');
            return;
        case '\t':
            Char(u'\t');
            return;
        default: // \- (optional hyphen), \| \: and unknown symbols
            if (FSkipChars > 0)
                --FSkipChars;
            FGroupJustOpened = false;
            return;
        }
    }

    void SetStyle(uint8_t bit, bool on) {
        FormatKey& f = State().format;
        // Marks the format changed only when the bit actually flips.
        const uint8_t style = on ? (f.style | bit) : (f.style & ~bit);
        if (style != f.style) {
            f.style = style;
            FFormatDirty = true;
        }
    }

    void ControlWord(std::string_view w, bool hasParam, int32_t param) {
        FGroupJustOpened = false;
        GroupState& st = State();
        FormatKey& f = st.format;
        // The commonest words first.
        switch (w[0]) {
        case 'a':
            if (w == "ansicpg") {
                // The new code page applies only to bytes decoded afterwards.
                if (hasParam)
                    FCodePage.Set(param);
                return;
            }
            break;
        case 'b':
            if (w == "b") {
                // "\b" and "\b1" turn bold on, and "\b0" turns it off.
                SetStyle(1, !hasParam || param != 0);
                return;
            }
            if (w == "bin") {
                // Binary data: skipped whatever the destination.
                const int64_t n = std::min<int64_t>(std::max(param, 0), FEnd - FP);
                FP += n;
                return;
            }
            if (w == "blue") {
                // FColor holds 0xRRGGBB, and each colour word replaces its own byte: "\red255"
                // gives 0xFF0000.
                FColor = (FColor & 0xFFFF00u) | static_cast<uint32_t>(param & 0xFF);
                FColorSet = true;
                return;
            }
            if (w == "bullet")
                return Char(0x2022);
            break;
        case 'c':
            if (w == "cf") {
                // A "\cf" without a number selects entry 0.
                if (f.color != param) {
                    f.color = param;
                    FFormatDirty = true;
                }
                return;
            }
            if (w == "colortbl") {
                st.dest = Dest::ColorTable;
                return;
            }
            if (w == "cell")
                return Char(u'\t');
            break;
        case 'd':
            if (w == "deff") {
                FDefaultFont = param;
                return;
            }
            break;
        case 'e':
            if (w == "emdash")
                return Char(0x2014);
            if (w == "endash")
                return Char(0x2013);
            if (w == "emspace")
                return Char(0x2003);
            if (w == "enspace")
                return Char(0x2002);
            break;
        case 'f':
            if (w == "f") {
                // In the font table, "\f" chooses the entry number for the name that follows,
                // after committing any pending name.
                if (st.dest == Dest::FontTable) {
                    if (!FFontName.empty())
                        CommitFont();
                    FFontNumber = param;
                    return;
                }
                if (f.font != param) {
                    f.font = param;
                    FFormatDirty = true;
                }
                return;
            }
            if (w == "fs") {
                // A missing or non-positive size gives 24 half-points.
                const int32_t size = hasParam && param > 0 ? param : 24;
                if (f.size != size) {
                    f.size = size;
                    FFormatDirty = true;
                }
                return;
            }
            if (w == "fonttbl") {
                st.dest = Dest::FontTable;
                FFontName.clear();
                return;
            }
            break;
        case 'g':
            if (w == "green") {
                FColor = (FColor & 0xFF00FFu) | (static_cast<uint32_t>(param & 0xFF) << 8);
                FColorSet = true;
                return;
            }
            break;
        case 'i':
            if (w == "i") {
                SetStyle(2, !hasParam || param != 0);
                return;
            }
            break;
        case 'l':
            if (w == "line")
                return Char(u'\n');
            if (w == "lquote")
                return Char(0x2018);
            if (w == "ldblquote")
                return Char(0x201C);
            break;
        case 'p':
            if (w == "par")
                return Char(u'\n');
            // Paragraph formatting is not tracked.
            if (w == "pard")
                return;
            if (w == "plain") {
                // Resets to the FormatKey defaults: default font, 24 half-points, automatic
                // colour, no style.
                FormatKey plain;
                if (!(f == plain)) {
                    f = plain;
                    FFormatDirty = true;
                }
                return;
            }
            break;
        case 'r':
            if (w == "red") {
                FColor = (FColor & 0x00FFFFu) | (static_cast<uint32_t>(param & 0xFF) << 16);
                FColorSet = true;
                return;
            }
            if (w == "rquote")
                return Char(0x2019);
            if (w == "rdblquote")
                return Char(0x201D);
            if (w == "row")
                return Char(u'\n');
            break;
        case 't':
            if (w == "tab")
                return Char(u'\t');
            break;
        case 'u':
            if (w == "u") {
                int32_t v = param;
                // Negative values are the signed 16-bit form: -3913 + 65536 = 61623.
                if (v < 0)
                    v += 65536;
                const char16_t ch = v >= 0 && v <= 0xFFFF ? static_cast<char16_t>(v) : 0xFFFD;
                Char(ch);
                // The next st.uc characters, bytes or control words are the fallback and are
                // dropped.
                FSkipChars = st.uc;
                return;
            }
            if (w == "uc") {
                // Kept per group, so the value reverts at "}".
                st.uc = std::clamp(param, 0, 1000);
                return;
            }
            if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" ||
                w == "uldash" || w == "ulwave") {
                SetStyle(4, !hasParam || param != 0);
                return;
            }
            if (w == "ulnone") {
                SetStyle(4, false);
                return;
            }
            break;
        default:
            break;
        }
        // The whole group is skipped, including groups nested inside it, which copy the
        // destination.
        if (IsSkippedDestination(w)) {
            st.dest = Dest::Skip;
            return;
        }
        // Any other word is ignored; as part of a \u fallback it counts as one character.
        if (FSkipChars > 0)
            --FSkipChars;
    }

    // A key with font -1 takes \deff. A missing font leaves the name empty, and a colour outside
    // the table keeps the default colour. Keys that differ can resolve equal (font -1 and font 0
    // under \deff0), so remap sends each key index to its merged format.
    RtfIndexedContent Finish() {
        RtfIndexedContent out;
        // Resolve font names and colours, then merge formats that came out equal.
        std::vector<TextFormat> resolved;
        resolved.reserve(FKeys.size());
        for (const FormatKey& k : FKeys) {
            TextFormat t;
            const int32_t font = k.font < 0 ? FDefaultFont : k.font;
            if (auto it = FFonts.find(font); it != FFonts.end())
                t.fontName = it->second;
            t.sizeHalfPoints = k.size;
            t.bold = (k.style & 1) != 0;
            t.italic = (k.style & 2) != 0;
            t.underline = (k.style & 4) != 0;
            if (k.color >= 0 && static_cast<size_t>(k.color) < FColors.size())
                t.color = FColors[static_cast<size_t>(k.color)];
            resolved.push_back(std::move(t));
        }
        std::vector<int32_t> remap(resolved.size());
        std::unordered_map<TextFormat, int32_t, TextFormatHash> seen;
        for (size_t i = 0; i < resolved.size(); ++i) {
            auto [it, inserted] =
                seen.try_emplace(resolved[i], static_cast<int32_t>(out.formats.size()));
            if (inserted)
                out.formats.push_back(resolved[i]);
            remap[i] = it->second;
        }
        // Drop a trailing run without characters and merge equal neighbours.
        if (!FRuns.empty() && FRuns.back().start == static_cast<int32_t>(TextSize()))
            FRuns.pop_back();
        out.runs.reserve(FRuns.size());
        for (const RtfIndexedRun& r : FRuns) {
            const int32_t fmt = remap[static_cast<size_t>(r.format)];
            if (!out.runs.empty() && out.runs.back().format == fmt)
                continue;
            out.runs.push_back(RtfIndexedRun{r.start, fmt});
        }
        // In compare mode FText was never filled, so the text comes back empty.
        out.text = std::move(FText);
        return out;
    }

    const unsigned char* FP;
    const unsigned char* FEnd;
    RawByteEncoding FRaw;
    CodePage FCodePage;          // of \'hh and, when FRaw is Windows1252, of raw bytes
    unsigned char FLeadByte = 0; // the first byte of a two-byte character, waiting
    std::vector<GroupState> FStack;
    std::u16string FText;
    // Checking instead of keeping.
    const char16_t* FExpected;
    size_t FExpectedSize;
    bool FSkipMark;
    // Units counted in compare mode; run starts are positions in this count.
    size_t FCount = 0;
    bool FMismatch = false;
    std::vector<RtfIndexedRun> FRuns;
    std::vector<FormatKey> FKeys;
    std::unordered_map<FormatKey, int32_t, FormatKeyHash> FKeyIndex;
    // Starts set, so the first character always opens the first run.
    bool FFormatDirty = true;
    bool FGroupJustOpened = false;
    int32_t FSkipChars = 0;
    // Tables.
    int32_t FDefaultFont = 0;
    std::map<int32_t, std::string> FFonts;
    // The number under which the next committed font name is stored.
    int32_t FFontNumber = 0;
    std::u16string FFontName;
    std::vector<uint32_t> FColors;
    uint32_t FColor = 0;
    bool FColorSet = false;
};

// Writes digits least significant first into buf, then appends them reversed.
void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    int n = 0;
    const bool neg = v < 0;
    uint64_t u = neg ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
        out.push_back('-');
    while (n)
        out.push_back(buf[--n]);
}

// Only the low byte is written; used for units below 0x20, for example 0x1B gives \'1b.
void AppendHexEscape(std::string& out, char16_t ch) {
    static const char hex[] = "0123456789abcdef";
    out += "\\'";
    out.push_back(hex[(ch >> 4) & 15]);
    out.push_back(hex[ch & 15]);
}

} // namespace

RtfIndexedContent ReadRtfIndexed(std::string_view rtf, RawByteEncoding raw) {
    return Reader(rtf, raw).Run();
}

// Runs the reader in compare mode, so the text is empty and run starts count units of the expected
// text.
RtfIndexedContent CheckRtfText(std::string_view rtf, RawByteEncoding raw,
                               std::u16string_view expected, bool skipMark, bool& matches) {
    Reader reader(rtf, raw, &expected, skipMark);
    RtfIndexedContent out = reader.Run();
    matches = reader.Matches();
    return out;
}

RtfContent ReadRtf(std::string_view rtf, RawByteEncoding raw) {
    RtfIndexedContent in = ReadRtfIndexed(rtf, raw);
    RtfContent out;
    const auto total = static_cast<int32_t>(in.text.size());
    out.runs.reserve(in.runs.size());
    for (size_t i = 0; i < in.runs.size(); ++i) {
        // Each run extends to the next run's start, and the last one to the end of the text:
        // starts 0 and 5 in 12 units give lengths 5 and 7.
        const int32_t end = i + 1 < in.runs.size() ? in.runs[i + 1].start : total;
        out.runs.push_back(FormatRun{in.runs[i].start, end - in.runs[i].start,
                                     in.formats[static_cast<size_t>(in.runs[i].format)]});
    }
    out.text = std::move(in.text);
    return out;
}

std::string WriteRtf(const std::u16string& text, const std::vector<FormatRun>& runs) {
    // Tables of the fonts and colours the runs use, in order of first use.
    std::vector<std::string> fonts;
    std::vector<uint32_t> colors;
    // Returns a value's position in the table, adding it at the end if absent.
    auto indexOf = [](auto& list, const auto& value) {
        auto it = std::find(list.begin(), list.end(), value);
        if (it == list.end()) {
            list.push_back(value);
            return static_cast<int>(list.size() - 1);
        }
        return static_cast<int>(it - list.begin());
    };
    for (const FormatRun& r : runs) {
        indexOf(fonts, r.format.fontName);
        indexOf(colors, r.format.color);
    }
    if (fonts.empty())
        fonts.emplace_back();

    std::string out;
    out.reserve(text.size() + text.size() / 4 + 256);
    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f";
        AppendInt(out, static_cast<int64_t>(i));
        out += ' ';
        std::u16string name = DecodeText(fonts[i], TextEncoding::Utf8);
        for (char16_t ch : name) {
            if (ch == ';')
                continue; // ends a name: cannot be part of one
            if (ch >= 0x20 && ch < 0x80) {
                if (ch == '\\' || ch == '{' || ch == '}')
                    out.push_back('\\');
                out.push_back(static_cast<char>(ch));
            } else if (ch < 0x20) {
                AppendHexEscape(out, ch);
            } else {
                out += "\\u";
                AppendInt(out, static_cast<int16_t>(ch));
                out += " ?"; // the space ends the word before its fallback
            }
        }
        out += ";}";
    }
    // The empty first entry is the automatic colour, so a colour's \cf number is its table
    // position plus one.
    out += "}{\\colortbl;";
    for (uint32_t c : colors) {
        out += "\\red";
        AppendInt(out, (c >> 16) & 0xFF);
        out += "\\green";
        AppendInt(out, (c >> 8) & 0xFF);
        out += "\\blue";
        AppendInt(out, c & 0xFF);
        out += ';';
    }
    out += "}\n\\pard\\plain ";

    auto writeText = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const char16_t ch = text[i];
            if (ch >= 0x20 && ch < 0x80) {
                if (ch == '\\' || ch == '{' || ch == '}')
                    out.push_back('\\');
                out.push_back(static_cast<char>(ch));
            } else if (ch == '\n') {
                out += "\\par\n";
            } else if (ch == '\t') {
                out += "\\tab ";
            } else if (ch < 0x20) {
                AppendHexEscape(out, ch);
            } else {
                out += "\\u";
                AppendInt(out, static_cast<int16_t>(ch));
                out += " ?"; // the space ends the word before its fallback
            }
        }
    };

    size_t pos = 0;
    for (const FormatRun& r : runs) {
        // Run bounds are clipped to the text. Text in a gap before a run is written in the format
        // before it, and text after the last run is written in the last run's format.
        const size_t start = std::min(text.size(), static_cast<size_t>(std::max(0, r.start)));
        const size_t end =
            std::min(text.size(), start + static_cast<size_t>(std::max(0, r.length)));
        if (start > pos)
            writeText(pos, start); // a gap between runs: in the previous format
        const TextFormat& f = r.format;
        out += "\\plain\\f";
        // The tables were built from these same runs, so this finds an existing entry.
        AppendInt(out, indexOf(fonts, f.fontName));
        out += "\\fs";
        AppendInt(out, f.sizeHalfPoints);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        out += "\\cf";
        AppendInt(out, indexOf(colors, f.color) + 1);
        out += ' ';
        writeText(start, end);
        pos = std::max(pos, end);
    }
    if (pos < text.size())
        writeText(pos, text.size());
    out += "}";
    return out;
}

} // namespace brindle
