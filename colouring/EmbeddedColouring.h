// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's colouring of pages as browsers read them, with the style sheets and scripts
// inside them, and of scripts on their own. It is a layer of its own over the text: the
// syntax filters and their tokenizers are left as they are.
//
// A page is read as a browser reads it: a comment runs to "-->", a ">" inside a quoted
// attribute value does not end its tag, the content of a style element is a style sheet and
// that of a script element (without a type, or with a JavaScript one) a script, each to its
// end tag, and a style attribute's value holds declarations. Tags, attribute names, attribute
// values and the doctype have roles of their own.
#pragma once

#include "colouring/LiveColouring.h"
#include "colouring/LiveHighlight.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

// The kinds of token the layer gives (LiveToken::kind); the text between them is plain.
enum EmbeddedKind : uint8_t {
    ekTag = 1,
    ekEndTag,
    ekComment,
    ekEntity,
    ekTemplateTag,
    ekAttrName,
    ekAttrValue,
    ekDoctype,
    ekSelector, // a style sheet's selectors and at-rules
    ekBlock,    // its declarations
    ekCssPunct, // its braces, plain as the style-sheet filter writes them
    ekScript,   // identifiers and punctuation
    ekKeyword,
    ekString, // strings and template literals' text
    ekNumber,
    ekRegex,
    ekKindCount
};

// LiveScan for LiveLanguage::Page, Sheet and Script: state is the reading's state at
// at (0 at the text's start), and the result's starts give it at each line start read.
LiveScanResult EmbeddedScan(LiveLanguage language, int64_t at, uint32_t state,
                            std::string_view bytes, bool last);

// The language the editor shows a file named fileName in, given the language the conversion
// registered for the name colours as (None without one): a page with its style sheets and
// scripts, a style sheet as browsers read it, and a ".js" file as a script.
LiveLanguage EditorLanguage(LiveLanguage conversionLanguage, std::string_view fileName);

// Whether a script element whose type attribute is value (blanks around it ignored) holds
// JavaScript, as browsers tell: no type, "module" and the JavaScript types.
bool IsJavaScriptType(std::string_view value);

// The formats of the kinds (style k for kind k, style 0 between tokens) and their roles.
LiveStyles MakeEmbeddedStyles();

// The RTF document header whose colour table holds every colour of MakeEmbeddedStyles.
std::string_view EmbeddedRtfHeader();

// Where a place in a text the layer reads lies, as the typing aids ask: in the page's own
// markup (text, tags, comments, declarations), in a style sheet (a style element's content or
// a sheet of its own), in a style attribute's quoted value, or in a script (a script element's
// content of any type, or a script of its own).
enum class EmbeddedPlace : uint8_t { Markup, Style, StyleAttribute, Script };

struct EmbeddedWhere {
    EmbeddedPlace place = EmbeddedPlace::Markup;
    // Style and StyleAttribute: inside a comment or a quoted string of the sheet, and among
    // declarations (a rule's block, or the attribute's value) rather than selectors.
    bool cssComment = false;
    bool cssString = false;
    bool declarations = false;
    // StyleAttribute: the quote that opened the value.
    char16_t quote = 0;
    // Script: a script element of a type that is not JavaScript (a template, data).
    bool otherScript = false;
};

// The place where a reading stands in state (a state EmbeddedScan gives).
EmbeddedWhere EmbeddedWhereOf(uint32_t state);

// The place after T[c] (positions as TTextSource's), found by the same reading as the
// colouring's. Stops of the reading every so many characters are kept while the text before
// them stays, so that asking about a place reads only from the last stop before it.
class TEmbeddedPlaces {
public:
    explicit TEmbeddedPlaces(LiveLanguage language = LiveLanguage::Page) : FLanguage(language) {}
    // Page, Sheet or Script; another language forgets what was read.
    void SetLanguage(LiveLanguage language);
    LiveLanguage Language() const { return FLanguage; }
    EmbeddedWhere At(const TTextSource& T, int32_t c);
    // The text changed from T[first] on: stops after it are forgotten.
    void Forget(int32_t first);

private:
    struct Stop {
        int32_t at = 0; // characters read
        uint32_t state = 0;
    };
    LiveLanguage FLanguage;
    std::vector<Stop> FStops; // rising, the first after at least kStride characters
};

} // namespace brindle
