// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QRegularExpression>

namespace brindle::taglib {

namespace {

// How far from its '<' the '>' of the BODY start tag may lie.
constexpr qsizetype kBodyTagReach = 500;

// The URL inside "url(...)", unquoted; nullopt when value is not one.
std::optional<QString> CssUrl(const QString& value) {
    // The optional opening quote is captured and the backreference demands the same one at the
    // end, so url( 'bg.png' ) and URL(bg.png) both yield bg.png; capture 2 is what lies between.
    static const QRegularExpression url(QStringLiteral("^url\\(\\s*(['\"]?)(.*)\\1\\s*\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = url.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(2);
}

QString CssUrlOf(const QString& url) {
    QString quoted = url.trimmed();
    // A single quote inside the URL is percent-encoded so it cannot close the quoted url();
    // it's.png becomes url('it%27s.png').
    quoted.replace(u'\'', QStringLiteral("%27"));
    return QStringLiteral("url('") + quoted + QStringLiteral("')");
}

} // namespace

std::optional<TextSpan> FindBodyTag(const QString& document) {
    const qsizetype start = document.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = document.indexOf(u'>', start);
    // The '>' must lie fewer than 500 characters after the '<'. With '<' at 10, a '>' at 509 gives
    // a 500-character span that counts both brackets, and one at 510 gives nullopt.
    if (end < 0 || end - start >= kBodyTagReach)
        return std::nullopt;
    return TextSpan{start, end - start + 1};
}

QStringList SplitDeclarations(const QString& style) {
    QStringList declarations;
    QString current;
    QChar quote;
    int depth = 0;
    // One pass tracks the open quote character and the parenthesis depth, and a ';' splits only
    // when neither is open, so background: url(a;b.png); color: red gives two declarations.
    for (QChar c : style) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (c == u';' && depth == 0) {
            if (!current.trimmed().isEmpty())
                declarations << current.trimmed();
            current.clear();
            // Skipping the append keeps the ';' out of the next declaration; empty pieces such as
            // those of ';;' are dropped.
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        declarations << current.trimmed();
    return declarations;
}

BodyFields ReadBody(const QString& tagText) {
    BodyFields fields;
    const auto tag = ParseStartTag(tagText);
    if (!tag)
        return fields;
    bool styled = false;
    // Known presentational attributes fill the fields, and any other attribute but style is kept
    // as its source text. Style is left out because it is rebuilt from its declarations.
    for (const SourceAttribute& a : tag->attributes) {
        if (a.name == u"bgcolor")
            fields.background = a.value;
        else if (a.name == u"text")
            fields.text = a.value;
        else if (a.name == u"link")
            fields.link = a.value;
        else if (a.name == u"vlink")
            fields.visited = a.value;
        else if (a.name == u"alink")
            fields.active = a.value;
        else if (a.name == u"background")
            fields.image = a.value;
        else if (a.name != u"style")
            fields.otherAttributes << a.source;
    }
    // The style attribute wins over the attributes, as it does in the browser.
    const QString style = tag->Value(QStringLiteral("style")).value_or(QString());
    // Declarations are read after the attributes, so a style value overrides the matching
    // attribute; a declaration without ':' gets an empty value.
    for (const QString& declaration : SplitDeclarations(style)) {
        const qsizetype colon = declaration.indexOf(u':');
        const QString property = declaration.left(colon).trimmed().toLower();
        const QString value = colon < 0 ? QString() : declaration.mid(colon + 1).trimmed();
        const auto url = CssUrl(value);
        const bool oneWord = !value.contains(u' ');
        // The background shorthand counts as a colour only when it is one word without url():
        // background: red sets the colour, background: url(bg.png) sets the image, and background:
        // red url(bg.png) is kept as another declaration.
        if (property == u"background-color" || (property == u"background" && oneWord && !url)) {
            fields.background = value;
            styled = true;
        } else if (property == u"color") {
            fields.text = value;
            styled = true;
        } else if ((property == u"background-image" || property == u"background") && url) {
            fields.image = *url;
            styled = true;
        } else {
            fields.otherDeclarations << declaration;
        }
    }
    // One recognised declaration makes the whole tag Style, even when attributes set other fields.
    fields.markup = styled ? BodyMarkup::Style : BodyMarkup::Attributes;
    return fields;
}

QString BuildBody(const BodyFields& fields) {
    Attributes attributes;
    QStringList style;
    // In Attributes form the page colours are bgcolor and text, and the image goes into background
    // after the link colours.
    if (fields.markup == BodyMarkup::Attributes) {
        attributes.Add(QStringLiteral("bgcolor"), fields.background)
            .Add(QStringLiteral("text"), fields.text);
    } else {
        if (!fields.background.trimmed().isEmpty())
            style << QStringLiteral("background-color: ") + fields.background.trimmed();
        if (!fields.text.trimmed().isEmpty())
            style << QStringLiteral("color: ") + fields.text.trimmed();
        if (!fields.image.trimmed().isEmpty())
            style << QStringLiteral("background-image: ") + CssUrlOf(fields.image);
    }
    attributes.Add(QStringLiteral("link"), fields.link)
        .Add(QStringLiteral("vlink"), fields.visited)
        .Add(QStringLiteral("alink"), fields.active);
    if (fields.markup == BodyMarkup::Attributes)
        attributes.Add(QStringLiteral("background"), fields.image);
    for (const QString& source : fields.otherAttributes)
        attributes.AddVerbatim(source);
    // Kept declarations come after the built ones: background #fff with margin: 0 kept gives
    // style="background-color: #fff; margin: 0".
    style << fields.otherDeclarations;
    attributes.Add(QStringLiteral("style"), style.join(QStringLiteral("; ")));
    return StartTag(QStringLiteral("body"), attributes);
}

} // namespace brindle::taglib
