// SPDX-License-Identifier: GPL-3.0-or-later
// What the program knows of HTML: the elements with their own attributes and the values
// HTML defines for them, the attributes every element takes, and the named character
// references. Plain data shared by the tag helper and the editor's typing aids.
#pragma once

#include <span>
#include <string_view>

namespace brindle::markup {

enum class AttributeKind { Text, Choice, Boolean };

struct AttributeSpec {
    const char* name;
    AttributeKind kind = AttributeKind::Text;
    const char* choices = ""; // for Choice: the values, separated by '|'
};

struct ElementSpec {
    const char* name; // lower case
    const char* description;
    bool isVoid; // has no content and no end tag
    std::span<const AttributeSpec> attributes;
};

// The elements, sorted by name.
std::span<const ElementSpec> Elements();
// The attributes every element may take, offered after its own.
std::span<const AttributeSpec> GlobalAttributes();
// The element of that name in any case, or null.
const ElementSpec* FindElement(std::string_view name);
// The attribute of that name (any case) of the element (may be null) or a global one, or null.
const AttributeSpec* FindAttribute(const ElementSpec* element, std::string_view name);
// Whether an element of that name (any case) has no end tag: the void elements of the table
// and the obsolete ones (param, keygen, ...).
bool IsVoidElement(std::string_view name);

struct NamedReference {
    const char* name; // as written after '&': "amp;", or "amp" for the legacy form
    char32_t first;
    char32_t second; // 0 when the reference stands for one character
};

// Every named character reference of HTML (2,231), sorted by name.
std::span<const NamedReference> NamedReferences();

} // namespace brindle::markup
