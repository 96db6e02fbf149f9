// SPDX-License-Identifier: GPL-3.0-or-later
// Completion in style sheets: what is being written at the caret among a rule's declarations
// or in a style attribute (a property's name, or a value of the property), and the names that
// can complete it: the common properties, their usual keywords, the colour names and the
// keywords every property takes.
#pragma once

#include "colouring/EmbeddedColouring.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

enum class TCssCompletionKind { None, Property, Value };

struct TCssCompletion {
    TCssCompletionKind kind = TCssCompletionKind::None;
    // How many characters before the caret a choice replaces (the word typed so far).
    int32_t prefixLength = 0;
    // Value: the property, lower case.
    std::string property;
};

// What is being written at the end of before (the text before the caret, as much of it as the
// caller read) where the caret lies at where: a property's name at the start of a declaration
// (after "{", ";" or a style attribute's opening quote, white space and comments aside), a
// value after the property's ":". Nothing in selectors, comments, strings, parentheses, after
// "!" or "#", or in a number.
TCssCompletion CssCompletionAt(std::u16string_view before, const EmbeddedWhere& where);

// The properties offered, sorted.
std::span<const std::string_view> CssPropertyNames();

// The values offered for a property (lower case): its own keywords, the colour names when it
// takes a colour, then the keywords every property takes.
std::vector<std::string_view> CssValuesOf(std::string_view property);

} // namespace brindle
