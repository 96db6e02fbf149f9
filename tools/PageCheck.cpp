// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageCheck.h"

#include "colouring/CssTokenizer.h"
#include "core/Streams.h"
#include "tools/TextLines.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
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
    auto report = [&](int64_t offset, std::string text) {
        const TTextPlace place = lines.PlaceOf(offset);
        messages.push_back({TCheckLevel::Error, place.line, place.column, std::move(text)});
    };
    // Strings in the bytes [from, to): a quote opens one that must close on its line.
    auto checkStrings = [&](int64_t from, int64_t to) {
        for (int64_t p = from; p < to; ++p) {
            const char quote = sheet[static_cast<size_t>(p)];
            if (quote != '"' && quote != '\'')
                continue;
            int64_t q = p + 1;
            while (q < to && sheet[static_cast<size_t>(q)] != quote &&
                   sheet[static_cast<size_t>(q)] != '\n') {
                if (sheet[static_cast<size_t>(q)] == '\\')
                    ++q;
                ++q;
            }
            if (q >= to || sheet[static_cast<size_t>(q)] != quote) {
                report(p, "String not closed");
                return;
            }
            p = q;
        }
    };

    TViewStream stream(sheet);
    TLongLineParser<TCSSParser> parser(&stream);
    // The "{" of every at-rule block still open, innermost last.
    std::vector<int64_t> open;
    // Where the text between rules (selectors, at-rules) began; its strings are checked at
    // the next block or brace.
    int64_t region = -1;
    auto closeRegion = [&](int64_t end) {
        if (region >= 0)
            checkStrings(region, end);
        region = -1;
    };
    for (uint8_t kind = parser.Token; kind != tkEnd; kind = parser.NextToken()) {
        const int64_t start = parser.TokenPosition();
        const int64_t end = parser.TokenEndPosition();
        switch (kind) {
        case tkComment:
            closeRegion(start);
            if (!parser.TokenClosed())
                report(start, "Comment not closed: \"/*\" without \"*/\"");
            break;
        case tkBlock: {
            closeRegion(start);
            const int64_t bodyEnd = parser.TokenClosed() ? end - 1 : end;
            // Inner "{" open rules inside an at-rule; the block's own "}" closes the last.
            int64_t innermost = start;
            for (int64_t p = start + 1; p < bodyEnd; ++p)
                if (sheet[static_cast<size_t>(p)] == '{') {
                    open.push_back(innermost);
                    innermost = p;
                }
            checkStrings(start + 1, bodyEnd);
            if (!parser.TokenClosed())
                report(innermost, "Block not closed: \"{\" without \"}\"");
            break;
        }
        case '}':
            closeRegion(start);
            if (open.empty())
                report(start, "\"}\" without \"{\"");
            else
                open.pop_back();
            break;
        default:
            if (region < 0)
                region = start;
            break;
        }
    }
    closeRegion(static_cast<int64_t>(sheet.size()));
    for (const int64_t brace : open)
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
