// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QRegularExpression>
#include <algorithm>

namespace brindle::taglib {

namespace {

// key is the attribute that names the entry ("name", "property" or "http-equiv"). The content is
// trimmed and written even when empty; BuildMeta's add does the skipping.
QString Meta(const QString& key, const QString& name, const QString& content) {
    Attributes attributes;
    attributes.AddAlways(key, name).AddAlways(QStringLiteral("content"), content.trimmed());
    return StartTag(QStringLiteral("meta"), attributes);
}

} // namespace

QString BuildMeta(const MetaFields& f) {
    const QString name = QStringLiteral("name");
    const QString property = QStringLiteral("property");
    QStringList lines;
    // Blank content skips the entry, so fields left empty write no tag at all.
    auto add = [&](const QString& key, const QString& which, const QString& content) {
        if (!content.trimmed().isEmpty())
            lines << Meta(key, which, content);
    };
    // The charset tag is written first, as a bare charset attribute.
    if (!f.charset.trimmed().isEmpty()) {
        Attributes charset;
        charset.AddAlways(QStringLiteral("charset"), f.charset.trimmed());
        lines << StartTag(QStringLiteral("meta"), charset);
    }
    add(name, QStringLiteral("viewport"), f.viewport);
    add(name, QStringLiteral("description"), f.description);
    add(name, QStringLiteral("keywords"), f.keywords);
    add(name, QStringLiteral("author"), f.author);
    // Robots is written only when enabled, and then always: index off and follow on give "noindex,
    // follow".
    if (f.robots) {
        add(name, QStringLiteral("robots"),
            (f.index ? QStringLiteral("index") : QStringLiteral("noindex")) + QStringLiteral(", ") +
                (f.follow ? QStringLiteral("follow") : QStringLiteral("nofollow")));
    }
    add(name, QStringLiteral("theme-color"), f.themeColour);
    add(name, QStringLiteral("referrer"), f.referrer);
    if (f.refresh) {
        // Negative seconds become 0, so the content is never empty. For example, 5 seconds and
        // "a.html" give "5; url=a.html".
        QString content = QString::number(std::max(f.refreshSeconds, 0));
        if (!f.refreshUrl.trimmed().isEmpty())
            content += QStringLiteral("; url=") + f.refreshUrl.trimmed();
        add(QStringLiteral("http-equiv"), QStringLiteral("refresh"), content);
    }
    add(name, QStringLiteral("generator"), f.generator);
    add(property, QStringLiteral("og:title"), f.ogTitle);
    add(property, QStringLiteral("og:type"), f.ogType);
    add(property, QStringLiteral("og:url"), f.ogUrl);
    add(property, QStringLiteral("og:image"), f.ogImage);
    add(property, QStringLiteral("og:description"), f.ogDescription);
    // The output order is fixed by this sequence, not by the order the tags were read.
    add(name, QStringLiteral("twitter:card"), f.twitterCard);
    // Each tag on a line of its own, the last too, so that what follows starts a line.
    QString markup;
    for (const QString& line : lines)
        markup += line + kNewLine;
    return markup;
}

bool ReadMeta(const QString& html, MetaFields& f) {
    bool read = false;
    // Tags are read in document order, so a later tag overwrites an earlier one for the same
    // field. Fields with no tag keep whatever f already held.
    for (const SourceTag& tag : FindStartTags(html, QStringLiteral("meta"))) {
        // A charset attribute decides the tag; the tag's other attributes are not read.
        if (auto charset = tag.Value(QStringLiteral("charset"))) {
            f.charset = *charset;
            read = true;
            continue;
        }
        const QString content = tag.Value(QStringLiteral("content")).value_or(QString());
        const QString httpEquiv = tag.Value(QStringLiteral("http-equiv")).value_or(QString());
        if (httpEquiv.compare(u"content-type", Qt::CaseInsensitive) == 0) {
            // The charset is taken from content, e.g. "text/html; charset=utf-8" gives "utf-8".
            // Without it the tag is still consumed and nothing is set.
            static const QRegularExpression charsetIn(QStringLiteral("charset=([^;\\s]+)"),
                                                      QRegularExpression::CaseInsensitiveOption);
            const auto match = charsetIn.match(content);
            if (match.hasMatch()) {
                f.charset = match.captured(1);
                read = true;
            }
            continue;
        }
        if (httpEquiv.compare(u"refresh", Qt::CaseInsensitive) == 0) {
            // "5; url='next.html'" gives 5 seconds and "next.html", and "0" alone gives an empty
            // URL. Content that does not match leaves the refresh fields as they were.
            static const QRegularExpression refresh(
                QStringLiteral("^\\s*([0-9]+)\\s*(?:[;,]\\s*(?:url\\s*=\\s*)?['\"]?([^'\"]*)"
                               "['\"]?)?\\s*$"),
                QRegularExpression::CaseInsensitiveOption);
            const auto match = refresh.match(content);
            if (match.hasMatch()) {
                f.refresh = true;
                f.refreshSeconds = match.captured(1).toInt();
                f.refreshUrl = match.captured(2).trimmed();
                read = true;
            }
            continue;
        }
        // name is preferred over property, and the key is trimmed and lowered, so "OG:Title"
        // matches og:title.
        const QString key = tag.Value(QStringLiteral("name"))
                                .value_or(tag.Value(QStringLiteral("property")).value_or(QString()))
                                .trimmed()
                                .toLower();
        QString* field = nullptr;
        if (key == u"viewport")
            field = &f.viewport;
        else if (key == u"description")
            field = &f.description;
        else if (key == u"keywords")
            field = &f.keywords;
        else if (key == u"author")
            field = &f.author;
        else if (key == u"theme-color")
            field = &f.themeColour;
        else if (key == u"referrer")
            field = &f.referrer;
        else if (key == u"generator")
            field = &f.generator;
        else if (key == u"og:title")
            field = &f.ogTitle;
        else if (key == u"og:type")
            field = &f.ogType;
        else if (key == u"og:url")
            field = &f.ogUrl;
        else if (key == u"og:image")
            field = &f.ogImage;
        else if (key == u"og:description")
            field = &f.ogDescription;
        else if (key == u"twitter:card")
            field = &f.twitterCard;
        // The content is stored as read, unescaped but untrimmed; a tag with no content attribute
        // stores an empty string.
        if (field) {
            *field = content;
            read = true;
        } else if (key == u"robots") {
            const QString value = content.toLower();
            // "none" turns off both index and follow; the test is on lowered text, so "NOINDEX"
            // also counts.
            const bool none = value.contains(QStringLiteral("none"));
            f.robots = true;
            f.index = !none && !value.contains(QStringLiteral("noindex"));
            f.follow = !none && !value.contains(QStringLiteral("nofollow"));
            read = true;
        }
    }
    // read is true only if some recognised tag set a field; unknown names do not count.
    return read;
}

} // namespace brindle::taglib
