// SPDX-License-Identifier: GPL-3.0-or-later
// What the tag builders make from their fields.
#include "taglib/builders/Builders.h"
#include "taglib/builders/Elements.h"

#include <QtTest>

using namespace brindle::taglib;

// Registering the two enums with the meta-type system lets QTest::addColumn and QFETCH carry them
// through QVariant. Without it the data-driven tests for links and lists would not compile.
Q_DECLARE_METATYPE(LinkKind)
Q_DECLARE_METATYPE(ListKind)

namespace {

// Expected markup, one string a line.
QString Lines(const QStringList& lines) {
    // The lines are joined with no trailing newline. An expectation that ends in a newline, as the
    // meta output does, adds an empty last element.
    return lines.join(u'\n');
}

} // namespace

// Each private slot is run by QTest as one test. A slot named X_data fills rows, and X runs once
// per row, reading the columns back with QFETCH.
class TaglibBuildersTest : public QObject {
    Q_OBJECT
private slots:
    // Escaping is expected to leave character references that are already well formed, and to
    // escape every other ampersand.
    void escapesAttributes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("escaped");
        // The row name doubles as a readable tag in failure output. The C strings are wrapped in
        // QString so they match the declared column types.
        auto row = [](const char* tag, const char* value, const char* escaped) {
            QTest::newRow(tag) << QString(value) << QString(escaped);
        };
        row("quotes and angles", "say \"<hi>\"", "say &quot;&lt;hi&gt;&quot;");
        row("bare ampersand", "a.php?x=1&y=2", "a.php?x=1&amp;y=2");
        // Named, decimal and hexadecimal references pass through unchanged, so escaping an already
        // escaped value does not double its ampersands.
        row("references kept", "&copy; &#169; &#xA9; &amp;&lt;", "&copy; &#169; &#xA9; &amp;&lt;");
        // An ampersand followed by ';' alone, by a space, by '#' with no digits, or by '#x' with
        // no hex digit starts no reference. Each of them becomes &amp;.
        row("not references", "&; & &#; &#xZ;", "&amp;; &amp; &amp;#; &amp;#xZ;");
    }
    void escapesAttributes() {
        QFETCH(QString, value);
        QFETCH(QString, escaped);
        // The second comparison needs UnescapeAttribute to undo exactly what EscapeAttribute does
        // for these rows, references included.
        QCOMPARE(EscapeAttribute(value), escaped);
        // What is read back from a tag is written back as it was.
        QCOMPARE(EscapeAttribute(UnescapeAttribute(escaped)), escaped);
    }

    // A start tag is expected to lowercase its element and attribute names but keep the case of
    // values. It accepts unquoted, single-quoted and double-quoted values, allows spaces and
    // newlines around '=', and gives a bare attribute an empty value.
    void readsStartTags() {
        // The '>' inside the quoted onload value must not end the tag. Parsing stops at the first
        // '>' outside quotes, and the trailing "rest" is not part of the tag.
        const auto tag = ParseStartTag(
            u"<BODY BgColor=#FFFFFF text='black' onload=\"go('a>b')\" nowrap\n class = x>rest");
        QVERIFY(tag);
        QCOMPARE(tag->name, QStringLiteral("body"));
        QStringList names, values, sources;
        for (const auto& a : tag->attributes)
            names << a.name, values << a.value, sources << a.source;
        QCOMPARE(names, QStringList({"bgcolor", "text", "onload", "nowrap", "class"}));
        QCOMPARE(values, QStringList({"#FFFFFF", "black", "go('a>b')", "", "x"}));
        // The source keeps the attribute as written, quotes included, while the value has its
        // quotes removed.
        QCOMPARE(sources[2], QStringLiteral("onload=\"go('a>b')\""));
        QCOMPARE(tag->Value("text"), QStringLiteral("black"));
        // An attribute that is not present gives a result that tests false, not an empty string
        // that would look like a bare attribute.
        QVERIFY(!tag->Value("link"));

        // Each of these three fails parsing: an unterminated quote, a space between '<' and the
        // name, and input with no closing '>'.
        QVERIFY(!ParseStartTag(u"<body class=\"open"));
        QVERIFY(!ParseStartTag(u"< body>"));
        QVERIFY(!ParseStartTag(u"<body"));
        // The name must match whole and case-insensitively. Both spellings of meta count and
        // metadata does not, so the count is 2.
        QCOMPARE(FindStartTags("<meta a=1><metadata><META b=2 /><p>", "meta").size(), 2);
    }

    // File paths and URLs convert both ways relative to the document's folder; DocumentFolder
    // gives that folder.
    void makesUrlsOfFiles() {
        // From /site/pages the file in /site/img is reached by ../img. The space becomes %20, and
        // '#' becomes %23 so that it is not read as a fragment.
        QCOMPARE(FileUrl("/site/img/a b#1.png", "/site/pages"),
                 QStringLiteral("../img/a%20b%231.png"));
        // Characters outside ASCII are percent-encoded as their UTF-8 bytes, so é becomes %C3%A9.
        QCOMPARE(FileUrl("/site/pages/caf\u00e9.png", "/site/pages"),
                 QStringLiteral("caf%C3%A9.png"));
        // With no document folder there is nothing to be relative to, so an absolute file URL is
        // made.
        QCOMPARE(FileUrl("/site/img/a b.png", ""), QStringLiteral("file:///site/img/a%20b.png"));

        // The reverse path resolves against the folder, decodes the percent escapes and drops the
        // "?v=2" query.
        QCOMPARE(LocalFileOf("../img/a%20b.png?v=2", "/site/pages"),
                 QStringLiteral("/site/img/a b.png"));
        // A file URL or an absolute path needs no folder to give a local file.
        QCOMPARE(LocalFileOf("file:///site/a.png", ""), QStringLiteral("/site/a.png"));
        QCOMPARE(LocalFileOf("/site/a.png", ""), QStringLiteral("/site/a.png"));
        // A relative address with no folder to resolve against gives an empty result.
        QCOMPARE(LocalFileOf("a.png", ""), QString());
        // Addresses with another scheme, or protocol-relative ones starting with "//", are not
        // local files even when a folder is known.
        QCOMPARE(LocalFileOf("https://example.com/a.png", "/site"), QString());
        QCOMPARE(LocalFileOf("//cdn.example.com/a.png", "/site"), QString());

        // A name with no folder part, such as an unsaved document's, gives an empty folder.
        QCOMPARE(DocumentFolder("/site/pages/index.htm"), QStringLiteral("/site/pages"));
        QCOMPARE(DocumentFolder("Untitled"), QString());
        QCOMPARE(DocumentFolder(""), QString());
    }

    // Each row gives the link kind, the address as typed, the link text, and the exact markup
    // expected.
    void buildsLinks_data() {
        QTest::addColumn<LinkKind>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        // The address is percent-encoded in href. The text is inserted as given, so markup in it
        // stays markup.
        QTest::newRow("page") << LinkKind::Address << "page one.htm"
                              << "<b>Next</b>"
                              << "<a href=\"page%20one.htm\"><b>Next</b></a>";
        // A bare www address gets an https scheme. Empty text falls back to the address as typed.
        QTest::newRow("www") << LinkKind::Address << "www.example.com"
                             << ""
                             << "<a href=\"https://www.example.com\">www.example.com</a>";
        // The '&' of the query is escaped both in href and in the fallback text.
        QTest::newRow("query as text")
            << LinkKind::Address << "find.php?q=1&n=2"
            << ""
            << "<a href=\"find.php?q=1&amp;n=2\">find.php?q=1&amp;n=2</a>";
        // A fragment address is written as is.
        QTest::newRow("anchor") << LinkKind::Address << "#top"
                                << "Top"
                                << "<a href=\"#top\">Top</a>";
        // For e-mail the "mailto:" prefix and the space after it are dropped from what was typed
        // and written back once. The text shows the bare address.
        QTest::newRow("mail") << LinkKind::Email << "mailto: ann@example.com"
                              << ""
                              << "<a href=\"mailto:ann@example.com\">ann@example.com</a>";
        // A phone number keeps only '+' and digits in the tel address, so "+44 (20) 7946-0018"
        // becomes +442079460018. The text keeps the formatting the writer typed.
        QTest::newRow("phone") << LinkKind::Phone << "+44 (20) 7946-0018"
                               << ""
                               << "<a href=\"tel:+442079460018\">+44 (20) 7946-0018</a>";
    }
    // Fields not set here keep their defaults, which the expected markup shows add no attributes.
    void buildsLinks() {
        QFETCH(LinkKind, kind);
        QFETCH(QString, address);
        QFETCH(QString, text);
        QFETCH(QString, markup);
        LinkFields fields;
        fields.kind = kind;
        fields.address = address;
        fields.text = text;
        QCOMPARE(BuildLink(fields), markup);
    }

    // Subject and body are percent-encoded into the mailto query: space to %20, '&' to %26, and a
    // newline to %0D%0A. The '&' joining the two parameters is then escaped as &amp; for the
    // attribute. Title, target and rel follow href in that order.
    void buildsLinkAttributesAndMailQuery() {
        LinkFields fields;
        fields.kind = LinkKind::Email;
        fields.address = "ann@example.com";
        fields.subject = "Hello & welcome";
        fields.body = "Line 1\nLine 2";
        fields.text = "Write";
        fields.title = "Say \"hi\"";
        fields.target = "_blank";
        fields.rel = "noopener";
        QCOMPARE(BuildLink(fields),
                 QStringLiteral("<a href=\"mailto:ann@example.com?subject=Hello%20%26%20welcome"
                                "&amp;body=Line%201%0D%0ALine%202\" title=\"Say &quot;hi&quot;\" "
                                "target=\"_blank\" rel=\"noopener\">Write</a>"));
    }

    // Anchors come from id and from name attributes of any element, in any case and quoting. Each
    // is written with '#' and duplicates are dropped, keeping first-seen order. The second intro
    // and the second top are therefore left out, and href="#x" adds nothing of its own.
    void findsAnchors() {
        const QString html = "<h1 id=top>T</h1><A NAME=\"intro\"></a><p id='x'>"
                             "<a name=intro></a><a href=\"#x\" id=\"top\">";
        QCOMPARE(DocumentAnchors(html), QStringList({"#top", "#intro", "#x"}));
    }

    // Each row gives pasted text and the rows of cells it should split into.
    void readsCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::newRow("one cell") << "Cell" << QList<QStringList>{{"Cell"}};
        // If a line has a tab, tabs split cells and commas stay inside them. Blank lines, CRLF
        // included, are skipped, and cells are trimmed, so " e " becomes "e".
        QTest::newRow("tabs win over commas") << "a, b\tc\r\n\r\nd\t e \n"
                                              << QList<QStringList>{{"a, b", "c"}, {"d", "e"}};
        // Comma-separated text follows CSV quoting: a quoted cell may hold commas, a doubled quote
        // stands for one quote, and an empty leading cell is kept.
        QTest::newRow("csv quotes")
            << "Name,Note\n\"Smith, J\",\"said \"\"hi\"\"\"\n,x"
            << QList<QStringList>{{"Name", "Note"}, {"Smith, J", "said \"hi\""}, {"", "x"}};
        // A line with no separator becomes a row of one cell.
        QTest::newRow("lines without separators")
            << "one\ntwo" << QList<QStringList>{{"one"}, {"two"}};
        // Text of only whitespace gives no rows at all.
        QTest::newRow("blank") << " \n" << QList<QStringList>{};
    }
    void readsCells() {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, cells);
        QCOMPARE(CellsFromText(text), cells);
    }

    // The sizes come from the fields, not from the cells. The short "Cake" row is padded with an
    // empty cell up to 4 columns. The header row goes in thead as th, and the header column makes
    // each body row's first cell th. Cellspacing 0 is written as a real value.
    void buildsTableWithHeadersFromCsv() {
        TableFields fields;
        fields.cells = CellsFromText("Item,Q1,Q2,Q3\nTea,1,2,3\nCake,4,5");
        fields.rows = 3;
        fields.columns = 4;
        fields.headerRow = true;
        fields.headerColumn = true;
        fields.caption = "Sales";
        fields.border = 1;
        fields.cellPadding = 4;
        fields.cellSpacing = 0;
        fields.width = "100%";
        QCOMPARE(BuildTable(fields),
                 Lines({
                     "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\">",
                     "  <caption>Sales</caption>",
                     "  <thead>",
                     "    <tr>",
                     "      <th>Item</th>",
                     "      <th>Q1</th>",
                     "      <th>Q2</th>",
                     "      <th>Q3</th>",
                     "    </tr>",
                     "  </thead>",
                     "  <tbody>",
                     "    <tr>",
                     "      <th>Tea</th>",
                     "      <td>1</td>",
                     "      <td>2</td>",
                     "      <td>3</td>",
                     "    </tr>",
                     "    <tr>",
                     "      <th>Cake</th>",
                     "      <td>4</td>",
                     "      <td>5</td>",
                     "      <td></td>",
                     "    </tr>",
                     "  </tbody>",
                     "</table>",
                 }));
    }

    // A border of -1 leaves the border attribute out. Width "600px" is written as 600. Cells past
    // the 1 column ("cut") and past the 2 rows ("beyond") are dropped. With no header there is no
    // thead or tbody.
    void buildsPlainTable() {
        TableFields fields;
        fields.rows = 2;
        fields.columns = 1;
        fields.border = -1;
        fields.width = "600px";
        fields.cells = {{"a", "cut"}, {"b"}, {"beyond"}};
        QCOMPARE(BuildTable(fields), QStringLiteral("<table width=\"600\">\n"
                                                    "  <tr>\n    <td>a</td>\n  </tr>\n"
                                                    "  <tr>\n    <td>b</td>\n  </tr>\n"
                                                    "</table>"));
    }

    // Each row gives pasted text and the list items expected from it.
    void readsListItems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Lines are trimmed, empty lines are dropped, and a CRLF ends a line like LF.
        QTest::newRow("lines") << "  one\n\ntwo  \r\nthree" << QStringList{"one", "two", "three"};
        // A hyphen, asterisk or bullet sign followed by a space is taken off as a list marker.
        QTest::newRow("bullets") << "- one\n* two\n\u2022 three"
                                 << QStringList{"one", "two", "three"};
        // Numbers followed by '.' or ')' and a space are markers too.
        QTest::newRow("numbers") << "1. one\n2) two" << QStringList{"one", "two"};
        // Markers are removed only when every line has one. Here the second line has none, so "1.
        // " stays.
        QTest::newRow("not every line marked") << "1. one\ntwo" << QStringList{"1. one", "two"};
        // A marker without a space after it is part of the item.
        QTest::newRow("no space after marker") << "-one\n-two" << QStringList{"-one", "-two"};
    }
    void readsListItems() {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(ItemsFromText(text), items);
    }

    // Each row gives a list kind, numbering type, start, reversed flag and items, with the markup
    // expected.
    void buildsLists_data() {
        QTest::addColumn<ListKind>("kind");
        QTest::addColumn<QString>("numbering");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("markup");
        // An unordered list ignores numbering, start and reversed. Items are inserted raw, so
        // markup in them is kept.
        QTest::newRow("unordered")
            << ListKind::Unordered << "i" << 5 << true << QStringList{"a", "<b>b</b>"}
            << "<ul>\n  <li>a</li>\n  <li><b>b</b></li>\n</ul>";
        // Numbering "1", start 1 and not reversed are the defaults, so nothing is written on ol.
        QTest::newRow("ordered defaults") << ListKind::Ordered << "1" << 1 << false
                                          << QStringList{"a"} << "<ol>\n  <li>a</li>\n</ol>";
        // Start 0 differs from the default 1 and is written. The attribute order is type, start,
        // reversed, with reversed written bare.
        QTest::newRow("ordered") << ListKind::Ordered << "I" << 0 << true << QStringList{"a"}
                                 << "<ol type=\"I\" start=\"0\" reversed>\n  <li>a</li>\n</ol>";
        // With no items one empty li is still written.
        QTest::newRow("no items") << ListKind::Unordered << "" << 1 << false << QStringList{}
                                  << "<ul>\n  <li></li>\n</ul>";
        // A tab splits a definition item into term and description. An item without a tab gets an
        // empty dd.
        QTest::newRow("definitions")
            << ListKind::Definition << "" << 1 << false << QStringList{"HTML\tMarkup", "CSS"}
            << "<dl>\n  <dt>HTML</dt>\n  <dd>Markup</dd>\n  <dt>CSS</dt>\n  <dd></dd>\n</dl>";
    }
    // The braced initialiser fills ListFields in declaration order: kind, numbering, start,
    // reversed, items.
    void buildsLists() {
        QFETCH(ListKind, kind);
        QFETCH(QString, numbering);
        QFETCH(int, start);
        QFETCH(bool, reversed);
        QFETCH(QStringList, items);
        QFETCH(QString, markup);
        ListFields fields{kind, numbering, start, reversed, items};
        QCOMPARE(BuildList(fields), markup);
    }

    // Each size is checked against two forms: the CSS value, and the font tag's 1 to 7 scale,
    // where empty means no equivalent.
    void convertsFontSizes_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("font");
        // The size doubles as the row name.
        auto row = [](const char* size, const char* css, const char* font) {
            QTest::newRow(size) << QString(size) << QString(css) << QString(font);
        };
        // A plain 3 is the middle of the scale, medium. In the +2 row, 3 + 2 = 5 gives x-large in
        // CSS, while the font tag keeps the relative form as written.
        row("3", "medium", "3");
        row("+2", "x-large", "+2");
        row("-5", "x-small", "-5"); // relative sizes clamp at 1
        row("xx-large", "xx-large", "6");
        row("14", "14px", "2"); // a bare number is in pixels
        row("12pt", "12pt", "3");
        row("2em", "2em", "6");
        row("3em", "3em", "7");
        row("150%", "150%", "5");
        // A calc() expression passes through to CSS unchanged but has no font-tag size.
        row("calc(1em + 2px)", "calc(1em + 2px)", "");
    }
    // Both conversions take the same input, so one row pins how a single typed size reads in both
    // markups.
    void convertsFontSizes() {
        QFETCH(QString, size);
        QFETCH(QString, css);
        QFETCH(QString, font);
        QCOMPARE(CssFontSize(size), css);
        QCOMPARE(FontTagSize(size), font);
    }

    // Initialisers run in the order markup, face, size, colour, text. In the font-tag form the
    // quotes round "Courier New" are removed and 14px becomes size 2. The span form keeps the
    // family as CSS, and the text is wrapped raw.
    void buildsFonts() {
        FontFields fields{FontMarkup::FontTag, "'Courier New', monospace", "14px", "#ff0000",
                          "<i>x</i>"};
        QCOMPARE(BuildFont(fields),
                 QStringLiteral("<font face=\"Courier New, monospace\" size=\"2\" "
                                "color=\"#ff0000\"><i>x</i></font>"));
        // Only the markup changes. The same fields become one style attribute, with declarations
        // in the order family, size, colour joined by "; ".
        fields.markup = FontMarkup::Span;
        QCOMPARE(BuildFont(fields),
                 QStringLiteral("<span style=\"font-family: 'Courier New', monospace; "
                                "font-size: 14px; color: #ff0000\"><i>x</i></span>"));
        // With nothing to set, the text stays as it is.
        QCOMPARE(BuildFont({FontMarkup::Span, "", " ", "", "x"}), QStringLiteral("x"));
        // The font-tag form also returns the text alone when nothing is set.
        QCOMPARE(BuildFont({FontMarkup::FontTag, "", "", "", "x"}), QStringLiteral("x"));
        // A face made only of separators, and a size with no font-tag form, leave nothing to set.
        // The empty text comes back as an empty string.
        QCOMPARE(BuildFont({FontMarkup::FontTag, " , ", "huge", "", ""}), QString());
        // Double quotes round a family name become single quotes so that it fits in a
        // double-quoted style attribute; case is kept.
        QCOMPARE(CssFontFamily("Arial, \"Times New Roman\", SANS-SERIF"),
                 QStringLiteral("Arial, 'Times New Roman', SANS-SERIF"));
    }

    // BuildMeta writes one tag a line in a fixed order, each line ending with a newline (the
    // trailing empty string). Values are escaped. ReadMeta must then recover fields that rebuild
    // the same text.
    void buildsAndReadsMeta() {
        MetaFields fields;
        fields.charset = "UTF-8";
        fields.viewport = "width=device-width, initial-scale=1";
        fields.description = "Tea & cake";
        fields.keywords = "tea, cake";
        fields.author = "Ann";
        // Setting robots turns the robots tag on. With index false and follow left at its default,
        // the content is "noindex, follow".
        fields.robots = true;
        fields.index = false;
        fields.themeColour = "#336699";
        fields.referrer = "no-referrer";
        // Refresh with 5 seconds and a URL is written in the http-equiv form as "5; url=next.htm".
        fields.refresh = true;
        fields.refreshSeconds = 5;
        fields.refreshUrl = "next.htm";
        fields.generator = "Editor";
        fields.ogTitle = "Tea";
        fields.ogType = "website";
        fields.ogUrl = "https://example.com/";
        fields.ogImage = "https://example.com/tea.png";
        fields.ogDescription = "All about \"tea\"";
        fields.twitterCard = "summary_large_image";
        const QString markup = BuildMeta(fields);
        QCOMPARE(markup,
                 Lines({
                     "<meta charset=\"UTF-8\">",
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
                     "<meta name=\"description\" content=\"Tea &amp; cake\">",
                     "<meta name=\"keywords\" content=\"tea, cake\">",
                     "<meta name=\"author\" content=\"Ann\">",
                     "<meta name=\"robots\" content=\"noindex, follow\">",
                     "<meta name=\"theme-color\" content=\"#336699\">",
                     "<meta name=\"referrer\" content=\"no-referrer\">",
                     "<meta http-equiv=\"refresh\" content=\"5; url=next.htm\">",
                     "<meta name=\"generator\" content=\"Editor\">",
                     "<meta property=\"og:title\" content=\"Tea\">",
                     "<meta property=\"og:type\" content=\"website\">",
                     "<meta property=\"og:url\" content=\"https://example.com/\">",
                     "<meta property=\"og:image\" content=\"https://example.com/tea.png\">",
                     "<meta property=\"og:description\" content=\"All about &quot;tea&quot;\">",
                     "<meta name=\"twitter:card\" content=\"summary_large_image\">",
                     "",
                 }));

        MetaFields read;
        // ReadMeta returns true when it recognised at least one tag, and rebuilding from what it
        // read must reproduce the markup exactly.
        QVERIFY(ReadMeta(markup, read));
        QCOMPARE(BuildMeta(read), markup);
        // Default fields write nothing, not even a charset.
        QCOMPARE(BuildMeta(MetaFields{}), QString());
    }

    // Older spellings are accepted: the charset taken from a Content-Type http-equiv, upper-case
    // names, unquoted values, and a refresh written without a space and with a quoted upper-case
    // URL.
    void readsOlderMetaForms() {
        MetaFields fields;
        QVERIFY(ReadMeta("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                         "charset=iso-8859-1\"><meta name=ROBOTS content=NONE>"
                         "<meta http-equiv=refresh content=\"0;URL='a.htm'\">",
                         fields));
        QCOMPARE(fields.charset, QStringLiteral("iso-8859-1"));
        // Robots NONE turns both index and follow off.
        QVERIFY(fields.robots && !fields.index && !fields.follow);
        QVERIFY(fields.refresh);
        QCOMPARE(fields.refreshSeconds, 0);
        QCOMPARE(fields.refreshUrl, QStringLiteral("a.htm"));
        // ReadMeta returns false when the text holds no meta tag it knows, here a paragraph and an
        // unknown name.
        QVERIFY(!ReadMeta("<p>no meta</p><meta name=unknown content=x>", fields));
    }

    // The alt attribute is always written, even when empty, and '@' in the source is not encoded.
    // Further attributes follow in the order title, width, height, border, align, loading. A
    // border of 0 is written as a value.
    void buildsImages() {
        ImageFields fields;
        fields.source = "img/logo@2x.png";
        QCOMPARE(BuildImage(fields), QStringLiteral("<img src=\"img/logo@2x.png\" alt=\"\">"));
        fields.width = 120;
        fields.height = 40;
        fields.alt = "Tea & Co";
        fields.title = "Home";
        fields.border = 0;
        fields.align = "left";
        fields.lazy = true;
        QCOMPARE(BuildImage(fields),
                 QStringLiteral("<img src=\"img/logo@2x.png\" alt=\"Tea &amp; Co\" title=\"Home\" "
                                "width=\"120\" height=\"40\" border=\"0\" align=\"left\" "
                                "loading=\"lazy\">"));

        // The ratio is read from "@2x" at the end of the name's stem. Upper-case X is accepted and
        // a query after the extension is ignored.
        QCOMPARE(PixelRatioOfName("img/logo@2x.png"), 2);
        QCOMPARE(PixelRatioOfName("logo@3X.webp?v=1"), 3);
        // "@2x" followed by more of the name, or no marker at all, gives ratio 1.
        QCOMPARE(PixelRatioOfName("logo@2x-dark.png"), 1);
        QCOMPARE(PixelRatioOfName("logo.png"), 1);
        // Dividing by the ratio rounds up: 241 / 2 = 120.5 becomes 121, and 80 / 2 = 40. Ratio 1
        // leaves the size as it is.
        QCOMPARE(DisplaySize(QSize(241, 80), 2), QSize(121, 40));
        QCOMPARE(DisplaySize(QSize(241, 80), 1), QSize(241, 80));
        // The other side keeps the proportions: 100 * 300 / 400 = 75.
        QCOMPARE(ProportionalSide(100, 400, 300), 75);
        // 1 * 10 / 1000 would round to 0 but gives at least 1. A zero side to divide by gives 0
        // rather than dividing.
        QCOMPARE(ProportionalSide(1, 1000, 10), 1);
        QCOMPARE(ProportionalSide(100, 0, 300), 0);
    }

    // Each row gives a document and the expected offset and length of its body start tag, or -1
    // when none should be found.
    void findsBodyTag_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        // "<HTML>" takes 6 characters before the tag, and "<BODY BGCOLOR=white>" is 20 long.
        QTest::newRow("upper") << "<HTML><BODY BGCOLOR=white>x</BODY>" << 6 << 20;
        QTest::newRow("lower") << "<html>\n<body>" << 7 << 6;
        // The word body as text is not a tag.
        QTest::newRow("none") << "<html><p>body</p>" << -1 << 0;
        // "<body" plus 493 spaces plus ">" is 499 characters and 494 spaces make 500; both are
        // found. At 501 the search gives up, so a tag longer than 500 characters is not found.
        QTest::newRow("499 to the >") << "<body" + QString(493, u' ') + ">" << 0 << 499;
        QTest::newRow("500 to the >") << "<body" + QString(494, u' ') + ">" << 0 << 500;
        QTest::newRow("501 to the >") << "<body" + QString(495, u' ') + ">" << -1 << 0;
        QTest::newRow("never closed") << "<body" << -1 << 0;
    }
    void findsBodyTag() {
        QFETCH(QString, document);
        QFETCH(int, start);
        QFETCH(int, length);
        const auto span = FindBodyTag(document);
        // A negative start in the row means no span is expected, so has_value must be false.
        QCOMPARE(span.has_value(), start >= 0);
        if (span) {
            QCOMPARE(span->start, start);
            QCOMPARE(span->length, length);
        }
    }

    // A body tag read from attributes is rebuilt lowercased and quoted. The known attributes come
    // in the fixed order bgcolor, text, link, vlink, alink, background, and the rest follow in
    // their original order.
    void rewritesBodyTagsKeepingWhatTheyDoNotSet() {
        const QString legacy =
            "<BODY class=\"home\" BGCOLOR=\"#FFFFFF\" TEXT=black link=blue vlink=purple "
            "alink=red background=\"bg.png\" onload=\"init('x')\" style=\"margin: 0\">";
        BodyFields fields = ReadBody(legacy);
        QCOMPARE(fields.markup, BodyMarkup::Attributes);
        QCOMPARE(fields.background, QStringLiteral("#FFFFFF"));
        QCOMPARE(fields.text, QStringLiteral("black"));
        QCOMPARE(fields.image, QStringLiteral("bg.png"));
        QCOMPARE(BuildBody(fields),
                 QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"black\" link=\"blue\" "
                                "vlink=\"purple\" alink=\"red\" background=\"bg.png\" "
                                "class=\"home\" onload=\"init('x')\" style=\"margin: 0\">"));

        // In the style form, background colour, text colour and image move into style ahead of the
        // existing declarations. Link, vlink and alink stay attributes.
        fields.markup = BodyMarkup::Style;
        const QString styled = BuildBody(fields);
        QCOMPARE(styled, QStringLiteral("<body link=\"blue\" vlink=\"purple\" alink=\"red\" "
                                        "class=\"home\" onload=\"init('x')\" "
                                        "style=\"background-color: #FFFFFF; color: black; "
                                        "background-image: url('bg.png'); margin: 0\">"));
        // Read back, the style form gives the same fields.
        const BodyFields again = ReadBody(styled);
        // A tag whose colours are in style is read as the style form, and rebuilding it is stable.
        QCOMPARE(again.markup, BodyMarkup::Style);
        QCOMPARE(BuildBody(again), styled);

        // The background shorthand is split into parts. The url() gives the image, and the ';'
        // inside its quotes does not end the declaration. A later colour sets the background
        // without clearing the image. Unknown declarations are kept as written.
        BodyFields shorthand =
            ReadBody("<body style='background: url(\"a;b.png\"); background: #eee; x: 1'>");
        QCOMPARE(shorthand.image, QStringLiteral("a;b.png"));
        QCOMPARE(shorthand.background, QStringLiteral("#eee"));
        QCOMPARE(shorthand.otherDeclarations, QStringList{"x: 1"});
        // Default fields give a bare body tag.
        QCOMPARE(BuildBody(BodyFields{}), QStringLiteral("<body>"));
    }

    // The test pins the table's size and how many entries are legacy forms, so a change to the
    // table shows up here.
    void holdsEveryNamedReference() {
        const auto all = NamedReferences();
        QCOMPARE(all.size(), std::size_t(2231));
        int legacy = 0;
        for (const auto& r : all)
            legacy += IsLegacyForm(r);
        QCOMPARE(legacy, 106);
        // Because qFatal does not return, a misspelt name aborts the run instead of returning a
        // reference to nothing.
        auto find = [&](const char* name) -> const NamedReference& {
            for (const auto& r : all) {
                if (qstrcmp(r.name, name) == 0)
                    return r;
            }
            qFatal("no reference %s", name);
        };
        // An entity can appear both with and without its semicolon, and both entries give the same
        // character.
        QCOMPARE(CharactersOf(find("amp;")), QStringLiteral("&"));
        QCOMPARE(CharactersOf(find("amp")), QStringLiteral("&"));
        // A character outside the Basic Multilingual Plane comes back as a surrogate pair, and one
        // entry can stand for two code points.
        QCOMPARE(CharactersOf(find("Afr;")), QString::fromUcs4(U"\U0001D504", 1));
        const auto& twoPoints = find("NotEqualTilde;");
        QCOMPARE(CharactersOf(twoPoints), QString::fromUcs4(U"\u2242\u0338", 2));
        QCOMPARE(ReferenceText(twoPoints, ReferenceForm::Named), QStringLiteral("&NotEqualTilde;"));
        // The decimal form writes one reference per code point: 8770 is 0x2242 and 824 is 0x338.
        QCOMPARE(ReferenceText(twoPoints, ReferenceForm::Decimal), QStringLiteral("&#8770;&#824;"));
        // The hexadecimal form uses upper-case digits.
        QCOMPARE(ReferenceText(find("eacute;"), ReferenceForm::Hexadecimal),
                 QStringLiteral("&#xE9;"));
        // The named form of a legacy entry is written without a semicolon, as its name has none.
        QCOMPARE(ReferenceText(find("eacute"), ReferenceForm::Named), QStringLiteral("&eacute"));
    }

    // A lower rank is a better match. 0 is an exact match, whether by name, by written reference,
    // by the character, or by U+, decimal or hex code. 1 is the name in another case, 2 a prefix,
    // 3 text inside the name, and -1 no match.
    void searchesNamedReferences_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rank");
        // The search column is a QString so that rows can pass u""_qs literals holding non-ASCII
        // characters.
        auto row = [](const char* tag, const QString& search, const char* name, int rank) {
            QTest::newRow(tag) << search << QString(name) << rank;
        };
        row("name", "eacute", "eacute;", 0);
        row("written form", "&eacute;", "eacute;", 0);
        row("other case", "EACUTE", "eacute;", 1);
        row("prefix", "eac", "eacute;", 2);
        row("inside", "cute", "eacute;", 3);
        row("character", u"\u00e9"_qs, "eacute;", 0);
        // The no-break character itself matches nbsp exactly, while an ordinary space does not
        // match it at all.
        row("no-break space", u"\u00a0"_qs, "nbsp;", 0);
        row("space", " ", "nbsp;", -1);
        row("U+", "U+00E9", "eacute;", 0);
        row("decimal", "#233", "eacute;", 0);
        row("hex", "&#xe9;", "eacute;", 0);
        // A different code point is no match even though the search is in the same form.
        row("other code", "#234", "eacute;", -1);
        row("no match", "zzz", "eacute;", -1);
        // An empty search ranks 0, so with no search every entry counts as an exact match.
        row("empty", "", "eacute;", 0);
    }
    // Only the entry whose name equals the row's name is ranked.
    void searchesNamedReferences() {
        QFETCH(QString, search);
        QFETCH(QString, name);
        QFETCH(int, rank);
        for (const auto& r : NamedReferences()) {
            if (QLatin1String(r.name) == name)
                QCOMPARE(SearchRank(r, search), rank);
        }
    }

    // Element lookup ignores case. Attributes are given as name, value and an optional flag. An
    // attribute with an empty value is left out. A flagged attribute with a non-empty value is
    // written bare, and an empty flagged one is left out.
    void buildsElements() {
        const ElementSpec* img = FindElement("IMG");
        QVERIFY(img && img->isVoid);
        // A void element gets no content and no end tag, so the selection "sel" does not appear.
        QCOMPARE(BuildElement(*img, {{"src", "a.png"}, {"alt", ""}, {"hidden", "1", true}}, "sel"),
                 QStringLiteral("<img src=\"a.png\" hidden>"));
        const ElementSpec* q = FindElement("q");
        QVERIFY(q && !q->isVoid);
        // A non-void element wraps the selection raw and escapes its attribute values.
        QCOMPARE(BuildElement(*q, {{"cite", "x&y"}, {"hidden", "", true}}, "<i>sel</i>"),
                 QStringLiteral("<q cite=\"x&amp;y\"><i>sel</i></q>"));
        // A search for "tab" finds at least two elements, with table ranked first.
        const auto found = SearchElements("tab");
        QVERIFY(found.size() >= 2);
        QCOMPARE(QLatin1String(found.first()->name), QLatin1String("table"));
        // Searching a descriptive word finds the element too, so "paragraph" finds p.
        QVERIFY(SearchElements("paragraph").contains(FindElement("p")));
        QVERIFY(SearchElements("nothing like it").isEmpty());
    }
};

// No widgets are needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TaglibBuildersTest)
#include "taglib_builders_test.moc"
