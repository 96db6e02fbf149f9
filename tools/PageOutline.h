// SPDX-License-Identifier: GPL-3.0-or-later
// The outline of a page: its headings and link targets, its style and script elements with the
// selectors of the style sheets and the functions and classes of the scripts in them; or the
// selectors and at-rules of a style sheet, or the functions and classes of a script. A page is
// read as browsers read it: a comment runs to "-->", a ">" inside a quoted attribute value does
// not end its tag, and the content of a script or style element is no markup. The scan runs in
// steps, so that a caller can spread a large text over several turns of its event loop.
#pragma once

#include "colouring/CssTokenizer.h"
#include "colouring/HtmlTokenizer.h"
#include "colouring/JsTokenizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindle {

enum class TOutlineKind : uint8_t {
    Heading,  // h1 to h6; depth is the level less one
    Target,   // an id attribute or the name of an a tag; one deeper than the heading above
    Selector, // a style rule's selector; depth counts the at-rule blocks around it
    AtRule,   // "@media ...", "@import ...": the rule's text up to its block or ";"
    Element,  // a style or script element of a page: its start tag; as deep as a target
    Function, // "name()": a named function, or a method one deeper than its class
    Class,    // "class Name"
};

struct TOutlineEntry {
    TOutlineKind kind = TOutlineKind::Heading;
    int32_t depth = 0;
    std::string text;   // white space collapsed, cut after about a line's worth
    int64_t offset = 0; // byte offset of the entry's place in the text

    bool operator==(const TOutlineEntry&) const = default;
};

enum class TOutlineLanguage : uint8_t { Html, Css, Js };

class TOutlineScan {
public:
    // The text is not copied: it must outlive the scan. level is a state of LineStates where
    // the text starts (0 at a text's start). The scan notes its state at each of lineStarts
    // (rising offsets into the text): see LineStates.
    TOutlineScan(std::string_view text, TOutlineLanguage language, int32_t level = 0,
                 std::vector<int64_t> lineStarts = {});
    ~TOutlineScan();
    TOutlineScan(const TOutlineScan&) = delete;
    TOutlineScan& operator=(const TOutlineScan&) = delete;

    // Reads at most tokens more tokens; true once the whole text has been read.
    bool Step(int64_t tokens);
    bool Done() const { return FDone; }
    const std::vector<TOutlineEntry>& Entries() const { return FEntries; }
    std::vector<TOutlineEntry> TakeEntries() { return std::move(FEntries); }
    // For each of the line starts the scan has passed: the state there (the heading level,
    // where in a page the place is, and inside a style sheet or script where in that) when the
    // scan could start afresh at that place with it and read on exactly as it does (no token,
    // heading, style rule or script declaration under way), else kOutlineBusy.
    const std::vector<int32_t>& LineStates() const { return FLineStates; }
    const std::vector<int64_t>& LineStarts() const { return FLineStarts; }
    // Pages: where the content of each style element read so far begins and ends.
    const std::vector<std::pair<int64_t, int64_t>>& StyleContents() const { return FStyles; }

private:
    // Where in a page the reading stands.
    enum Mode : uint8_t { kMarkup, kStyle, kScript, kRawText };
    // Where in a declaration of a script the reading stands.
    enum Pattern : uint8_t {
        kIdle,
        kFunction,     // "function" (and "*")
        kFunctionName, // "function name"
        kClass,        // "class"
        kClassHead,    // "class Name ...", up to its "{"
        kDeclaration,  // "const", "let" or "var"
        kDeclaredName, // "const name"
        kAssigned,     // "const name ="
        kParameters,   // "const name = (..."
        kArrowHead,    // "const name = (...)" or "const name = a", before "=>"
        kMethodName,   // a name at the top of a class body
    };

    // Pages and scripts: reads one piece of markup, one line of a script, or a token of a
    // style sheet.
    void PageStep();
    void MarkupToken();
    void StartTag(int64_t end);
    void EnterContent(Mode mode, std::string_view element);
    void StartSheet(int64_t from);
    void ScriptLine();
    void ScriptToken(const JsToken& token);
    void AddScriptEntry(TOutlineKind kind, std::string text, int64_t offset, int32_t deeper);
    // The state to note at a line start, or kOutlineBusy.
    int32_t PageState() const;
    void CssToken(uint8_t kind);
    void CloseHeading();
    void AddTarget(std::string_view value, int64_t offset);
    // The text between rules from FRegionStart to end: at-rules ended by ";" and, when
    // opensBlock, the selector or at-rule whose block opens at end.
    void CssRegion(int64_t end, bool opensBlock, int32_t depth);
    void Finish();
    // Notes the state at the line starts up to offset.
    void MarkLines(int64_t offset);
    int64_t TokenStart() const { return FBase + FParser->TokenPosition(); }
    int64_t TokenEnd() const { return FBase + FParser->TokenEndPosition(); }

    std::string_view FText;
    TOutlineLanguage FLanguage;
    std::unique_ptr<TStream> FStream;
    std::unique_ptr<TCustomParser> FParser;
    std::vector<TOutlineEntry> FEntries;
    bool FDone = false;
    // Where the style-sheet tokenizer started in the text (style sheets, and the content of a
    // style element); none while a page's markup or a script is read.
    int64_t FBase = 0;
    // Pages: the heading being read (an index into FEntries, or -1) and the last level.
    int64_t FHeading = -1;
    int32_t FLevel = 0;
    // Pages and scripts: the place read up to, what is read there, and where the content of
    // the script or style element being read ends.
    int64_t FPos = 0;
    Mode FMode = kMarkup;
    int64_t FContentEnd = 0;
    // Scripts: the tokenizer's state at the line's start, the braces open, the brace depth of
    // the class body read (0: none), whether a method's name may come next in it, and the
    // declaration under way with the name it declares.
    JsState FJs = 0;
    std::vector<JsToken> FJsTokens;
    int32_t FBraces = 0;
    int32_t FClassBody = 0;
    bool FMethodMayStart = false;
    Pattern FPattern = kIdle;
    int32_t FParens = 0;
    std::string FPendingName;
    int64_t FPendingOffset = 0;
    // Style sheets: where the text before the next block begins (-1: none yet), and how
    // many at-rule blocks are open.
    int64_t FRegionStart = -1;
    int32_t FDepth = 0;
    int32_t FCssDepth = 0; // added to the depth of a style element's entries
    std::vector<std::pair<int64_t, int64_t>> FStyles;
    // The line starts to note the state at, the states noted, and where the last token (or
    // raw text) read ended.
    std::vector<int64_t> FLineStarts;
    std::vector<int32_t> FLineStates;
    int64_t FLastEnd = 0;
};

// The state of a line start at which a scan cannot start afresh.
constexpr int32_t kOutlineBusy = -1;

// An outline entry at its place in a text of blocks: offset in the entry counts the bytes from
// the start of its block.
struct TOutlinePlace {
    TOutlineEntry entry;
    int64_t block = 0;
    int64_t unit = 0; // the place in UTF-16 code units from the start of the block

    bool operator==(const TOutlinePlace&) const = default;
};

// The outline of a text kept block by block, so that an edit is read again from the blocks it
// touched until the reading meets the old one in the same state, not from the start. A
// block's text is UTF-8 followed by what joins it to the next block ("\n", or nothing for a
// piece of a longer line and for the last block).
class TOutlineLines {
public:
    using BlockText = std::function<std::string(size_t block)>;

    // Reads the outline afresh from a finished scan of the whole text, made with blockStarts
    // (the offsets where the blocks begin, the first 0) as its line starts.
    void Adopt(TOutlineLanguage language, std::string_view text,
               const std::vector<int64_t>& blockStarts, const TOutlineScan& scan);
    // Blocks [first, first + removed) of the text became [first, first + added): they wait for
    // Read.
    void Replace(size_t first, size_t removed, size_t added);
    bool Dirty() const { return FDirtyEnd > FDirtyFirst; }

    // What Read found: the entries of blocks [first, end), in place of rows [row, rowEnd).
    struct TUpdate {
        size_t first = 0;
        size_t end = 0;
        std::vector<int32_t> states;
        size_t row = 0;
        size_t rowEnd = 0;
        std::vector<TOutlinePlace> places;
    };
    // Reads the blocks that changed, and those after them up to a block whose start the new
    // reading reaches in the state the old one had there.
    TUpdate Read(const BlockText& text) const;
    void Apply(TUpdate update);

    size_t BlockCount() const { return FStates.size(); }
    TOutlineLanguage Language() const { return FLanguage; }
    const std::vector<TOutlinePlace>& Places() const { return FPlaces; }

private:
    TOutlineLanguage FLanguage = TOutlineLanguage::Html;
    std::vector<int32_t> FStates{0}; // the scan's state at each block's start
    std::vector<TOutlinePlace> FPlaces;
    size_t FDirtyFirst = 0;
    size_t FDirtyEnd = 0;
};

// The entries a scan of text found, placed in its blocks (blockStarts as for Adopt).
std::vector<TOutlinePlace> PlaceEntries(std::string_view text,
                                        const std::vector<int64_t>& blockStarts, size_t block0,
                                        std::vector<TOutlineEntry> entries);

// Where the content of each style element of a page begins and ends, read as the outline reads
// the page.
std::vector<std::pair<int64_t, int64_t>> StyleElementContents(std::string_view page);

// The whole outline at once.
std::vector<TOutlineEntry> ScanOutline(std::string_view text, TOutlineLanguage language);

// Text with each run of white space made one space, trimmed, and cut to about limit bytes
// (never inside a UTF-8 sequence).
std::string CollapseSpace(std::string_view text, size_t limit = 120);

} // namespace brindle
