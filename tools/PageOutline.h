// SPDX-License-Identifier: GPL-3.0-or-later
// The outline of a page: its headings and link targets, or the selectors and at-rules of a
// style sheet, found with the tokenizers. The scan runs in steps, so that a caller can spread
// a large text over several turns of its event loop.
#pragma once

#include "colouring/CssTokenizer.h"
#include "colouring/HtmlTokenizer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

enum class TOutlineKind : uint8_t {
    Heading,  // h1 to h6; depth is the level less one
    Target,   // an id attribute or the name of an a tag; one deeper than the heading above
    Selector, // a style rule's selector; depth counts the at-rule blocks around it
    AtRule,   // "@media ...", "@import ...": the rule's text up to its block or ";"
};

struct TOutlineEntry {
    TOutlineKind kind = TOutlineKind::Heading;
    int32_t depth = 0;
    std::string text;   // white space collapsed, cut after about a line's worth
    int64_t offset = 0; // byte offset of the entry's place in the text

    bool operator==(const TOutlineEntry&) const = default;
};

enum class TOutlineLanguage : uint8_t { Html, Css };

class TOutlineScan {
public:
    // The text is not copied: it must outlive the scan.
    TOutlineScan(std::string_view text, TOutlineLanguage language);
    ~TOutlineScan();
    TOutlineScan(const TOutlineScan&) = delete;
    TOutlineScan& operator=(const TOutlineScan&) = delete;

    // Reads at most tokens more tokens; true once the whole text has been read.
    bool Step(int64_t tokens);
    bool Done() const { return FDone; }
    const std::vector<TOutlineEntry>& Entries() const { return FEntries; }
    std::vector<TOutlineEntry> TakeEntries() { return std::move(FEntries); }

private:
    void HtmlToken(uint8_t kind);
    void CssToken(uint8_t kind);
    void CloseHeading();
    void AddTarget(std::string_view value, int64_t offset);
    // The text between rules from FRegionStart to end: at-rules ended by ";" and, when
    // opensBlock, the selector or at-rule whose block opens at end.
    void CssRegion(int64_t end, bool opensBlock, int32_t depth);
    void Finish();
    // Reads on from offset with a new tokenizer (past the content of a script or style).
    void RestartAt(int64_t offset);
    int64_t TokenStart() const { return FBase + FParser->TokenPosition(); }
    int64_t TokenEnd() const { return FBase + FParser->TokenEndPosition(); }

    std::string_view FText;
    TOutlineLanguage FLanguage;
    std::unique_ptr<TStream> FStream;
    std::unique_ptr<TCustomParser> FParser;
    std::vector<TOutlineEntry> FEntries;
    bool FDone = false;
    // Where the tokenizer started in the text, and where it is to start again after the
    // current token (-1: it reads on).
    int64_t FBase = 0;
    int64_t FRestart = -1;
    // Pages: the heading being read (an index into FEntries, or -1) and the last level.
    int64_t FHeading = -1;
    int64_t FHeadingTextEnd = -1;
    int32_t FLevel = 0;
    // Style sheets: where the text before the next block begins (-1: none yet), and how
    // many at-rule blocks are open.
    int64_t FRegionStart = -1;
    int32_t FDepth = 0;
};

// The whole outline at once.
std::vector<TOutlineEntry> ScanOutline(std::string_view text, TOutlineLanguage language);

// Text with each run of white space made one space, trimmed, and cut to about limit bytes
// (never inside a UTF-8 sequence).
std::string CollapseSpace(std::string_view text, size_t limit = 120);

} // namespace brindle
