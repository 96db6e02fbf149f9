// SPDX-License-Identifier: GPL-3.0-or-later
// Completion of markup: what is being written at the caret (an element name, an attribute
// of the element, a value of the attribute, a named character reference) and the names that
// can complete it, from the program's HTML tables.
#pragma once

#include "colouring/LiveHighlight.h"
#include "editor/TagClosing.h"
#include "tools/MarkupScan.h"

#include <QString>

#include <string>
#include <vector>

namespace brindle {

enum class TCompletionKind { None, Element, Attribute, Value, Entity };

struct TCompletionContext {
    TCompletionKind kind = TCompletionKind::None;
    // The text typed so far that a choice replaces: control positions [from, caret).
    int32_t from = 0;
    QString prefix;
    // The element being written (Attribute, Value) and the attribute (Value), lower case.
    std::string element;
    std::string attribute;
    // Value: whether the value stands in quotes already.
    bool quoted = false;
};

// What is being written at caret c (0-based): an element name right after "<" or "</" in text,
// an attribute name after white space inside a start tag, an enumerated value inside an
// attribute's quotes (or right after its "="), a reference after "&" in text. Nothing in a
// comment, a declaration, or the content of a script or style element. known keeps what the
// page's reading found for later calls.
TCompletionContext CompletionContextAt(const TTextSource& T, int32_t c,
                                       TMarkupScanCache* known = nullptr);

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
