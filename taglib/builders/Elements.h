// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML elements the general tag helper offers, with their common attributes, and the
// named character references.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace brindle::taglib {

enum class AttributeKind { Text, Choice, Boolean };

struct AttributeSpec {
    const char* name;
    AttributeKind kind = AttributeKind::Text;
    const char* choices = ""; // for Choice: the values, separated by '|'
};

struct ElementSpec {
    const char* name;
    const char* description;
    bool isVoid; // has no content and no end tag
    QList<AttributeSpec> attributes;
};

// The elements, sorted by name.
std::span<const ElementSpec> Elements();
// The attributes every element may take, offered after its own.
std::span<const AttributeSpec> GlobalAttributes();
const ElementSpec* FindElement(const QString& name);
// Elements whose name or description contains the text (case-insensitive), those whose name
// begins with it first.
QList<const ElementSpec*> SearchElements(const QString& text);

struct AttributeValue {
    QString name;
    QString value; // for a boolean attribute, non-empty means present
    bool boolean = false;
};

// The element with the attributes that have values, wrapped around content unless void.
QString BuildElement(const ElementSpec& element, const QList<AttributeValue>& values,
                     const QString& content);

// ---- Named character references ----

struct NamedReference {
    const char* name; // as written after '&': "amp;", or "amp" for the legacy form
    char32_t first;
    char32_t second; // 0 when the reference stands for one character
};

// Every named character reference of HTML (2,231), sorted by name.
std::span<const NamedReference> NamedReferences();
// The characters a reference stands for.
QString CharactersOf(const NamedReference& reference);
// Whether the name lacks its semicolon (one of the legacy forms).
bool IsLegacyForm(const NamedReference& reference);

enum class ReferenceForm { Named, Decimal, Hexadecimal };
// "&eacute;", "&#233;" or "&#xE9;".
QString ReferenceText(const NamedReference& reference, ReferenceForm form);

// How well a reference matches what was typed in the search box, best first: 0 for its very
// name (without '&' and ';'), its character(s), or its code as "U+E9", "#233", "#xE9" or
// "0xE9"; 1 for its name in another case; 2 for a name that begins with the text; 3 for one
// that contains it; -1 for no match. Everything matches an empty search.
int SearchRank(const NamedReference& reference, const QString& text);

} // namespace brindle::taglib
