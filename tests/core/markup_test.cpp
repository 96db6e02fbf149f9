// SPDX-License-Identifier: GPL-3.0-or-later
#include "markup/HtmlElements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace brindle::markup;

// Each entry must be found by its own name and by an ASCII upper-cased copy, and the pointer
// returned must be the table entry's own address. The empty string, the prefixes and extensions of
// real names, names outside the table and the two-byte UTF-8 string must all give nullptr.
TEST(Markup, FindsEveryElementInAnyCaseAndNothingElse) {
    for (const ElementSpec& e : Elements()) {
        EXPECT_EQ(FindElement(e.name), &e) << e.name;
        std::string upper = e.name;
        // Only a to z are shifted, so digits and other bytes stay as they are: "h1" becomes "H1".
        for (char& c : upper)
            c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(FindElement(upper), &e) << upper;
    }
    // Prefixes and extensions of names, and names outside the table.
    for (const char* name : {"", "ab", "abbrx", "h", "h7", "tablex", "blink", "zz", "\xc3\xa9"})
        EXPECT_EQ(FindElement(name), nullptr) << name;
}

TEST(Markup, ElementsAreSortedAndLowerCase) {
    const auto all = Elements();
    // The ASSERT stops the test here if the table is small, so the loops below never run over a
    // table that is nearly empty.
    ASSERT_GT(all.size(), 100u);
    // A strict strcmp order from each name to the next means the names are in byte order and no
    // name appears twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::strcmp(all[i - 1].name, all[i].name), 0) << all[i].name;
    for (const ElementSpec& e : all)
        for (const char* c = e.name; *c; ++c)
            EXPECT_FALSE(*c >= 'A' && *c <= 'Z') << e.name;
}

// IsVoidElement matches any letter case ("IMG", "Keygen"), and the empty string counts as not
// void.
TEST(Markup, VoidElements) {
    for (const char* name : {"br", "IMG", "input", "meta", "link", "hr", "wbr", "param", "Keygen"})
        EXPECT_TRUE(IsVoidElement(name)) << name;
    for (const char* name : {"p", "DIV", "script", "li", "blink", ""})
        EXPECT_FALSE(IsVoidElement(name)) << name;
}

TEST(Markup, AttributesOfAnElementAndGlobalOnes) {
    // The element comes from its own lookup and the attribute is asked for in upper case, so
    // attribute names also match in any case.
    const AttributeSpec* type = FindAttribute(FindElement("input"), "TYPE");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind, AttributeKind::Choice);
    // The choices are one C string, and strstr only checks that "checkbox" occurs somewhere in it.
    EXPECT_NE(std::strstr(type->choices, "checkbox"), nullptr);
    const AttributeSpec* rel = FindAttribute(FindElement("a"), "rel");
    ASSERT_NE(rel, nullptr);
    EXPECT_NE(std::strstr(rel->choices, "noopener"), nullptr);
    EXPECT_EQ(FindAttribute(FindElement("p"), "href"), nullptr);
    // A null element still finds global attributes. The choices of "dir" must be exactly these
    // three values joined by "|".
    const AttributeSpec* dir = FindAttribute(nullptr, "dir");
    ASSERT_NE(dir, nullptr);
    EXPECT_STREQ(dir->choices, "ltr|rtl|auto");
}

TEST(Markup, NamedReferencesAreSortedWithTheirCharacters) {
    const auto all = NamedReferences();
    // The count is exact. Each name keeps its trailing ";", as "eacute;" below shows.
    EXPECT_EQ(all.size(), 2231u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::strcmp(all[i - 1].name, all[i].name), 0) << all[i].name;
    // A linear search over the whole list, so a lookup here does not depend on the sort order
    // checked above.
    auto find = [&](const char* name) -> const NamedReference* {
        for (const NamedReference& r : all)
            if (std::strcmp(r.name, name) == 0)
                return &r;
        return nullptr;
    };
    ASSERT_NE(find("eacute;"), nullptr);
    EXPECT_EQ(find("eacute;")->first, U'\u00e9');
    ASSERT_NE(find("NotEqualTilde;"), nullptr);
    // "second" holds the second code point of a reference that stands for two characters.
    EXPECT_EQ(find("NotEqualTilde;")->second, U'\u0338');
}
