// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/DataTokenizers.h"

#include "colouring/TokenizerScan.h"

namespace brindle {

using namespace scan;

// ---------------------------------------------------------------------------------------
// TCSVParser

TCSVParser::TCSVParser(TStream* stream) : TCustomParser(stream, Deferred{}) {
    // Reads the first token as soon as the text source is set, so Token already holds a token when
    // construction returns.
    ReadFirstToken();
}

TCSVParser::TCSVParser(const std::string& text) : TCustomParser(text, Deferred{}) {
    ReadFirstToken();
}

// Skips white space and then reads one token. A '-' or a digit starts a number, a byte of class
// ccIdentStart starts a text field, and anything else is read as one character by ScanChar.
uint8_t TCSVParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    // A leading '-' takes the number path whatever follows it, so a field such as "-abc" never
    // reaches the text-field branch.
    if (*p == '-' || Is(*p, ccDigit))
        return Token = ScanNumber(p);
    if (Is(*p, ccIdentStart)) {
        // A text field: every byte up to the next "," or the end of the input.
        FValueStart = FTokenStart;
        // The value runs from the field's first byte to the next ',', so blanks inside the field
        // or before the comma stay in it: "ab c ,x" gives "ab c ".
        char* e = RunUntil(p + 1, ',');
        FValueEnd = FSourcePtr = Index(e);
        return Token = tkSymbol;
    }
    return Token = ScanChar(p);
}

std::string TCSVParser::TokenText() {
    // Symbols and strings give their value span, and every other token gives its source span.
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

// Picks the token by its first byte. Quotes, brackets, operators and '|' are handled in the
// switch; numbers and words are handled after it.
uint8_t TExpParser::NextToken() {
    SkipWhitespace();
    FTokenStart = FSourcePtr;
    FTokenClosed = true;
    char* p = ScanPtr();
    const char c = *p;
    switch (c) {
    case '"':
        return Token = CollectBody(p + 1, tkQuoted, '"');
    case '(':
    case '[': {
        // Depth counts only the bracket kind that opened the block. "(a(b)c)" goes to depth 2,
        // back to 1, then 0 at the last ')', giving the value "a(b)c", while a '[' inside it does
        // not count.
        const char close = c == '(' ? ')' : ']';
        FValueStart = Index(p + 1);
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
                // A zero byte means the buffer ran out, so Resume fetches more input. If it is
                // still zero, the input has ended and the block stays open with no closer to skip.
                e = Resume(e);
                if (*e == 0) {
                    FTokenClosed = false;
                    break;
                }
                continue;
            }
            ++e;
        }
        FValueEnd = Index(e);
        // Skips the closer only when one was found, so an open block ends at the input's end.
        FSourcePtr = Index(FTokenClosed ? e + 1 : e);
        return Token = tkBlock;
    }
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
    // 'R' is caught here before the letter test, so "Rate" reads as the operator 'R' followed by
    // the identifier "ate".
    case 'R':
        FSourcePtr = Index(p + 1);
        return Token = tkOperator;
    case '|': {
        // The rest of the input.
        FValueStart = Index(p + 1);
        char* e = p + 1;
        // Keeps calling Resume until it yields no more bytes, so the '|' token takes everything
        // left in the input.
        for (;;) {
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
    // Any mix of digits and dots is one number, so "1.2.3" is one token. An 'E' or 'e' may take a
    // sign after it: "2e+5" is one number, while "2ex" gives "2e" and then the identifier "x".
    if (c == '.' || Is(c, ccDigit)) {
        char* e = p;
        for (;;) {
            const char d = *e;
            if (d == '.' || Is(d, ccDigit)) {
                ++e;
            } else if (d == 'E' || d == 'e') {
                ++e;
                // An exponent mark at the buffer's end resumes first, so a sign in the next bytes
                // is still seen.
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

} // namespace brindle
