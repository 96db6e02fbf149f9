// SPDX-License-Identifier: GPL-3.0-or-later
// Completion in style sheets: where a property's name or a value is being written, in style
// elements, style attributes and sheets of their own, and what is offered for it.
#include "tools/CssCompletion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace brindle;

namespace {

TEST(CssCompletion, FindsWhatIsBeingWritten) {
    using K = TCssCompletionKind;
    // A case gives the kind of completion expected at the caret, how many characters of the word
    // before the caret it covers (e.g. 3 for "col|"), and for values the property, lower-cased as
    // "COLOR:re" shows.
    struct Case {
        LiveLanguage language;
        const char16_t* text; // "|" marks the caret
        K kind;
        int32_t prefix;
        const char* property;
    };
    constexpr LiveLanguage Page = LiveLanguage::Page;
    constexpr LiveLanguage Sheet = LiveLanguage::Sheet;
    // Inside comments, strings and url(), and after "#", "!" or a digit, nothing is offered; after
    // a closed rgb(...) another value of the same property is, with an empty prefix.
    const Case cases[] = {
        // Property names after "{", ";" or a style attribute's quote.
        {Page, u"<style>p {|", K::Property, 0, ""},
        {Page, u"<style>p { col|", K::Property, 3, ""},
        {Page, u"<style>p { color: red;\r\n  back|", K::Property, 4, ""},
        {Page, u"<style>p { /* note */ ma|", K::Property, 2, ""},
        {Page, u"<p style=\"|", K::Property, 0, ""},
        {Page, u"<p style='margin: 0; pa|", K::Property, 2, ""},
        {Sheet, u"a:hover {\n  text-d|", K::Property, 6, ""},
        {Sheet, u"@media print {\n  p { fl|", K::Property, 2, ""},
        // Values after the property's ":".
        {Page, u"<style>p { color: |", K::Value, 0, "color"},
        {Page, u"<style>p { COLOR:re|", K::Value, 2, "color"},
        {Page, u"<style>p { border: 1px solid b|", K::Value, 1, "border"},
        {Page, u"<p style=\"display: fl|", K::Value, 2, "display"},
        {Page, u"<p style=\"a: b; text-align: |", K::Value, 0, "text-align"},
        {Sheet, u"p {\n  font-family: \"Open Sans\", sa|", K::Value, 2, "font-family"},
        {Sheet, u"p { content: \"a;b\"; float: |", K::Value, 0, "float"},
        // Nothing where neither is written.
        {Page, u"<style>p|", K::None, 0, ""},
        {Page, u"<style>@media print { p|", K::None, 0, ""},
        {Page, u"<style>p { /* col|", K::None, 0, ""},
        {Page, u"<style>p { content: \"a|", K::None, 0, ""},
        {Page, u"<style>p { margin: 10p|", K::None, 0, ""},
        {Page, u"<style>p { color: #ab|", K::None, 0, ""},
        {Page, u"<style>p { color: red !imp|", K::None, 0, ""},
        {Page, u"<style>p { background: url(im|", K::None, 0, ""},
        {Page, u"<style>p { color: rgb(0, 0, 0) |", K::Value, 0, "color"},
        {Page, u"<style>p { content: \"a;b\" |", K::None, 0, ""},
        {Page, u"<style>p{}</style><p>co|", K::None, 0, ""},
        {Page, u"<p class=\"co|", K::None, 0, ""},
        {Page, u"<script>a = { co|", K::None, 0, ""},
        {Sheet, u"a:ho|", K::None, 0, ""},
    };
    // For each case the caret's index is taken where "|" stood and the mark removed; the place is
    // found over the whole text, but CssCompletionAt sees only the text before the caret.
    for (const Case& c : cases) {
        std::u16string text(c.text);
        const auto caret = static_cast<int32_t>(text.find(u'|'));
        text.erase(static_cast<size_t>(caret), 1);
        TEmbeddedPlaces places(c.language);
        const EmbeddedWhere where = places.At(TUtf16TextSource(text), caret);
        const TCssCompletion got =
            CssCompletionAt(std::u16string_view(text).substr(0, caret), where);
        // The UTF-16 text is narrowed unit by unit only to name the case in messages; the cases
        // are all ASCII.
        const std::string name(text.begin(), text.end());
        EXPECT_EQ(got.kind, c.kind) << name;
        // Prefix and property are checked only when something is being written, so the None cases
        // leave them as 0 and empty.
        if (got.kind != K::None) {
            EXPECT_EQ(got.prefixLength, c.prefix) << name;
            EXPECT_EQ(got.property, c.property) << name;
        }
    }
}

// Property names must come sorted, and a value list always ends with the keywords every property
// takes.
TEST(CssCompletion, OffersPropertiesValuesAndColours) {
    const auto names = CssPropertyNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "background-color"), names.end());
    auto has = [](const std::vector<std::string_view>& values, std::string_view v) {
        return std::find(values.begin(), values.end(), v) != values.end();
    };
    // Only the first value of display is pinned ("none"); the rest of its order is left free.
    const auto display = CssValuesOf("display");
    EXPECT_EQ(display.front(), "none");
    EXPECT_TRUE(has(display, "flex") && has(display, "inherit") && !has(display, "red"));
    const auto colour = CssValuesOf("color");
    EXPECT_TRUE(has(colour, "rebeccapurple") && has(colour, "currentcolor"));
    const auto border = CssValuesOf("border");
    EXPECT_TRUE(has(border, "dashed") && has(border, "navy"));
    EXPECT_TRUE(has(CssValuesOf("border-top-width"), "thick"));
    // A property without keywords of its own still takes those of every property.
    EXPECT_EQ(CssValuesOf("no-such-property"),
              (std::vector<std::string_view>{"inherit", "initial", "unset", "revert"}));
}

} // namespace
