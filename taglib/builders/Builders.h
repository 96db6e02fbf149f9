// SPDX-License-Identifier: GPL-3.0-or-later
// What each tag-builder dialog makes from its fields, apart from the widgets. Contents taken
// from the document (link text, cells, list items, the text inside a font tag) are markup
// and are written as they stand; attribute values are escaped.
#pragma once

#include "taglib/builders/Markup.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace brindle::taglib {

// ---- Links ----

enum class LinkKind { Address, Email, Phone };

struct LinkFields {
    LinkKind kind = LinkKind::Address;
    QString address; // a URL, file or "#anchor"; the e-mail address; the telephone number
    QString subject; // e-mail only
    QString body;    // e-mail only
    QString text;    // the link's content; the address when empty
    QString title;
    QString target;
    QString rel;
};

// The href: the address as typed ("www." gains "https://", spaces are encoded), a mailto URL
// with its subject and body, or a tel URL of the number's digits.
QString LinkHref(const LinkFields& fields);
QString BuildLink(const LinkFields& fields);
// "#name" for every <a name> and id attribute of the document, in order, each once.
QStringList DocumentAnchors(const QString& html);

// ---- Tables ----

struct TableFields {
    int rows = 2; // with the header row
    int columns = 2;
    bool headerRow = false;
    bool headerColumn = false;
    QString caption;
    int border = 1; // negative: not written
    int cellPadding = -1;
    int cellSpacing = -1;
    QString width;            // "600", "600px" or "100%"; empty: not written
    QList<QStringList> cells; // contents by row; missing cells are empty
};

// Cells of tab-separated lines or else of comma-separated ones (double quotes group a field
// and "" stands for a quote), one row a line, blank lines skipped, fields trimmed. Lines
// with neither give one column.
QList<QStringList> CellsFromText(const QString& text);
QString BuildTable(const TableFields& fields);

// ---- Lists ----

enum class ListKind { Unordered, Ordered, Definition };

struct ListFields {
    ListKind kind = ListKind::Unordered;
    QString numbering; // ordered: "1", "a", "A", "i" or "I"; empty or "1" is not written
    int start = 1;     // ordered: written when not 1
    bool reversed = false;
    // One item a line; for definition lists "term<TAB>definition".
    QStringList items;
};

// The lines of text as list items, trimmed, blank lines skipped; when every item begins with
// a bullet ("-", "*", "+", "•") or a number ("1.", "2)"), those markers are removed.
QStringList ItemsFromText(const QString& text);
QString BuildList(const ListFields& fields);

// ---- Fonts ----

enum class FontMarkup { FontTag, Span };

struct FontFields {
    FontMarkup markup = FontMarkup::FontTag;
    QString face;   // "Georgia, serif"
    QString size;   // "1" to "7", "+1", "-2", a CSS keyword or a CSS length
    QString colour; // "#rrggbb" or a colour name
    QString text;
};

// The CSS font-size for a size written either way ("3" is "medium", "+1" is "large",
// "14" is "14px"); the CSS text otherwise.
QString CssFontSize(const QString& size);
// The FONT size ("1" to "7", "+n", "-n") nearest to a size written either way; empty when
// it cannot be told.
QString FontTagSize(const QString& size);
// A CSS font-family list: names with spaces in single quotes, generic families bare.
QString CssFontFamily(const QString& face);
// The text inside a FONT or SPAN element with the fields that are set; with none, the text
// unchanged.
QString BuildFont(const FontFields& fields);

// ---- Meta tags ----

struct MetaFields {
    QString charset;
    QString viewport;
    QString description;
    QString keywords;
    QString author;
    bool robots = false; // write the robots tag with index and follow
    bool index = true;
    bool follow = true;
    QString themeColour;
    QString referrer;
    bool refresh = false;
    int refreshSeconds = 0;
    QString refreshUrl;
    QString generator;
    QString ogTitle;
    QString ogType;
    QString ogUrl;
    QString ogImage;
    QString ogDescription;
    QString twitterCard;
};

// One tag a line for every field that is set.
QString BuildMeta(const MetaFields& fields);
// Fills the fields that the meta tags in html set; returns whether there was one it knows.
bool ReadMeta(const QString& html, MetaFields& fields);

// ---- Images ----

struct ImageFields {
    QString source; // as written in src
    int width = 0;  // 0: not written
    int height = 0;
    QString alt; // always written, empty for a decorative image
    QString title;
    int border = -1; // negative: not written
    QString align;
    bool lazy = false;
};

QString BuildImage(const ImageFields& fields);
// The pixel ratio a file name declares: 2 for "logo@2x.png", 3 for "@3x", else 1.
int PixelRatioOfName(const QString& fileName);
// The size to write for an image of natural size shown at ratio: halved for @2x.
QSize DisplaySize(QSize natural, int ratio);
// The other side when one side of an image of the natural size becomes value, keeping the
// proportions; 0 when the natural size is unknown.
int ProportionalSide(int value, int naturalSide, int naturalOtherSide);

// ---- BODY tag ----

enum class BodyMarkup { Attributes, Style };

struct BodyFields {
    BodyMarkup markup = BodyMarkup::Attributes;
    QString background; // colours
    QString text;
    QString link;
    QString visited;
    QString active;
    QString image; // background image URL
    // Kept from the document's tag as they were written: other attributes (class="home")
    // and other declarations of its style attribute (margin: 0).
    QStringList otherAttributes;
    QStringList otherDeclarations;
};

struct TextSpan {
    qsizetype start = 0; // 0-based
    qsizetype length = 0;
};

// The document's BODY start tag: the first "<body" in any case, through the first '>' among
// the 500 characters that begin at its '<'. nullopt when there is none.
std::optional<TextSpan> FindBodyTag(const QString& document);
// The fields a BODY start tag sets; the markup is Style when its style attribute sets any.
BodyFields ReadBody(const QString& tag);
// In Style form the colours of the page and its background image go into the style
// attribute; the link colours have no inline style and stay attributes.
QString BuildBody(const BodyFields& fields);
// Declarations of a style attribute, split at ';' outside quotes and parentheses, trimmed.
QStringList SplitDeclarations(const QString& style);

} // namespace brindle::taglib
