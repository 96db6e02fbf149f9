// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageCheck.h"
#include "tools/TidyCheck.h"

#include "tools/PageOutline.h"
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
    return CheckHtml(page, 0);
}

std::vector<TCheckMessage> CheckHtml(std::string_view page, int accessibility) {
    std::vector<TCheckMessage> messages;
    const std::unique_ptr<TidyDoc, TidyDocDeleter> doc(new TidyDoc(tidyCreate()));
    tidySetAppData(*doc, &messages);
    tidySetMessageCallback(*doc, CollectMessage);
    // Tidy's own defaults, as its command line has them with -e -q, but for these: every
    // error is listed (not only the first six), and a tab counts one column, as in the
    // editor, so that a message's column is the character it names.
    tidyOptSetBool(*doc, TidyShowWarnings, yes);
    tidyOptSetBool(*doc, TidyQuiet, yes);
    tidyOptSetBool(*doc, TidyShowMarkup, no);
    tidyOptSetInt(*doc, TidyShowErrors, 1 << 30);
    tidyOptSetInt(*doc, TidyTabSize, 1);
    tidyOptSetInt(*doc, TidyAccessibilityCheckLevel, std::clamp(accessibility, 0, 3));
    tidySetInCharEncoding(*doc, "utf8");
    // Tidy's error output is not used: everything goes through the callback.
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(*doc, &errors);
    // Tidy reads the page where it lies and repairs its own tree of it; the text is never
    // written.
    TidyBuffer input;
    tidyBufInit(&input);
    tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(page.data())),
                  static_cast<uint>(page.size()));
    int status = tidyParseBuffer(*doc, &input);
    if (status >= 0)
        status = tidyCleanAndRepair(*doc);
    if (status >= 0)
        tidyRunDiagnostics(*doc);
    tidyBufDetach(&input);
    tidyBufFree(&errors);
    SortByPlace(messages);
    return messages;
}

std::vector<TCheckMessage> CheckStyleSheet(std::string_view sheet) {
    std::vector<TCheckMessage> messages;
    const TTextLines lines(sheet, TColumnUnit::CodePoint);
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

std::vector<TCheckMessage> CheckPageStyles(std::string_view page) {
    std::vector<TCheckMessage> messages;
    const TTextLines lines(page, TColumnUnit::CodePoint);
    for (const auto& [start, end] : StyleElementContents(page)) {
        // A message on the sheet's first line is as far in as the sheet starts in its line.
        const TTextPlace at = lines.PlaceOf(start);
        for (TCheckMessage& m : CheckStyleSheet(
                 page.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)))) {
            if (m.line == 1)
                m.column += at.column - 1;
            m.line += at.line - 1;
            messages.push_back(std::move(m));
        }
    }
    return messages;
}

std::vector<TCheckMessage> CheckPageText(std::string_view page, int accessibility) {
    std::vector<TCheckMessage> messages = CheckHtml(page, accessibility);
    std::vector<TCheckMessage> styles = CheckPageStyles(page);
    messages.insert(messages.end(), std::make_move_iterator(styles.begin()),
                    std::make_move_iterator(styles.end()));
    SortByPlace(messages);
    return messages;
}

int32_t CountLevel(const std::vector<TCheckMessage>& messages, TCheckLevel level) {
    return static_cast<int32_t>(
        std::count_if(messages.begin(), messages.end(),
                      [level](const TCheckMessage& m) { return m.level == level; }));
}

namespace {

char LevelLetter(TCheckLevel level) {
    return level == TCheckLevel::Error ? 'E' : 'W';
}

// Reads a decimal number of up to nine digits from the start of text.
bool ReadNumber(std::string_view text, int32_t& value) {
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::string WriteCheckMessages(const std::vector<TCheckMessage>& messages) {
    std::string out;
    for (const TCheckMessage& m : messages) {
        out += LevelLetter(m.level);
        out += '\t' + std::to_string(m.line) + '\t' + std::to_string(m.column) + '\t';
        for (const char c : m.text) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else
                out += c;
        }
        out += '\n';
    }
    out += "end\t" + std::to_string(messages.size()) + '\n';
    return out;
}

bool ReadCheckMessages(std::string_view text, std::vector<TCheckMessage>& messages) {
    messages.clear();
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        if (eol == std::string_view::npos)
            return false; // cut short in a line
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        std::string_view fields[4];
        size_t count = 0;
        size_t start = 0;
        while (count < 3) {
            const size_t tab = line.find('\t', start);
            if (tab == std::string_view::npos)
                break;
            fields[count++] = line.substr(start, tab - start);
            start = tab + 1;
        }
        fields[count++] = line.substr(start);
        if (fields[0] == "end") {
            int32_t n = 0;
            return count == 2 && ReadNumber(fields[1], n) &&
                   static_cast<size_t>(n) == messages.size() && text.empty();
        }
        TCheckMessage m;
        if (count != 4 || fields[0].size() != 1 || !ReadNumber(fields[1], m.line) ||
            !ReadNumber(fields[2], m.column))
            return false;
        switch (fields[0][0]) {
        case 'E':
            m.level = TCheckLevel::Error;
            break;
        case 'W':
            m.level = TCheckLevel::Warning;
            break;
        default:
            return false;
        }
        const std::string_view escaped = fields[3];
        for (size_t i = 0; i < escaped.size(); ++i) {
            char c = escaped[i];
            if (c == '\\' && i + 1 < escaped.size()) {
                switch (escaped[++i]) {
                case 't':
                    c = '\t';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                default:
                    c = escaped[i];
                    break;
                }
            }
            m.text += c;
        }
        messages.push_back(std::move(m));
    }
    return false; // no end line
}

std::string TidyVersion() {
    return tidyLibraryVersion();
}

} // namespace brindle
