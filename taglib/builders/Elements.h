// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML elements the general tag helper offers, with their common attributes, and the
// named character references.
#pragma once

#include "markup/HtmlElements.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

namespace brindle::taglib {

// The tables themselves are shared with the editor.
using markup::AttributeKind;
using markup::AttributeSpec;
using markup::Elements;
using markup::ElementSpec;
using markup::GlobalAttributes;
using markup::NamedReference;
using markup::NamedReferences;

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
