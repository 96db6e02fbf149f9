// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/HtmlTokenizer.h"

#include "colouring/TokenizerScan.h"

namespace brindle {

using namespace scan;

// ---------------------------------------------------------------------------------------
// THtmlParser

THtmlParser::THtmlParser(TStream* stream) : TTextParser(stream, Deferred{}) {
    // The base was built with Deferred, so the first token is read here, once this object is
    // whole.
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
    // An entity is "&", a run of entity bytes and ";". Without the ";" the token is a lone '&'
    // that still spans the run: "&amp;" gives tkEntity, while "&amp " gives '&' over "&amp".
    if (*p == '&') {
        p = RunWhile(p + 1, ccEntity);
        if (*p == ';') {
            FSourcePtr = Index(p + 1);
            return Token = tkEntity;
        }
        FSourcePtr = Index(p);
        return Token = '&';
    }
    if (*p == '<') {
        char* q = p + 1;
        if (*q == 0)
            q = Resume(q);
        switch (*q) {
        // "<!" not followed by "--" is a '!' token ending at the byte checked: "<!DOCTYPE" gives
        // '!' over "<!", and "<!-x" gives '!' over "<!-".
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
            return Token = CollectBody(s + 1, tkComment, '>');
        }
        case '#':
            return Token = CollectBody(q + 1, tkHashTag, '>');
        case '/':
            return Token = CollectBody(q + 1, tkEndTag, '>');
        // Any other byte after "<", a space included, starts a tag whose body begins with that
        // byte.
        default:
            return Token = CollectBody(q, tkTag, '>');
        }
    }
    Token = ScanText(p);
    return Token;
}

std::string THtmlParser::TokenText() {
    // Delimited kinds give their body text, which WrapTag can turn back into source.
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
    // When closed is false the token ran out before its ">".
    if (closed)
        result += '>';
    return result;
}

} // namespace brindle
