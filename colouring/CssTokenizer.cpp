// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/CssTokenizer.h"

#include "colouring/TokenizerScan.h"

namespace brindle {

using namespace scan;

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
        SplitDeclarations(text);
        return text;
    }
    default:
        return TCustomParser::TokenText();
    }
}

void TCSSParser::SplitDeclarations(const std::string& text) {
    // Entries are built straight into the list's strings, reusing their storage.
    size_t count = 0;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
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
    FDeclarations.resize(count);
}

} // namespace brindle
