// SPDX-License-Identifier: GPL-3.0-or-later
// Colour schemes: what colour each role of the text takes, on which background. The document
// keeps the role of each coloured stretch, never its screen colour, so a change of scheme
// recolours it without touching the text or its history. The classic scheme holds the colours
// the syntax filters write, which is also what leaves the program (RTF, printing).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brindle {

// The roles a stretch of text or a part of the text area can have. None: a format that keeps
// its own colour in every scheme (set by hand). Append new roles before Count.
enum class ColourRole : uint8_t {
    None,
    Text,           // text between tokens
    Tag,            // a start tag
    EndTag,         // an end tag
    Comment,        // "<!--" comments, "/*" comments
    Entity,         // character references
    TemplateTag,    // "<#" tags
    Selector,       // a style sheet's selectors and at-rules
    CssBlock,       // a style sheet's declaration blocks
    AttributeName,  // in a tag
    AttributeValue, // in a tag
    Doctype,        // "<!DOCTYPE"
    EmbeddedCss,    // style element content
    EmbeddedScript, // script element content
    ScriptKeyword,  // a script's keywords
    ScriptString,   // a script's strings and template literals
    ScriptNumber,   // a script's numbers
    ScriptRegex,    // a script's regular expressions
    Misspelling,    // the mark under a misspelt word
    // Areas drawn behind the text rather than text colours.
    Gutter,      // line numbers on the gutter
    CurrentLine, // the caret's line
    MatchingTag, // the tag matching the one at the caret
    SearchHit,   // a match of a search
    Selection,   // the selected text
    ChangeMark,  // the gutter's mark beside a changed line (ink), on the gutter (background)
    Count
};
constexpr size_t kRoleCount = static_cast<size_t>(ColourRole::Count);

// How a role is drawn. For a text role, ink over the scheme's page (background unused, 0);
// for an area role, background is the area and ink what is drawn on it: the gutter's numbers
// or the selected text, or for the current line, matching tag and search hits, the scheme's
// plain text (every text role is drawn over these).
struct RoleColours {
    uint32_t ink = 0;        // 0xRRGGBB
    uint32_t background = 0; // 0xRRGGBB, area roles only
};

enum class SchemeId : uint8_t { Classic, Dark };
constexpr std::array<SchemeId, 2> kSchemes{SchemeId::Classic, SchemeId::Dark};

struct ColourScheme {
    std::string_view key; // as the settings keep it
    uint32_t page = 0;    // the text area's background
    std::array<RoleColours, kRoleCount> roles{};
    const RoleColours& Of(ColourRole role) const { return roles[static_cast<size_t>(role)]; }
    bool Dark() const;
};

const ColourScheme& SchemeOf(SchemeId id);

// The scheme that suits a desktop whose windows are in colour window with text in windowText:
// Dark when the window is darker than its text.
SchemeId AutomaticScheme(uint32_t window, uint32_t windowText);

// Whether a role is drawn behind the text (the last roles of ColourRole) or is a text colour.
constexpr bool IsAreaRole(ColourRole role) {
    return role >= ColourRole::Gutter && role < ColourRole::Count;
}

// The role whose classic colour is rgb (the first such text role), None when no role has it:
// for formats that came in with a colour and no role, such as pasted RTF.
ColourRole RoleOfClassicColour(uint32_t rgb);

// The screen colour of a text in colour rgb with role in scheme: the role's colour; for None,
// the role the classic colour stands for, else rgb itself.
uint32_t SchemeColour(const ColourScheme& scheme, ColourRole role, uint32_t rgb);

// WCAG 2 relative luminance of 0xRRGGBB, and the contrast ratio of two colours (1 to 21).
double RelativeLuminance(uint32_t rgb);
double ContrastRatio(uint32_t a, uint32_t b);

// The role's name, for messages and reports ("Tag", "EndTag").
std::string_view RoleName(ColourRole role);

} // namespace brindle
