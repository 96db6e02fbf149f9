// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces shared by the tag builders: escaping, writing and reading start tags, and
// turning file paths into the URLs written in attributes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brindle::taglib {

// The line break and the indent step of the markup the builders write.
inline constexpr QChar kNewLine = u'\n';
inline const QString kIndent = QStringLiteral("  ");

// Escapes an attribute value for double quotes: '"', '<' and '>' always, and '&' unless it
// already begins a character reference ("&amp;", "&#160;", "&#xA0;"), so that values typed
// with references keep them.
QString EscapeAttribute(const QString& value);
// Reverses EscapeAttribute for the references it writes ("&amp;", "&quot;", "&lt;", "&gt;"),
// so values read from a tag can be edited as plain text and written back unchanged; other
// references stay as they are, since the document's encoding may not hold their characters.
QString UnescapeAttribute(const QString& value);

struct Attribute {
    QString name;
    QString value;
    // A boolean attribute is written by its name alone.
    bool boolean = false;
    // Written as it stands (an attribute kept from an existing tag), name and value unused.
    QString verbatim;
};

// Attributes in the order they are written.
class Attributes {
public:
    // Adds name="value" when value is not empty (trimmed).
    Attributes& Add(const QString& name, const QString& value);
    // Adds name="value" even when value is empty (alt="").
    Attributes& AddAlways(const QString& name, const QString& value);
    // Adds name="number" when number is not negative.
    Attributes& AddNumber(const QString& name, int number);
    // Adds the bare name when on.
    Attributes& AddBoolean(const QString& name, bool on);
    Attributes& AddVerbatim(const QString& source);
    bool IsEmpty() const { return FItems.isEmpty(); }
    const QList<Attribute>& Items() const { return FItems; }

private:
    QList<Attribute> FItems;
};

// "<name a="v" b>".
QString StartTag(const QString& name, const Attributes& attributes);
// "<name ...>content</name>".
QString Element(const QString& name, const Attributes& attributes, const QString& content);

// One attribute of a start tag as written in the source.
struct SourceAttribute {
    QString name;   // lower case
    QString value;  // unescaped
    QString source; // the attribute's text in the tag, e.g. onload="init()"
};

struct SourceTag {
    QString name; // lower case
    QList<SourceAttribute> attributes;

    // The unescaped value of the first attribute named name (lower case), if present.
    std::optional<QString> Value(const QString& name) const;
};

// Reads a start tag "<name attr=value ...>" (quoted, unquoted and bare attributes). The text
// must begin with '<'; it ends at the first '>' outside quotes. nullopt when it is not one.
std::optional<SourceTag> ParseStartTag(QStringView text);

// Every start tag named name (case-insensitive) in text, in order.
QList<SourceTag> FindStartTags(const QString& text, const QString& name);

// Percent-encodes a file path for a URL: everything but ASCII letters and digits, '/' and the
// marks that are safe in a path ("-._~:@!$()*+,;="), so spaces, '#', '?', '%', '&', quotes
// and non-ASCII letters are encoded.
QString EncodePath(const QString& path);

// The URL for the local file in an attribute of a document in documentFolder: relative with
// '/' when the document has a folder, else the file's absolute "file:" URL.
QString FileUrl(const QString& filePath, const QString& documentFolder);

// The local file a URL written in a document in documentFolder names: relative paths are
// resolved against the folder, "file:" URLs and absolute paths are taken as they are. Empty
// for other schemes ("http:") and for relative paths when there is no folder.
QString LocalFileOf(const QString& url, const QString& documentFolder);

// The folder of a document file name as the program passes it; empty for no name or
// "Untitled".
QString DocumentFolder(const QString& fileName);

// Splits text into lines at LF, CR LF or CR.
QStringList SplitLines(const QString& text);

// Indents every line of block by depth steps.
QString IndentBlock(const QString& block, int depth);

} // namespace brindle::taglib
