// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace brindle::taglib {

namespace {

// CSS keywords of the FONT sizes 1 to 7.
const std::array<QString, 7> kSizeKeywords = {
    QStringLiteral("x-small"),   QStringLiteral("small"),   QStringLiteral("medium"),
    QStringLiteral("large"),     QStringLiteral("x-large"), QStringLiteral("xx-large"),
    QStringLiteral("xxx-large"),
};

// Pixel sizes at which the FONT sizes 1 to 6 end (half-way to the next one's default size);
// larger is 7.
const std::array<double, 6> kSizeLimits = {11.5, 14.5, 17, 21, 28, 40};

// The FONT size 1 to 7 ("3"), or a relative one ("+1"), or 0.
struct HtmlSize {
    // FONT size 1 to 7, or 0 when the size is relative or unrecognised.
    int absolute = 0;
    int relative = 0; // with its sign; used when absolute is 0
};

HtmlSize ParseHtmlSize(const QString& size) {
    // One optional sign and one digit 1 to 7; "8", "10" or "+0" give both fields 0.
    static const QRegularExpression form(QStringLiteral("^([+-]?)([1-7])$"));
    const auto match = form.match(size);
    if (!match.hasMatch())
        return {};
    const int n = match.captured(2).toInt();
    if (match.captured(1).isEmpty())
        return {n, 0};
    return {0, match.captured(1) == u"+" ? n : -n};
}

} // namespace

QString CssFontSize(const QString& size) {
    const QString s = size.trimmed();
    const HtmlSize html = ParseHtmlSize(s);
    // An absolute size picks its keyword directly, so "3" gives medium and the numbers 1 to 7
    // never become pixels.
    if (html.absolute)
        return kSizeKeywords[html.absolute - 1];
    if (html.relative)
        return kSizeKeywords[std::clamp(3 + html.relative, 1, 7) - 1];
    bool number = false;
    s.toDouble(&number);
    // Any other number is taken as pixels ("14" becomes "14px"); text that is not a number, such
    // as "1.2em", passes through.
    return number ? s + QStringLiteral("px") : s;
}

QString FontTagSize(const QString& size) {
    const QString s = size.trimmed().toLower();
    const HtmlSize html = ParseHtmlSize(s);
    if (html.absolute || html.relative)
        return s;
    for (int i = 0; i < 7; ++i) {
        if (s == kSizeKeywords[i])
            return QString::number(i + 1);
    }
    static const QRegularExpression length(
        QStringLiteral("^([0-9]+(?:\\.[0-9]+)?|\\.[0-9]+)(px|pt|em|rem|%)?$"));
    const auto match = length.match(s);
    if (!match.hasMatch())
        return {};
    // Units convert to pixels at 16px for 1em and for 100%, and 4/3 pixel per point; a bare number
    // is already pixels.
    double px = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == u"pt")
        px = px * 4 / 3;
    else if (unit == u"em" || unit == u"rem")
        px *= 16;
    else if (unit == u"%")
        px = px * 16 / 100;
    int n = 1;
    // The first limit the size does not exceed gives the FONT size. 12pt is 16px, which is above
    // 11.5 and 14.5 but not 17, so "3"; a size equal to a limit stays in the smaller one.
    while (n < 7 && px > kSizeLimits[n - 1])
        ++n;
    return QString::number(n);
}

QString CssFontFamily(const QString& face) {
    static const QStringList generic = {
        QStringLiteral("serif"),    QStringLiteral("sans-serif"),    QStringLiteral("monospace"),
        QStringLiteral("cursive"),  QStringLiteral("fantasy"),       QStringLiteral("system-ui"),
        QStringLiteral("ui-serif"), QStringLiteral("ui-sans-serif"), QStringLiteral("ui-monospace"),
        QStringLiteral("math"),     QStringLiteral("emoji"),
    };
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*$"));
    QStringList names;
    for (const QString& part : face.split(u',')) {
        QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        // A name in matching single or double quotes loses them before it is judged.
        const bool quoted = name.size() > 1 && (name.front() == u'\'' || name.front() == u'"') &&
                            name.back() == name.front();
        if (quoted)
            name = name.mid(1, name.size() - 2);
        // Generic families and single-word identifiers stay bare; others are single-quoted with
        // inner single quotes removed, so Times New Roman, serif becomes 'Times New Roman', serif.
        if (generic.contains(name, Qt::CaseInsensitive) || plain.match(name).hasMatch())
            names << name;
        else
            names << u'\'' + name.remove(u'\'') + u'\'';
    }
    return names.join(QStringLiteral(", "));
}

QString BuildFont(const FontFields& fields) {
    const QString face = fields.face.trimmed();
    const QString size = fields.size.trimmed();
    const QString colour = fields.colour.trimmed();
    Attributes attributes;
    if (fields.markup == FontMarkup::FontTag) {
        QStringList faces;
        for (const QString& part : face.split(u',')) {
            QString name = part.trimmed();
            // The FONT face attribute takes plain comma-separated names, so the quotes of
            // CSS-style input are removed.
            name.remove(u'\'');
            name.remove(u'"');
            if (!name.isEmpty())
                faces << name;
        }
        attributes.Add(QStringLiteral("face"), faces.join(QStringLiteral(", ")))
            .Add(QStringLiteral("size"), size.isEmpty() ? QString() : FontTagSize(size))
            .Add(QStringLiteral("color"), colour);
        // Nothing to set: the text stays as it is.
        if (attributes.IsEmpty())
            return fields.text;
        return Element(QStringLiteral("font"), attributes, fields.text);
    }
    // The SPAN form writes one declaration for each set field: Georgia, +1 and red give
    // style="font-family: Georgia; font-size: large; color: red".
    QStringList style;
    if (!face.isEmpty())
        style << QStringLiteral("font-family: ") + CssFontFamily(face);
    if (!size.isEmpty())
        style << QStringLiteral("font-size: ") + CssFontSize(size);
    if (!colour.isEmpty())
        style << QStringLiteral("color: ") + colour;
    if (style.isEmpty())
        return fields.text;
    attributes.Add(QStringLiteral("style"), style.join(QStringLiteral("; ")));
    return Element(QStringLiteral("span"), attributes, fields.text);
}

} // namespace brindle::taglib
