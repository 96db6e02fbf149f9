// SPDX-License-Identifier: GPL-3.0-or-later
// The tag-builder commands of the document window through their menu items and tool
// buttons: what they hand the library, what they insert on OK, and that Cancel changes
// nothing.
#include "app_support.h"

#include "editor/TagBuilderCommands.h"

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace brindle;
using namespace brindle::test;

namespace {

// The commands hand text to the builders and take the built text back through the system
// clipboard, so tests read both through this.
QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

// text with the control's CR LF line breaks.
QString Crlf(QString text) {
    // Works on its own copy. For example, "a\nb" becomes "a\r\nb", which is one character longer
    // and shifts any caret position computed from it.
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// An answer that notes the clipboard's text the dialog found and presses OK or Cancel. A link
// gets an address, without which there is no link to build.
std::function<int(QDialog*)> Answer(bool ok, QString* found = nullptr) {
    // The clipboard is read before the dialog is touched, so found shows what the command placed
    // there before the dialog opened. The found pointer must still be alive when the answer runs.
    return [=](QDialog* d) {
        if (found)
            *found = ClipboardText();
        if (auto* address = d->findChild<QComboBox*>(QStringLiteral("address")))
            address->setCurrentText(QStringLiteral("https://example.org/"));
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

} // namespace

// Each test starts a fresh program in init and ends it in cleanup. The temporary folders and the
// small site in them are made once and shared by every test.
class TagCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // FRoot holds a site with docs/index.htm and img/pic.png. FSite is its canonical path, so
    // comparisons with the window's FileName and with relative addresses do not depend on links in
    // the temporary folder's path.
    QTemporaryDir FRoot;
    QString FSite;

    // The new window becomes the active one, which the commands act on. Start and length count
    // characters: for example, ("A Cell B", 2, 4) selects "Cell".
    TEditForm* Document(const QString& text, int start = 0, int length = 0) {
        TEditForm* form = FrameForm->CreateEditForm();
        form->Editor->SetText(text);
        form->Editor->SetSelection(start, length);
        return form;
    }

    // Runs a command by its menu item, or by its tool button when button is not empty.
    static void Run(const QString& menu, const QString& item, const QString& button) {
        if (button.isEmpty())
            QVERIFY(ChooseMenu(menu, item));
        else
            ClickTool(button);
    }

private slots:
    void initTestCase() {
        // This is set before any init starts the program, so every run reads and writes its
        // settings in the empty FConfig folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        FSite = QDir(FRoot.path()).canonicalPath() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(FSite + QStringLiteral("/docs")));
        QVERIFY(QDir().mkpath(FSite + QStringLiteral("/img")));
        QVERIFY(WriteBytes(FSite + QStringLiteral("/docs/index.htm"), "<P>Home</P>\n"));
        // A small but real PNG, so the picture the link and image tests pick is a readable image
        // file.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(FSite + QStringLiteral("/img/pic.png")));
    }

    void init() { StartProgram(); }

    void cleanup() {
        // Clearing the modified flag on each open window lets EndProgram close them without
        // stopping at a save prompt.
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
    }

    // The buffer's first byte is the name's length in bytes, capped at 255. For example, 300 'b's
    // give 255 followed by 255 'b's. The non-ASCII row expects the QFile::encodeName bytes, so the
    // length counts encoded bytes, not characters.
    void nameArgumentIsLengthPrefixedAndCut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("untitled") << "Untitled" << QByteArray("Untitled");
        QTest::newRow("255 bytes") << QString(255, u'a') << QByteArray(255, 'a');
        QTest::newRow("cut at 255") << QString(300, u'b') << QByteArray(255, 'b');
        QTest::newRow("non-ASCII") << QStringLiteral("/d/\u00e9.htm")
                                   << QFile::encodeName(QStringLiteral("/d/\u00e9.htm"));
    }

    void nameArgumentIsLengthPrefixedAndCut() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        const auto buffer = LengthPrefixedName(name);
        // Both sides are compared as int, so the prefix is checked as a number.
        QCOMPARE(int(buffer[0]), int(expected.size()));
        // Exactly buffer[0] bytes after the prefix must equal the expected name.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer.data() + 1), buffer[0]), expected);
    }

    // The builders that take the selection and whose text is pasted coloured.
    void buildersReplaceTheSelectionColoured_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("tag"); // what the built text holds
        QTest::newRow("link") << "&Insert"
                              << "&External Link"
                              << "ToolButton5"
                              << "href=\"https://example.org/\"";
        QTest::newRow("table") << "&Insert"
                               << "T&able"
                               << "ToolButton9"
                               << "<table";
        QTest::newRow("list") << "&Insert"
                              << "&List"
                              << "ToolButton36"
                              << "<li";
        // With no property chosen, the selection comes back unchanged.
        QTest::newRow("font, nothing set") << "&Format"
                                           << "&Font"
                                           << "ToolButton35"
                                           << "Cell";
        // Meta has no tool button, so only the menu route is run for it.
        QTest::newRow("meta") << "&Insert"
                              << "&Meta Information"
                              << ""
                              << "<meta";
    }

    void buildersReplaceTheSelectionColoured() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, tag);
        ScriptedDialogs dialogs;
        // An empty entry stands for the menu route. Each route repeats Cancel and then OK on a
        // fresh document.
        QStringList ways{QString()};
        if (!button.isEmpty())
            ways << button;
        for (const QString& way : ways) {
            // Cancel: nothing changes and the clipboard keeps the selection.
            TEditForm* form = Document(QStringLiteral("A Cell B"), 2, 4);
            // The clipboard is primed with other text, so finding "Cell" later proves the command
            // copied the selection itself.
            QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
            QString found;
            dialogs.execAnswers.push_back(Answer(false, &found));
            Run(menu, item, way);
            // found was taken inside the dialog, so the selection was already on the clipboard
            // when the dialog opened.
            QCOMPARE(found, QStringLiteral("Cell"));
            QCOMPARE(form->Editor->Text(), QStringLiteral("A Cell B"));
            QCOMPARE(form->Editor->SelText(), QStringLiteral("Cell"));
            QCOMPARE(ClipboardText(), QStringLiteral("Cell"));

            // OK: the built text replaces the selection, coloured, the caret after it.
            dialogs.execAnswers.push_back(Answer(true, &found));
            Run(menu, item, way);
            QCOMPARE(found, QStringLiteral("Cell"));
            const QString built = ClipboardText();
            QVERIFY2(built.contains(tag, Qt::CaseInsensitive), qPrintable(built));
            // A tag with no '<' or '=' is plain text and must come back exactly. Tags and
            // attributes need only be contained, since the builders add more around them.
            if (!tag.startsWith(u'<') && !tag.contains(u'='))
                QCOMPARE(built, tag);
            // The editor stores CR LF, so lengths and text comparisons use the converted form. For
            // example, an inserted string of 10 characters after "A " puts the caret at 12.
            const QString inserted = Crlf(built);
            QCOMPARE(form->Editor->Text(), QStringLiteral("A ") + inserted + QStringLiteral(" B"));
            QCOMPARE(form->Editor->SelStart(), 2 + int(inserted.size()));
            // Built text starting with '<' is pasted coloured and shows bold at its first
            // character. The plain "Cell" row stays unbolded.
            QCOMPARE(form->Editor->FormatAt(2).bold, built.startsWith(u'<'));
            // Each queued answer was used and no dialog went unanswered.
            QVERIFY(dialogs.execAnswers.empty());
            QCOMPARE(dialogs.unexpected, 0);
            // The flag is cleared before Discard so closing the window raises no save prompt.
            form->Editor->SetModified(false);
            form->Discard();
        }
    }

    void tagHelperInsertsUncoloured_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page"); // the tab the helper opens on
        QTest::newRow("more") << "&Tags"
                              << "&More"
                              << ""
                              << "&Elements";
        QTest::newRow("first button") << ""
                                      << ""
                                      << "ToolButton2"
                                      << "&Elements";
        QTest::newRow("second button") << ""
                                       << ""
                                       << "ToolButton3"
                                       << "&Elements";
        // Last: the helper opens again on the page it was left at.
        QTest::newRow("special character") << "&Insert"
                                           << "&Special Character"
                                           << ""
                                           << "Special &Characters";
    }

    void tagHelperInsertsUncoloured() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, page);
        ScriptedDialogs dialogs;
        TEditForm* form = Document(QStringLiteral("A Cell B"), 2, 4);
        QString found;
        QString opened;
        // Wraps an answer so it first records the tab the helper opened on. If the references
        // table has no selected row, row 0 is selected before the wrapped answer runs. opened is
        // captured by reference, so the answer must run while this test is still running.
        auto notePage = [&opened](std::function<int(QDialog*)> answer) {
            return [&opened, answer](QDialog* d) {
                if (auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("tabs")))
                    opened = tabs->tabText(tabs->currentIndex());
                if (auto* table = d->findChild<QTableView*>(QStringLiteral("references")))
                    if (!table->selectionModel()->hasSelection())
                        table->selectRow(0);
                return answer(d);
            };
        };
        dialogs.execAnswers.push_back(notePage(Answer(false, &found)));
        Run(menu, item, button);
        QCOMPARE(found, QStringLiteral("Cell"));
        QCOMPARE(opened, page);
        QCOMPARE(form->Editor->Text(), QStringLiteral("A Cell B"));
        QCOMPARE(ClipboardText(), QStringLiteral("Cell"));

        dialogs.execAnswers.push_back(notePage(Answer(true)));
        form->SetLiveColouring(false); // what the insertion itself gives shows
        Run(menu, item, button);
        QCOMPARE(opened, page);
        const QString built = ClipboardText();
        // The Elements page builds a tag starting with '<'. The special characters page builds an
        // entity starting with '&'. The length check rules out a bare marker.
        const QChar first = page == "&Elements" ? u'<' : u'&';
        QVERIFY2(built.startsWith(first) && built.size() > 2, qPrintable(built));
        QCOMPARE(form->Editor->Text(), QStringLiteral("A ") + Crlf(built) + QStringLiteral(" B"));
        QCOMPARE(form->Editor->SelStart(), 2 + int(Crlf(built).size()));
        // Not pasted coloured: only the span at the caret is restyled, so the text's start
        // keeps the plain format of the text before it.
        QVERIFY(!form->Editor->FormatAt(2).bold);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The link builder works for the active document window: it offers the anchors of its
    // text as it is now and writes a picked file relative to its folder.
    void linkBuilderWorksForTheActiveDocument() {
        ScriptedDialogs dialogs;
        QStringList anchors;
        // Collects every entry in the address combo, which holds the document's anchors, then
        // clicks the file button. The file button consumes the queued openAnswers path. Missing
        // widgets give Rejected, which then fails the clipboard check.
        auto pickPicture = [&](QDialog* d) {
            auto* address = d->findChild<QComboBox*>(QStringLiteral("address"));
            auto* file = d->findChild<QPushButton*>(QStringLiteral("file"));
            if (!address || !file)
                return int(QDialog::Rejected);
            for (int i = 0; i < address->count(); ++i)
                anchors << address->itemText(i);
            file->click();
            return int(QDialog::Accepted);
        };
        const QString picture = FSite + QStringLiteral("/img/pic.png");

        FrameForm->OpenDocument(FSite + QStringLiteral("/docs/index.htm"));
        TEditForm* named = FrameForm->ActiveMDIChild();
        // The window's text is replaced after opening, so the anchors offered must come from the
        // editor's current text and not from the file on disk.
        named->Editor->SetText(QStringLiteral("<h2 id=\"intro\">I</h2>\n<a name=\"end\"></a>"));
        named->Editor->SetSelection(0, 0);
        // The open answer is queued before the dialog answer because the file button inside the
        // dialog asks for a file name while the dialog runs.
        dialogs.openAnswers.push_back(picture);
        dialogs.execAnswers.push_back(pickPicture);
        ClickTool(QStringLiteral("ToolButton5"));
        // Anchors appear in text order, with both id and name attributes counted.
        QCOMPARE(anchors, QStringList({QStringLiteral("#intro"), QStringLiteral("#end")}));
        // From docs/index.htm, the picked site/img/pic.png is written as ../img/pic.png.
        QVERIFY2(ClipboardText().startsWith(QStringLiteral("<a href=\"../img/pic.png\">")),
                 qPrintable(ClipboardText()));

        // An untitled window made active: no anchors, and the file by its full address.
        anchors.clear();
        // The new untitled window becomes active, so the link builder now works for it and not for
        // index.htm.
        Document(QStringLiteral("<a name=\"x\">x</a>"), 0, 0);
        dialogs.openAnswers.push_back(picture);
        dialogs.execAnswers.push_back(pickPicture);
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&External Link")));
        QCOMPARE(anchors, QStringList{QStringLiteral("#x")});
        QVERIFY2(ClipboardText().contains(QStringLiteral("\"file://") + picture + u'"'),
                 qPrintable(ClipboardText()));
        QCOMPARE(dialogs.unexpected, 0);
    }

    void imageGetsTheDocumentNameOrNothing() {
        ScriptedDialogs dialogs;
        const QString picture = FSite + QStringLiteral("/img/pic.png");
        // Picks the picture by its full path and notes the clipboard, which the command leaves
        // alone.
        QString found;
        // Fills the source field with the picture's full path. It records the clipboard first, so
        // the test can see the command did not copy anything into it.
        auto pick = [&](QDialog* d) {
            found = ClipboardText();
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("sourceEdit"));
            if (!edit)
                return int(QDialog::Rejected);
            edit->setText(picture);
            return int(QDialog::Accepted);
        };

        // Untitled: no folder to be relative to.
        TEditForm* untitled = Document(QStringLiteral("AB"), 1, 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        dialogs.execAnswers.push_back(pick);
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Image")));
        // Still "earlier": the image command does not put the selection or document on the
        // clipboard before its dialog.
        QCOMPARE(found, QStringLiteral("earlier"));
        QString built = ClipboardText();
        QVERIFY2(built.startsWith(QStringLiteral("<img"), Qt::CaseInsensitive), qPrintable(built));
        QVERIFY2(built.contains(picture), qPrintable(built));
        QCOMPARE(untitled->Editor->Text(), QStringLiteral("A") + built + QStringLiteral("B"));

        // A named document, through the tool button.
        FrameForm->OpenDocument(FSite + QStringLiteral("/docs/index.htm"));
        TEditForm* named = FrameForm->ActiveMDIChild();
        // The canonical FSite makes this match the file name the program stored.
        QCOMPARE(named->FileName, FSite + QStringLiteral("/docs/index.htm"));
        // With the caret at 0, the inserted tag must begin the text.
        named->Editor->SetSelStart(0);
        dialogs.execAnswers.push_back(pick);
        ClickTool(QStringLiteral("ToolButton8"));
        built = ClipboardText();
        QVERIFY2(built.contains(QStringLiteral("pic.png")), qPrintable(built));
        QVERIFY(named->Editor->Text().startsWith(Crlf(built)));

        // Cancel inserts nothing.
        const QString before = named->Editor->Text();
        // Answer(false) touches no field here, since the image dialog has no address combo.
        dialogs.execAnswers.push_back(Answer(false));
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Image")));
        QCOMPARE(named->Editor->Text(), before);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Each row splits the text into prefix, tag and suffix, and only the tag is replaced. In the
    // lower-case row, the second <body> in the suffix must stay. "<bOdY" plus 494 spaces plus ">"
    // is 500 characters and still closes in time. With 495 spaces it is 501 and fails. "<BOD>" is
    // not a body tag.
    void documentReplacesTheBodyStartTag_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("tag"); // the BODY start tag replaced; empty: none is
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("message");
        QTest::newRow("upper case") << "<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n"
                                    << "<BODY BGCOLOR=\"#FFFFFF\">"
                                    << "\r\n<P>x</P></BODY></HTML>"
                                    << "";
        QTest::newRow("lower case") << "<html>"
                                    << "<body text=\"red\">"
                                    << "<p>x</p><body></html>"
                                    << "";
        QTest::newRow("mixed case, 500 characters") << "<p>"
                                                    << "<bOdY" + QString(494, u' ') + ">"
                                                    << "x"
                                                    << "";
        QTest::newRow("no body") << "<P>x</P><BOD>"
                                 << ""
                                 << ""
                                 << "The document has no BODY start tag to replace.";
        QTest::newRow("501 characters")
            << "<P>"
            << ""
            << "<BODY" + QString(495, u' ') + "><P>x</P>"
            << "The BODY start tag does not close within 500 characters.";
        QTest::newRow("not closed") << "<P>"
                                    << ""
                                    << "<BODY BGCOLOR=red"
                                    << "The BODY start tag does not close "
                                       "within 500 characters.";
    }

    void documentReplacesTheBodyStartTag() {
        QFETCH(QString, prefix);
        QFETCH(QString, tag);
        QFETCH(QString, suffix);
        QFETCH(QString, message);
        const QString text = prefix + tag + suffix;
        ScriptedDialogs dialogs;
        // Only a caret is set, yet the Cancel pass shows the whole document on the clipboard.
        TEditForm* form = Document(text, 1, 0);

        // Cancel: nothing changes; the clipboard holds the whole document.
        QString found;
        dialogs.execAnswers.push_back(Answer(false, &found));
        QVERIFY(ChooseMenu(QStringLiteral("&Format"), QStringLiteral("&Document")));
        QCOMPARE(found, text);
        QCOMPARE(ClipboardText(), text);
        QCOMPARE(form->Editor->Text(), text);

        dialogs.execAnswers.push_back(Answer(true));
        // The rows expecting a message queue one OK for it. Otherwise the box would count as
        // unexpected.
        if (!message.isEmpty())
            dialogs.messageAnswers.push_back(ui::mbOK);
        // The OK pass goes through the tool button, so both routes are covered by one row.
        ClickTool(QStringLiteral("ToolButton37"));
        const QString built = ClipboardText();
        QVERIFY2(built.startsWith(QStringLiteral("<body"), Qt::CaseInsensitive), qPrintable(built));
        if (message.isEmpty()) {
            QCOMPARE(form->Editor->Text(), prefix + Crlf(built) + suffix);
            // The replacing tag is pasted coloured, so it is bold where the old tag began.
            QVERIFY(form->Editor->FormatAt(int(prefix.size())).bold);
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            // When the tag cannot be found or does not close, the text is left unchanged and
            // exactly that one message is shown.
            QCOMPARE(form->Editor->Text(), text);
            QCOMPARE(dialogs.messages, QStringList{message});
        }
        QCOMPARE(dialogs.unexpected, 0);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TagCommandsTest)
#include "tagcommands_test.moc"
