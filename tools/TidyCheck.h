// SPDX-License-Identifier: GPL-3.0-or-later
// A page checked as HTML Tidy's command line checks it, and the lines that carry a check's
// messages from the process that runs it to the editor.
#pragma once

#include "tools/PageCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// HTML Tidy's errors and warnings about a UTF-8 page, by line and column, as its command line
// program reports them with -e: the page is parsed, cleaned and repaired (in Tidy's own tree;
// the text is only read) and then diagnosed, so that misspelled attributes and what HTML5
// dropped are found too. accessibility 1 to 3 adds Tidy's accessibility checks up to that
// priority (their messages are warnings, each with its checkpoint, "[1.1.1.1]: ..."); 0 leaves
// them out. Tidy recurses once per level of nesting: run this where a crash costs nothing
// (brindle-pagecheck), never in the editor itself.
std::vector<TCheckMessage> CheckHtml(std::string_view page, int accessibility);

// What Check Page reports on a page: CheckHtml's messages and those of CheckPageStyles, in
// the order of their places.
std::vector<TCheckMessage> CheckPageText(std::string_view page, int accessibility);

// The messages as lines of text, one per message ("W" or "E", line, column and text,
// separated by tabs; a backslash, tab, CR or LF in the text escaped as \\, \t, \r, \n), closed
// by a line "end" and the count, so that a reader can tell a whole list from one cut short.
std::string WriteCheckMessages(const std::vector<TCheckMessage>& messages);
// Reads what WriteCheckMessages wrote; false (and messages as far as they went) when the text
// is cut short or garbled.
bool ReadCheckMessages(std::string_view text, std::vector<TCheckMessage>& messages);

} // namespace brindle
