// SPDX-License-Identifier: GPL-3.0-or-later
// Tokenizer library: a family of small tokenizers that read a byte stream through a
// fixed 4096-byte window ending in a zero sentinel.
#pragma once

#include "core/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brindle {

constexpr int32_t ParseBufferSize = 4096;

// Token kinds. Any other value (33 and above) is a one-character token whose kind is
// the character's code.
constexpr uint8_t tkEnd = 0;
constexpr uint8_t tkSymbol = 1;
constexpr uint8_t tkString = 2;
constexpr uint8_t tkInteger = 3;
constexpr uint8_t tkNumber = 4;
constexpr uint8_t tkComment = 6;
constexpr uint8_t tkTag = 7;
constexpr uint8_t tkEndTag = 8;
constexpr uint8_t tkBlock = 9;
constexpr uint8_t tkIdent = 10;
constexpr uint8_t tkOperator = 11;
constexpr uint8_t tkQuoted = 12;
constexpr uint8_t tkHashTag = 13;
constexpr uint8_t tkEntity = 14;

class EParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called when the input stream fails during a refill, with the text to show the user
// ("FSourcePtr^ = " and the byte at the scan position). The default writes it to stderr;
// the editor installs one that shows an error message box. The tokenizer then treats the
// input as ended after the bytes it had already read.
using StreamErrorHandler = std::function<void(const std::string& message)>;
void SetStreamErrorHandler(StreamErrorHandler handler);

// The tokenizer reads its input through a window of ParseBufferSize bytes; the scan region
// of each fill ends just after a line feed and is closed by a zero sentinel, so scanning
// loops test for zero only. A token still being scanned when the window is refilled is
// kept in front of the window, so its text and position never depend on where the refills
// fall.
class TCustomParser {
public:
    // Reads from the stream's current position; the stream stays the caller's.
    explicit TCustomParser(TStream* stream);
    // Tokenizes a copy of text through a string stream the tokenizer owns.
    explicit TCustomParser(const std::string& text);
    // Hands the input from the current token's start on back to the stream.
    virtual ~TCustomParser();
    TCustomParser(const TCustomParser&) = delete;
    TCustomParser& operator=(const TCustomParser&) = delete;

    virtual uint8_t NextToken();
    // The current token's text; valid until the next NextToken.
    virtual std::string TokenText();
    // 0-based input position of the current token's first byte.
    int32_t TokenPosition() const { return static_cast<int32_t>(FBufferOrigin + FTokenStart); }
    // Input position just after the current token's last source byte (its closing
    // delimiter included).
    int32_t TokenEndPosition() const { return static_cast<int32_t>(FBufferOrigin + FSourcePtr); }
    // False when the current token reached the end of the input before its closing
    // delimiter (an open tag, comment or block).
    bool TokenClosed() const { return FTokenClosed; }
    // Raises EParserError "<message> on line <FLineNumber>".
    [[noreturn]] void RaiseError(const std::string& message);

    uint8_t Token = tkEnd;
    int32_t FLineNumber = 1;

protected:
    struct Deferred {}; // constructor overloads that leave reading the first token to the caller
    TCustomParser(TStream* stream, Deferred);
    TCustomParser(const std::string& text, Deferred);
    // Reads the first token; on an error hands the input back before passing it on.
    void ReadFirstToken();

    // Steps over white space from FSourcePtr, counting line feeds and refilling at the
    // sentinel.
    void SkipWhitespace() {
        const char* p = FBuffer.data() + FSourcePtr;
        if (static_cast<unsigned char>(*p) > 32)
            return;
        // Most often a single space stands between two tokens.
        if (*p == ' ' && static_cast<unsigned char>(p[1]) > 32) {
            ++FSourcePtr;
            return;
        }
        SkipWhitespaceRun();
    }
    // Drops the input before FTokenStart and reads more behind the scan position.
    void Refill();
    // Called by a scanning loop at a zero byte p. When p is the sentinel, refills and
    // returns where that input position now lies; the byte there is still zero when the
    // input ends at p (or holds a zero byte). Pointers into the buffer other than the one
    // returned are invalid afterwards; FTokenStart, FValueStart and FValueEnd are kept.
    char* Resume(char* p);

    char* Buf() { return FBuffer.data(); }
    char* ScanPtr() { return FBuffer.data() + FSourcePtr; }
    int32_t Index(const char* p) const { return static_cast<int32_t>(p - FBuffer.data()); }
    // Steps over bytes of class mask (refilling as needed) and returns the first other byte.
    char* RunWhile(char* p, uint16_t mask);
    // Returns the first a at or after p, or the zero byte where the input ends.
    char* RunUntil(char* p, char a);
    // Collects a body from v up to close (stepped over) or the end of the input.
    uint8_t CollectBody(char* v, uint8_t kind, char close);
    // Scanners that start at the token start (whitespace already skipped), set FSourcePtr
    // and return the kind.
    uint8_t ScanChar(char* p);   // the one-character rule
    uint8_t ScanNumber(char* p); // "-" or a digit, then digits, then + - . digits E e

    std::string SourceText() const;
    std::string ValueText() const;

    // Positions are indices into FBuffer. The window for the next fill starts at the scan
    // position; the bytes before it from FTokenStart on are the token being scanned.
    std::unique_ptr<TStream> FOwnedInput;
    TStream* FInput = nullptr;
    int64_t FBufferOrigin = 0; // input position of FBuffer[0]
    std::vector<char> FBuffer;
    int32_t FBufferSize = ParseBufferSize; // window size
    bool FGrowWindow = false;              // the window grows to hold a longer line
    int32_t FDataEnd = 0;
    int32_t FSourcePtr = 0;
    int32_t FScanEnd = 0; // holds the zero sentinel
    int32_t FTokenStart = 0;
    int32_t FValueStart = 0; // collected value of the current token: [FValueStart, FValueEnd)
    int32_t FValueEnd = 0;
    char FSavedChar = 0; // the input byte the sentinel displaced
    bool FTokenClosed = true;
    bool FInputDone = false;   // the stream reported its end or failed
    bool FInputFailed = false; // the stream failed
    bool FHandedBack = false;

private:
    void SkipWhitespaceRun();
    void Init();
    void HandBack() noexcept;
};

class TTextParser : public TCustomParser {
public:
    explicit TTextParser(TStream* stream);
    explicit TTextParser(const std::string& text);
    uint8_t NextToken() override;

protected:
    TTextParser(TStream* stream, Deferred d) : TCustomParser(stream, d) {}
    TTextParser(const std::string& text, Deferred d) : TCustomParser(text, d) {}
    // Words, numbers and the one-character rule.
    uint8_t ScanText(char* p);
};

// Parser with a window that grows to hold a line of any length instead of raising
// "Line too long": what the editor colours with, where a minified file is one long line.
template <class Parser> class TLongLineParser : public Parser {
public:
    explicit TLongLineParser(TStream* stream) : Parser(stream, TCustomParser::Deferred{}) {
        this->FGrowWindow = true;
        this->ReadFirstToken();
    }
    explicit TLongLineParser(const std::string& text) : Parser(text, TCustomParser::Deferred{}) {
        this->FGrowWindow = true;
        this->ReadFirstToken();
    }
};

} // namespace brindle
