// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageCheck.h"

#include "tools/TextLines.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace brindle {

namespace {

void SortByPlace(std::vector<TCheckMessage>& messages) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TCheckMessage& a, const TCheckMessage& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
}

Bool TIDY_CALL CollectMessage(TidyMessage message) {
    auto* messages =
        static_cast<std::vector<TCheckMessage>*>(tidyGetAppData(tidyGetMessageDoc(message)));
    TCheckLevel level;
    switch (tidyGetMessageLevel(message)) {
    case TidyWarning:
    case TidyAccess:
        level = TCheckLevel::Warning;
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        level = TCheckLevel::Error;
        break;
    default:
        return no; // information, configuration and the summary are not about the page
    }
    const char* text = tidyGetMessage(message);
    messages->push_back({level, std::max(0, tidyGetMessageLine(message)),
                         std::max(0, tidyGetMessageColumn(message)), text ? text : ""});
    return no; // nothing goes to Tidy's own output
}

struct TidyDocDeleter {
    void operator()(TidyDoc* doc) const {
        tidyRelease(*doc);
        delete doc;
    }
};

} // namespace

std::vector<TCheckMessage> CheckHtml(std::string_view page) {
    std::vector<TCheckMessage> messages;
    const std::unique_ptr<TidyDoc, TidyDocDeleter> doc(new TidyDoc(tidyCreate()));
    tidySetAppData(*doc, &messages);
    tidySetMessageCallback(*doc, CollectMessage);
    tidyOptSetBool(*doc, TidyShowWarnings, yes);
    tidyOptSetBool(*doc, TidyShowInfo, no);
    tidyOptSetBool(*doc, TidyQuiet, yes);
    tidyOptSetInt(*doc, TidyShowErrors, 1 << 30);
    tidySetInCharEncoding(*doc, "utf8");
    // Columns count characters: a tab is one, as in the editor.
    tidyOptSetInt(*doc, TidyTabSize, 1);
    // Tidy's error output is not used: everything goes through the callback.
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(*doc, &errors);
    // Tidy reads the page where it lies; it is not copied and never written.
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(page.data())),
                  static_cast<uint>(page.size()));
    if (tidyParseBuffer(*doc, &input) >= 0)
        tidyRunDiagnostics(*doc);
    tidyBufDetach(&input);
    tidyBufFree(&errors);
    SortByPlace(messages);
    return messages;
}

std::vector<TCheckMessage> CheckStyleSheet(std::string_view sheet) {
    std::vector<TCheckMessage> messages;
    const TTextLines lines(sheet);
    auto report = [&](size_t offset, std::string text) {
        const TTextPlace place = lines.PlaceOf(static_cast<int64_t>(offset));
        messages.push_back({TCheckLevel::Error, place.line, place.column, std::move(text)});
    };
    const size_t n = sheet.size();
    auto at = [&](size_t p) { return p < n ? sheet[p] : '\0'; };
    auto isNewline = [](char c) { return c == '\n' || c == '\r' || c == '\f'; };
    // The length of the line break at p (CR LF is one break), 0 if there is none.
    auto breakLength = [&](size_t p) -> size_t {
        if (at(p) == '\r' && at(p + 1) == '\n')
            return 2;
        return p < n && isNewline(sheet[p]) ? 1 : 0;
    };
    auto isNameChar = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return std::isalnum(b) || c == '-' || c == '_' || b >= 0x80;
    };

    // The "{" of every block still open, innermost last.
    std::vector<size_t> open;
    size_t p = 0;
    while (p < n) {
        const char c = sheet[p];
        if (c == '/' && at(p + 1) == '*') {
            // A comment runs to the first "*/"; nothing inside it counts.
            const size_t close = sheet.find("*/", p + 2);
            if (close == std::string_view::npos) {
                report(p, "Comment not closed: \"/*\" without \"*/\"");
                break;
            }
            p = close + 2;
        } else if (c == '"' || c == '\'') {
            // A string ends at its quote; a backslash escapes the next character (a line
            // break so escaped goes on to the next line), and a bare line break ends it
            // unclosed, the text after it read as CSS again.
            size_t q = p + 1;
            while (q < n && sheet[q] != c && !isNewline(sheet[q])) {
                if (sheet[q] == '\\' && q + 1 < n)
                    q += std::max<size_t>(1, breakLength(q + 1));
                ++q;
            }
            if (q >= n || sheet[q] != c) {
                report(p, "String not closed");
                p = q;
            } else {
                p = q + 1;
            }
        } else if (c == '\\') {
            // An escaped character outside a string is part of a name ("\{" is no brace).
            p += breakLength(p + 1) ? 1 : 2;
        } else if ((c == 'u' || c == 'U') && (p == 0 || !isNameChar(sheet[p - 1])) && p + 4 <= n &&
                   (sheet[p + 1] | 0x20) == 'r' && (sheet[p + 2] | 0x20) == 'l' &&
                   sheet[p + 3] == '(') {
            // url( with no quote after it takes everything up to ")" as the address,
            // quotes, braces and "/*" included; url("…") is a function with a string.
            size_t q = p + 4;
            while (q < n && (sheet[q] == ' ' || sheet[q] == '\t' || isNewline(sheet[q])))
                ++q;
            if (q < n && (sheet[q] == '"' || sheet[q] == '\'')) {
                p = q;
                continue;
            }
            while (q < n && sheet[q] != ')') {
                if (sheet[q] == '\\' && q + 1 < n && !isNewline(sheet[q + 1]))
                    ++q;
                ++q;
            }
            p = q + 1;
        } else if (c == '{') {
            open.push_back(p++);
        } else if (c == '}') {
            if (open.empty())
                report(p, "\"}\" without \"{\"");
            else
                open.pop_back();
            ++p;
        } else {
            ++p;
        }
    }
    for (const size_t brace : open)
        report(brace, "Block not closed: \"{\" without \"}\"");
    SortByPlace(messages);
    return messages;
}

int32_t CountLevel(const std::vector<TCheckMessage>& messages, TCheckLevel level) {
    return static_cast<int32_t>(
        std::count_if(messages.begin(), messages.end(),
                      [level](const TCheckMessage& m) { return m.level == level; }));
}

std::string TidyVersion() {
    return tidyLibraryVersion();
}

} // namespace brindle
