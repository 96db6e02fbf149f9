// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace brindle::taglib {

namespace {

QString WithoutScheme(const QString& text, const QString& scheme) {
    const QString trimmed = text.trimmed();
    return trimmed.startsWith(scheme, Qt::CaseInsensitive) ? trimmed.mid(scheme.size()).trimmed()
                                                           : trimmed;
}

QString Encoded(const QString& text) {
    // Percent-encodes everything but letters, digits and -._~, so '&', '=' and spaces in a subject
    // or body cannot break the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString LinkHref(const LinkFields& fields) {
    switch (fields.kind) {
    case LinkKind::Email: {
        QString href = QStringLiteral("mailto:") +
                       WithoutScheme(fields.address, QStringLiteral("mailto:")).remove(u' ');
        QStringList query;
        if (!fields.subject.trimmed().isEmpty())
            query << QStringLiteral("subject=") + Encoded(fields.subject.trimmed());
        if (!fields.body.trimmed().isEmpty()) {
            // Line breaks in a mailto body are CR LF.
            QString body = SplitLines(fields.body.trimmed()).join(QStringLiteral("\r\n"));
            query << QStringLiteral("body=") + Encoded(body);
        }
        if (!query.isEmpty())
            href += u'?' + query.join(u'&');
        return href;
    }
    case LinkKind::Phone: {
        const QString number = WithoutScheme(fields.address, QStringLiteral("tel:"));
        QString digits;
        for (QChar c : number) {
            // Only ASCII digits are kept, and a '+' only before the first digit: "+1 (234) 56-78"
            // gives tel:+12345678.
            if (c.isDigit() && c.unicode() < 128)
                digits += c;
            else if (c == u'+' && digits.isEmpty())
                digits += c;
        }
        return QStringLiteral("tel:") + digits;
    }
    case LinkKind::Address:
        break;
    }
    QString href = fields.address.trimmed();
    href.replace(u' ', QStringLiteral("%20"));
    if (href.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        href.prepend(QStringLiteral("https://"));
    return href;
}

QString BuildLink(const LinkFields& fields) {
    QString text = fields.text;
    if (text.trimmed().isEmpty()) {
        switch (fields.kind) {
        case LinkKind::Email:
            text = WithoutScheme(fields.address, QStringLiteral("mailto:"));
            break;
        case LinkKind::Phone:
            text = WithoutScheme(fields.address, QStringLiteral("tel:"));
            break;
        case LinkKind::Address:
            text = fields.address.trimmed();
            break;
        }
        // Only the fallback text is escaped, because it is a plain address; text from the document
        // is markup and goes in as it stands.
        text = EscapeAttribute(text);
    }
    Attributes attributes;
    // href is written even when empty, unlike the other attributes.
    attributes.AddAlways(QStringLiteral("href"), LinkHref(fields))
        .Add(QStringLiteral("title"), fields.title)
        .Add(QStringLiteral("target"), fields.target)
        .Add(QStringLiteral("rel"), fields.rel);
    return Element(QStringLiteral("a"), attributes, text);
}

QStringList DocumentAnchors(const QString& html) {
    static const QRegularExpression tagStart(QStringLiteral("<[A-Za-z]"));
    QStringList anchors;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        const QString trimmed = name.trimmed();
        // Names are trimmed and kept once each, in order of first appearance.
        if (!trimmed.isEmpty() && !seen.contains(trimmed)) {
            seen.insert(trimmed);
            anchors << u'#' + trimmed;
        }
    };
    // Each '<' followed by a letter is tried as a start tag, so end tags, comments and
    // declarations are passed over; the document from that point on is handed to the parser.
    for (auto it = tagStart.globalMatch(html); it.hasNext();) {
        const auto tag = ParseStartTag(QStringView(html).mid(it.next().capturedStart()));
        if (!tag)
            continue;
        // name counts only on A elements and id on any element; an A with both adds both.
        if (tag->name == u"a") {
            if (auto name = tag->Value(QStringLiteral("name")))
                add(*name);
        }
        if (auto id = tag->Value(QStringLiteral("id")))
            add(*id);
    }
    return anchors;
}

} // namespace brindle::taglib
