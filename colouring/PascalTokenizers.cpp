// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/PascalTokenizers.h"

#include "colouring/TokenizerScan.h"

namespace brindle {

using namespace scan;

// ---------------------------------------------------------------------------------------
// TPasParser

TPasParser::TPasParser(TStream* stream) : TTextParser(stream, Deferred{}) {
    // The Deferred base constructor leaves the first token unread, so it is read here, once the
    // object is a TPasParser and NextToken reaches this class's override.
    ReadFirstToken();
}

TPasParser::TPasParser(const std::string& text) : TTextParser(text, Deferred{}) {
    ReadFirstToken();
}

// Collects one Pascal string constant made of quoted parts and "#" character codes in any order,
// with no blanks between them. For example 'it''s'#13 gives the value it's followed by the byte
// 13, and the token ends at the first byte that starts neither part.
uint8_t TPasParser::ScanString(char* p) {
    // The value is collected in place from the token start; it never overtakes the scan.
    FValueStart = FValueEnd = FTokenStart;
    char* v = p;
    // Resume can leave the write position invalid, so v is saved as an index in FValueEnd and
    // rebuilt from Buf() afterwards.
    auto resume = [&](char* q) {
        FValueEnd = Index(v);
        q = Resume(q);
        v = Buf() + FValueEnd;
        return q;
    };
    // FValueEnd and FSourcePtr are stored before RaiseError, so the partial value and the error
    // position stay readable.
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
                // Digits are read until any other byte. A zero byte means the buffer ran out, so
                // the scan resumes, and a zero that is still there after resuming ends the input.
                if (Is(d, ccDigit)) {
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
                // A quote followed by another quote is one quote in the value. Any other byte
                // after a quote ends the quoted part. The byte after the quote may lie past the
                // buffer, so it is resumed first.
                if (d == '\'') {
                    ++p;
                    if (*p == 0)
                        p = resume(p);
                    if (*p != '\'')
                        break;
                    *v++ = '\'';
                    ++p;
                } else if (d == 0) {
                    p = resume(p);
                    if (*p == 0)
                        fail(p);
                } else if (d == '\r' || d == '\n') {
                    // A quoted part may not span lines, and neither a line break nor the end of
                    // input may come before its closing quote.
                    fail(p);
                } else {
                    *v++ = d;
                    ++p;
                }
            }
        } else if (c == 0) {
            // A zero byte between parts is a buffer end: scanning continues after Resume unless
            // the input is exhausted.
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
        // "$1F" is an integer, while a "$" with no hex digit after it is the one-character token
        // '$'.
        return FSourcePtr - FTokenStart > 1 ? tkInteger : uint8_t{'$'};
    }
    if (Is(c, ccIdentStart)) {
        p = SkipWordBody(p + 1);
        // The word body stopped at the buffer end, so RunWhile carries the identifier on from
        // there.
        if (*p == 0)
            p = RunWhile(p, ccWordBody);
        FSourcePtr = Index(p);
        return tkSymbol;
    }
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
                    // After a resume, e is set back to just before f, which keeps the "*" and the
                    // byte after it next to each other.
                    e = f - 1;
                }
                if (*f == ')')
                    break;
                e = f;
            }
            // For "(* a *)" the value is " a " and the next scan starts after ")". An unclosed
            // comment runs to the end of the input, with TokenClosed false.
            FValueEnd = Index(e);
            FSourcePtr = Index(FTokenClosed ? e + 2 : e);
            return Token = tkComment;
        }
        if (*q == '/') {
            // A line comment: up to the end of the line (not included) or of the input.
            FValueStart = Index(q + 1);
            char* e = q + 1;
            for (;;) {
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
        // q may point at a resumed byte, so FSourcePtr is taken from q and not from p + 1.
        FSourcePtr = Index(q);
        return Token = static_cast<uint8_t>(c);
    }
    Token = ScanPas(p);
    return Token;
}

std::string TEnhPasParser::TokenText() {
    // Strings give their decoded value and comments give their body without delimiters; every
    // other token gives its source bytes.
    return Token == tkString || Token == tkComment ? ValueText() : SourceText();
}

} // namespace brindle
