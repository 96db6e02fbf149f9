// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/ColourSchemes.h"

#include <cmath>
#include <utility>

namespace brindle {

namespace {

using R = ColourRole;

// RoleOfClassicColour matches pasted colours against the ink values set here. Text, Tag, EndTag
// and Selector share black, and TemplateTag, CssBlock and EmbeddedCss share 0x800080, so the first
// of each group wins. Roles not set here stay {0, 0}.
ColourScheme MakeClassic() {
    ColourScheme s;
    s.key = "classic";
    s.page = 0xFFFFFF;
    // Text roles leave the background at 0, since they are drawn over page.
    auto set = [&s](R role, uint32_t ink, uint32_t background = 0) {
        s.roles[static_cast<size_t>(role)] = RoleColours{ink, background};
    };
    // The syntax filters' colour table: black, navy, purple, green.
    set(R::Text, 0x000000);
    set(R::Tag, 0x000000);
    set(R::EndTag, 0x000000);
    set(R::Comment, 0x000080);
    set(R::Entity, 0x008000);
    set(R::TemplateTag, 0x800080);
    set(R::Selector, 0x000000);
    set(R::CssBlock, 0x800080);
    set(R::AttributeName, 0x800000);
    set(R::AttributeValue, 0x0000C0);
    set(R::Doctype, 0x5A5A5A);
    set(R::EmbeddedCss, 0x800080);
    set(R::EmbeddedScript, 0x804000);
    set(R::ScriptKeyword, 0x1A1AA6);
    set(R::ScriptString, 0xA31515);
    set(R::ScriptNumber, 0x096E50);
    set(R::ScriptRegex, 0x811F3F);
    set(R::Misspelling, 0xD00000);
    set(R::Gutter, 0x5A5A5A, 0xF0F0F0);
    set(R::CurrentLine, 0x000000, 0xF2F6FF);
    set(R::MatchingTag, 0x000000, 0xEEF7E2);
    set(R::SearchHit, 0x000000, 0xFFF59A);
    set(R::Selection, 0xFFFFFF, 0x1F4E9A);
    set(R::ChangeMark, 0xA04E00, 0xF0F0F0);
    return s;
}

// The page (0x1E1E1E) is darker than the text (0xD4D4D4), so Dark() returns true for this scheme.
ColourScheme MakeDark() {
    ColourScheme s;
    s.key = "dark";
    s.page = 0x1E1E1E;
    auto set = [&s](R role, uint32_t ink, uint32_t background = 0) {
        s.roles[static_cast<size_t>(role)] = RoleColours{ink, background};
    };
    set(R::Text, 0xD4D4D4);
    set(R::Tag, 0x7CB7FF);
    set(R::EndTag, 0x6FA8E8);
    set(R::Comment, 0x8FBF7F);
    set(R::Entity, 0xE0B070);
    set(R::TemplateTag, 0xD197E0);
    set(R::Selector, 0x7CB7FF);
    set(R::CssBlock, 0xD197E0);
    set(R::AttributeName, 0x9CDCFE);
    set(R::AttributeValue, 0xCE9178);
    set(R::Doctype, 0xA0A0A0);
    set(R::EmbeddedCss, 0xD7BA7D);
    set(R::EmbeddedScript, 0xDCDCAA);
    set(R::ScriptKeyword, 0x6CA6E0);
    set(R::ScriptString, 0xD69D85);
    set(R::ScriptNumber, 0xB5CEA8);
    set(R::ScriptRegex, 0xE89090);
    set(R::Misspelling, 0xFF6060);
    set(R::Gutter, 0x909090, 0x252525);
    set(R::CurrentLine, 0xD4D4D4, 0x282828);
    set(R::MatchingTag, 0xD4D4D4, 0x2B352B);
    set(R::SearchHit, 0xD4D4D4, 0x3D3618);
    set(R::Selection, 0xFFFFFF, 0x264F78);
    set(R::ChangeMark, 0xE0A040, 0x252525);
    return s;
}

// Turns an sRGB channel into linear light. Channel 10 gives 0.0392, which is at most 0.04045, so
// the result is 0.0392 / 12.92 ≈ 0.00304.
double Linear(uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

// For classic, the white page has luminance 1 and the black text 0, so the result is false.
bool ColourScheme::Dark() const {
    return RelativeLuminance(page) < RelativeLuminance(Of(ColourRole::Text).ink);
}

// Each scheme is built once, on the first call. Any id other than Dark gives classic.
const ColourScheme& SchemeOf(SchemeId id) {
    static const ColourScheme classic = MakeClassic();
    static const ColourScheme dark = MakeDark();
    return id == SchemeId::Dark ? dark : classic;
}

SchemeId AutomaticScheme(uint32_t window, uint32_t windowText) {
    return RelativeLuminance(window) < RelativeLuminance(windowText) ? SchemeId::Dark
                                                                     : SchemeId::Classic;
}

// Starts at Text, so None is never returned by a match. It skips area roles and Misspelling, so
// 0xD00000 gives None. The top byte of rgb is ignored.
ColourRole RoleOfClassicColour(uint32_t rgb) {
    const ColourScheme& classic = SchemeOf(SchemeId::Classic);
    for (size_t r = static_cast<size_t>(R::Text); r < kRoleCount; ++r)
        if (!IsAreaRole(static_cast<R>(r)) && r != static_cast<size_t>(R::Misspelling) &&
            classic.roles[r].ink == (rgb & 0xFFFFFF))
            return static_cast<R>(r);
    // The live highlighting's colour for "<#" tags.
    if ((rgb & 0xFFFFFF) == 0x008080)
        return R::TemplateTag;
    return R::None;
}

// With role None and rgb 0x800000, the role found is AttributeName, which dark shows as 0x9CDCFE.
// A colour such as 0x123456 matches no role and is returned as it is.
uint32_t SchemeColour(const ColourScheme& scheme, ColourRole role, uint32_t rgb) {
    if (role == R::None)
        role = RoleOfClassicColour(rgb);
    return role == R::None ? rgb & 0xFFFFFF : scheme.Of(role).ink;
}

// The weights add up to 1, so white gives 1.0 and black gives 0.
double RelativeLuminance(uint32_t rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

double ContrastRatio(uint32_t a, uint32_t b) {
    double la = RelativeLuminance(a);
    double lb = RelativeLuminance(b);
    // Puts the lighter colour on top so the ratio is never below 1. White against black gives 1.05
    // / 0.05 = 21.
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string_view RoleName(ColourRole role) {
    // The names follow the order of ColourRole. A new role needs its name at the same position;
    // otherwise the missing entries are left as empty names.
    static constexpr std::array<std::string_view, kRoleCount> names{
        "None",           "Text",         "Tag",         "EndTag",         "Comment",
        "Entity",         "TemplateTag",  "Selector",    "CssBlock",       "AttributeName",
        "AttributeValue", "Doctype",      "EmbeddedCss", "EmbeddedScript", "ScriptKeyword",
        "ScriptString",   "ScriptNumber", "ScriptRegex", "Misspelling",    "Gutter",
        "CurrentLine",    "MatchingTag",  "SearchHit",   "Selection",      "ChangeMark"};
    const size_t r = static_cast<size_t>(role);
    // An out-of-range value, such as Count, gives "?".
    return r < kRoleCount ? names[r] : std::string_view("?");
}

} // namespace brindle
