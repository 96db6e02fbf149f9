// SPDX-License-Identifier: GPL-3.0-or-later
// Colours that stay true: undo and redo put back the formats a step changed, typed and
// uncoloured text comes in plain, and live colouring keeps the formats those that opening the
// current text gives, through every kind of edit.
#include "app_support.h"
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"
#include "editor/FindReplaceDialogs.h"
#include "platform/Clipboard.h"
#include "platform/RichEdit.h"
#include "tests/RealPages.h"
#include "tools/FindReplace.h"

#include <QClipboard>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;
using namespace brindle::test;

namespace {

// A text with the format of each of its characters ("\n" for each line break).
struct Coloured {
    std::u16string text;
    std::vector<TextFormat> formats;
};

Coloured FromRtf(const std::string& rtf, RawByteEncoding raw = RawByteEncoding::Utf8) {
    const RtfIndexedContent content = ReadRtfIndexed(rtf, raw);
    Coloured c;
    c.text = content.text;
    size_t run = 0;
    for (size_t i = 0; i < content.text.size(); ++i) {
        while (run + 1 < content.runs.size() &&
               content.runs[run + 1].start <= static_cast<int32_t>(i))
            ++run;
        c.formats.push_back(content.runs.empty()
                                ? TextFormat{}
                                : content.formats[static_cast<size_t>(content.runs[run].format)]);
    }
    return c;
}

// What the control shows.
Coloured Shown(const ui::TRichEdit& e) {
    return FromRtf(e.DocumentRtf());
}

// What opening text as language gives: a control of its own loads it from a file (for Page and
// Sheet showing style sheets and scripts, as the document window's control does).
Coloured Opened(const QString& text, LiveLanguage language) {
    static QTemporaryDir dir;
    const bool sheet = language == LiveLanguage::Css || language == LiveLanguage::Sheet;
    const QString path =
        dir.filePath(sheet ? QStringLiteral("fresh.css") : QStringLiteral("fresh.html"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(text.toUtf8());
    f.close();
    ui::TRichEdit fresh;
    fresh.SetEmbeddedColouring(IsLayered(language));
    fresh.LoadFromFile(path);
    if (fresh.LastLoadColoured())
        return Shown(fresh);
    // Opening leaves a style sheet with characters above ASCII uncoloured (the filter puts
    // each of their bytes in a group of its own). The filter's formats, each such character
    // read as the one byte it stands for, are what opening would give.
    std::string bytes;
    for (QChar c : text)
        bytes += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x80';
    const std::string body =
        sheet ? TCSSSyntaxFilter(bytes).RtfBody() : THtmlSyntaxFilter(bytes).RtfBody();
    Coloured filtered = FromRtf(RtfDocument(body), RawByteEncoding::Windows1252);
    filtered.text = Shown(fresh).text;
    return filtered;
}

// Empty when a and b agree, else where and how they differ.
QString Difference(const Coloured& a, const Coloured& b) {
    if (a.text != b.text)
        return QStringLiteral("texts differ");
    for (size_t i = 0; i < a.formats.size(); ++i) {
        const TextFormat& x = a.formats[i];
        const TextFormat& y = b.formats[i];
        if (!(x == y))
            return QStringLiteral("character %1 of \"%2\": %3 %4 b%5 i%6 against %7 %8 b%9 i%10")
                .arg(i)
                .arg(QString::fromStdU16String(a.text.substr(i > 20 ? i - 20 : 0, 40)))
                .arg(x.color, 6, 16)
                .arg(x.sizeHalfPoints)
                .arg(x.bold)
                .arg(x.italic)
                .arg(y.color, 6, 16)
                .arg(y.sizeHalfPoints)
                .arg(y.bold)
                .arg(y.italic);
    }
    return {};
}

QString ReadSlice(const char* name, int bytes) {
    std::string text = pages::ReadBytes(pages::SlicesDir() / name);
    // Whole lines, about so many bytes of them.
    const size_t end = text.find('\n', static_cast<size_t>(bytes));
    if (end != std::string::npos)
        text.resize(end + 1);
    return QString::fromStdString(text);
}

const QString kPieces[] = {"<",   ">",   "<!--", "-->",  "&",   ";",    "{",     "}",
                           "/*",  "*/",  "\n",   "\r\n", "<b>", "</b>", "&amp;", "a: b;",
                           "x y", "<#t", "\"",   "'",    " ",   "p {",  "é",     "--"};

} // namespace

class LiveColouringTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QTemporaryDir FConfig;
    TEditForm* FForm = nullptr;

    // Opens text as a file of the given extension in the document window.
    ui::TRichEdit* Open(const QString& text, const QString& extension, bool live,
                        bool complete = true) {
        const QString path = FDir.filePath(QStringLiteral("page.") + extension);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        f.write(text.toUtf8());
        f.close();
        FForm->SetLiveColouring(live);
        FForm->OpenFile(path);
        if (complete)
            FForm->Editor->CompleteLiveColouring();
        return FForm->Editor;
    }

    // One random edit of e by the control's and the window's commands, drawn by rng.
    void RandomEdit(ui::TRichEdit& e, QRandomGenerator& rng, bool undoable) {
        const int length = e.TextLength();
        const int a = rng.bounded(length + 1);
        const int n = std::min(length - a, static_cast<int>(rng.bounded(12)));
        QString piece;
        for (int k = 1 + rng.bounded(3); k > 0; --k)
            piece += kPieces[rng.bounded(static_cast<int>(std::size(kPieces)))];
        switch (rng.bounded(undoable ? 10 : 8)) {
        case 0:
        case 1:
        case 2: // typing or replacing the selection
            e.SetSelection(a, n);
            e.SetSelText(piece);
            break;
        case 3: // delete
            e.SetSelection(a, n);
            e.ClearSelection();
            break;
        case 4: { // coloured paste, as the paste route makes it
            e.SetSelection(a, n);
            const std::string rtf = RtfDocument(THtmlSyntaxFilter(piece.toStdString()).RtfBody());
            ui::SetClipboardRtfAndText(QByteArray::fromStdString(rtf), piece);
            e.PasteFromClipboard();
            break;
        }
        case 5: { // cut and paste the control's own data elsewhere
            e.SetSelection(a, n);
            e.CutToClipboard();
            e.SetSelStart(rng.bounded(e.TextLength() + 1));
            e.PasteFromClipboard();
            break;
        }
        case 6: { // Replace All
            TEditorSearch search(e);
            static const char16_t* finds[] = {u"<", u"b", u"-", u";", u"a", u"*"};
            static const char16_t* by[] = {u"<!--", u"-->", u"/*", u"{", u"", u"x>y"};
            ReplaceAll(search, finds[rng.bounded(6)], by[rng.bounded(6)], 0);
            break;
        }
        case 7: // a restyle, as the live highlighting makes (nothing while live colouring)
            e.RestyleRange(a, n, e.DefAttributes().Format(), ui::fpStyle);
            break;
        case 8:
            e.Undo();
            break;
        default:
            e.Redo();
            break;
        }
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        StartProgram();
    }
    void init() { FForm = FrameForm->CreateEditForm(); }
    void cleanup() {
        FForm->Editor->SetModified(false);
        FForm->close();
        QTest::qWait(1);
    }
    void cleanupTestCase() { EndProgram(); }

    // The cases users met, each with live colouring off (undo puts back what was there) and on
    // (the formats are always those of opening the text).
    void usersCases_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("live");
        const QString page = QStringLiteral(
            "<p>The <b>cat</b> sat &amp; the cat ran.</p>\n<!-- a cat -->\n<i>cat</i> cat\n");
        const QString sheet = ReadSlice("bootstrap.css", 3000);
        QString minified = sheet;
        minified.replace(QStringLiteral("\n"), QString());
        for (bool live : {false, true}) {
            const char* mode = live ? "live" : "off";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, mode)));
            };
            row("Replace All then undo") << page << "html"
                                         << "replace cat dog,undo" << live;
            row("Cut then undo") << page << "html"
                                 << "select 10 30,cut,undo" << live;
            row("Ctrl+B then undo") << page << "html"
                                    << "select 27 30,bold,undo" << live;
            row("Select all, Delete, undo") << page << "html"
                                            << "select all,delete,undo" << live;
            row("undo and redo of a paste") << page << "html"
                                            << "select 4 4,paste <!-- x,undo,redo,undo" << live;
            row("the minified sheet") << minified << "css"
                                      << "select 1500 1500,type /* ,undo" << live;
        }
        // Lines this long are held as several pieces; the colouring reads through them.
        QString minifiedPage = ReadSlice("py10m.html", 5000);
        minifiedPage.replace(QStringLiteral("\n"), QString());
        QTest::newRow("the minified page, live")
            << minifiedPage << "html"
            << "select 2048 2048,type <!-- x,select 4100 4100,type <b>,undo,redo,undo,undo" << true;
        // A minified script whose pieces are cut inside regular expressions and a comment.
        QString minifiedScript = QStringLiteral("<script>");
        while (minifiedScript.size() < 5000)
            minifiedScript += QStringLiteral("a = s.split(/, |; /g), b = 1; ");
        minifiedScript += QStringLiteral("// the end, of it; all</script><p>x</p>");
        QTest::newRow("the minified script, live")
            << minifiedScript << "html"
            << "select 2100 2100,type x,select 4090 4090,type //,undo,undo" << true;
        QTest::newRow("typing -->, live")
            << QStringLiteral("<!-- a\nb <b>x</b> &lt;\n<i>y</i>") << "html"
            << "select 6 6,type -->" << true;
        QTest::newRow("typing <!--, live")
            << QStringLiteral("a <b>x</b>\n<i>y</i> -->z <p>") << "html"
            << "select 0 0,type <!--" << true;
        QTest::newRow("typing /* in a sheet, live")
            << sheet << "css"
            << "select 0 0,type /*,select 90 90,type */,undo,undo,redo" << true;
        // A comment left open at the end goes on over the lines typed after it.
        const QString rule = QStringLiteral("a { color: red }\n");
        const QString at = QString::number(rule.size() + 1); // the break is CR LF
        QTest::newRow("a comment left open at the end of a sheet, live")
            << rule << "css"
            << QStringLiteral("select %1 %1,type /* open,return,type .w { color: green },undo,"
                              "redo")
                   .arg(at)
            << true;
        QTest::newRow("a comment left open at the end of a page, live")
            << QStringLiteral("<p>a</p>\n") << "html"
            << "select 10 10,type <!-- open,return,type <b>x</b>" << true;
        QTest::newRow("a tag left open at the end of a page, live")
            << QStringLiteral("<p>a</p>") << "html"
            << "select 8 8,type <a,return,type href=x>y" << true;
    }
    void usersCases() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        QFETCH(QString, script);
        QFETCH(bool, live);
        ui::TRichEdit* e = Open(text, extension, live);
        QVERIFY(e);
        // The document window shows style sheets and scripts.
        const LiveLanguage language =
            extension == QStringLiteral("css") ? LiveLanguage::Sheet : LiveLanguage::Page;
        // The states the text passes through, with the formats each had when reached.
        std::vector<Coloured> states{Shown(*e)};
        QCOMPARE(Difference(states.back(), Opened(e->Text(), language)), QString());
        size_t at = 0;
        for (const QString& command : script.split(u',')) {
            const QString arg = command.section(u' ', 1);
            if (command.startsWith(QStringLiteral("select all"))) {
                FForm->Selectall1Click(nullptr);
            } else if (command.startsWith(QStringLiteral("select"))) {
                const int from = arg.section(u' ', 0, 0).toInt();
                e->SetSelection(from, arg.section(u' ', 1, 1).toInt() - from);
            } else if (command == QStringLiteral("cut")) {
                FForm->Cut1Click(nullptr);
            } else if (command == QStringLiteral("delete")) {
                FForm->Delete1Click(nullptr);
            } else if (command == QStringLiteral("bold")) {
                FForm->Bold1Click(nullptr);
            } else if (command.startsWith(QStringLiteral("paste"))) {
                QGuiApplication::clipboard()->setText(arg);
                FForm->Paste1Click(nullptr);
            } else if (command == QStringLiteral("return")) {
                QTest::keyClick(e, Qt::Key_Return);
            } else if (command.startsWith(QStringLiteral("type"))) {
                QTest::keyClicks(e, arg);
            } else if (command.startsWith(QStringLiteral("replace"))) {
                TEditorSearch search(*e);
                ReplaceAll(search, arg.section(u' ', 0, 0).toStdU16String(),
                           arg.section(u' ', 1, 1).toStdU16String(), 0);
            }
            if (command == QStringLiteral("undo")) {
                FForm->Undo1Click(nullptr);
                QVERIFY(at > 0);
                --at;
            } else if (command == QStringLiteral("redo")) {
                FForm->Redo1Click(nullptr);
                ++at;
            } else if (!command.startsWith(QStringLiteral("select"))) {
                e->CompleteLiveColouring();
                states.resize(++at);
                states.push_back(Shown(*e));
            }
            e->CompleteLiveColouring();
            const Coloured now = Shown(*e);
            if (live)
                QCOMPARE(Difference(now, Opened(e->Text(), language)), QString());
            // Undo and redo bring back exactly the formats of the state they return to.
            if (command == QStringLiteral("undo") || command == QStringLiteral("redo"))
                QCOMPARE(Difference(now, states[at]), QString());
        }
        if (script.startsWith(QStringLiteral("replace")) && !live) {
            // The replacements came in plain, not in the format of the tag before them.
            const QString shown = e->Text();
            FForm->Redo1Click(nullptr);
            const int dog = static_cast<int>(e->Text().indexOf(QStringLiteral("dog")));
            QVERIFY(dog > 0);
            QCOMPARE(e->FormatAt(dog), e->DefAttributes().Format());
            QVERIFY(shown != e->Text());
        }
        QVERIFY(!e->CanUndo() || e->Modified());
    }

    // Replace All over a coloured page whose matches lie in several lines and in a long line
    // held in pieces, some of them across or up to the cut between two pieces, across line
    // breaks and at the end of the text: one step that keeps the colours of the text around
    // the matches and brings the replacements in plain (with live colouring, in the colours
    // opening the new text gives); undo brings back the text and formats of opening, redo
    // those of the replaced text.
    void replaceAllKeepsTheColoursAroundTheMatches_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("live");
        for (bool live : {false, true}) {
            const char* mode = live ? "live" : "off";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, mode)));
            };
            row("a word") << "cat"
                          << "dog" << live;
            row("across the cuts, by nothing") << "</b> <b>"
                                               << "" << live;
            row("by a longer text with a line break") << "cat"
                                                      << "big\r\n<i>cat</i>" << live;
            row("across line breaks") << "cat\r\n<b>"
                                      << "dog" << live;
        }
    }
    void replaceAllKeepsTheColoursAroundTheMatches() {
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, live);
        // Lines ending in LF (the document's style, its first break's) and in CR LF, which the
        // save keeps.
        QString page =
            QStringLiteral("<p>The <b>cat</b> sat</p> <!-- a cat -->\n<i>cat</i> cat\r\n");
        page += QStringLiteral("<b>cat</b> ").repeated(700) + QStringLiteral("\n");
        page += QStringLiteral("<p>cat &amp; &cat; \"cat\"</p>\r\ncat\n<b>cat");
        // The control alone: the document window's highlighting of the caret's tag would
        // restyle what this test looks at.
        const QString path = FDir.filePath(QStringLiteral("replace.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page.toUtf8());
        file.close();
        ui::TRichEdit control;
        ui::TRichEdit* e = &control;
        e->LoadFromFile(path);
        QVERIFY(e->LastLoadColoured());
        if (live)
            e->SetLiveColouring(LiveLanguage::Html);
        e->CompleteLiveColouring();
        const Coloured opened = Shown(*e);
        const QString openedText = e->Text();
        const TextFormat plain = e->DefAttributes().Format();

        // What the replaced text should show with live colouring off.
        Coloured expected;
        const std::u16string from = QString(find).replace(u'\r', QString()).toStdU16String();
        const std::u16string to = QString(replacement).replace(u'\r', QString()).toStdU16String();
        for (size_t i = 0; i < opened.text.size();) {
            if (opened.text.compare(i, from.size(), from) == 0) {
                expected.text += to;
                expected.formats.insert(expected.formats.end(), to.size(), plain);
                i += from.size();
            } else {
                expected.text += opened.text[i];
                expected.formats.push_back(opened.formats[i]);
                ++i;
            }
        }
        QString expectedText = openedText;
        expectedText.replace(find, replacement);

        int changes = 0;
        QObject::connect(e, &ui::TRichEdit::OnChange, [&] { ++changes; });
        TEditorSearch search(*e);
        QVERIFY(ReplaceAll(search, find.toStdU16String(), replacement.toStdU16String(),
                           foMatchCase) > 0);
        QCOMPARE(changes, 1);
        QVERIFY(e->Modified());
        QCOMPARE(e->Text(), expectedText);
        QCOMPARE(e->LineCount(), static_cast<int>(expectedText.count(QStringLiteral("\r\n"))) + 1);
        // The file's own line breaks stay; those the replacements bring are the document's.
        QString pattern;
        for (const QString& part : find.split(QStringLiteral("\r\n")))
            pattern += (pattern.isEmpty() ? QString() : QStringLiteral("\r?\n")) +
                       QRegularExpression::escape(part);
        const QString expectedSaved = QString(page).replace(
            QRegularExpression(pattern),
            QString(replacement).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(QString::fromStdString(e->SavedBytes()), expectedSaved);
        e->CompleteLiveColouring();
        const Coloured replaced = Shown(*e);
        QCOMPARE(Difference(replaced, live ? Opened(e->Text(), LiveLanguage::Html) : expected),
                 QString());

        e->Undo();
        QVERIFY(!e->CanUndo());
        e->CompleteLiveColouring();
        QCOMPARE(e->Text(), openedText);
        QCOMPARE(Difference(Shown(*e), opened), QString());
        e->Redo();
        e->CompleteLiveColouring();
        QCOMPARE(e->Text(), expectedText);
        QCOMPARE(Difference(Shown(*e), replaced), QString());
    }

    // Typed text and uncoloured insertions come in plain, not in the format before them.
    void typedAndUncolouredTextComesInPlain() {
        ui::TRichEdit* e = Open(QStringLiteral("<b>x</b><!--c-->"), QStringLiteral("html"), false);
        e->SetSelStart(8);
        QTest::keyClicks(e, QStringLiteral("yz"));
        QCOMPARE(e->FormatAt(8), e->DefAttributes().Format());
        e->SetSelStart(e->TextLength());
        e->SetSelText(QStringLiteral("w"));
        QCOMPARE(e->FormatAt(e->TextLength() - 1), e->DefAttributes().Format());
    }

    // Opening a page or style sheet gives every character the format its filter gives it,
    // lines held in pieces and characters above ASCII included; the live colouring then has
    // nothing left to read.
    void openingGivesTheFiltersFormats_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        for (const char* name : pages::Names) {
            const QString ext = QString::fromLatin1(name).section(u'.', -1);
            QTest::newRow(name) << ReadSlice(name, 20000) << ext;
        }
        QString minified = ReadSlice("bootstrap.css", 20000);
        minified.remove(u'\n');
        QTest::newRow("minified sheet") << minified << "css";
        QString word(2040, u'x');
        word += QStringLiteral("é/* a comment over the cut */") + QString(3000, u'y');
        QTest::newRow("long word with é at a cut, css") << word << "css";
        QTest::newRow("long word with é at a cut, html") << word << "html";
        QString comment = QStringLiteral("<p>a</p><!--") + QString(5000, u'c') +
                          QStringLiteral("--><b>x</b>&amp;\r\n<i>\r\n");
        QTest::newRow("comment over pieces, CR LF") << comment << "html";
        QTest::newRow("empty") << QString() << "html";
        QTest::newRow("a page read in several chunks")
            << ReadSlice("py10m.html", 20000).repeated(30) << "html";
    }
    // The control by itself opens a file in the filter's formats (the document window's shows
    // style sheets and scripts on top of them).
    void openingGivesTheFiltersFormats() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        const QString path = FDir.filePath(QStringLiteral("bare.") + extension);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        ui::TRichEdit bare;
        bare.LoadFromFile(path);
        ui::TRichEdit* e = &bare;
        QVERIFY2(e->LastLoadColoured(), qPrintable(e->LastLoadNote()));
        QVERIFY(e->LiveColouringDone());
        std::string bytes;
        for (QChar c : text)
            bytes += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x80';
        const std::string body = extension == QStringLiteral("css")
                                     ? TCSSSyntaxFilter(bytes).RtfBody()
                                     : THtmlSyntaxFilter(bytes).RtfBody();
        Coloured filtered = FromRtf(RtfDocument(body), RawByteEncoding::Windows1252);
        const Coloured shown = Shown(*e);
        QCOMPARE(filtered.formats.size(), shown.text.size());
        filtered.text = shown.text;
        QCOMPARE(Difference(shown, filtered), QString());
    }

    // Seeded random scripts of edits, pastes, Replace All, undos and redos over real pages
    // and generated text. With live colouring the formats after each step are those of
    // opening the text; without, undoing everything brings back the formats of opening and
    // redoing everything those reached.
    void randomEditsKeepTheColoursTrue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("seed");
        QString generated;
        QRandomGenerator rng(7);
        for (int i = 0; i < 400; ++i)
            generated += kPieces[rng.bounded(static_cast<int>(std::size(kPieces)))];
        // Pieces that open and close style sheets, scripts and what lies inside them.
        static const QString embedded[] = {"<script>",    "</script>",
                                           "<style>",     "</style>",
                                           "`",           "${",
                                           "}",           "/",
                                           "'",           "\"",
                                           "\n",          " ",
                                           "x",           "/*",
                                           "*/",          "//",
                                           "<p style=\"", "a:b;",
                                           "<!--",        "-->",
                                           "re/g",        "<script type=\"text/x\">",
                                           "@media x{",   "url(a;b)"};
        QString withScripts;
        for (int i = 0; i < 400; ++i)
            withScripts += embedded[rng.bounded(static_cast<int>(std::size(embedded)))];
        for (bool live : {true, false}) {
            const char* mode = live ? "live" : "off";
            QTest::newRow(qPrintable(QStringLiteral("r-exts.html, %1").arg(mode)))
                << ReadSlice("r-exts.html", 5000) << "html" << live << 1;
            QTest::newRow(qPrintable(QStringLiteral("py10m.html, %1").arg(mode)))
                << ReadSlice("py10m.html", 5000) << "html" << live << 2;
            QTest::newRow(qPrintable(QStringLiteral("bootstrap.css, %1").arg(mode)))
                << ReadSlice("bootstrap.css", 5000) << "css" << live << 3;
            QTest::newRow(qPrintable(QStringLiteral("rtd-theme.css, %1").arg(mode)))
                << ReadSlice("rtd-theme.css", 5000) << "css" << live << 4;
            QTest::newRow(qPrintable(QStringLiteral("generated html, %1").arg(mode)))
                << generated << "html" << live << 5;
            QTest::newRow(qPrintable(QStringLiteral("generated css, %1").arg(mode)))
                << generated << "css" << live << 6;
            QTest::newRow(qPrintable(QStringLiteral("generated page with scripts, %1").arg(mode)))
                << withScripts << "html" << live << 7;
        }
    }
    void randomEditsKeepTheColoursTrue() {
        QFETCH(QString, text);
        QFETCH(QString, extension);
        QFETCH(bool, live);
        QFETCH(int, seed);
        ui::TRichEdit* e = Open(text, extension, live);
        QVERIFY(e);
        // The document window shows style sheets and scripts.
        const LiveLanguage language =
            extension == QStringLiteral("css") ? LiveLanguage::Sheet : LiveLanguage::Page;
        const Coloured opened = Shown(*e);
        QRandomGenerator rng(static_cast<quint32>(seed));
        for (int step = 0; step < 120; ++step) {
            RandomEdit(*e, rng, true);
            if (!live)
                continue;
            e->CompleteLiveColouring();
            const QString difference = Difference(Shown(*e), Opened(e->Text(), language));
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
        }
        const Coloured reached = Shown(*e);
        int undone = 0;
        while (e->CanUndo()) {
            e->Undo();
            ++undone;
        }
        e->CompleteLiveColouring();
        QCOMPARE(Difference(Shown(*e), opened), QString());
        for (; undone > 0; --undone)
            e->Redo();
        e->CompleteLiveColouring();
        QCOMPARE(Difference(Shown(*e), reached), QString());
    }

    // Keys typed into a long sheet while the colouring of the keys before them is still under
    // way, with a few slices of the event loop between them: once the colouring says it is
    // done, every character has the format opening the text gives it. Some sheets end in a
    // comment left open, and some keys go near the end.
    void keysTypedDuringPassesLeaveNoStaleColours_data() {
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("openAtEnd");
        for (int seed : {1, 2, 3}) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false;
            QTest::newRow(qPrintable(QStringLiteral("seed %1, comment open at the end").arg(seed)))
                << seed << true;
        }
    }
    void keysTypedDuringPassesLeaveNoStaleColours() {
        QFETCH(int, seed);
        QFETCH(bool, openAtEnd);
        QString sheet;
        for (int i = 0; i < 20000; ++i)
            sheet += QStringLiteral(".c%1 { color: red; }\n").arg(i);
        if (openAtEnd)
            sheet += QStringLiteral("/* open\n.w { color: green }");
        ui::TRichEdit* e = Open(sheet, QStringLiteral("css"), true);
        QVERIFY(e);
        // Keys that open or close a comment, which recolours the rest of the sheet, and others.
        static const char* turns[] = {"/*", "*/", "/* open"};
        static const char* keys[] = {"/*", "*/", "x", "{", "}", "\n", "*", "/", ";"};
        QRandomGenerator rng(static_cast<quint32>(seed));
        int typed = 0;
        int duringPasses = 0;
        qint64 compared = 0;
        auto type = [&](const char* piece, bool nearStart) {
            const int length = e->TextLength();
            const int near = std::min(length, 300);
            int at = rng.bounded(length + 1);
            if (nearStart)
                at = rng.bounded(near + 1);
            else if (rng.bounded(2) == 0)
                at = length - rng.bounded(near + 1);
            e->SetSelStart(at);
            for (QChar c : QString::fromLatin1(piece)) {
                duringPasses += e->LiveColouringDone() ? 0 : 1;
                ++typed;
                if (c == u'\n')
                    QTest::keyClick(e, Qt::Key_Return);
                else
                    QTest::keyClicks(e, QString(c));
                // A few slices of the colouring, often none.
                for (int n = rng.bounded(4) - 1; n > 0; --n)
                    QCoreApplication::processEvents();
            }
        };
        for (int round = 0; round < 4; ++round) {
            for (int n = 0; n < 8; ++n) {
                type(turns[rng.bounded(int(std::size(turns)))], rng.bounded(3) > 0);
                type(keys[rng.bounded(int(std::size(keys)))], rng.bounded(2) == 0);
            }
            QTRY_VERIFY_WITH_TIMEOUT(e->LiveColouringDone(), 30000);
            const Coloured shown = Shown(*e);
            const QString difference = Difference(shown, Opened(e->Text(), LiveLanguage::Sheet));
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(difference)));
            compared += static_cast<qint64>(shown.text.size());
        }
        QVERIFY(duringPasses > 0);
        qInfo("%d keys typed, %d of them while a pass was under way; %lld positions compared",
              typed, duringPasses, static_cast<long long>(compared));
    }

    // While live colouring, the lines on screen are coloured as soon as the change is made; the
    // rest follows on the event loop.
    void theScreenIsColouredAtOnceAndTheRestSoon() {
        QString sheet;
        for (int i = 0; i < 3000; ++i)
            sheet += QStringLiteral(".c%1 { color: red; }\n").arg(i);
        ui::TRichEdit* e = Open(sheet, QStringLiteral("css"), true);
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm));
        e->SetSelStart(0);
        QTest::keyClicks(e, QStringLiteral("/*"));
        QVERIFY(!e->LiveColouringDone());
        const Coloured opened = Opened(e->Text(), LiveLanguage::Sheet);
        const Coloured shown = Shown(*e);
        // The first lines are a comment already.
        for (size_t i = 0; i < 200; ++i)
            QVERIFY(shown.formats[i] == opened.formats[i]);
        QTRY_VERIFY(e->LiveColouringDone());
        QCOMPARE(Difference(Shown(*e), opened), QString());
        QTest::keyClicks(e, QStringLiteral("*/"));
        QTRY_VERIFY(e->LiveColouringDone());
        QCOMPARE(Difference(Shown(*e), Opened(e->Text(), LiveLanguage::Sheet)), QString());
    }
};

QTEST_MAIN(LiveColouringTest)
#include "livecolouring_test.moc"
