// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Elements.h"

#include "taglib/builders/Markup.h"

#include <QRegularExpression>

namespace brindle::taglib {

const ElementSpec* FindElement(const QString& name) {
    // The name is trimmed and passed as Latin-1 bytes to the shared table's lookup.
    return markup::FindElement(name.trimmed().toLatin1().toStdString());
}

QList<const ElementSpec*> SearchElements(const QString& text) {
    const QString key = text.trimmed();
    QList<const ElementSpec*> first;
    QList<const ElementSpec*> rest;
    // Elements whose name begins with the text go before those that only contain it in their name
    // or description, each group in table order; an empty text puts every element in the first
    // group.
    for (const ElementSpec& element : Elements()) {
        const QString name = QLatin1String(element.name);
        if (name.startsWith(key, Qt::CaseInsensitive))
            first << &element;
        else if (name.contains(key, Qt::CaseInsensitive) ||
                 QLatin1String(element.description).contains(key, Qt::CaseInsensitive))
            rest << &element;
    }
    return first + rest;
}

QString BuildElement(const ElementSpec& element, const QList<AttributeValue>& values,
                     const QString& content) {
    Attributes attributes;
    for (const AttributeValue& value : values) {
        if (value.boolean)
            attributes.AddBoolean(value.name, !value.value.isEmpty());
        else
            attributes.Add(value.name, value.value);
    }
    const QString name = QLatin1String(element.name);
    // A void element gets only its start tag, and content is dropped.
    if (element.isVoid)
        return StartTag(name, attributes);
    return Element(name, attributes, content);
}

QString CharactersOf(const NamedReference& reference) {
    QString text = QString::fromUcs4(&reference.first, 1);
    // A zero second code point means the reference stands for one character.
    if (reference.second)
        text += QString::fromUcs4(&reference.second, 1);
    return text;
}

bool IsLegacyForm(const NamedReference& reference) {
    return !QByteArrayView(reference.name).endsWith(';');
}

QString ReferenceText(const NamedReference& reference, ReferenceForm form) {
    // The stored name already ends in ';' unless it is a legacy form, so it is written as it
    // stands.
    if (form == ReferenceForm::Named)
        return u'&' + QLatin1String(reference.name);
    QString text;
    // A two-character reference gives two numeric references; code 233 gives &#233; or, in
    // upper-case hex, &#xE9;.
    for (char32_t code : {reference.first, reference.second}) {
        if (code == 0)
            continue;
        if (form == ReferenceForm::Decimal)
            text += QStringLiteral("&#%1;").arg(uint(code));
        else
            text += QStringLiteral("&#x") + QString::number(uint(code), 16).toUpper() + u';';
    }
    return text;
}

int SearchRank(const NamedReference& reference, const QString& text) {
    // The untrimmed text is compared first so that a whitespace character, which trimming would
    // remove, still finds its own reference; a search of other whitespace alone matches nothing.
    if (text.isEmpty() || text == CharactersOf(reference))
        return 0;
    const QString key = text.trimmed();
    if (key.isEmpty() || key == CharactersOf(reference))
        return key.isEmpty() ? -1 : 0;
    static const QRegularExpression code(
        QStringLiteral("^(?:(?:U\\+|0x|#x|&#x)([0-9A-Fa-f]{1,6})|(?:#|&#)([0-9]{1,7}));?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = code.match(key);
    // A code matches only single-character references: U+E9, #233 and &#xE9; all rank the
    // reference for 233 as 0, and any other reference as -1.
    if (match.hasMatch()) {
        const bool hex = match.capturedLength(1) > 0;
        const uint value = hex ? match.captured(1).toUInt(nullptr, 16) : match.captured(2).toUInt();
        return value == reference.first && reference.second == 0 ? 0 : -1;
    }
    // The typed name and the reference's own lose '&' and ';', so &eacute; and eacute rank the
    // same.
    QString name = key;
    if (name.startsWith(u'&'))
        name.remove(0, 1);
    if (name.endsWith(u';'))
        name.chop(1);
    QString own = QLatin1String(reference.name);
    if (own.endsWith(u';'))
        own.chop(1);
    if (name.isEmpty())
        return -1;
    if (own == name)
        return 0;
    if (own.compare(name, Qt::CaseInsensitive) == 0)
        return 1;
    if (own.startsWith(name, Qt::CaseInsensitive))
        return 2;
    return own.contains(name, Qt::CaseInsensitive) ? 3 : -1;
}

} // namespace brindle::taglib
