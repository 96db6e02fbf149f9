// SPDX-License-Identifier: GPL-3.0-or-later
// Character classes and fast scanning helpers shared by the tokenizers' sources.
#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brindle::scan {

// Character classes. Every class leaves out byte 0, so a loop over a class stops at the
// sentinel without testing for it.
enum : uint16_t {
    ccLetter = 1 << 0,     // A-Z a-z
    ccDigit = 1 << 1,      // 0-9
    ccUnderscore = 1 << 2, // _
    ccWordPunct = 1 << 3,  // ! ( ) * , (may start a word of running text)
    ccNumberTail = 1 << 4, // + - . 0-9 E e
    ccHex = 1 << 5,        // 0-9 A-F a-f
    ccEntity = 1 << 6,     // # 0-9 A-Z a-z
};
constexpr uint16_t ccWordBody = ccLetter | ccDigit | ccUnderscore;
constexpr uint16_t ccWordStart = ccLetter | ccUnderscore | ccWordPunct;
constexpr uint16_t ccIdentStart = ccLetter | ccUnderscore;

constexpr std::array<uint16_t, 256> MakeClasses() {
    std::array<uint16_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= ccLetter | ccEntity;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= ccLetter | ccEntity;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= ccDigit | ccNumberTail | ccHex | ccEntity;
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] |= ccHex;
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] |= ccHex;
    t['_'] |= ccUnderscore;
    for (char c : {'!', '(', ')', '*', ','})
        t[static_cast<unsigned char>(c)] |= ccWordPunct;
    for (char c : {'+', '-', '.', 'E', 'e'})
        t[static_cast<unsigned char>(c)] |= ccNumberTail;
    t['#'] |= ccEntity;
    return t;
}
constexpr std::array<uint16_t, 256> Classes = MakeClasses();

inline bool Is(char c, uint16_t mask) {
    return (Classes[static_cast<unsigned char>(c)] & mask) != 0;
}

// The buffer extends this far beyond the window, so that a 16-byte load starting at the
// sentinel stays inside it.
constexpr int32_t BufferPadding = 16;

#if defined(__SSE2__)
inline int Mask16(__m128i v) {
    return _mm_movemask_epi8(v);
}
inline __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// The first byte at or after p that is a or zero. The sentinel ends the search at the
// latest; the loads may read up to 15 bytes beyond it, into the padding.
inline char* FindByteOrZero(char* p, char a) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(a);
    const __m128i zero = _mm_setzero_si128();
    for (;;) {
        const __m128i v = Load16(p);
        const int m = Mask16(_mm_or_si128(_mm_cmpeq_epi8(v, wanted), _mm_cmpeq_epi8(v, zero)));
        if (m != 0)
            return p + __builtin_ctz(static_cast<unsigned>(m));
        p += 16;
    }
#else
    while (*p != a && *p != 0)
        ++p;
    return p;
#endif
}

// The first byte at or after p that is not a letter, digit or "_" (the sentinel at the
// latest), as the loop over ccWordBody finds it, sixteen bytes at a time.
inline char* SkipWordBody(char* p) {
#if defined(__SSE2__)
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i letterBase = _mm_set1_epi8(static_cast<char>(128 - 'a'));
    const __m128i letterLimit = _mm_set1_epi8(static_cast<char>(-128 + 26));
    const __m128i digitBase = _mm_set1_epi8(static_cast<char>(128 - '0'));
    const __m128i digitLimit = _mm_set1_epi8(static_cast<char>(-128 + 10));
    const __m128i underscore = _mm_set1_epi8('_');
    for (;;) {
        const __m128i v = Load16(p);
        // Unsigned range tests done as signed ones: x - lo + 128 < -128 + count.
        const __m128i letter =
            _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, caseBit), letterBase), letterLimit);
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(v, digitBase), digitLimit);
        const __m128i word =
            _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, underscore));
        const unsigned other = ~static_cast<unsigned>(Mask16(word)) & 0xFFFFu;
        if (other != 0)
            return p + __builtin_ctz(other);
        p += 16;
    }
#else
    while (Is(*p, ccWordBody))
        ++p;
    return p;
#endif
}

// Bytes that end a run of a declaration's ordinary bytes: ";", ":" and the white space
// that entries leave out.
inline bool IsDeclarationStop(char c) {
    switch (c) {
    case ';':
    case ':':
    case '\r':
    case '\n':
    case '\t':
    case ' ':
        return true;
    default:
        return false;
    }
}

} // namespace brindle::scan
