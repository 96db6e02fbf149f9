// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Markup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace brindle::taglib {

namespace {

// Length of the character reference at text[i] ('&'), or 0 when there is none.
qsizetype ReferenceLength(const QString& text, qsizetype i) {
    // \G with AnchorAtOffsetMatchOption makes the match begin exactly at i. It accepts a name, up
    // to 7 decimal digits or up to 6 hex digits, and must end with ';'. "&amp;" gives 5, while "&
    // b" and "&amp" give 0.
    static const QRegularExpression reference(
        QStringLiteral("\\G&(?:[A-Za-z][A-Za-z0-9]*|#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6});"));
    const auto match = reference.match(text, i, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() ? match.capturedLength() : 0;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

} // namespace

QString EscapeAttribute(const QString& value) {
    QString out;
    out.reserve(value.size());
    // The loop works by index because the '&' test looks ahead from its position. For example, "a
    // & b &lt;" becomes "a &amp; b &lt;".
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == u'&' && ReferenceLength(value, i) == 0)
            out += QStringLiteral("&amp;");
        else
            out += c;
    }
    return out;
}

QString UnescapeAttribute(const QString& value) {
    QString out = value;
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // "&amp;" is replaced last so that a written "&amp;lt;" comes back as the text "&lt;" and not
    // as "<".
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

Attributes& Attributes::Add(const QString& name, const QString& value) {
    // Both the test and the stored value use the trimmed text, so "  x " is stored as "x" and a
    // value of spaces adds nothing.
    if (!value.trimmed().isEmpty())
        AddAlways(name, value.trimmed());
    return *this;
}

Attributes& Attributes::AddAlways(const QString& name, const QString& value) {
    FItems.append({name, value, false, {}});
    return *this;
}

Attributes& Attributes::AddNumber(const QString& name, int number) {
    // A negative number means unset: AddNumber("border", -1) writes nothing, while 0 writes
    // border="0".
    if (number >= 0)
        AddAlways(name, QString::number(number));
    return *this;
}

Attributes& Attributes::AddBoolean(const QString& name, bool on) {
    if (on)
        FItems.append({name, {}, true, {}});
    return *this;
}

Attributes& Attributes::AddVerbatim(const QString& source) {
    // Only source is set, and StartTag writes it without escaping.
    FItems.append({{}, {}, false, source});
    return *this;
}

QString StartTag(const QString& name, const Attributes& attributes) {
    QString tag = u'<' + name;
    for (const Attribute& a : attributes.Items()) {
        tag += u' ';
        // Verbatim text is checked first, then the boolean flag, then an escaped double-quoted
        // value. So {type "a"} plus a boolean reversed gives <ol type="a" reversed>.
        if (!a.verbatim.isEmpty())
            tag += a.verbatim;
        else if (a.boolean)
            tag += a.name;
        else
            tag += a.name + QStringLiteral("=\"") + EscapeAttribute(a.value) + u'"';
    }
    return tag + u'>';
}

QString Element(const QString& name, const Attributes& attributes, const QString& content) {
    return StartTag(name, attributes) + content + QStringLiteral("</") + name + u'>';
}

std::optional<QString> SourceTag::Value(const QString& attribute) const {
    // The first attribute with that name wins, and later duplicates are ignored. The comparison is
    // case-sensitive against the lower-case names ParseStartTag stores.
    for (const SourceAttribute& a : attributes) {
        if (a.name == attribute)
            return a.value;
    }
    return std::nullopt;
}

std::optional<SourceTag> ParseStartTag(QStringView text) {
    const qsizetype n = text.size();
    // A letter must follow '<', so "</p>", "<!--" and a lone "<" are rejected.
    if (n < 2 || text[0] != u'<' || !text[1].isLetter())
        return std::nullopt;
    SourceTag tag;
    qsizetype i = 1;
    // The name ends at whitespace, '>' or '/', and is lowered, so "<META/>" gives "meta".
    while (i < n && !IsSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.name = text.mid(1, i - 1).toString().toLower();
    for (;;) {
        // Slashes are skipped like spaces, so "<br/>" and "<img src=a />" both reach the closing
        // '>'.
        while (i < n && (IsSpace(text[i]) || text[i] == u'/'))
            ++i;
        if (i >= n)
            return std::nullopt; // never closed
        if (text[i] == u'>')
            return tag;
        const qsizetype start = i;
        // A name stops at '=', whitespace, '>' or "/>"; a '/' not followed by '>' stays part of
        // the name.
        while (i < n && !IsSpace(text[i]) && text[i] != u'>' && text[i] != u'=' &&
               !(text[i] == u'/' && i + 1 < n && text[i + 1] == u'>'))
            ++i;
        SourceAttribute attribute;
        attribute.name = text.mid(start, i - start).toString().toLower();
        // j looks past spaces for '='. Without one, i is not moved, so the attribute is bare, its
        // value is empty and its source is just its name.
        qsizetype j = i;
        while (j < n && IsSpace(text[j]))
            ++j;
        if (j < n && text[j] == u'=') {
            ++j;
            while (j < n && IsSpace(text[j]))
                ++j;
            if (j >= n)
                return std::nullopt;
            // A quoted value runs to the next quote of the same kind, so '>' inside it does not
            // end the tag. A missing closing quote gives nullopt.
            if (text[j] == u'"' || text[j] == u'\'') {
                const qsizetype close = text.indexOf(text[j], j + 1);
                if (close < 0)
                    return std::nullopt;
                attribute.value = UnescapeAttribute(text.mid(j + 1, close - j - 1).toString());
                i = close + 1;
            } else {
                // An unquoted value ends only at whitespace or '>', so a '/' stays in the value.
                qsizetype k = j;
                while (k < n && !IsSpace(text[k]) && text[k] != u'>')
                    ++k;
                attribute.value = UnescapeAttribute(text.mid(j, k - j).toString());
                i = k;
            }
        }
        // The source runs from the name to the end of the value, quotes included, e.g.
        // onload="init()". This is the text AddVerbatim can write back as it stands.
        attribute.source = text.mid(start, i - start).toString();
        tag.attributes.append(attribute);
    }
}

QList<SourceTag> FindStartTags(const QString& text, const QString& name) {
    QList<SourceTag> tags;
    const QString open = u'<' + name;
    for (qsizetype at = text.indexOf(open, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(open, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + open.size();
        // The character after the name must end it, so a search for "meta" skips "<metadata>".
        if (after < text.size() && !IsSpace(text[after]) && text[after] != u'>' &&
            text[after] != u'/')
            continue; // a longer name: <metadata>
        if (auto tag = ParseStartTag(QStringView(text).mid(at)))
            tags.append(*tag);
    }
    return tags;
}

QString EncodePath(const QString& path) {
    // UTF-8 bytes are encoded except ASCII letters, digits, "-._~" and the listed marks, so "a
    // b#.png" becomes "a%20b%23.png".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/:@!$()*+,;="));
}

QString FileUrl(const QString& filePath, const QString& documentFolder) {
    // With no folder, the result is the absolute path as a fully encoded "file:" URL.
    if (documentFolder.isEmpty())
        return QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath())
            .toString(QUrl::FullyEncoded);
    // The path is relative to the folder with '/' separators, then encoded: folder /site and file
    // /site/img/a b.png give "img/a%20b.png".
    return EncodePath(QDir(documentFolder).relativeFilePath(filePath));
}

QString LocalFileOf(const QString& url, const QString& documentFolder) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return {};
    // "file:" is handled before the scheme test below, which would otherwise reject it.
    if (trimmed.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return QUrl(trimmed).toLocalFile();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // URLs with any other scheme, and protocol-relative "//host/..." URLs, name no local file.
    if (scheme.match(trimmed).hasMatch() || trimmed.startsWith(QStringLiteral("//")))
        return {};
    QString path = trimmed;
    // The query and fragment are cut before decoding, so an encoded "%23" in a name survives:
    // "a%23b.png?x" gives "a#b.png".
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    path = QUrl::fromPercentEncoding(path.toUtf8());
    // Absolute paths are returned without cleanPath.
    if (path.startsWith(u'/'))
        return path;
    if (documentFolder.isEmpty() || path.isEmpty())
        return {};
    // The path is resolved and cleaned: "../img/a.png" in /site/pages gives /site/img/a.png.
    return QDir::cleanPath(QDir(documentFolder).filePath(path));
}

QString DocumentFolder(const QString& fileName) {
    if (fileName.isEmpty() || fileName == u"Untitled")
        return {};
    return QFileInfo(fileName).absolutePath();
}

QStringList SplitLines(const QString& text) {
    QString unified = text;
    // CR LF is replaced first so that one break is not counted twice: "a\r\nb\rc" gives a, b, c. A
    // trailing break leaves an empty last element.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

QString IndentBlock(const QString& block, int depth) {
    const QString prefix = kIndent.repeated(depth);
    QStringList lines = block.split(kNewLine);
    for (QString& line : lines) {
        // Empty lines get no prefix, which keeps them free of trailing spaces; depth 2 prefixes
        // four spaces.
        if (!line.isEmpty())
            line.prepend(prefix);
    }
    return lines.join(kNewLine);
}

} // namespace brindle::taglib
