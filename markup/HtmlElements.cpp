// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/HtmlElements.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace brindle::markup {

namespace {

using K = AttributeKind;

// Attribute specs shared by several elements; each element's vector takes its own copy of them.
// Choice values are separated by '|', as AttributeSpec::choices expects.
const AttributeSpec kTarget{"target", K::Choice, "_blank|_self|_parent|_top"};
const AttributeSpec kLoading{"loading", K::Choice, "lazy|eager"};
const AttributeSpec kPreload{"preload", K::Choice, "none|metadata|auto"};
// The choice list is split over adjacent string literals, which the compiler joins into one
// string, so each piece must end or begin with the '|' that separates two values.
const AttributeSpec kReferrer{"referrerpolicy", K::Choice,
                              "no-referrer|no-referrer-when-downgrade|origin|"
                              "origin-when-cross-origin|same-origin|strict-origin|"
                              "strict-origin-when-cross-origin|unsafe-url"};
const AttributeSpec kCrossOrigin{"crossorigin", K::Choice, "anonymous|use-credentials"};

// The rel values offered on a elements; link elements carry their own, different rel list in the
// table.
const AttributeSpec kLinkRel{"rel", K::Choice,
                             "nofollow|noopener|noreferrer|external|alternate|author|bookmark|"
                             "help|license|next|prev|search|tag"};

// An element as written in the table below; its attributes are kept here for good.
struct ElementData {
    // Must be lower case: SameName and FindElement lower only the name they are given and compare
    // it to this one as written.
    const char* name;
    const char* description;
    // Copied into ElementSpec::isVoid, which IsVoidElement returns for any name found in the
    // table.
    bool isVoid;
    // Owns the attribute specs. The ElementSpec built from this entry in Elements() holds only a
    // span over this vector, which stays valid because the table is const and never changed after
    // MakeElements returns.
    std::vector<AttributeSpec> attributes;
};

// Builds the element table once, for Elements(). Each entry lists only its own attributes; the
// ones every element takes are kept apart in GlobalAttributes.
std::vector<ElementData> MakeElements() {
    std::vector<ElementData> list = {
        {"a",
         "Hyperlink",
         false,
         {{"href"}, kTarget, kLinkRel, {"download"}, {"hreflang"}, {"type"}}},
        {"abbr", "Abbreviation", false, {}},
        {"address", "Contact information", false, {}},
        {"area",
         "Image map area",
         true,
         {{"shape", K::Choice, "rect|circle|poly|default"},
          {"coords"},
          {"href"},
          {"alt"},
          kTarget}},
        {"article", "Self-contained article", false, {}},
        {"aside", "Aside content", false, {}},
        {"audio",
         "Sound",
         false,
         {{"src"},
          {"controls", K::Boolean},
          {"autoplay", K::Boolean},
          {"loop", K::Boolean},
          {"muted", K::Boolean},
          kPreload}},
        {"b", "Bold text", false, {}},
        {"base", "Base URL of the document", true, {{"href"}, kTarget}},
        {"bdi", "Bidirectional isolate", false, {}},
        {"bdo", "Bidirectional override", false, {}},
        {"blockquote", "Block quotation", false, {{"cite"}}},
        {"body", "Document body", false, {}},
        {"br", "Line break", true, {}},
        {"button",
         "Button",
         false,
         {{"type", K::Choice, "button|submit|reset"},
          {"name"},
          {"value"},
          {"disabled", K::Boolean}}},
        {"canvas", "Drawing surface", false, {{"width"}, {"height"}}},
        {"caption", "Table caption", false, {}},
        {"center", "Centred block (obsolete)", false, {}},
        {"cite", "Title of a work", false, {}},
        {"code", "Code fragment", false, {}},
        {"col", "Table column", true, {{"span"}}},
        {"colgroup", "Table column group", false, {{"span"}}},
        {"data", "Machine-readable value", false, {{"value"}}},
        {"datalist", "Predefined options", false, {}},
        {"dd", "Description details", false, {}},
        {"del", "Deleted text", false, {{"cite"}, {"datetime"}}},
        {"details", "Disclosure widget", false, {{"open", K::Boolean}}},
        {"dfn", "Defining instance of a term", false, {}},
        {"dialog", "Dialog box", false, {{"open", K::Boolean}}},
        {"div", "Division", false, {}},
        {"dl", "Description list", false, {}},
        {"dt", "Description term", false, {}},
        {"em", "Emphasis", false, {}},
        {"embed", "Embedded content", true, {{"src"}, {"type"}, {"width"}, {"height"}}},
        {"fieldset", "Group of form controls", false, {{"name"}, {"disabled", K::Boolean}}},
        {"figcaption", "Figure caption", false, {}},
        {"figure", "Figure with caption", false, {}},
        {"font", "Font (obsolete)", false, {{"face"}, {"size"}, {"color"}}},
        {"footer", "Footer", false, {}},
        {"form",
         "Form",
         false,
         {{"action"},
          {"method", K::Choice, "get|post|dialog"},
          {"enctype", K::Choice,
           "application/x-www-form-urlencoded|multipart/form-data|text/plain"},
          {"name"},
          kTarget,
          {"autocomplete", K::Choice, "on|off"},
          {"novalidate", K::Boolean}}},
        {"h1", "Heading, level 1", false, {}},
        {"h2", "Heading, level 2", false, {}},
        {"h3", "Heading, level 3", false, {}},
        {"h4", "Heading, level 4", false, {}},
        {"h5", "Heading, level 5", false, {}},
        {"h6", "Heading, level 6", false, {}},
        {"head", "Document metadata", false, {}},
        {"header", "Header", false, {}},
        {"hgroup", "Heading group", false, {}},
        {"hr", "Thematic break (rule)", true, {}},
        {"html", "Root of the document", false, {}},
        {"i", "Idiomatic text (italic)", false, {}},
        {"iframe",
         "Inline frame",
         false,
         {{"src"},
          {"width"},
          {"height"},
          {"name"},
          {"allow"},
          {"allowfullscreen", K::Boolean},
          kLoading,
          kReferrer,
          {"sandbox"}}},
        {"img",
         "Image",
         true,
         {{"src"},
          {"alt"},
          {"width"},
          {"height"},
          kLoading,
          {"decoding", K::Choice, "async|sync|auto"},
          {"srcset"},
          {"sizes"},
          {"usemap"}}},
        {"input",
         "Form input",
         true,
         {{"type", K::Choice,
           "text|password|email|url|tel|number|range|date|time|datetime-local|month|week|"
           "color|checkbox|radio|file|hidden|search|submit|reset|button|image"},
          {"name"},
          {"value"},
          {"placeholder"},
          {"required", K::Boolean},
          {"disabled", K::Boolean},
          {"readonly", K::Boolean},
          {"checked", K::Boolean},
          {"autofocus", K::Boolean},
          {"min"},
          {"max"},
          {"step"},
          {"maxlength"},
          {"size"},
          {"pattern"},
          {"autocomplete"}}},
        {"ins", "Inserted text", false, {{"cite"}, {"datetime"}}},
        {"kbd", "Keyboard input", false, {}},
        {"label", "Form control label", false, {{"for"}}},
        {"legend", "Fieldset caption", false, {}},
        {"li", "List item", false, {{"value"}}},
        {"link",
         "Link to an external resource",
         true,
         {{"rel", K::Choice,
           "stylesheet|icon|preload|preconnect|alternate|canonical|manifest|author|license"},
          {"href"},
          {"type"},
          {"media"},
          {"sizes"},
          kCrossOrigin}},
        {"main", "Main content", false, {}},
        {"map", "Image map", false, {{"name"}}},
        {"mark", "Highlighted text", false, {}},
        {"menu", "Menu of commands", false, {}},
        {"meta",
         "Metadata",
         true,
         {{"name"}, {"content"}, {"charset"}, {"http-equiv"}, {"property"}}},
        {"meter",
         "Scalar gauge",
         false,
         {{"value"}, {"min"}, {"max"}, {"low"}, {"high"}, {"optimum"}}},
        {"nav", "Navigation links", false, {}},
        {"noscript", "Content when scripts are off", false, {}},
        {"object", "External object", false, {{"data"}, {"type"}, {"width"}, {"height"}, {"name"}}},
        {"ol",
         "Ordered list",
         false,
         {{"type", K::Choice, "1|a|A|i|I"}, {"start"}, {"reversed", K::Boolean}}},
        {"optgroup", "Group of options", false, {{"label"}, {"disabled", K::Boolean}}},
        {"option",
         "Option",
         false,
         {{"value"}, {"label"}, {"selected", K::Boolean}, {"disabled", K::Boolean}}},
        {"output", "Result of a calculation", false, {{"for"}, {"name"}}},
        {"p", "Paragraph", false, {}},
        {"picture", "Responsive image sources", false, {}},
        {"pre", "Preformatted text", false, {}},
        {"progress", "Progress bar", false, {{"value"}, {"max"}}},
        {"q", "Inline quotation", false, {{"cite"}}},
        {"rp", "Ruby fallback parenthesis", false, {}},
        {"rt", "Ruby text", false, {}},
        {"ruby", "Ruby annotation", false, {}},
        {"s", "Text no longer accurate (struck through)", false, {}},
        {"samp", "Sample output", false, {}},
        {"script",
         "Script",
         false,
         {{"src"},
          {"type", K::Choice, "module|text/javascript|importmap"},
          {"async", K::Boolean},
          {"defer", K::Boolean},
          kCrossOrigin,
          {"integrity"}}},
        {"search", "Search section", false, {}},
        {"section", "Section", false, {}},
        {"select",
         "Drop-down list",
         false,
         {{"name"},
          {"size"},
          {"multiple", K::Boolean},
          {"required", K::Boolean},
          {"disabled", K::Boolean}}},
        {"slot", "Shadow tree slot", false, {{"name"}}},
        {"small", "Side comment (small print)", false, {}},
        {"source",
         "Media or image source",
         true,
         {{"src"}, {"type"}, {"srcset"}, {"sizes"}, {"media"}}},
        {"span", "Generic inline container", false, {}},
        {"strong", "Strong importance", false, {}},
        {"style", "Style sheet", false, {{"media"}}},
        {"sub", "Subscript", false, {}},
        {"summary", "Summary of a details element", false, {}},
        {"sup", "Superscript", false, {}},
        {"table", "Table", false, {{"border"}, {"cellpadding"}, {"cellspacing"}, {"width"}}},
        {"tbody", "Table body", false, {}},
        {"td", "Table data cell", false, {{"colspan"}, {"rowspan"}, {"headers"}}},
        {"template", "Content template", false, {}},
        {"textarea",
         "Multi-line text input",
         false,
         {{"name"},
          {"rows"},
          {"cols"},
          {"placeholder"},
          {"maxlength"},
          {"wrap", K::Choice, "soft|hard"},
          {"required", K::Boolean},
          {"disabled", K::Boolean},
          {"readonly", K::Boolean}}},
        {"tfoot", "Table footer", false, {}},
        {"th",
         "Table header cell",
         false,
         {{"scope", K::Choice, "col|row|colgroup|rowgroup"}, {"colspan"}, {"rowspan"}, {"abbr"}}},
        {"thead", "Table head", false, {}},
        {"time", "Date or time", false, {{"datetime"}}},
        {"title", "Document title", false, {}},
        {"tr", "Table row", false, {}},
        {"track",
         "Text track for media",
         true,
         {{"src"},
          {"kind", K::Choice, "subtitles|captions|descriptions|chapters|metadata"},
          {"srclang"},
          {"label"},
          {"default", K::Boolean}}},
        {"u", "Unarticulated annotation (underline)", false, {}},
        {"ul", "Unordered list", false, {}},
        {"var", "Variable", false, {}},
        {"video",
         "Video",
         false,
         {{"src"},
          {"poster"},
          {"width"},
          {"height"},
          {"controls", K::Boolean},
          {"autoplay", K::Boolean},
          {"loop", K::Boolean},
          {"muted", K::Boolean},
          {"playsinline", K::Boolean},
          kPreload}},
        {"wbr", "Line-break opportunity", true, {}},
    };
    // Sorting by strcmp on the lower-case names gives the order that FindElement's binary search
    // relies on, whatever order the entries are written in. For example, "h1" sorts before "head"
    // because '1' is below 'e'.
    std::sort(list.begin(), list.end(), [](const ElementData& a, const ElementData& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    return list;
}

// The named character references, filled from the included table. NamedReferences returns a span
// over this array.
const NamedReference kReferences[] = {
#include "markup/EntityTable.inc"
};

// Only the ASCII letters A to Z change. Every other byte, including the bytes of UTF-8 sequences,
// is returned as it is, so non-ASCII names match only byte for byte.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Case-insensitive on the a side only: b is expected in lower case, as every table name here is.
// For example, "DiV" against "div" has equal size and each lowered byte matches, so the result is
// true; "divs" fails on size at once.
bool SameName(std::string_view a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != b[i])
            return false;
    return true;
}

} // namespace

// Returns a span over a static vector that is built on the first call and kept for the program's
// life.
std::span<const ElementSpec> Elements() {
    // Declared before elements, so it is built first and destroyed last; the attribute spans in
    // elements point into the vectors this one holds.
    static const std::vector<ElementData> data = MakeElements();
    // Each ElementSpec copies the name, description and isVoid. Its attributes span views the
    // matching ElementData's vector rather than copying it.
    static const std::vector<ElementSpec> elements = [] {
        std::vector<ElementSpec> list;
        list.reserve(data.size());
        for (const ElementData& e : data)
            list.push_back({e.name, e.description, e.isVoid, e.attributes});
        return list;
    }();
    return elements;
}

// Kept apart from the element table; FindAttribute searches these only after an element's own
// attributes.
std::span<const AttributeSpec> GlobalAttributes() {
    static const AttributeSpec globals[] = {
        {"id"},       {"class"},
        {"style"},    {"title"},
        {"lang"},     {"dir", K::Choice, "ltr|rtl|auto"},
        {"tabindex"}, {"hidden", K::Boolean},
    };
    return globals;
}

// Binary search over the sorted table, comparing each table name with the key lowered byte by
// byte. A full SameName check follows, because lower_bound yields the first name not below the
// key, which may be a different name.
const ElementSpec* FindElement(std::string_view name) {
    const std::span<const ElementSpec> all = Elements();
    // Example: for "BO" the key is read as "bo". "blockquote" is below it ('l' < 'o'), so
    // lower_bound stops at "body". SameName then fails on length, and the result is null.
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const ElementSpec& e, std::string_view key) {
                                         // e.name[i] is read before the end check. At the end of
                                         // e.name it is the terminating '\0', which is below any
                                         // printable ASCII byte of the key, so a table name that
                                         // is a prefix of the key sorts before it, as strcmp
                                         // orders them.
                                         for (size_t i = 0;; ++i) {
                                             const char a = e.name[i];
                                             // When the key runs out first, the table name is
                                             // equal to it or longer. It is then not below the
                                             // key, so lower_bound looks no further right of it.
                                             if (i == key.size())
                                                 return false;
                                             const char b = LowerAscii(key[i]);
                                             // The first differing byte decides, as in the strcmp
                                             // order the table was sorted by.
                                             if (a != b)
                                                 return a < b;
                                         }
                                     });
    // Null when the search runs past the last name or lands on a name that differs from the key.
    return it != all.end() && SameName(name, it->name) ? &*it : nullptr;
}

// The element's own attributes are searched first, so one sharing a global's name would be found
// there. With a null element, only the globals are searched.
const AttributeSpec* FindAttribute(const ElementSpec* element, std::string_view name) {
    if (element)
        for (const AttributeSpec& a : element->attributes)
            if (SameName(name, a.name))
                return &a;
    for (const AttributeSpec& a : GlobalAttributes())
        if (SameName(name, a.name))
            return &a;
    return nullptr;
}

// A name in the table answers by its own flag; only names the table lacks are checked against
// kObsolete.
bool IsVoidElement(std::string_view name) {
    // The table's void elements and the obsolete ones it leaves out.
    static const char* const kObsolete[] = {"basefont", "bgsound", "frame", "keygen", "param"};
    if (const ElementSpec* e = FindElement(name))
        return e->isVoid;
    // Example: "PARAM" is not in the table, so FindElement gives null, and SameName matches it to
    // "param": true. "div" is found with isVoid false, so kObsolete is never consulted.
    return std::any_of(std::begin(kObsolete), std::end(kObsolete),
                       [&](const char* n) { return SameName(name, n); });
}

// The span covers the whole included array, with the order and count that table is written in.
std::span<const NamedReference> NamedReferences() {
    return kReferences;
}

} // namespace brindle::markup
