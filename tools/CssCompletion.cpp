// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CssCompletion.h"

#include <algorithm>
#include <array>

namespace brindle {

namespace {

// Sorted.
constexpr std::string_view kProperties[] = {
    "align-content",
    "align-items",
    "align-self",
    "animation",
    "animation-delay",
    "animation-direction",
    "animation-duration",
    "animation-fill-mode",
    "animation-iteration-count",
    "animation-name",
    "animation-play-state",
    "animation-timing-function",
    "appearance",
    "aspect-ratio",
    "backface-visibility",
    "background",
    "background-attachment",
    "background-clip",
    "background-color",
    "background-image",
    "background-origin",
    "background-position",
    "background-repeat",
    "background-size",
    "border",
    "border-bottom",
    "border-bottom-color",
    "border-bottom-left-radius",
    "border-bottom-right-radius",
    "border-bottom-style",
    "border-bottom-width",
    "border-collapse",
    "border-color",
    "border-left",
    "border-left-color",
    "border-left-style",
    "border-left-width",
    "border-radius",
    "border-right",
    "border-right-color",
    "border-right-style",
    "border-right-width",
    "border-spacing",
    "border-style",
    "border-top",
    "border-top-color",
    "border-top-left-radius",
    "border-top-right-radius",
    "border-top-style",
    "border-top-width",
    "border-width",
    "bottom",
    "box-shadow",
    "box-sizing",
    "break-after",
    "break-before",
    "break-inside",
    "caption-side",
    "caret-color",
    "clear",
    "clip-path",
    "color",
    "column-count",
    "column-gap",
    "column-rule",
    "column-width",
    "columns",
    "content",
    "counter-increment",
    "counter-reset",
    "cursor",
    "direction",
    "display",
    "empty-cells",
    "filter",
    "flex",
    "flex-basis",
    "flex-direction",
    "flex-flow",
    "flex-grow",
    "flex-shrink",
    "flex-wrap",
    "float",
    "font",
    "font-family",
    "font-size",
    "font-stretch",
    "font-style",
    "font-variant",
    "font-weight",
    "gap",
    "grid",
    "grid-area",
    "grid-auto-columns",
    "grid-auto-flow",
    "grid-auto-rows",
    "grid-column",
    "grid-row",
    "grid-template-areas",
    "grid-template-columns",
    "grid-template-rows",
    "height",
    "hyphens",
    "inset",
    "isolation",
    "justify-content",
    "justify-items",
    "justify-self",
    "left",
    "letter-spacing",
    "line-height",
    "list-style",
    "list-style-image",
    "list-style-position",
    "list-style-type",
    "margin",
    "margin-bottom",
    "margin-left",
    "margin-right",
    "margin-top",
    "max-height",
    "max-width",
    "min-height",
    "min-width",
    "mix-blend-mode",
    "object-fit",
    "object-position",
    "opacity",
    "order",
    "outline",
    "outline-color",
    "outline-offset",
    "outline-style",
    "outline-width",
    "overflow",
    "overflow-wrap",
    "overflow-x",
    "overflow-y",
    "padding",
    "padding-bottom",
    "padding-left",
    "padding-right",
    "padding-top",
    "page-break-after",
    "page-break-before",
    "page-break-inside",
    "perspective",
    "place-content",
    "place-items",
    "pointer-events",
    "position",
    "quotes",
    "resize",
    "right",
    "row-gap",
    "scroll-behavior",
    "table-layout",
    "text-align",
    "text-decoration",
    "text-decoration-color",
    "text-decoration-line",
    "text-decoration-style",
    "text-indent",
    "text-overflow",
    "text-shadow",
    "text-transform",
    "top",
    "transform",
    "transform-origin",
    "transition",
    "transition-delay",
    "transition-duration",
    "transition-property",
    "transition-timing-function",
    "unicode-bidi",
    "user-select",
    "vertical-align",
    "visibility",
    "white-space",
    "width",
    "will-change",
    "word-break",
    "word-spacing",
    "writing-mode",
    "z-index",
};

// One row of kValues, found by CssValuesOf comparing property with the queried name for equality;
// a matching row adds its words, in order, before any other source of values.
struct PropertyValues {
    std::string_view property; // or a prefix ending in "-" for a family ("border-")
    // AddWords splits this at each single space, so a word such as "url()" keeps its parentheses
    // and an empty piece between two spaces is dropped.
    std::string_view values;   // separated by spaces
};

// CssValuesOf adds these for each name in kBorderStyleProperties, after that name's own row. For
// "outline", the row's "none auto" comes first, and "none" is not added a second time from here.
constexpr std::string_view kBorderStyles =
    "none hidden solid dashed dotted double groove ridge inset outset";
// Shared by the "break-after" and "break-before" rows, so both offer the same list.
constexpr std::string_view kBreaks = "auto avoid always left right page column avoid-page";
// Shared by the align-* and justify-* rows. The pieces concatenate into one literal, so the space
// that ends the first piece keeps "space-around" and "space-evenly" apart.
constexpr std::string_view kAlign =
    "normal stretch center start end flex-start flex-end baseline space-between space-around "
    "space-evenly";
// Shared by the animation and transition timing-function rows.
constexpr std::string_view kTiming = "ease ease-in ease-out ease-in-out linear step-start step-end";

// Keywords of a property; exact names first, families by their prefix.
constexpr PropertyValues kValues[] = {
    {"align-content", kAlign},
    {"align-items", kAlign},
    {"align-self", kAlign},
    {"animation-direction", "normal reverse alternate alternate-reverse"},
    {"animation-fill-mode", "none forwards backwards both"},
    {"animation-iteration-count", "infinite"},
    {"animation-play-state", "running paused"},
    {"animation-timing-function", kTiming},
    {"appearance", "none auto"},
    {"aspect-ratio", "auto"},
    {"backface-visibility", "visible hidden"},
    {"background", "none no-repeat repeat repeat-x repeat-y fixed scroll center top bottom left "
                   "right url()"},
    {"background-attachment", "scroll fixed local"},
    {"background-clip", "border-box padding-box content-box text"},
    {"background-image", "none url() linear-gradient() radial-gradient()"},
    {"background-origin", "border-box padding-box content-box"},
    {"background-position", "center top bottom left right"},
    {"background-repeat", "repeat no-repeat repeat-x repeat-y space round"},
    {"background-size", "auto cover contain"},
    {"border-collapse", "collapse separate"},
    {"bottom", "auto"},
    {"box-shadow", "none inset"},
    {"box-sizing", "content-box border-box"},
    {"break-after", kBreaks},
    {"break-before", kBreaks},
    {"break-inside", "auto avoid avoid-page avoid-column"},
    {"caption-side", "top bottom"},
    {"clear", "none left right both"},
    {"clip-path", "none"},
    {"column-count", "auto"},
    {"columns", "auto"},
    {"content", "none normal open-quote close-quote attr() counter()"},
    {"cursor", "auto default pointer text move wait help crosshair progress not-allowed grab "
               "grabbing none"},
    {"direction", "ltr rtl"},
    {"display", "none block inline inline-block flex inline-flex grid inline-grid contents "
                "table table-row table-cell list-item flow-root"},
    {"empty-cells", "show hide"},
    {"filter", "none blur() brightness() contrast() grayscale() opacity()"},
    {"flex", "none auto"},
    {"flex-basis", "auto content"},
    {"flex-direction", "row row-reverse column column-reverse"},
    {"flex-flow", "row row-reverse column column-reverse nowrap wrap wrap-reverse"},
    {"flex-wrap", "nowrap wrap wrap-reverse"},
    {"float", "none left right"},
    {"font", "normal italic bold small-caps serif sans-serif monospace"},
    {"font-family", "serif sans-serif monospace cursive fantasy system-ui"},
    {"font-size", "xx-small x-small small medium large x-large xx-large smaller larger"},
    {"font-stretch", "normal condensed expanded semi-condensed semi-expanded"},
    {"font-style", "normal italic oblique"},
    {"font-variant", "normal small-caps"},
    {"font-weight", "normal bold bolder lighter 100 200 300 400 500 600 700 800 900"},
    {"grid-auto-flow", "row column dense"},
    {"height", "auto fit-content min-content max-content"},
    {"hyphens", "none manual auto"},
    {"isolation", "auto isolate"},
    {"justify-content", kAlign},
    {"justify-items", kAlign},
    {"justify-self", kAlign},
    {"left", "auto"},
    {"letter-spacing", "normal"},
    {"line-height", "normal"},
    {"list-style", "none disc circle square decimal inside outside"},
    {"list-style-image", "none url()"},
    {"list-style-position", "inside outside"},
    {"list-style-type", "none disc circle square decimal decimal-leading-zero lower-roman "
                        "upper-roman lower-alpha upper-alpha lower-latin upper-latin"},
    {"margin", "auto"},
    {"margin-bottom", "auto"},
    {"margin-left", "auto"},
    {"margin-right", "auto"},
    {"margin-top", "auto"},
    {"max-height", "none fit-content min-content max-content"},
    {"max-width", "none fit-content min-content max-content"},
    {"min-height", "auto fit-content min-content max-content"},
    {"min-width", "auto fit-content min-content max-content"},
    {"mix-blend-mode", "normal multiply screen overlay darken lighten difference"},
    {"object-fit", "fill contain cover none scale-down"},
    {"object-position", "center top bottom left right"},
    {"outline", "none auto"},
    {"outline-style", "none auto solid dashed dotted double groove ridge inset outset"},
    {"overflow", "visible hidden clip scroll auto"},
    {"overflow-wrap", "normal break-word anywhere"},
    {"overflow-x", "visible hidden clip scroll auto"},
    {"overflow-y", "visible hidden clip scroll auto"},
    {"page-break-after", "auto always avoid left right"},
    {"page-break-before", "auto always avoid left right"},
    {"page-break-inside", "auto avoid"},
    {"perspective", "none"},
    {"pointer-events", "auto none"},
    {"position", "static relative absolute fixed sticky"},
    {"quotes", "none auto"},
    {"resize", "none both horizontal vertical"},
    {"right", "auto"},
    {"scroll-behavior", "auto smooth"},
    {"table-layout", "auto fixed"},
    {"text-align", "left right center justify start end"},
    {"text-decoration", "none underline overline line-through"},
    {"text-decoration-line", "none underline overline line-through"},
    {"text-decoration-style", "solid double dotted dashed wavy"},
    {"text-overflow", "clip ellipsis"},
    {"text-shadow", "none"},
    {"text-transform", "none capitalize uppercase lowercase"},
    {"top", "auto"},
    {"transform", "none translate() translateX() translateY() scale() rotate() skew() matrix()"},
    {"transform-origin", "center top bottom left right"},
    {"transition", "none all"},
    {"transition-property", "none all"},
    {"transition-timing-function", kTiming},
    {"unicode-bidi", "normal embed isolate bidi-override plaintext"},
    {"user-select", "auto none text all"},
    {"vertical-align", "baseline top middle bottom sub super text-top text-bottom"},
    {"visibility", "visible hidden collapse"},
    {"white-space", "normal nowrap pre pre-wrap pre-line break-spaces"},
    {"width", "auto fit-content min-content max-content"},
    {"will-change", "auto transform opacity scroll-position contents"},
    {"word-break", "normal break-all keep-all break-word"},
    {"word-spacing", "normal"},
    {"writing-mode", "horizontal-tb vertical-rl vertical-lr"},
    {"z-index", "auto"},
};

// The properties that take a colour, alone or in a shorthand.
constexpr std::string_view kColourProperties[] = {
    "background",
    "background-color",
    "border",
    "border-bottom",
    "border-bottom-color",
    "border-color",
    "border-left",
    "border-left-color",
    "border-right",
    "border-right-color",
    "border-top",
    "border-top-color",
    "box-shadow",
    "caret-color",
    "color",
    "column-rule",
    "outline",
    "outline-color",
    "text-decoration",
    "text-decoration-color",
    "text-shadow",
};

// The border shorthands and their styles.
constexpr std::string_view kBorderStyleProperties[] = {
    "border",
    "border-bottom",
    "border-bottom-style",
    "border-left",
    "border-left-style",
    "border-right",
    "border-right-style",
    "border-style",
    "border-top",
    "border-top-style",
    "column-rule",
    "outline",
};

// The named colours, with "transparent" and "currentcolor".
constexpr std::string_view kColours =
    "transparent currentcolor aliceblue antiquewhite aqua aquamarine azure beige bisque black "
    "blanchedalmond blue blueviolet brown burlywood cadetblue chartreuse chocolate coral "
    "cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod darkgray darkgreen "
    "darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon "
    "darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink "
    "deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia "
    "gainsboro ghostwhite gold goldenrod gray green greenyellow grey honeydew hotpink "
    "indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon lightblue "
    "lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey lightpink "
    "lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue "
    "lightyellow lime limegreen linen magenta maroon mediumaquamarine mediumblue "
    "mediumorchid mediumpurple mediumseagreen mediumslateblue mediumspringgreen "
    "mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite "
    "navy oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen "
    "paleturquoise palevioletred papayawhip peachpuff peru pink plum powderblue purple "
    "rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell "
    "sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal "
    "thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen rgb() hsl()";

// CssValuesOf adds these last, for any name, so a name found in no table still gets these four
// words.
constexpr std::string_view kEveryProperty = "inherit initial unset revert";

// Appends each space-separated word of words that out does not hold yet, keeping first-seen order.
// For example, with out holding "none" and "auto", the words "none both" add only "both". The
// views point into words, so the caller's string must outlive out; every caller here passes a
// static literal.
void AddWords(std::vector<std::string_view>& out, std::string_view words) {
    while (!words.empty()) {
        // The last word has no space after it: find gives npos, and substr(0, npos) takes the
        // rest.
        const size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        if (!word.empty() && std::find(out.begin(), out.end(), word) == out.end())
            out.push_back(word);
        // Without this stop, npos + 1 would wrap to 0, remove_prefix(0) would change nothing, and
        // the loop would never end.
        if (space == std::string_view::npos)
            break;
        words.remove_prefix(space + 1);
    }
}

// ASCII letters, digits, "-" and "_" only, so the backward scan for the typed word stops at any
// other code unit, including non-ASCII ones.
bool IsNameChar(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
           ch == u'-' || ch == u'_';
}

// CSS white space, form feed included, used both when stepping back and when trimming the property
// name.
bool IsBlank(char16_t ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\f';
}

// Where the white space and comments before end start.
size_t SkipBackBlank(std::u16string_view text, size_t end) {
    while (end > 0) {
        if (IsBlank(text[end - 1])) {
            --end;
        } else if (end >= 2 && text.substr(end - 2, 2) == u"*/") {
            const size_t open = text.rfind(u"/*", end - 2);
            if (open == std::u16string_view::npos)
                return end;
            end = open;
        } else {
            break;
        }
    }
    return end;
}

// Only ever given names that passed IsNameChar, so every code unit is ASCII and char(ch) keeps it
// whole.
std::string Lower(std::u16string_view s) {
    std::string out;
    for (char16_t ch : s)
        out.push_back(ch >= u'A' && ch <= u'Z' ? char(ch - u'A' + u'a') : char(ch));
    return out;
}

} // namespace

// Decides from the text before the caret whether to offer property names or the values of one
// property, and how many typed characters the offer replaces. When neither fits, result is
// returned as default-constructed.
TCssCompletion CssCompletionAt(std::u16string_view before, const EmbeddedWhere& where) {
    TCssCompletion result;
    // Outside a style element or style attribute, outside a declaration block, or inside a CSS
    // comment or string, nothing is offered.
    if ((where.place != EmbeddedPlace::Style && where.place != EmbeddedPlace::StyleAttribute) ||
        !where.declarations || where.cssComment || where.cssString)
        return result;
    // Steps back over the name characters right before the caret; typed is empty when the caret
    // follows a blank or punctuation.
    size_t word = before.size();
    while (word > 0 && IsNameChar(before[word - 1]))
        --word;
    const std::u16string_view typed = before.substr(word);
    // A word that starts with a digit, such as "12px", is a number with a unit, not a keyword.
    if (!typed.empty() && typed[0] >= u'0' && typed[0] <= u'9')
        return result; // a number
    // The start of the declaration: after "{", ";" or the attribute's opening quote.
    auto opens = [&](char16_t ch) {
        return ch == u'{' || ch == u';' ||
               (where.place == EmbeddedPlace::StyleAttribute && ch == where.quote);
    };
    // lead is where the blanks and comments before the typed word begin, so the character before
    // it is the first meaningful one.
    const size_t lead = SkipBackBlank(before, word);
    if (lead == 0)
        return result; // the declaration's start lies before what was read
    // Right after "{", ";" or the attribute's opening quote, with only blanks or comments between,
    // the word is a property name. For "{ co", typed is "co", lead is 1, and before[0] is "{",
    // giving Property with prefixLength 2. "color: red; " gives Property with prefixLength 0.
    if (opens(before[lead - 1])) {
        result.kind = TCssCompletionKind::Property;
        result.prefixLength = int32_t(typed.size());
        return result;
    }
    // After "#" (a hex colour) or "!" (the important flag), even with blanks or a comment between,
    // no keyword fits.
    if (lead > 0 && (before[lead - 1] == u'#' || before[lead - 1] == u'!'))
        return result;
    // A word joined directly to "#", "!", "." or "(" gets no keyword either.
    if (word > 0 && (before[word - 1] == u'#' || before[word - 1] == u'!' ||
                     before[word - 1] == u'.' || before[word - 1] == u'('))
        return result;
    // Walks back to the nearest opener or "}", which bounds the current declaration. Unlike
    // SkipBackBlank, this walk does not step over comments.
    size_t start = word;
    while (start > 0 && !opens(before[start - 1]) && before[start - 1] != u'}')
        --start;
    // Reaching the start of the text means the opener was not read; stopping at "}" means the
    // caret follows a closed block. In both cases nothing is offered.
    if (start == 0 || before[start - 1] == u'}')
        return result;
    // For "{ color: re", word is 9 and start is 1, so declaration is " color: ", which splits at
    // the colon into the name " color" and the value " ".
    const std::u16string_view declaration = before.substr(start, word - start);
    // The split is at the first colon, so a later colon in the value, as in a URL, stays in the
    // value.
    const size_t colon = declaration.find(u':');
    if (colon == std::u16string_view::npos)
        return result;
    std::u16string_view name = declaration.substr(0, colon);
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    // After trimming, the name must consist only of name characters; "font size" or an empty name
    // before the colon offers nothing.
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
        return result;
    const std::u16string_view value = declaration.substr(colon + 1);
    // Inside a function's parentheses or after "!important" no keyword is offered.
    if (std::count(value.begin(), value.end(), u'(') !=
            std::count(value.begin(), value.end(), u')') ||
        value.find(u'!') != std::u16string_view::npos)
        return result;
    result.kind = TCssCompletionKind::Value;
    result.prefixLength = int32_t(typed.size());
    // Lower-cased so that "COLOR" looks up the same rows as "color" in CssValuesOf, whose tables
    // are all lower case.
    result.property = Lower(name);
    return result;
}

// The span views the static sorted table, so it and its strings stay valid for the whole run.
std::span<const std::string_view> CssPropertyNames() {
    return kProperties;
}

// Gathers the keywords for property, in this order: its own row, border styles, border and outline
// widths, colours, then the global keywords, each word once. "border" has no row, so it gets the
// styles, then the colours, then the four global words. "border-top-width" gets "thin medium
// thick" and the four global words. A name that is not lower case matches no table.
std::vector<std::string_view> CssValuesOf(std::string_view property) {
    std::vector<std::string_view> out;
    for (const PropertyValues& v : kValues)
        if (v.property == property)
            AddWords(out, v.values);
    // A linear search that needs only equality, so the lists need not be sorted.
    const auto has = [&](std::span<const std::string_view> list) {
        return std::find(list.begin(), list.end(), property) != list.end();
    };
    if (has(kBorderStyleProperties))
        AddWords(out, kBorderStyles);
    // Matches "border-width", the side widths and "outline-width", but not "border-spacing", which
    // does not end with "width".
    if (property.ends_with("width") &&
        (property.starts_with("border") || property.starts_with("outline")))
        AddWords(out, "thin medium thick");
    if (has(kColourProperties))
        AddWords(out, kColours);
    AddWords(out, kEveryProperty);
    return out;
}

} // namespace brindle
