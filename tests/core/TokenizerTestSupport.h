// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tokenizer tests: a parser factory, token records and test streams.
#pragma once

#include "colouring/Tokenizers.h"
#include "core/Streams.h"
#include "core/Testing.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace brindle::test {

enum class Kind { Text, Html, Css, Csv, Exp, Pas, EnhPas };
constexpr Kind AllKinds[] = {Kind::Text, Kind::Html, Kind::Css,   Kind::Csv,
                             Kind::Exp,  Kind::Pas,  Kind::EnhPas};

inline const char* KindName(Kind k) {
    switch (k) {
    case Kind::Text:
        return "text";
    case Kind::Html:
        return "html";
    case Kind::Css:
        return "css";
    case Kind::Csv:
        return "csv";
    case Kind::Exp:
        return "exp";
    case Kind::Pas:
        return "pas";
    case Kind::EnhPas:
        return "enhpas";
    }
    return "?";
}

inline std::unique_ptr<TCustomParser> MakeParser(Kind k, TStream* s) {
    switch (k) {
    case Kind::Text:
        return std::make_unique<TTextParser>(s);
    case Kind::Html:
        return std::make_unique<THtmlParser>(s);
    case Kind::Css:
        return std::make_unique<TCSSParser>(s);
    case Kind::Csv:
        return std::make_unique<TCSVParser>(s);
    case Kind::Exp:
        return std::make_unique<TExpParser>(s);
    case Kind::Pas:
        return std::make_unique<TPasParser>(s);
    case Kind::EnhPas:
        return std::make_unique<TEnhPasParser>(s);
    }
    return nullptr;
}

// Everything a user can observe of one token.
struct Tok {
    int kind = 0;
    std::string text;
    int32_t pos = 0;
    int32_t end = 0;
    int32_t line = 0;
    bool closed = true;
    std::vector<std::string> decls; // TCSSParser only
    bool operator==(const Tok&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Tok& t) {
    os << "{kind " << t.kind << ", pos " << t.pos << "-" << t.end << ", line " << t.line
       << (t.closed ? "" : ", open") << ", text \"" << t.text << "\"";
    for (const auto& d : t.decls)
        os << " [" << d << "]";
    return os << "}";
}

inline Tok Record(TCustomParser& p) {
    Tok t;
    t.kind = p.Token;
    t.pos = p.TokenPosition();
    t.end = p.TokenEndPosition();
    t.line = p.FLineNumber;
    t.closed = p.TokenClosed();
    t.text = p.TokenText();
    if (auto* css = dynamic_cast<TCSSParser*>(&p); css && t.kind == tkBlock)
        t.decls = css->FDeclarations;
    return t;
}

// The tokens of a run up to and including tkEnd, and the error that ended it early.
struct TokenRun {
    std::vector<Tok> tokens;
    std::string error;
};

inline TokenRun Tokenize(Kind k, TStream& s, size_t limit = 100000000) {
    TokenRun r;
    try {
        auto p = MakeParser(k, &s);
        for (;;) {
            r.tokens.push_back(Record(*p));
            if (p->Token == tkEnd || r.tokens.size() >= limit)
                break;
            p->NextToken();
        }
    } catch (const EParserError& e) {
        r.error = e.what();
    }
    return r;
}

inline TokenRun Tokenize(Kind k, const std::string& text) {
    TStringStream s(text);
    return Tokenize(k, s);
}

// Sets the window size of tokenizers created while it lives.
class BufferSize {
public:
    explicit BufferSize(int32_t size) { brindle::testing::SetTokenizerBufferSize(size); }
    ~BufferSize() { brindle::testing::SetTokenizerBufferSize(0); }
    BufferSize(const BufferSize&) = delete;
    BufferSize& operator=(const BufferSize&) = delete;
};

// A memory stream whose reads deliver at most a few bytes each, in a repeating pattern of
// chunk sizes, so that the scan region ends anywhere, not only after a line feed.
class ChunkedStream : public TMemoryStream {
public:
    ChunkedStream(std::string data, std::vector<int32_t> chunks)
        : TMemoryStream(std::move(data)), FChunks(std::move(chunks)) {}
    int32_t Read(void* buffer, int32_t count) override {
        const int32_t n = std::min(count, FChunks[FNext++ % FChunks.size()]);
        return TMemoryStream::Read(buffer, n);
    }

private:
    std::vector<int32_t> FChunks;
    size_t FNext = 0;
};

// A memory stream whose reads fail with EStreamError once its position reaches failAt.
class FailingStream : public TMemoryStream {
public:
    FailingStream(std::string data, int64_t failAt)
        : TMemoryStream(std::move(data)), FFailAt(failAt) {}
    int32_t Read(void* buffer, int32_t count) override {
        if (FPosition >= FFailAt)
            throw EStreamError("Stream read error");
        const int64_t n = std::min<int64_t>(count, FFailAt - FPosition);
        return TMemoryStream::Read(buffer, static_cast<int32_t>(n));
    }

private:
    int64_t FFailAt;
};

} // namespace brindle::test
