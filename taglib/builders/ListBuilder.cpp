// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QRegularExpression>
#include <algorithm>

namespace brindle::taglib {

// Each non-blank line becomes one trimmed item. The leading marker is stripped only when every
// item carries one: a bullet "-", "*", "+" or "•", or a number of one to three digits followed by
// "." or ")", then whitespace.
QStringList ItemsFromText(const QString& text) {
    QStringList items;
    for (const QString& line : SplitLines(text)) {
        if (!line.trimmed().isEmpty())
            items << line.trimmed();
    }
    static const QRegularExpression marker(
        QStringLiteral("^(?:[-*+\\x{2022}]|[0-9]{1,3}[.)])\\s+"));
    // All items must match, so a list where only some lines begin with "1." keeps its text; for
    // example "- a" and "b" stay as they are. With no items at all, allMarked is false.
    const bool allMarked =
        !items.isEmpty() && std::all_of(items.begin(), items.end(), [](const QString& item) {
            return marker.match(item).hasMatch();
        });
    if (allMarked) {
        for (QString& item : items)
            item.remove(marker);
    }
    return items;
}

QString BuildList(const ListFields& fields) {
    QStringList items = fields.items;
    // An empty list still gets one empty item, so the element is never empty, e.g. "<ul>\n
    // <li></li>\n</ul>".
    if (items.isEmpty())
        items << QString();

    if (fields.kind == ListKind::Definition) {
        QStringList lines{QStringLiteral("<dl>")};
        for (const QString& item : items) {
            // The first tab splits the term from the definition, so "Cat\tAn animal" gives dt
            // "Cat" and dd "An animal". With no tab the whole item, untrimmed, is the term and dd
            // is empty.
            const qsizetype tab = item.indexOf(u'\t');
            const QString term = tab < 0 ? item : item.left(tab).trimmed();
            const QString definition = tab < 0 ? QString() : item.mid(tab + 1).trimmed();
            lines << kIndent + Element(QStringLiteral("dt"), {}, term);
            lines << kIndent + Element(QStringLiteral("dd"), {}, definition);
        }
        lines << QStringLiteral("</dl>");
        return lines.join(kNewLine);
    }

    const bool ordered = fields.kind == ListKind::Ordered;
    const QString name = ordered ? QStringLiteral("ol") : QStringLiteral("ul");
    Attributes attributes;
    if (ordered) {
        // "1" is left out as the plain numbering, and Add also drops an empty numbering.
        if (fields.numbering != u"1")
            attributes.Add(QStringLiteral("type"), fields.numbering);
        // AddAlways, so a start of 0 or a negative start is still written; only 1 is omitted.
        if (fields.start != 1)
            attributes.AddAlways(QStringLiteral("start"), QString::number(fields.start));
        attributes.AddBoolean(QStringLiteral("reversed"), fields.reversed);
    }
    QStringList lines{StartTag(name, attributes)};
    for (const QString& item : items)
        lines << kIndent + Element(QStringLiteral("li"), {}, item);
    lines << QStringLiteral("</") + name + u'>';
    return lines.join(kNewLine);
}

} // namespace brindle::taglib
