// SPDX-License-Identifier: GPL-3.0-or-later
// Completion of markup: what is being written at the caret (an element name, an attribute
// of the element, a value of the attribute, a named character reference) and the names that
// can complete it, from the program's HTML tables.
#pragma once

#include "colouring/LiveHighlight.h"
#include "editor/TagClosing.h"
#include "tools/CssCompletion.h"
#include "tools/MarkupScan.h"

#include <QString>

#include <string>
#include <vector>

namespace brindle {

enum class TCompletionKind { None, Element, Attribute, Value, Entity, CssProperty, CssValue };

struct TCompletionContext {
    TCompletionKind kind = TCompletionKind::None;
    // The text typed so far that a choice replaces: control positions [from, caret).
    int32_t from = 0;
    QString prefix;
    // The element being written (Attribute, Value) and the attribute (Value) or the style
    // sheet's property (CssValue), lower case.
    std::string element;
    std::string attribute;
    // Value: whether the value stands in quotes already.
    bool quoted = false;
};

// What is being written at caret c (0-based): an element name right after "<" or "</" in text,
// an attribute name after white space inside a start tag, an enumerated value inside an
// attribute's quotes (or right after its "="), a reference after "&" in text; in a style
// element's content, a style attribute's value or a style sheet, a property's name or value
// (see CssCompletionAt). Nothing in a comment, a declaration or a script. known and places
// keep what the page's readings found for later calls; places also tells the language (a
// page unless given: a style sheet holds only properties and values, a script nothing).
TCompletionContext CompletionContextAt(const TTextSource& T, int32_t c,
                                       TMarkupScanCache* known = nullptr,
                                       TEmbeddedPlaces* places = nullptr);

struct TCompletionItem {
    QString name;      // what the typed prefix is matched against
    QString display;   // what the list shows
    QString insert;    // what replaces the prefix
    int caretBack = 0; // how far before the end of the inserted text the caret goes
};

// Every item that can complete the context, in the order the list shows them; names in the
// tag case given (element and attribute names only).
std::vector<TCompletionItem> CompletionItems(const TCompletionContext& context, TagCase tagCase);

} // namespace brindle
