// Tokenizer library: a family of small tokenizers that read a byte stream through a
// fixed 4096-byte buffer ending in a zero sentinel.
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
enum : uint8_t {
    tkEnd = 0,
    tkSymbol = 1,
    tkString = 2,
    tkInteger = 3,
    tkNumber = 4,
    tkComment = 6,
    tkTag = 7,
    tkEndTag = 8,
    tkBlock = 9,
    tkIdent = 10,
    tkOperator = 11,
    tkQuoted = 12,
    tkHashTag = 13,
    tkEntity = 14,
};

class EParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called when the input stream fails during a refill, with the text to show the user
// ("FSourcePtr^ = " and the byte at the scan position). The default writes it to stderr;
// the editor installs one that shows an error message box.
using StreamErrorHandler = std::function<void(const std::string& message)>;
void SetStreamErrorHandler(StreamErrorHandler handler);

class TCustomParser {
public:
    // Reads from the stream's current position; the stream stays the caller's.
    explicit TCustomParser(TStream* stream);
    // Tokenizes a copy of text through a string stream the tokenizer owns.
    explicit TCustomParser(const std::string& text);
    virtual ~TCustomParser();
    TCustomParser(const TCustomParser&) = delete;
    TCustomParser& operator=(const TCustomParser&) = delete;

    virtual uint8_t NextToken();
    virtual std::string TokenText();
    int32_t TokenPosition() const;
    // Input position just after the current token's last source byte (its closing
    // delimiter included).
    int32_t TokenEndPosition() const;
    // False when the current token reached the end of the input before its closing
    // delimiter (an open tag, comment or block).
    bool TokenClosed() const { return FTokenClosed; }
    [[noreturn]] void RaiseError(const std::string& message);

    // Test-only knob: the buffer size of tokenizers created afterwards. Defaults to
    // ParseBufferSize; tests set a size large enough to hold a whole input.
    static void SetBufferSizeForTesting(int32_t size);

    uint8_t Token = tkEnd;
    int32_t FLineNumber = 1;

protected:
    struct Deferred {}; // constructor overloads that leave reading the first token to the caller
    TCustomParser(TStream* stream, Deferred);
    TCustomParser(const std::string& text, Deferred);

    void SkipWhitespace();
    void Refill();

    // Positions are indices into FBuffer.
    std::unique_ptr<TStream> FOwnedInput;
    TStream* FInput = nullptr;
    int32_t FBufferOrigin = 0;
    std::vector<char> FBuffer;
    int32_t FBufStart = 0;
    int32_t FDataEnd = 0;
    int32_t FBufLimit = 0;
    int32_t FSourcePtr = 0;
    int32_t FScanEnd = 0;
    int32_t FTokenStart = 0;
    int32_t FValueEnd = 0;
    char FSavedChar = 0;
    bool FTokenClosed = true;
};

class TTextParser : public TCustomParser {
public:
    explicit TTextParser(TStream* stream);
    explicit TTextParser(const std::string& text);
    uint8_t NextToken() override;

protected:
    TTextParser(TStream* stream, Deferred d) : TCustomParser(stream, d) {}
    TTextParser(const std::string& text, Deferred d) : TCustomParser(text, d) {}
};

class THtmlParser : public TTextParser {
public:
    explicit THtmlParser(TStream* stream);
    explicit THtmlParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;
};

class TCSSParser : public TTextParser {
public:
    explicit TCSSParser(TStream* stream);
    explicit TCSSParser(const std::string& text);
    ~TCSSParser() override;
    uint8_t NextToken() override;
    std::string TokenText() override;

    // Entries "name=value" of the block whose text was asked for last.
    std::vector<std::string> FDeclarations;
};

class TCSVParser : public TCustomParser {
public:
    explicit TCSVParser(TStream* stream);
    explicit TCSVParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;
};

class TExpParser : public TCustomParser {
public:
    explicit TExpParser(TStream* stream);
    explicit TExpParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;
};

class TPasParser : public TTextParser {
public:
    explicit TPasParser(TStream* stream);
    explicit TPasParser(const std::string& text);
    uint8_t NextToken() override;

protected:
    TPasParser(TStream* stream, Deferred d) : TTextParser(stream, d) {}
    TPasParser(const std::string& text, Deferred d) : TTextParser(text, d) {}
};

class TEnhPasParser : public TPasParser {
public:
    explicit TEnhPasParser(TStream* stream);
    explicit TEnhPasParser(const std::string& text);
    uint8_t NextToken() override;
    std::string TokenText() override;
};

// Restores the delimiters of an HTML token around its text: "<!--" text ">" for a comment,
// "<" text ">" for a tag, "</" text ">" for an end tag, "<#" text ">" for a hash tag, the
// text unchanged for other kinds. The closing ">" only when closed is true.
std::string WrapTag(const std::string& text, uint8_t kind, bool closed = true);

} // namespace brindle
