// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a page without changing it: HTML through the HTML Tidy library, style sheets
// through a reading of their comments, strings, url(…) and braces as CSS reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

enum class TCheckLevel : uint8_t { Warning, Error };

struct TCheckMessage {
    TCheckLevel level = TCheckLevel::Warning;
    int32_t line = 0;   // 1-based; 0 for the document as a whole
    int32_t column = 0; // 1-based, in characters; 0 with line 0
    std::string text;

    bool operator==(const TCheckMessage&) const = default;
};

// HTML Tidy's report on a UTF-8 page, by line and column: CheckHtml(page, 0) of TidyCheck.h.
std::vector<TCheckMessage> CheckHtml(std::string_view page);

// A style sheet's unbalanced braces, unclosed comments and unclosed strings, by line and
// column (in characters; a line ends at LF or CR LF). A block left open is reported at its
// "{".
std::vector<TCheckMessage> CheckStyleSheet(std::string_view sheet);

// The style-sheet checks over the content of each style element of a page, by the page's
// lines and columns.
std::vector<TCheckMessage> CheckPageStyles(std::string_view page);

// The number of messages of level among messages.
int32_t CountLevel(const std::vector<TCheckMessage>& messages, TCheckLevel level);

// The version of the HTML Tidy library in use.
std::string TidyVersion();

} // namespace brindle
