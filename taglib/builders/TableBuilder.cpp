// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <algorithm>

namespace brindle::taglib {

namespace {

// Fields of one line split at separator; a field that begins with a double quote runs to
// the closing quote, and "" within it is one quote.
QStringList SplitFields(const QString& line, QChar separator) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote: "a ""b""" gives a "b".
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == separator) {
            fields << field.trimmed();
            field.clear();
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            quoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so a trailing separator gives an empty last field and an
    // empty line gives one empty field.
    fields << field.trimmed();
    return fields;
}

} // namespace

QList<QStringList> CellsFromText(const QString& text) {
    QStringList lines = SplitLines(text);
    // Blank lines are dropped before the separator is chosen and before rows are made.
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    // One separator is chosen for the whole text: tabs if any line has one, else commas, else one
    // cell per line. So "a\tb" with "c,d" makes "c,d" a single cell.
    const bool tabs = std::any_of(lines.begin(), lines.end(),
                                  [](const QString& line) { return line.contains(u'\t'); });
    const bool commas = std::any_of(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.contains(u','); });
    QList<QStringList> rows;
    for (const QString& line : lines) {
        if (tabs)
            rows << SplitFields(line, u'\t');
        else if (commas)
            rows << SplitFields(line, u',');
        else
            rows << QStringList{line.trimmed()};
    }
    return rows;
}

QString BuildTable(const TableFields& fields) {
    // At least one row and one column are written, even for zero or negative counts.
    const int rows = std::max(fields.rows, 1);
    const int columns = std::max(fields.columns, 1);
    QString width = fields.width.trimmed();
    // "200px" becomes "200", while "50%" is kept.
    if (width.endsWith(QStringLiteral("px"), Qt::CaseInsensitive))
        width.chop(2);

    Attributes attributes;
    // Negative numbers and an empty width leave their attribute out.
    attributes.AddNumber(QStringLiteral("border"), fields.border)
        .AddNumber(QStringLiteral("cellpadding"), fields.cellPadding)
        .AddNumber(QStringLiteral("cellspacing"), fields.cellSpacing)
        .Add(QStringLiteral("width"), width.trimmed());

    auto cell = [&](int row, int column) {
        // Positions beyond the given cells are empty, and cells beyond rows or columns are
        // ignored.
        if (row < fields.cells.size() && column < fields.cells[row].size())
            return fields.cells[row][column];
        return QString();
    };
    auto rowMarkup = [&](int row, bool header, int depth) {
        QStringList lines{kIndent.repeated(depth) + QStringLiteral("<tr>")};
        for (int column = 0; column < columns; ++column) {
            // Every cell of the header row is th; headerColumn also makes the first cell of each
            // row th.
            const bool th = header || (fields.headerColumn && column == 0);
            const QString name = th ? QStringLiteral("th") : QStringLiteral("td");
            lines << kIndent.repeated(depth + 1) + Element(name, {}, cell(row, column));
        }
        lines << kIndent.repeated(depth) + QStringLiteral("</tr>");
        return lines;
    };

    QStringList lines{StartTag(QStringLiteral("table"), attributes)};
    if (!fields.caption.trimmed().isEmpty())
        lines << kIndent + Element(QStringLiteral("caption"), {}, fields.caption.trimmed());
    if (fields.headerRow) {
        lines << kIndent + QStringLiteral("<thead>");
        // The header row takes row 0 of the cells and the body starts at row 1. With a single row
        // no tbody is written.
        lines << rowMarkup(0, true, 2);
        lines << kIndent + QStringLiteral("</thead>");
        if (rows > 1) {
            lines << kIndent + QStringLiteral("<tbody>");
            for (int row = 1; row < rows; ++row)
                lines << rowMarkup(row, false, 2);
            lines << kIndent + QStringLiteral("</tbody>");
        }
    } else {
        // Without a header row there is no thead or tbody, and rows sit one indent deep.
        for (int row = 0; row < rows; ++row)
            lines << rowMarkup(row, false, 1);
    }
    lines << QStringLiteral("</table>");
    return lines.join(kNewLine);
}

} // namespace brindle::taglib
