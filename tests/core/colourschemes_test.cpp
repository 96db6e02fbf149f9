// SPDX-License-Identifier: GPL-3.0-or-later
// Colour schemes: every role readable in every scheme, the classic scheme the colours the
// syntax filters write, and the roles the live colouring keeps apart.
#include "colouring/ColourSchemes.h"
#include "colouring/FilterRoles.h"
#include "colouring/LiveColouring.h"
#include "colouring/Tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace brindle;

namespace {

constexpr double kReadable = 4.5; // WCAG AA for text

std::string Hex(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}

TEST(ColourSchemes, ContrastRatioFollowsRelativeLuminance) {
    EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x777777, 0x777777), 1.0);
    // Known pairs: #777 on white is just under AA, the classic entity green just over.
    EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(0x008000, 0xFFFFFF), 5.14, 0.01);
}

// Every text role on the page and on every area drawn behind text (the current line, the
// matching tag, search hits), and every area's own ink on it, at AA contrast or better.
TEST(ColourSchemes, EveryRoleOfEverySchemeIsReadable) {
    const ColourRole underlays[] = {ColourRole::CurrentLine, ColourRole::MatchingTag,
                                    ColourRole::SearchHit};
    for (SchemeId id : kSchemes) {
        const ColourScheme& s = SchemeOf(id);
        for (size_t r = 1; r < kRoleCount; ++r) {
            const auto role = static_cast<ColourRole>(r);
            const RoleColours& c = s.Of(role);
            if (IsAreaRole(role)) {
                EXPECT_GE(ContrastRatio(c.ink, c.background), kReadable)
                    << s.key << " " << RoleName(role) << " " << Hex(c.ink) << " on "
                    << Hex(c.background);
                continue;
            }
            EXPECT_GE(ContrastRatio(c.ink, s.page), kReadable)
                << s.key << " " << RoleName(role) << " " << Hex(c.ink) << " on page "
                << Hex(s.page);
            if (role == ColourRole::Misspelling)
                continue; // a mark under text, not text
            for (ColourRole under : underlays)
                EXPECT_GE(ContrastRatio(c.ink, s.Of(under).background), kReadable)
                    << s.key << " " << RoleName(role) << " " << Hex(c.ink) << " on "
                    << RoleName(under) << " " << Hex(s.Of(under).background);
        }
    }
}

// What leaves the program is written in the formats' own colours: the classic scheme must
// show exactly those, so that screen and export agree.
TEST(ColourSchemes, ClassicSchemeIsTheFiltersColours) {
    const ColourScheme& classic = SchemeOf(SchemeId::Classic);
    EXPECT_EQ(classic.page, 0xFFFFFFu);
    EXPECT_FALSE(classic.Dark());
    EXPECT_TRUE(SchemeOf(SchemeId::Dark).Dark());
    for (LiveLanguage language : {LiveLanguage::Html, LiveLanguage::Css, LiveLanguage::Page}) {
        const LiveStyles& styles = LiveStylesFor(language);
        ASSERT_EQ(styles.formats.size(), styles.roles.size());
        for (size_t i = 0; i < styles.formats.size(); ++i)
            EXPECT_EQ(classic.Of(styles.roles[i]).ink, styles.formats[i].color)
                << "style " << i << " " << RoleName(styles.roles[i]);
    }
}

TEST(ColourSchemes, LiveStylesKeepTheRolesOfKindsOfOneLook) {
    struct Case {
        LiveLanguage language;
        uint8_t kind;
        ColourRole role;
    };
    const Case cases[] = {
        {LiveLanguage::Html, tkTag, ColourRole::Tag},
        {LiveLanguage::Html, tkEndTag, ColourRole::EndTag},
        {LiveLanguage::Html, tkComment, ColourRole::Comment},
        {LiveLanguage::Html, tkEntity, ColourRole::Entity},
        {LiveLanguage::Html, tkHashTag, ColourRole::TemplateTag},
        {LiveLanguage::Html, tkSymbol, ColourRole::Text},
        {LiveLanguage::Css, tkComment, ColourRole::Comment},
        {LiveLanguage::Css, tkBlock, ColourRole::CssBlock},
        {LiveLanguage::Css, tkSymbol, ColourRole::Selector},
        {LiveLanguage::Css, '{', ColourRole::Text},
    };
    for (const Case& c : cases) {
        const LiveStyles& styles = LiveStylesFor(c.language);
        EXPECT_EQ(styles.roles[styles.styleOfKind[c.kind]], c.role)
            << "kind " << int(c.kind) << " " << RoleName(c.role);
    }
    // Tags and end tags look alike but are styles of their own.
    const LiveStyles& html = LiveStylesFor(LiveLanguage::Html);
    EXPECT_NE(html.styleOfKind[tkTag], html.styleOfKind[tkEndTag]);
    EXPECT_EQ(html.formats[html.styleOfKind[tkTag]], html.formats[html.styleOfKind[tkEndTag]]);
}

// Text that comes in as the filters' RTF (a paste, a command's tags) takes their roles.
TEST(ColourSchemes, FiltersFormatsGiveBackTheirRoles) {
    for (LiveLanguage language : {LiveLanguage::Html, LiveLanguage::Css}) {
        const LiveStyles& styles = LiveStylesFor(language);
        for (size_t s = 0; s < styles.formats.size(); ++s) {
            const ColourRole found = RoleOfFilterFormat(styles.formats[s]);
            // An end tag looks like a tag, a selector like a tag at 9 points: the first wins.
            const bool alike = styles.roles[s] == ColourRole::EndTag ||
                               (language == LiveLanguage::Css && found == ColourRole::Tag);
            if (!alike) {
                EXPECT_EQ(found, styles.roles[s]) << "style " << s;
            }
            EXPECT_EQ(SchemeOf(SchemeId::Classic).Of(found).ink, styles.formats[s].color);
        }
    }
    TextFormat own;
    own.color = 0x123456;
    EXPECT_EQ(RoleOfFilterFormat(own), ColourRole::None);
}

TEST(ColourSchemes, FormatsWithoutRoleTakeTheRoleOfTheirClassicColour) {
    const ColourScheme& dark = SchemeOf(SchemeId::Dark);
    const ColourScheme& classic = SchemeOf(SchemeId::Classic);
    struct Case {
        uint32_t rgb;
        ColourRole role;
    };
    const Case cases[] = {
        {0x000000, ColourRole::Text},        {0x000080, ColourRole::Comment},
        {0x008000, ColourRole::Entity},      {0x800080, ColourRole::TemplateTag},
        {0x008080, ColourRole::TemplateTag}, // the live highlighting's "<#" colour
        {0xFF0000, ColourRole::None},        {0xD00000, ColourRole::None}, // not a text role
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoleOfClassicColour(c.rgb), c.role) << Hex(c.rgb);
        const uint32_t shown = SchemeColour(dark, ColourRole::None, c.rgb);
        EXPECT_EQ(shown, c.role == ColourRole::None ? c.rgb : dark.Of(c.role).ink) << Hex(c.rgb);
    }
    // A role given wins over the colour; the classic scheme shows classic colours as they are.
    EXPECT_EQ(SchemeColour(dark, ColourRole::EndTag, 0x000000), dark.Of(ColourRole::EndTag).ink);
    EXPECT_EQ(SchemeColour(classic, ColourRole::None, 0x000080), 0x000080u);
}

TEST(ColourSchemes, AutomaticIsDarkWhenTheWindowIsDarkerThanItsText) {
    EXPECT_EQ(AutomaticScheme(0xEFEFEF, 0x000000), SchemeId::Classic);
    EXPECT_EQ(AutomaticScheme(0x353535, 0xFFFFFF), SchemeId::Dark);
    EXPECT_EQ(AutomaticScheme(0x2E3436, 0xEEEEEC), SchemeId::Dark);
    EXPECT_EQ(AutomaticScheme(0x808080, 0x808080), SchemeId::Classic); // no telling: classic
}

} // namespace
