// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/Tokenizer.h"

#include "colouring/TokenizerScan.h"
#include "core/Testing.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace brindle {

using namespace scan;

namespace {

// Default stream-error handler: the message and a newline go to stderr.
void WriteToStderr(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
}

// The handler lives in a function-local static, so it exists on first use whatever the order of
// static initialisation; SetStreamErrorHandler assigns through the reference returned here.
StreamErrorHandler& ErrorHandler() {
    static StreamErrorHandler handler = WriteToStderr;
    return handler;
}

} // namespace

void SetStreamErrorHandler(StreamErrorHandler handler) {
    // An empty handler puts the stderr default back, so the handler that a refill calls is never
    // empty.
    ErrorHandler() = handler ? std::move(handler) : WriteToStderr;
}

// ---------------------------------------------------------------------------------------
// TCustomParser

TCustomParser::TCustomParser(TStream* stream, Deferred) : FInput(stream) {
    // Only sizes the buffer; nothing is read until the caller calls ReadFirstToken.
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
    // A testing hook may set a smaller window; zero means the normal ParseBufferSize.
    FBufferSize = testing::TokenizerBufferSize();
    if (FBufferSize == 0)
        FBufferSize = ParseBufferSize;
    // The first window starts at 0; its sentinel lies before FBufferSize.
    FBuffer.assign(static_cast<size_t>(FBufferSize + BufferPadding), 0);
}

void TCustomParser::ReadFirstToken() {
    try {
        // NextToken is virtual, so a derived parser reads its first token through its own
        // NextToken here.
        NextToken();
    } catch (...) {
        // FHandedBack makes HandBack run once, so a later destructor call of an
        // already-constructed base does not seek the stream back a second time.
        HandBack();
        throw;
    }
}

TCustomParser::~TCustomParser() {
    HandBack();
}

void TCustomParser::HandBack() noexcept {
    if (FHandedBack || !FInput)
        return;
    FHandedBack = true;
    // Everything read from the stream from the current token's start on goes back,
    // including the bytes read behind the scan region.
    const int64_t unread = static_cast<int64_t>(FDataEnd) - FTokenStart;
    // Example: with FDataEnd at 4096 and FTokenStart at 4000, the stream is moved back 96 bytes,
    // so it stands at the start of the current token.
    if (unread <= 0)
        return;
    try {
        // The method is noexcept, so a failing seek is swallowed here.
        FInput->Seek(-unread, SeekOrigin::Current);
    } catch (...) {
        // A stream that cannot seek keeps its position.
    }
}

void TCustomParser::RaiseError(const std::string& message) {
    throw EParserError(message + " on line " + std::to_string(FLineNumber));
}

void TCustomParser::Refill() {
    char* b = Buf();
    // Puts back the byte the sentinel covered before any bytes are moved.
    b[FScanEnd] = FSavedChar;

    // Drop what lies before the token in progress.
    const int32_t keep = FTokenStart;
    if (keep > 0) {
        std::memmove(b, b + keep, static_cast<size_t>(FDataEnd - keep));
        // Example: dropping 100 bytes moves FBufferOrigin from 0 to 100 and FTokenStart to 0, so
        // TokenPosition still returns 100.
        FBufferOrigin += keep;
        FTokenStart = 0;
        // A value outside the kept part belongs to an earlier token.
        FValueStart = std::max(FValueStart - keep, 0);
        FValueEnd = std::max(FValueEnd - keep, 0);
        FSourcePtr -= keep;
        FDataEnd -= keep;
    }

    for (;;) {
        // The window: FBufferSize bytes from the scan position.
        const int32_t windowEnd = FSourcePtr + FBufferSize;
        if (static_cast<int32_t>(FBuffer.size()) < windowEnd + BufferPadding) {
            // Grows to at least double the old size; resize moves the storage, so b has to be
            // fetched again.
            FBuffer.resize(std::max<size_t>(static_cast<size_t>(windowEnd + BufferPadding),
                                            FBuffer.size() * 2));
            b = Buf();
        }
        if (!FInputDone && FDataEnd < windowEnd) {
            try {
                const int32_t wanted = windowEnd - FDataEnd;
                // The stream's count is clamped to wanted; zero or a negative count marks the end
                // of the input.
                const int32_t n = FInput->Read(b + FDataEnd, wanted);
                if (n > 0)
                    FDataEnd += std::min(n, wanted);
                else
                    FInputDone = true;
            } catch (const EStreamError&) {
                FInputDone = true;
                FInputFailed = true;
                std::string message = "FSourcePtr^ = ";
                if (FSourcePtr < FDataEnd && b[FSourcePtr] != 0)
                    message += b[FSourcePtr];
                ErrorHandler()(message);
            }
        }

        FScanEnd = FDataEnd;
        // Only a full window needs a line-feed cut; a short one means the input has ended, and the
        // scan runs to FDataEnd.
        if (FDataEnd == windowEnd) {
            // A full window: the scan region ends after its last line feed, looked for from
            // the window's second-to-last byte down to its second byte.
            const char* first = b + FSourcePtr + 1;
            const char* last = b + windowEnd - 2;
            const void* lf = memrchr(first, '\n', static_cast<size_t>(last - first + 1));
            if (!lf) {
                // A window that may grow doubles until it holds the whole line.
                if (FGrowWindow && FBufferSize <= (INT32_MAX - BufferPadding) / 4 - FSourcePtr) {
                    FBufferSize *= 2;
                    continue;
                }
                // The sentinel is placed at the scan position before raising, so the buffer keeps
                // its zero-ended state.
                FScanEnd = FSourcePtr;
                FSavedChar = b[FScanEnd];
                b[FScanEnd] = 0;
                RaiseError("Line too long");
            }
            FScanEnd = Index(static_cast<const char*>(lf)) + 1;
        }
        break;
    }
    FSavedChar = b[FScanEnd];
    b[FScanEnd] = 0;
}

char* TCustomParser::Resume(char* p) {
    const int32_t pos = Index(p);
    // A zero before the sentinel is a zero byte of the input, and a sentinel at FDataEnd after the
    // input is done is its end; in both cases nothing is refilled.
    if (pos != FScanEnd || (FInputDone && FScanEnd == FDataEnd))
        return p; // a zero byte of the input, or its end
    FSourcePtr = pos;
    Refill();
    return ScanPtr();
}

void TCustomParser::SkipWhitespaceRun() {
    char* p = ScanPtr();
    int32_t lines = FLineNumber;
    for (;;) {
        // Bytes 1 to 32; byte 0 wraps round to the top and ends the loop.
        unsigned char c = static_cast<unsigned char>(*p);
        // Subtracting 1 as an unsigned char maps bytes 1 to 32 onto 0 to 31 and byte 0 onto 255,
        // so a single comparison both finds white space and stops at zero.
        while (static_cast<unsigned char>(c - 1) < 32) {
            lines += c == '\n';
            c = static_cast<unsigned char>(*++p);
        }
        if (c != 0)
            break;
        FLineNumber = lines;
        // Marking the token start at p lets Refill drop the white space already skipped instead of
        // keeping it in front of the window.
        FTokenStart = FValueStart = FValueEnd = Index(p);
        p = Resume(p);
        if (*p == 0)
            break;
    }
    FLineNumber = lines;
    FSourcePtr = Index(p);
}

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

char* TCustomParser::RunUntil(char* p, char a) {
    for (;;) {
        // FindByteOrZero stops at either a or a zero byte, and only a zero byte can need a refill.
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
    FValueStart = Index(v);
    char* e = RunUntil(v, close);
    FValueEnd = Index(e);
    if (*e == close) {
        ++e;
    } else {
        // The body reached the end of the input without close; FValueEnd then ends at the input's
        // end.
        FTokenClosed = false;
    }
    FSourcePtr = Index(e);
    return kind;
}

uint8_t TCustomParser::ScanChar(char* p) {
    const uint8_t kind = static_cast<uint8_t>(*p);
    // At the end of the input the kind is 0 (tkEnd) and the position does not move, so further
    // calls keep returning tkEnd.
    if (kind != 0)
        ++p;
    FSourcePtr = Index(p);
    return kind;
}

uint8_t TCustomParser::ScanNumber(char* p) {
    p = RunWhile(p + 1, ccDigit);
    // Offsets from the token start survive a refill; pointers do not.
    const int32_t digitsEnd = Index(p) - FTokenStart;
    p = RunWhile(p, ccNumberTail);
    FSourcePtr = Index(p);
    // Example: for "12.5" the digits end at offset 2 and the token at 4, giving tkNumber; for "12"
    // both offsets are 2, giving tkInteger.
    return FSourcePtr - FTokenStart == digitsEnd ? tkInteger : tkNumber;
}

uint8_t TCustomParser::NextToken() {
    Token = ScanChar(ScanPtr());
    return Token;
}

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
    if (Is(*p, ccWordStart)) {
        ++p;
        for (;;) {
            p = SkipWordBody(p);
            const char c = *p;
            // Example: in "don't" the apostrophe is taken because "t" follows; in "dogs' " the
            // word ends before it.
            if (c == '\'' || c == '-') {
                // Taken, with the byte after it, only when a word character follows.
                char* q = p + 1;
                // A zero straight after the apostrophe may be the sentinel, so the byte after the
                // apostrophe is read only after a refill; q - 1 is then still the apostrophe.
                if (*q == 0)
                    q = Resume(q);
                if (!Is(*q, ccWordBody)) {
                    p = q - 1;
                    break;
                }
                p = q + 1;
                continue;
            }
            if (c == 0) {
                // A zero inside a word is the sentinel unless Resume returns a zero byte again; in
                // that case the word ends there.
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
    // A "-" that does not start a word goes to ScanNumber, even when no digit follows it.
    if (*p == '-' || Is(*p, ccDigit))
        return ScanNumber(p);
    return ScanChar(p);
}

uint8_t TTextParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    // Each token starts out closed; only CollectBody clears the flag.
    FTokenClosed = true;
    Token = ScanText(ScanPtr());
    return Token;
}

} // namespace brindle
