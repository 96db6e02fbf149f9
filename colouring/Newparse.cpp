/*
 * Tokenizers that read a stream through a sliding buffer, one token per NextToken call, with one
 * subclass per input language: running text, HTML, CSS, CSV, expressions, Pascal and an extended
 * Pascal. Refill keeps every byte from the current token's start, reads up to a window of
 * FBufferSize more, ends the scan region after the window's last line feed and marks that end with
 * a zero byte. Scanning loops stop at any zero and call Resume, which refills only at that
 * sentinel; a refill can move the buffer, so positions are kept as offsets and callers go on from
 * the pointer Resume returns. Token text is cut from the buffer between stored offsets, and
 * HandBack seeks the stream back to the current token's start once the parser is done with it.
 */
#include "colouring/Newparse.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brindle {

namespace {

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
// Besides letters and "_", the punctuation bits let "!", "(", ")", "*" and "," start a word in
// ScanText, so "(x" is one symbol.
constexpr uint16_t ccWordStart = ccLetter | ccUnderscore | ccWordPunct;
constexpr uint16_t ccIdentStart = ccLetter | ccUnderscore;

// Built at compile time; byte 0 and every byte above 127 stay 0, in no class. "E" and "e" carry
// the letter, hex, entity and number-tail bits at once.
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

// The cast makes bytes above 127 index entries 128 to 255 rather than a negative position.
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
        // One mask bit per byte equal to a or to zero; the lowest set bit is the first hit, so m =
        // 0b100 returns p + 2.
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
    // OR with 0x20 folds "A".."Z" onto "a".."z", and adding 128 - "a" moves "a".."z" to -128..-103
    // as signed bytes. For "c" (0x63) the sum is 0x82, that is -126, below -102, so it is a
    // letter; "{" (0x7B) gives -102 and is not.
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
        // Bits of the bytes outside the word class; the zero sentinel is among them, so the loop
        // ends there at the latest.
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
    // Used by SplitDeclarations, which copies the bytes between two stops in one append and then
    // deals with the stop itself.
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

// Read by each parser's Init, so SetBufferSizeForTesting affects only parsers built after it.
int32_t gBufferSize = ParseBufferSize;

void WriteToStderr(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

StreamErrorHandler& ErrorHandler() {
    // A function-local static, set up on first use, holding the handler that Refill calls on a
    // stream error.
    static StreamErrorHandler handler = WriteToStderr;
    return handler;
}

} // namespace

void SetStreamErrorHandler(StreamErrorHandler handler) {
    // An empty handler restores the one that writes the message and a line break to stderr.
    ErrorHandler() = handler ? std::move(handler) : WriteToStderr;
}

void TCustomParser::SetBufferSizeForTesting(int32_t size) {
    // Sizes below 4 are raised to 4.
    gBufferSize = std::max<int32_t>(size, 4);
}

// ---------------------------------------------------------------------------------------
// TCustomParser

TCustomParser::TCustomParser(TStream* stream, Deferred) : FInput(stream) {
    // The Deferred forms set up the buffer but read no token; each concrete constructor below
    // reads the first one itself.
    Init();
}

TCustomParser::TCustomParser(const std::string& text, Deferred)
    : FOwnedInput(std::make_unique<TStringStream>(text)), FInput(FOwnedInput.get()) {
    Init();
}

TCustomParser::TCustomParser(TStream* stream) : TCustomParser(stream, Deferred{}) {
    ReadFirstToken();
}

TCustomParser::TCustomParser(const std::string& text) : TCustomParser(text, Deferred{}) {
    ReadFirstToken();
}

void TCustomParser::Init() {
    // The window size is fixed here, so later changes to gBufferSize leave this parser alone. The
    // buffer is zero-filled, so the scan at offset 0 meets a zero before any input is read.
    FBufferSize = gBufferSize;
    // The first window starts at 0; its sentinel lies before FBufferSize.
    FBuffer.assign(static_cast<size_t>(FBufferSize + BufferPadding), 0);
}

// A constructor that throws never gets its destructor run, so the bytes read so far are handed
// back here before the exception goes on.
void TCustomParser::ReadFirstToken() {
    try {
        NextToken();
    } catch (...) {
        HandBack();
        throw;
    }
}

TCustomParser::~TCustomParser() {
    HandBack();
}

void TCustomParser::HandBack() noexcept {
    // FHandedBack turns a second call, such as the destructor's after an earlier hand-back, into
    // nothing.
    if (FHandedBack || !FInput)
        return;
    FHandedBack = true;
    // Everything read from the stream from the current token's start on goes back,
    // including the bytes read behind the scan region.
    const int64_t unread = static_cast<int64_t>(FDataEnd) - FTokenStart;
    // For FDataEnd = 100 and FTokenStart = 40, the stream moves back 60 bytes and stands at the
    // token's first byte; a failed Seek is swallowed, as the method is noexcept.
    if (unread <= 0)
        return;
    try {
        FInput->Seek(-unread, SeekOrigin::Current);
    } catch (...) {
        // A stream that cannot seek keeps its position.
    }
}

void TCustomParser::RaiseError(const std::string& message) {
    // Every parse error carries the current line number, so FLineNumber must be up to date before
    // the throw.
    throw EParserError(message + " on line " + std::to_string(FLineNumber));
}

void TCustomParser::Refill() {
    char* b = Buf();
    // The byte the previous sentinel overwrote goes back before any bytes move.
    b[FScanEnd] = FSavedChar;

    // Drop what lies before the token in progress.
    const int32_t keep = FTokenStart;
    if (keep > 0) {
        // Keeps the token in progress: for keep = 40, FSourcePtr = 90 and FDataEnd = 100, the
        // moved buffer has FSourcePtr 50 and FDataEnd 60, and FBufferOrigin grows by 40.
        std::memmove(b, b + keep, static_cast<size_t>(FDataEnd - keep));
        FBufferOrigin += keep;
        FTokenStart = 0;
        // A value outside the kept part belongs to an earlier token.
        FValueStart = std::max(FValueStart - keep, 0);
        FValueEnd = std::max(FValueEnd - keep, 0);
        FSourcePtr -= keep;
        FDataEnd -= keep;
    }

    // The window: FBufferSize bytes from the scan position.
    const int32_t windowEnd = FSourcePtr + FBufferSize;
    // A token kept across several refills can outgrow the buffer; it then grows at least twofold
    // and keeps the padding after the window. Pointers into the old storage no longer hold.
    if (static_cast<int32_t>(FBuffer.size()) < windowEnd + BufferPadding) {
        FBuffer.resize(
            std::max<size_t>(static_cast<size_t>(windowEnd + BufferPadding), FBuffer.size() * 2));
        b = Buf();
    }
    // Only the bytes the window lacks are asked for; a read of 0 or less marks the end of input,
    // and a larger count than asked is capped.
    if (!FInputDone && FDataEnd < windowEnd) {
        try {
            const int32_t wanted = windowEnd - FDataEnd;
            const int32_t n = FInput->Read(b + FDataEnd, wanted);
            if (n > 0)
                FDataEnd += std::min(n, wanted);
            else
                FInputDone = true;
        } catch (const EStreamError&) {
            // A failing stream ends the input without an exception reaching the caller: the
            // handler gets a message with the byte at the scan position, if there is one, and
            // scanning goes on over the bytes already read.
            FInputDone = true;
            FInputFailed = true;
            std::string message = "FSourcePtr^ = ";
            if (FSourcePtr < FDataEnd && b[FSourcePtr] != 0)
                message += b[FSourcePtr];
            ErrorHandler()(message);
        }
    }

    FScanEnd = FDataEnd;
    // A short read means the end of input, and the scan region then runs to the last byte read.
    if (FDataEnd == windowEnd) {
        // A full window: the scan region ends after its last line feed, looked for from
        // the window's second-to-last byte down to its second byte.
        const char* first = b + FSourcePtr + 1;
        const char* last = b + windowEnd - 2;
        const void* lf = memrchr(first, '\n', static_cast<size_t>(last - first + 1));
        if (!lf) {
            // Without a line feed, the sentinel goes in at the scan position first, so the buffer
            // keeps its usual form when the error is thrown.
            FScanEnd = FSourcePtr;
            FSavedChar = b[FScanEnd];
            b[FScanEnd] = 0;
            RaiseError("Line too long");
        }
        FScanEnd = Index(static_cast<const char*>(lf)) + 1;
    }
    FSavedChar = b[FScanEnd];
    b[FScanEnd] = 0;
}

char* TCustomParser::Resume(char* p) {
    const int32_t pos = Index(p);
    // A zero before FScanEnd is a zero byte of the input; at FScanEnd it is the sentinel, and that
    // is the real end only once the input is done and nothing lies after it.
    if (pos != FScanEnd || (FInputDone && FScanEnd == FDataEnd))
        return p; // a zero byte of the input, or its end
    FSourcePtr = pos;
    Refill();
    // The buffer may have moved, so callers go on from the returned pointer and drop any they
    // held.
    return ScanPtr();
}

void TCustomParser::SkipWhitespaceRun() {
    char* p = ScanPtr();
    // Line feeds are counted in a local and stored before each Resume, so a "Line too long" error
    // reports the current line.
    int32_t lines = FLineNumber;
    for (;;) {
        // Bytes 1 to 32; byte 0 wraps round to the top and ends the loop.
        unsigned char c = static_cast<unsigned char>(*p);
        // For " " (32), c - 1 is 31 and the byte is skipped; for "!" (33) it is 32 and the run
        // ends.
        while (static_cast<unsigned char>(c - 1) < 32) {
            lines += c == '\n';
            c = static_cast<unsigned char>(*++p);
        }
        if (c != 0)
            break;
        FLineNumber = lines;
        // Moving the token start to p lets Refill drop the white space already skipped.
        FTokenStart = FValueStart = FValueEnd = Index(p);
        p = Resume(p);
        // A zero after Resume is the end of input or a zero byte in it; either one ends the run.
        if (*p == 0)
            break;
    }
    FLineNumber = lines;
    FSourcePtr = Index(p);
}

// No class contains byte 0, so the inner loop stops at the sentinel; Resume then either refills
// and the run goes on, or reports the end.
char* TCustomParser::RunWhile(char* p, uint16_t mask) {
    for (;;) {
        while (Is(*p, mask))
            ++p;
        if (*p != 0)
            return p;
        char* q = Resume(p);
        if (*q == 0)
            return q;
        p = q;
    }
}

// Returns a pointer at a, or at the zero that ends the input or is a zero byte of it.
char* TCustomParser::RunUntil(char* p, char a) {
    for (;;) {
        p = FindByteOrZero(p, a);
        if (*p == a)
            return p;
        char* q = Resume(p);
        if (*q == 0)
            return q;
        p = q;
    }
}

uint8_t TCustomParser::CollectBody(char* v, uint8_t kind, char close) {
    // The value start is stored as an offset before scanning, so a refill inside RunUntil shifts
    // it with the buffer. For "<b>" the value is "b" and the token ends after ">"; without a close
    // the token runs to the end and is marked open.
    FValueStart = Index(v);
    char* e = RunUntil(v, close);
    FValueEnd = Index(e);
    if (*e == close) {
        ++e;
    } else {
        FTokenClosed = false;
    }
    FSourcePtr = Index(e);
    return kind;
}

uint8_t TCustomParser::ScanChar(char* p) {
    // The byte itself is the token kind; a zero does not advance, so repeated calls at the end
    // keep returning 0.
    const uint8_t kind = static_cast<uint8_t>(*p);
    if (kind != 0)
        ++p;
    FSourcePtr = Index(p);
    return kind;
}

// The first byte, a digit or "-", is taken as read. "12" is tkInteger; "12.5", "1e5" and "1-2"
// have a tail and are tkNumber; "-" alone is tkInteger with the text "-".
uint8_t TCustomParser::ScanNumber(char* p) {
    p = RunWhile(p + 1, ccDigit);
    // Offsets from the token start survive a refill; pointers do not.
    const int32_t digitsEnd = Index(p) - FTokenStart;
    p = RunWhile(p, ccNumberTail);
    FSourcePtr = Index(p);
    return FSourcePtr - FTokenStart == digitsEnd ? tkInteger : tkNumber;
}

// Base scanning takes one byte per token, with no white-space skip and no new token start.
uint8_t TCustomParser::NextToken() {
    Token = ScanChar(ScanPtr());
    return Token;
}

// Both texts are cut from the current buffer, so they hold for the current token only; the next
// NextToken can move or drop its bytes.
std::string TCustomParser::SourceText() const {
    return std::string(FBuffer.data() + FTokenStart, FBuffer.data() + FSourcePtr);
}

std::string TCustomParser::ValueText() const {
    return std::string(FBuffer.data() + FValueStart, FBuffer.data() + FValueEnd);
}

std::string TCustomParser::TokenText() {
    return Token == tkString ? ValueText() : SourceText();
}

// ---------------------------------------------------------------------------------------
// TTextParser

TTextParser::TTextParser(TStream* stream) : TCustomParser(stream, Deferred{}) {
    ReadFirstToken();
}

TTextParser::TTextParser(const std::string& text) : TCustomParser(text, Deferred{}) {
    ReadFirstToken();
}

uint8_t TTextParser::ScanText(char* p) {
    // A word starts with a letter, "_" or word punctuation and goes on over word characters:
    // "don't" and "well-known" are one symbol each, while in "well- " the word ends before the
    // "-".
    if (Is(*p, ccWordStart)) {
        ++p;
        for (;;) {
            p = SkipWordBody(p);
            const char c = *p;
            if (c == '\'' || c == '-') {
                // Taken, with the byte after it, only when a word character follows.
                char* q = p + 1;
                if (*q == 0)
                    q = Resume(q);
                if (!Is(*q, ccWordBody)) {
                    // Refill keeps every byte from the token start, so q - 1 is still the
                    // apostrophe or hyphen after a Resume.
                    p = q - 1;
                    break;
                }
                p = q + 1;
                continue;
            }
            if (c == 0) {
                // The sentinel inside a word: refill and go on with the same word.
                char* q = Resume(p);
                p = q;
                if (*q != 0)
                    continue;
            }
            break;
        }
        FSourcePtr = Index(p);
        return tkSymbol;
    }
    // "-" goes to ScanNumber even before a letter, so "-x" gives "-" as tkInteger and then "x".
    if (*p == '-' || Is(*p, ccDigit))
        return ScanNumber(p);
    return ScanChar(p);
}

uint8_t TTextParser::NextToken() {
    SkipWhitespace();
    // Set only after the white space, so SourceText starts at the token's first byte; each
    // subclass's NextToken below does the same three steps.
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    Token = ScanText(ScanPtr());
    return Token;
}

// ---------------------------------------------------------------------------------------
// THtmlParser

THtmlParser::THtmlParser(TStream* stream) : TTextParser(stream, Deferred{}) {
    ReadFirstToken();
}

THtmlParser::THtmlParser(const std::string& text) : TTextParser(text, Deferred{}) {
    ReadFirstToken();
}

uint8_t THtmlParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    if (*p == '&') {
        // "&amp;" is tkEntity; "&amp x" is the token "&" with the source text "&amp", ending at
        // the first byte outside the entity class.
        p = RunWhile(p + 1, ccEntity);
        if (*p == ';') {
            FSourcePtr = Index(p + 1);
            return Token = tkEntity;
        }
        FSourcePtr = Index(p);
        return Token = '&';
    }
    if (*p == '<') {
        // Each byte after "<" may be the sentinel, and is resumed before it is tested.
        char* q = p + 1;
        if (*q == 0)
            q = Resume(q);
        switch (*q) {
        case '!': {
            char* r = q + 1;
            if (*r == 0)
                r = Resume(r);
            if (*r != '-') {
                FSourcePtr = Index(r);
                return Token = '!';
            }
            char* s = r + 1;
            if (*s == 0)
                s = Resume(s);
            if (*s != '-') {
                FSourcePtr = Index(s);
                return Token = '!';
            }
            // The body runs to the first ">", not to "-->": "<!-- x -->" has the value " x --".
            // "<!" or "<!-" followed by anything else gives the token "!".
            return Token = CollectBody(s + 1, tkComment, '>');
        }
        case '#':
            return Token = CollectBody(q + 1, tkHashTag, '>');
        case '/':
            return Token = CollectBody(q + 1, tkEndTag, '>');
        default:
            // A "<" at the end of input gives an open tkTag with an empty value.
            return Token = CollectBody(q, tkTag, '>');
        }
    }
    Token = ScanText(p);
    return Token;
}

// These four kinds give the value without its delimiters; WrapTag puts them back.
std::string THtmlParser::TokenText() {
    switch (Token) {
    case tkComment:
    case tkTag:
    case tkEndTag:
    case tkHashTag:
        return ValueText();
    default:
        return SourceText();
    }
}

// For tkComment with " x --" and closed true, the result is "<!-- x -->", the source text again;
// other kinds come back unchanged.
std::string WrapTag(const std::string& text, uint8_t kind, bool closed) {
    const char* open = nullptr;
    switch (kind) {
    case tkComment:
        open = "<!--";
        break;
    case tkTag:
        open = "<";
        break;
    case tkEndTag:
        open = "</";
        break;
    case tkHashTag:
        open = "<#";
        break;
    default:
        return text;
    }
    std::string result = open;
    result += text;
    if (closed)
        result += '>';
    return result;
}

// ---------------------------------------------------------------------------------------
// TCSSParser

TCSSParser::TCSSParser(TStream* stream) : TTextParser(stream, Deferred{}) {
    ReadFirstToken();
}

TCSSParser::TCSSParser(const std::string& text) : TTextParser(text, Deferred{}) {
    ReadFirstToken();
}

TCSSParser::~TCSSParser() = default;

uint8_t TCSSParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    if (*p == '/') {
        char* q = p + 1;
        if (*q == 0)
            q = Resume(q);
        // A "/" without a following "*" is a token of its own; the next token starts at q.
        if (*q != '*') {
            FSourcePtr = Index(q);
            return Token = '/';
        }
        // The body runs to the first "*/".
        FValueStart = Index(q + 1);
        char* e = q + 1;
        for (;;) {
            e = RunUntil(e, '*');
            if (*e == 0) {
                FTokenClosed = false;
                break;
            }
            char* f = e + 1;
            if (*f == 0) {
                // If "*" was the last byte before the sentinel, e is set again one before the
                // resumed position, at that "*" in the moved buffer.
                f = Resume(f);
                e = f - 1;
            }
            if (*f == '/')
                break;
            e = f;
        }
        FValueEnd = Index(e);
        FSourcePtr = Index(FTokenClosed ? e + 2 : e);
        return Token = tkComment;
    }
    // A block's value runs to the first "}", with no nesting.
    if (*p == '{')
        return Token = CollectBody(p + 1, tkBlock, '}');
    Token = ScanText(p);
    return Token;
}

std::string TCSSParser::TokenText() {
    switch (Token) {
    case tkComment:
        return ValueText();
    case tkBlock: {
        std::string text = ValueText();
        // The declarations land in FDeclarations as a side effect; the block's own text is
        // returned unsplit.
        SplitDeclarations(text);
        return text;
    }
    default:
        return TCustomParser::TokenText();
    }
}

// "color: red; margin:0" gives "color=red" and "margin=0"; "bold" gives "=bold"; "a b: c d" gives
// "ab=cd"; ":x" gives "=x".
void TCSSParser::SplitDeclarations(const std::string& text) {
    // Entries are built straight into the list's strings, reusing their storage.
    size_t count = 0;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        // Only spaces are skipped before an entry; a text of spaces alone ends the list, while two
        // ";" in a row give the entry "=".
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            break;
        if (count == FDeclarations.size())
            FDeclarations.emplace_back();
        std::string& entry = FDeclarations[count++];
        entry.clear();
        // The entry holds the value so far; the colon that names it appends the "=".
        bool named = false;
        while (i < n) {
            // A run of ordinary bytes goes in at once.
            size_t j = i;
            while (j < n && !IsDeclarationStop(text[j]))
                ++j;
            entry.append(text, i, j - i);
            i = j;
            if (i >= n || text[i] == ';')
                break;
            // Names the entry with the value so far; a second colon is dropped, and so is
            // one that finds the value empty (the name stays empty). White space is dropped.
            if (text[i] == ':' && !named && !entry.empty()) {
                entry += '=';
                named = true;
            }
            ++i;
        }
        if (!named)
            entry.insert(entry.begin(), '=');
        if (i < n)
            ++i; // the ";"
    }
    // Drops entries left over from an earlier, longer block.
    FDeclarations.resize(count);
}

// ---------------------------------------------------------------------------------------
// TCSVParser

TCSVParser::TCSVParser(TStream* stream) : TCustomParser(stream, Deferred{}) {
    ReadFirstToken();
}

TCSVParser::TCSVParser(const std::string& text) : TCustomParser(text, Deferred{}) {
    ReadFirstToken();
}

uint8_t TCSVParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    // "abc def, 12" gives the symbol "abc def", then ",", then the integer 12; the value starts at
    // the token start, so it holds the first byte too.
    if (*p == '-' || Is(*p, ccDigit))
        return Token = ScanNumber(p);
    if (Is(*p, ccIdentStart)) {
        // A text field: every byte up to the next "," or the end of the input.
        FValueStart = FTokenStart;
        char* e = RunUntil(p + 1, ',');
        FValueEnd = FSourcePtr = Index(e);
        return Token = tkSymbol;
    }
    return Token = ScanChar(p);
}

std::string TCSVParser::TokenText() {
    return Token == tkSymbol || Token == tkString ? ValueText() : SourceText();
}

// ---------------------------------------------------------------------------------------
// TExpParser

TExpParser::TExpParser(TStream* stream) : TCustomParser(stream, Deferred{}) {
    ReadFirstToken();
}

TExpParser::TExpParser(const std::string& text) : TCustomParser(text, Deferred{}) {
    ReadFirstToken();
}

uint8_t TExpParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    const char c = *p;
    switch (c) {
    case '"':
        // The quoted value runs to the next double quote, with no escape.
        return Token = CollectBody(p + 1, tkQuoted, '"');
    case '(':
    case '[': {
        const char close = c == '(' ? ')' : ']';
        FValueStart = Index(p + 1);
        // Only the bracket kind that opened the block nests: "(a(b)c)" has the value "a(b)c", and
        // in "[(]" the "(" is plain text.
        int depth = 1;
        char* e = p + 1;
        for (;;) {
            const char d = *e;
            if (d == c) {
                ++depth;
            } else if (d == close) {
                if (--depth == 0)
                    break;
            } else if (d == 0) {
                e = Resume(e);
                if (*e == 0) {
                    FTokenClosed = false;
                    break;
                }
                // Goes on without advancing, so the byte at the resumed position is examined.
                continue;
            }
            ++e;
        }
        FValueEnd = Index(e);
        FSourcePtr = Index(FTokenClosed ? e + 1 : e);
        return Token = tkBlock;
    }
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
    case 'R':
        // "R" is caught here before the letter test, so "Rate" reads as the operator "R" and then
        // the identifier "ate".
        FSourcePtr = Index(p + 1);
        return Token = tkOperator;
    case '|': {
        // The rest of the input.
        FValueStart = Index(p + 1);
        char* e = p + 1;
        for (;;) {
            // Runs to the end of input; a zero byte in the input also ends it, since Resume does
            // not refill there.
            while (*e != 0)
                ++e;
            char* q = Resume(e);
            e = q;
            if (*q == 0)
                break;
        }
        FValueEnd = FSourcePtr = Index(e);
        return Token = tkComment;
    }
    default:
        break;
    }
    // Digits and dots in any order, with an optional sign after "E" or "e": "1.5e-3" and "1..2"
    // are each one tkNumber.
    if (c == '.' || Is(c, ccDigit)) {
        char* e = p;
        for (;;) {
            const char d = *e;
            if (d == '.' || Is(d, ccDigit)) {
                ++e;
            } else if (d == 'E' || d == 'e') {
                ++e;
                if (*e == 0)
                    e = Resume(e);
                if (*e == '+' || *e == '-')
                    ++e;
            } else if (d == 0) {
                e = Resume(e);
                if (*e == 0)
                    break;
            } else {
                break;
            }
        }
        FSourcePtr = Index(e);
        return Token = tkNumber;
    }
    if (Is(c, ccLetter)) {
        // Letters only: "x1" is the identifier "x" followed by the number "1".
        FSourcePtr = Index(RunWhile(p + 1, ccLetter));
        return Token = tkIdent;
    }
    return Token = ScanChar(p);
}

std::string TExpParser::TokenText() {
    switch (Token) {
    case tkBlock:
    case tkQuoted:
    case tkComment:
    case tkString:
        return ValueText();
    default:
        return SourceText();
    }
}

// ---------------------------------------------------------------------------------------
// TPasParser

TPasParser::TPasParser(TStream* stream) : TTextParser(stream, Deferred{}) {
    ReadFirstToken();
}

TPasParser::TPasParser(const std::string& text) : TTextParser(text, Deferred{}) {
    ReadFirstToken();
}

// Quoted parts and "#" codes run together into one value, written over the source from the token
// start: 'ab''c'#7 gives ab'c and then the byte 7. Each value byte uses at least one source byte,
// so the write position stays at or behind the scan.
uint8_t TPasParser::ScanString(char* p) {
    // The value is collected in place from the token start; it never overtakes the scan.
    FValueStart = FValueEnd = FTokenStart;
    char* v = p;
    // The write position is stored as FValueEnd across a refill, which shifts it with the buffer,
    // and is rebuilt from it afterwards.
    auto resume = [&](char* q) {
        FValueEnd = Index(v);
        q = Resume(q);
        v = Buf() + FValueEnd;
        return q;
    };
    // An unterminated quoted part, or a line break inside one, raises the error, with the value
    // end and scan position stored first.
    auto fail = [&](char* q) {
        FValueEnd = Index(v);
        FSourcePtr = Index(q);
        RaiseError("Invalid string constant");
    };
    for (;;) {
        const char c = *p;
        if (c == '#') {
            ++p;
            uint32_t code = 0;
            for (;;) {
                const char d = *p;
                if (Is(d, ccDigit)) {
                    // Only the low byte of the code is kept: #300 gives 300 & 0xFF = 44; a "#"
                    // with no digits gives byte 0.
                    code = code * 10 + static_cast<uint32_t>(d - '0');
                    ++p;
                } else if (d == 0) {
                    p = resume(p);
                    if (*p == 0)
                        break;
                } else {
                    break;
                }
            }
            *v++ = static_cast<char>(code & 0xFF);
        } else if (c == '\'') {
            ++p;
            for (;;) {
                const char d = *p;
                if (d == '\'') {
                    ++p;
                    if (*p == 0)
                        p = resume(p);
                    // A quote followed by another is a doubled quote and adds one "'"; any other
                    // byte closes the part.
                    if (*p != '\'')
                        break;
                    *v++ = '\'';
                    ++p;
                } else if (d == 0) {
                    p = resume(p);
                    if (*p == 0)
                        fail(p);
                } else if (d == '\r' || d == '\n') {
                    fail(p);
                } else {
                    *v++ = d;
                    ++p;
                }
            }
        } else if (c == 0) {
            // The sentinel between parts: resume, so that a part after the refill still joins the
            // value.
            p = resume(p);
            if (*p == 0)
                break;
        } else {
            break;
        }
    }
    FValueEnd = Index(v);
    FSourcePtr = Index(p);
    return tkString;
}

uint8_t TPasParser::ScanPas(char* p) {
    const char c = *p;
    if (c == '\'' || c == '#')
        return ScanString(p);
    if (c == '$') {
        char* e = RunWhile(p + 1, ccHex);
        FSourcePtr = Index(e);
        // "$1F" is tkInteger; "$" without a hex digit is the token "$".
        return FSourcePtr - FTokenStart > 1 ? tkInteger : uint8_t{'$'};
    }
    if (Is(c, ccIdentStart)) {
        p = SkipWordBody(p + 1);
        // SkipWordBody stops at the sentinel, and RunWhile then carries the identifier across
        // refills. Unlike ScanText, "'" and "-" never join a Pascal identifier.
        if (*p == 0)
            p = RunWhile(p, ccWordBody);
        FSourcePtr = Index(p);
        return tkSymbol;
    }
    // Digits, "-" and other punctuation fall back to the running-text rules.
    return ScanText(p);
}

uint8_t TPasParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    Token = ScanPas(ScanPtr());
    return Token;
}

// ---------------------------------------------------------------------------------------
// TEnhPasParser

TEnhPasParser::TEnhPasParser(TStream* stream) : TPasParser(stream, Deferred{}) {
    ReadFirstToken();
}

TEnhPasParser::TEnhPasParser(const std::string& text) : TPasParser(text, Deferred{}) {
    ReadFirstToken();
}

uint8_t TEnhPasParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    const char c = *p;
    // A brace comment runs to the first "}", with no nesting.
    if (c == '{')
        return Token = CollectBody(p + 1, tkComment, '}');
    if (c == '(' || c == '/') {
        char* q = p + 1;
        if (*q == 0)
            q = Resume(q);
        if (*q == '*') {
            // The body runs to the first "*)", after "(*" and "/*" alike.
            FValueStart = Index(q + 1);
            char* e = q + 1;
            for (;;) {
                e = RunUntil(e, '*');
                if (*e == 0) {
                    FTokenClosed = false;
                    break;
                }
                char* f = e + 1;
                if (*f == 0) {
                    f = Resume(f);
                    e = f - 1;
                }
                if (*f == ')')
                    break;
                e = f;
            }
            FValueEnd = Index(e);
            FSourcePtr = Index(FTokenClosed ? e + 2 : e);
            return Token = tkComment;
        }
        if (*q == '/') {
            // A line comment: up to the end of the line (not included) or of the input.
            FValueStart = Index(q + 1);
            char* e = q + 1;
            for (;;) {
                // The line break is left out of the value, and the next call skips it as white
                // space.
                while (*e != '\r' && *e != '\n' && *e != 0)
                    ++e;
                if (*e != 0)
                    break;
                char* f = Resume(e);
                e = f;
                if (*f == 0)
                    break;
            }
            FValueEnd = FSourcePtr = Index(e);
            return Token = tkComment;
        }
        // A lone "(" or "/" is a token of its own; the next token starts at q.
        FSourcePtr = Index(q);
        return Token = static_cast<uint8_t>(c);
    }
    Token = ScanPas(p);
    return Token;
}

std::string TEnhPasParser::TokenText() {
    return Token == tkString || Token == tkComment ? ValueText() : SourceText();
}

} // namespace brindle
