// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace brindle {

namespace {

// Unicode of the Windows-1252 bytes 80 to 9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the well-formed UTF-8 sequence at p (end excluded), or 0 when it is not one.
inline size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    // Callers pass only p < end, so p[0] is always readable; an ASCII byte is a whole sequence by
    // itself.
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    // left keeps every continuation read inside the bytes: a lead E2 with only one byte left
    // returns 0 instead of reading past end.
    const size_t left = static_cast<size_t>(end - p);
    auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    // C0 and C1 are left out because they could only give overlong forms of U+0000 to U+007F.
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && cont(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !cont(p[1]) || !cont(p[2]))
            return 0;
        // E0 followed by 80 to 9F would encode a value below U+0800, which two bytes already hold.
        if (b == 0xE0 && p[1] < 0xA0)
            return 0; // overlong
        // ED A0 to ED BF would encode U+D800 to U+DFFF, the surrogates that UTF-16 reserves.
        if (b == 0xED && p[1] >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3]))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0; // overlong
        if (b == 0xF4 && p[1] >= 0x90)
            return 0; // past U+10FFFF
        return 4;
    }
    // Lone continuation bytes 80 to BF, and the leads C0, C1 and F5 to FF, start no sequence.
    return 0;
}

inline bool AllAscii8(const unsigned char* p) {
    // memcpy reads the 8 bytes without any alignment demand; the mask tests the top bit of every
    // byte, so the answer is the same in either byte order.
    uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ULL) == 0;
}

} // namespace

std::u16string_view LineBreakText(LineBreak lb) {
    switch (lb) {
    case LineBreak::Lf:
        return u"\n";
    case LineBreak::CrLf:
        return u"\r\n";
    case LineBreak::Cr:
        return u"\r";
    case LineBreak::ParaSep:
        return u"\u2029";
    case LineBreak::None:
        break;
    }
    return {};
}

size_t FirstInvalidUtf8(std::string_view bytes) {
    const auto start = reinterpret_cast<const unsigned char*>(bytes.data());
    auto p = start;
    const auto end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes are skipped at once; the 8-byte read needs at least 8 bytes left, so a
        // shorter tail goes sequence by sequence.
        if (end - p >= 8 && AllAscii8(p)) {
            p += 8;
            continue;
        }
        const size_t n = Utf8SequenceLength(p, end);
        // The offset is that of the sequence's lead byte even when a later continuation byte is
        // the bad one: for 41 C3 28 it is 1.
        if (n == 0)
            return size_t(p - start);
        p += n;
    }
    return std::string_view::npos;
}

bool IsValidUtf8(std::string_view bytes) {
    return FirstInvalidUtf8(bytes) == std::string_view::npos;
}

namespace {

// Whether bytes after a UTF-16 mark are whole units with every surrogate paired.
bool IsWellFormedUtf16(std::string_view bytes, bool bigEndian) {
    // An odd count cannot be whole 16-bit units.
    if (bytes.size() % 2 != 0)
        return false;
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size() / 2;
    // unit(i) joins the i-th byte pair in the mark's order: the bytes 3D D8 give D83D
    // little-endian and 3DD8 big-endian.
    auto unit = [&](size_t i) {
        return bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                         : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    };
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate must be followed by a low one, and the pair is then stepped over
            // together.
            if (i + 1 >= n || unit(i + 1) < 0xDC00 || unit(i + 1) > 0xDFFF)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
    // The UTF-16 marks are tested first. A mark whose rest is not well formed falls through, and
    // since FF and FE never occur in UTF-8 such bytes end as Windows-1252: FF FE 41 does.
    if (bytes.starts_with("\xFF\xFE") && IsWellFormedUtf16(bytes.substr(2), false))
        return TextEncoding::Utf16Le;
    if (bytes.starts_with("\xFE\xFF") && IsWellFormedUtf16(bytes.substr(2), true))
        return TextEncoding::Utf16Be;
    // A UTF-8 mark followed by invalid bytes fails the plain UTF-8 test as well and becomes
    // Windows-1252.
    if (bytes.starts_with("\xEF\xBB\xBF") && IsValidUtf8(bytes.substr(3)))
        return TextEncoding::Utf8Bom;
    // Empty input counts as valid UTF-8.
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

size_t EncodingPrefixLength(TextEncoding encoding) {
    // Taken from EncodingPrefix so that the length and the bytes cannot disagree.
    return EncodingPrefix(encoding).size();
}

std::string_view EncodingPrefix(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16Le:
        return "\xFF\xFE";
    case TextEncoding::Utf16Be:
        return "\xFE\xFF";
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    return {};
}

char16_t Cp1252ToUnicode(unsigned char byte) {
    // Only 80 to 9F go through the table; every other byte is the code point of the same value, so
    // E9 gives U+00E9.
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
}

bool UnicodeToCp1252(char16_t ch, unsigned char& byte) {
    // Characters below 80 and from A0 to FF are their own byte.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    // The rest are looked up in the table, so U+20AC gives 80 and U+0081 gives 81, undoing
    // Cp1252ToUnicode for every byte.
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == ch) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

size_t DecodeText(std::string_view bytes, TextEncoding encoding, char16_t* out) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    char16_t* o = out;
    if (encoding == TextEncoding::Windows1252) {
        for (; p < end; ++p)
            *o++ = Cp1252ToUnicode(*p);
        return static_cast<size_t>(o - out);
    }
    if (IsUtf16(encoding)) {
        const bool big = encoding == TextEncoding::Utf16Be;
        // Each unit needs two bytes, so an odd last byte is never read.
        for (; end - p >= 2; p += 2)
            *o++ = big ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
        return static_cast<size_t>(o - out);
    }
    while (p < end) {
        // The same eight-byte ASCII fast path as FirstInvalidUtf8.
        if (end - p >= 8 && AllAscii8(p)) {
            for (int i = 0; i < 8; ++i)
                o[i] = p[i];
            o += 8;
            p += 8;
            continue;
        }
        const unsigned char b = *p;
        const size_t n = Utf8SequenceLength(p, end);
        switch (n) {
        case 1:
            *o++ = b;
            break;
        case 2:
            *o++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
            break;
        case 3:
            *o++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            break;
        case 4: {
            // Values above FFFF become a surrogate pair: F0 9F 98 80 gives 1F600; less 10000 that
            // is F600, whose top ten bits 3D give D83D and whose low ten bits 200 give DE00.
            const uint32_t cp = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) |
                                ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            break;
        }
        // Each bad byte gives one U+FFFD and only that byte is skipped, so the next byte is tried
        // as a lead. No byte yields more than one unit, which is why out needs room for only
        // bytes.size() units.
        default:
            *o++ = 0xFFFD;
            p += 1;
            continue;
        }
        p += n;
    }
    return static_cast<size_t>(o - out);
}

std::u16string DecodeText(std::string_view bytes, TextEncoding encoding) {
    // Sized for the most units the bytes can give, then cut to the count written.
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeText(bytes, encoding, out.data()));
    return out;
}

bool EncodeText(std::u16string_view text, TextEncoding encoding, std::string& out) {
    const size_t oldSize = out.size();
    if (encoding == TextEncoding::Windows1252) {
        out.resize(oldSize + text.size());
        char* o = out.data() + oldSize;
        for (char16_t ch : text) {
            unsigned char b;
            if (!UnicodeToCp1252(ch, b)) {
                // Drops whatever this call wrote, leaving out as it was before the call.
                out.resize(oldSize);
                return false;
            }
            *o++ = static_cast<char>(b);
        }
        return true;
    }
    if (IsUtf16(encoding)) {
        const bool big = encoding == TextEncoding::Utf16Be;
        // Units go out as they are, paired or not, two bytes each.
        out.resize(oldSize + 2 * text.size());
        char* o = out.data() + oldSize;
        for (char16_t ch : text) {
            const char hi = static_cast<char>(ch >> 8);
            const char lo = static_cast<char>(ch & 0xFF);
            *o++ = big ? hi : lo;
            *o++ = big ? lo : hi;
        }
        return true;
    }
    // Only an estimate; push_back grows the string past it when needed.
    out.reserve(oldSize + text.size() + text.size() / 2);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = text[i];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // D83D then DE00 gives 10000 + (3D << 10) + 200 = 1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                // A lone or reversed surrogate becomes U+FFFD, which the three-byte branch writes
                // as EF BF BD.
                cp = 0xFFFD;
            }
        }
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

bool CanEncode(std::u16string_view text, TextEncoding encoding) {
    // Only Windows-1252 lacks characters: UTF-8 replaces lone surrogates and UTF-16 writes any
    // unit.
    if (encoding != TextEncoding::Windows1252)
        return true;
    unsigned char b;
    for (char16_t ch : text)
        if (!UnicodeToCp1252(ch, b))
            return false;
    return true;
}

std::string TextAsConverted(std::string bytes) {
    // Detection sees the whole file, mark included.
    const TextEncoding encoding = DetectEncoding(bytes);
    if (IsUtf16(encoding)) {
        const std::u16string units =
            DecodeText(std::string_view(bytes).substr(EncodingPrefixLength(encoding)), encoding);
        std::string utf8;
        EncodeText(units, TextEncoding::Utf8, utf8);
        return utf8;
    }
    // UTF-8 with or without a mark, and Windows-1252, come back byte for byte, mark included.
    return bytes;
}

bool HasFrameMarks(std::u16string_view text) {
    // Or-ing 1 maps FDD0 onto FDD1, so only those two characters count.
    return std::any_of(text.begin(), text.end(), IsFrameMark);
}

bool HasFrameMarkStandIns(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), IsFrameMarkStandIn);
}

} // namespace brindle
