// SPDX-License-Identifier: GPL-3.0-or-later
// The tag commands through their menu items and tool buttons: wrapping and single tags,
// targets and internal links, text files and the path conversions; and the tool buttons
// that forward to the document window.
#include "app_support.h"

#include "editor/InternalLinkDialog.h"
#include "editor/TargetDialog.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace brindle;
using namespace brindle::test;

namespace {

// An answer for the target dialog: types name and presses OK (or Cancel); notes the name the
// dialog offered.
std::function<int(QDialog*)> AnswerTarget(const QString& name, bool ok,
                                          QString* offered = nullptr) {
    // Captures name, ok and offered by copy, so the answer can wait in a queue and run after
    // AnswerTarget returns; offered is a pointer, so the caller's string must still exist when the
    // dialog is shown.
    return [=](QDialog* d) {
        // Any other dialog gets a null cast and is cancelled rather than filled in.
        auto* dlg = qobject_cast<TTargetDlg*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // Read before setText below overwrites the box, so offered holds the text the dialog
        // opened with.
        if (offered)
            *offered = dlg->Edit1->text();
        dlg->Edit1->setText(name);
        // The returned int stands in for the dialog's exec result, so Rejected is what the program
        // sees on Cancel.
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

// An answer for the internal-link dialog: notes its list, selects row (-1: leaves the
// selection as offered, -2: clears it) and presses OK (or Cancel).
std::function<int(QDialog*)> AnswerInternal(int row, bool ok, QStringList* listed = nullptr) {
    // Captured by copy like AnswerTarget, so row, ok and listed stay usable when the queued answer
    // runs later.
    return [=](QDialog* d) {
        auto* dlg = qobject_cast<TInternalDlg*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        if (listed) {
            // Cleared first, so each answer's list holds only the rows of the dialog it answered.
            listed->clear();
            for (int i = 0; i < dlg->ListBox1->count(); ++i)
                *listed << dlg->ListBox1->item(i)->text();
        }
        // Any negative row other than -2 behaves like -1 and leaves the offered selection
        // untouched.
        if (row >= 0)
            dlg->ListBox1->setCurrentRow(row);
        else if (row == -2)
            dlg->ListBox1->clearSelection();
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

// An answer that notes which dialog was shown and cancels it.
std::function<int(QDialog*)> NoteDialog(QStringList* shown) {
    // The dialog's objectName is what toolButtonsRunTheirDocumentsCommands compares, for example
    // "TargetDlg" or "SaveFileDialog".
    return [shown](QDialog* d) {
        *shown << d->objectName();
        return int(QDialog::Rejected);
    };
}

} // namespace

// Each test function gets a freshly started program from init and ends it in cleanup, with
// preferences read from FConfig and site files kept in FRoot.
class AppTagsTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // Holds the site folder and the text files the tests insert.
    QTemporaryDir FRoot;
    // canonicalPath resolves links in the temporary folder's path; the path tests build their
    // expected strings from this value.
    QString FSite;
    // The working folder at start; cleanup puts it back, and the path test checks that a
    // conversion leaves it alone.
    QString FStartDir;

    // An untitled document, so it has no folder of its own; start and length set the selection the
    // command works on.
    TEditForm* Document(const QString& text, int start, int length) {
        TEditForm* form = FrameForm->CreateEditForm();
        form->Editor->SetText(text);
        form->Editor->SetSelection(start, length);
        return form;
    }

    // A document with a file behind it (docs/index.htm), whose text is replaced without saving, so
    // path conversions have a folder to read from.
    TEditForm* SiteDocument(const QString& text, int start, int length) {
        FrameForm->OpenDocument(FSite + QStringLiteral("/docs/index.htm"));
        TEditForm* form = FrameForm->ActiveMDIChild();
        form->Editor->SetText(text);
        form->Editor->SetSelection(start, length);
        return form;
    }

private slots:
    // Runs before the first init, so every program started later reads these preferences.
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        // The commands' own texts, in upper case, whatever the document uses; the test of
        // the document's case chooses it itself.
        QVERIFY(WriteBytes(FConfig.filePath(QStringLiteral("brindle-preferences.ini")),
                           "[Editor]\nTagCase=upper\n"));
        // Taken before any test can change the working folder.
        FStartDir = QDir::currentPath();
        FSite = QDir(FRoot.path()).canonicalPath() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(FSite + QStringLiteral("/docs")));
        QVERIFY(QDir().mkpath(FSite + QStringLiteral("/img")));
        // SiteDocument opens this file; its content is replaced each time, so only its existence
        // matters.
        QVERIFY(WriteBytes(FSite + QStringLiteral("/docs/index.htm"), "<P>Home</P>\n"));
    }

    // A new program for each test function and each data row.
    void init() { StartProgram(); }

    // Clearing the modified flags first keeps the close in EndProgram from stopping at a save
    // question, which would leave the frame open.
    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        QDir::setCurrent(FStartDir);
    }

    // Each row names the menu item and tool button that should both produce expected from "Home"
    // with the given selection.
    void tagCommandsReplaceTheSelection_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected"); // from "Home"
        QTest::newRow("bold, no selection") << "&Format"
                                            << "&Bold"
                                            << "ToolButton20" << 4 << 0 << "Home<B></B>";
        QTest::newRow("bold") << "&Format"
                              << "&Bold"
                              << "ToolButton20" << 0 << 4 << "<B>Home</B>";
        QTest::newRow("italic") << "&Format"
                                << "&Italic"
                                << "ToolButton21" << 0 << 4 << "<I>Home</I>";
        QTest::newRow("underline") << "&Format"
                                   << "&Underline"
                                   << "ToolButton23" << 0 << 4 << "<U>Home</U>";
        QTest::newRow("center") << "&Format"
                                << "&Center"
                                << "ToolButton31" << 1 << 2 << "H<CENTER>om</CENTER>e";
        // The sixth heading's button is ToolButton30, not ToolButton29.
        const char* headings[] = {"ToolButton24", "ToolButton25", "ToolButton26",
                                  "ToolButton27", "ToolButton28", "ToolButton30"};
        for (int n = 1; n <= 6; ++n)
            QTest::newRow(qPrintable(QStringLiteral("heading %1").arg(n)))
                << "&Tags" << QStringLiteral("<H%1></H%1>").arg(n) << headings[n - 1] << 0 << 4
                << QStringLiteral("<H%1>Home</H%1>").arg(n);
        QTest::newRow("paragraph") << "&Tags"
                                   << "<P>"
                                   << "ToolButton32" << 0 << 4 << "<P>";
        QTest::newRow("line break") << "&Tags"
                                    << "<BR>"
                                    << "ToolButton33" << 2 << 0 << "Ho<BR>me";
        QTest::newRow("rule") << "&Tags"
                              << "<HR>"
                              << "ToolButton34" << 0 << 4 << "<HR>";
    }

    void tagCommandsReplaceTheSelection() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        // The expected text minus the unselected part of "Home". Bold with no selection: start 4,
        // "Home<B></B>" has 11 characters, 4 - 0 = 4 are removed, mid(4, 7) = "<B></B>". Center:
        // start 1, length 2, 21 - 2 = 19 gives mid(1, 19) = "<CENTER>om</CENTER>".
        const QString inserted =
            expected.mid(start, expected.size() - (4 - length)); // what replaced the selection
        // The same row runs twice, once by menu and once by tool button, each on a fresh untitled
        // document.
        for (bool viaButton : {false, true}) {
            TEditForm* form = Document(QStringLiteral("Home"), start, length);
            // Set beforehand, so the check below shows the command itself put the inserted text on
            // the clipboard.
            QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
            if (viaButton)
                ClickTool(button);
            else
                QVERIFY(ChooseMenu(menu, item));
            QCOMPARE(form->Editor->Text(), expected);
            // The caret after the inserted text, which arrived coloured and is left on the
            // clipboard.
            QCOMPARE(form->Editor->SelStart(), start + inserted.size());
            QCOMPARE(form->Editor->SelLength(), 0);
            // The inserted text is expected to arrive with bold formatting at its first character.
            QVERIFY(form->Editor->FormatAt(start).bold);
            QCOMPARE(QGuiApplication::clipboard()->text(), inserted);
        }
    }

    // The document's pop-up items: the first replaces the selected "Home", the next two insert at
    // the caret it leaves.
    void popUpTagItemsInsertTheirTags() {
        TEditForm* form = Document(QStringLiteral("Home"), 0, 4);
        for (QAction* a : {form->P2, form->BR2, form->HR2})
            a->trigger();
        QCOMPARE(form->Editor->Text(), QStringLiteral("<P><BR><HR>"));
    }

    // The rows show that the first tag of the document does not decide: "<P>x</P><p>Home</p><br>"
    // counts as lower case.
    void insertedTagsFollowTheDocumentsCase_data() {
        QTest::addColumn<QString>("choice"); // the View > Tag case item
        QTest::addColumn<QString>("text");   // the document, "Home" selected
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty document") << "TagCaseDocument1"
                                        << "Home"
                                        << "<b>Home</b><a name=\"Top\"></a>";
        QTest::newRow("lower-case document")
            << "TagCaseDocument1"
            << "<P>x</P><p>Home</p><br>"
            << "<P>x</P><p><b>Home</b><a name=\"Top\"></a></p><br>";
        QTest::newRow("upper-case document")
            << "TagCaseDocument1"
            << "<p>x</p><P>Home</P><BR>"
            << "<p>x</p><P><B>Home</B><A NAME=\"Top\"></A></P><BR>";
        QTest::newRow("always lower") << "TagCaseLower1"
                                      << "<P>Home</P>"
                                      << "<P><b>Home</b><a name=\"Top\"></a></P>";
        QTest::newRow("always upper") << "TagCaseUpper1"
                                      << "<p>Home</p>"
                                      << "<p><B>Home</B><A NAME=\"Top\"></A></p>";
    }

    void insertedTagsFollowTheDocumentsCase() {
        QFETCH(QString, choice);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Restores the upper-case choice when the row ends, also when a check returns early, so
        // later rows and tests start from the preferences file's setting.
        const auto back = qScopeGuard([] { FrameForm->TagCaseUpper1->trigger(); });
        // Finds the View > Tag case action by its objectName; a wrong name gives null and the call
        // would crash.
        FrameForm->findChild<QAction*>(choice)->trigger();
        // Selects "Home" wherever the row's text has it.
        TEditForm* form = Document(text, int(text.indexOf(QStringLiteral("Home"))), 4);
        // Bold leaves the caret after the inserted tags with no selection, so the Target that
        // follows wraps nothing and gives an empty anchor.
        QVERIFY(ChooseMenu(QStringLiteral("&Format"), QStringLiteral("&Bold")));
        ScriptedDialogs dialogs;
        dialogs.execAnswers.push_back(AnswerTarget(QStringLiteral("Top"), true));
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Target")));
        QCOMPARE(form->Editor->Text(), expected);
        // Zero shows the target dialog was the only dialog and its queued answer was used.
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The last two rows expect the name inserted as typed: no check on an empty name and no change
    // to a quote.
    void targetWrapsTheSelectionInANamedAnchor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named") << "top" << true << "<A NAME=\"top\">Home</A>";
        QTest::newRow("cancel") << "top" << false << "Home";
        QTest::newRow("empty name") << "" << true << "<A NAME=\"\">Home</A>";
        QTest::newRow("quote in the name") << "a\"b" << true << "<A NAME=\"a\"b\">Home</A>";
    }

    void targetWrapsTheSelectionInANamedAnchor() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        // TargetDlg lives across both runs, so the button run opens with the name the menu run
        // typed.
        for (bool viaButton : {false, true}) {
            TEditForm* form = Document(QStringLiteral("Home"), 0, 4);
            QString offered;
            dialogs.execAnswers.push_back(AnswerTarget(name, ok, &offered));
            if (viaButton) {
                // The dialog offers the name typed the time before.
                QCOMPARE(TargetDlg->Edit1->text(), name);
                ClickTool(QStringLiteral("ToolButton7"));
                QCOMPARE(offered, name);
            } else {
                // Set before the menu run so offered proves the dialog opens with its existing
                // text.
                TargetDlg->Edit1->setText(QStringLiteral("last"));
                QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Target")));
                QCOMPARE(offered, QStringLiteral("last"));
            }
            QCOMPARE(form->Editor->Text(), expected);
        }
        QCOMPARE(dialogs.unexpected, 0);
        // No message is shown in any row, the empty name included.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void internalLinkOffersTheDocumentsTargets() {
        ScriptedDialogs dialogs;
        const QString page = QStringLiteral(
            "<meta name=\"viewport\" content=\"width=device-width\">\n"
            "<A NAME=\"top\">T</A> <a name=\"Top\">x</a> <h2 id=\"intro\">y</h2>\n"
            "<meta name=\"keywords\"> <a name=\"\">e</a> <A NAME=\"top\">z</A> Home");
        // The editor counts each of the page's two line breaks as two characters, so "Home", the
        // last four characters, starts two places later than in the string: size + 2 - 4.
        const int home = int(page.size()) + 2 - 4; // each line break counts two
        for (bool viaButton : {false, true}) {
            TEditForm* form = Document(page, home, 4);
            QStringList listed;
            // The button run keeps the offered selection, the first target "top"; the menu run
            // picks row 2, "intro".
            dialogs.execAnswers.push_back(AnswerInternal(viaButton ? -1 : 2, true, &listed));
            if (viaButton)
                ClickTool(QStringLiteral("ToolButton6"));
            else
                QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Internal Link")));
            // The anchors' names and the ids, in document order, each once; Enter takes the
            // first.
            QCOMPARE(listed, QStringList({"top", "Top", "intro"}));
            // The duplicate "top", the empty name and the meta names are left out of the list, so
            // Enter's pick is "top".
            QVERIFY(form->Editor->Text().endsWith(
                viaButton ? QStringLiteral("<A HREF=\"#top\">Home</A>")
                          : QStringLiteral("<A HREF=\"#intro\">Home</A>")));
            // Unmodified, so Close1Click closes the window without a save question.
            form->Editor->SetModified(false);
            form->Close1Click(nullptr);
        }

        // Cancel inserts nothing; OK with the selection cleared says so and inserts nothing.
        TEditForm* form = Document(QStringLiteral("<a id=\"x\">Home"), 10, 4);
        // Cancel on the internal-link dialog; called directly below with no sender.
        dialogs.execAnswers.push_back(AnswerInternal(-1, false));
        form->InternalLink1Click(nullptr);
        QCOMPARE(form->Editor->Text(), QStringLiteral("<a id=\"x\">Home"));
        // OK with the selection cleared brings up "No target is selected.", answered by the queued
        // OK.
        dialogs.execAnswers.push_back(AnswerInternal(-2, true));
        dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(QStringLiteral("ToolButton6"));
        QCOMPARE(form->Editor->Text(), QStringLiteral("<a id=\"x\">Home"));
        QCOMPARE(dialogs.messages, QStringList({"No target is selected."}));

        // A document without targets says so instead of offering an empty list.
        dialogs.messages.clear();
        // Only an href and a meta name: nothing counts as a target.
        form->Editor->SetText(QStringLiteral("<meta name=\"viewport\"><a href=\"#x\">Home</a>"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("&Internal Link")));
        QCOMPARE(dialogs.messages, QStringList({"This document has no targets."}));
        // types was not cleared with messages, so it holds both: the error from the cleared
        // selection, then the notice about no targets.
        QCOMPARE(dialogs.types, QList<ui::MsgType>({ui::MsgType::Error, ui::MsgType::Information}));
        QCOMPARE(form->Editor->Text(),
                 QStringLiteral("<meta name=\"viewport\"><a href=\"#x\">Home</a>"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The file mixes CR LF, LF and CR, one of each; openMixed writes it again each time because
    // the first part saves over it.
    void insertedTextKeepsEachLinesOwnBreak() {
        ScriptedDialogs dialogs;
        const QString page = FSite + QStringLiteral("/docs/mixed.htm");
        auto openMixed = [&] {
            QVERIFY(WriteBytes(page, "a\r\nb\nc\rd"));
            FrameForm->OpenDocument(page);
        };

        // Wrapping the whole text: every line ends as it did.
        openMixed();
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Select &all")));
        QVERIFY(ChooseMenu(QStringLiteral("&Format"), QStringLiteral("&Italic")));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        // Wrapping touches only the text's ends, so each line keeps its own break.
        QCOMPARE(ReadBytes(page), QByteArray("<I>a\r\nb\nc\rd</I>"));
        // Saved just before, so closing asks nothing.
        FrameForm->ActiveMDIChild()->Close1Click(nullptr);

        // A text file's lines keep theirs; a line typed or pasted from elsewhere takes the
        // document's style (that of its first break, CR LF here).
        openMixed();
        TEditForm* form = FrameForm->ActiveMDIChild();
        const QString notes = FRoot.filePath(QStringLiteral("mixed-notes.txt"));
        QVERIFY(WriteBytes(notes, "1\n2\r3\r\n"));
        // Caret after "a", before its CR LF, so the block lands ahead of that break.
        form->Editor->SetSelection(1, 0);
        dialogs.execAnswers.push_back(ChooseFile(notes));
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("Te&xt File")));
        // Caret at the end; the pasted LF becomes CR LF, the style of the document's first break.
        form->Editor->SetSelection(form->Editor->TextLength(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(page), QByteArray("a<PRE>1\n2\r3\r\n</PRE>\r\nb\nc\rdx\r\ny"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Here the file's LF breaks arrive as CR LF, while in insertedTextKeepsEachLinesOwnBreak a
    // text file's breaks are kept; the file's tags and entities are inserted as they stand.
    void textFileInsertsTheFileAsPreformattedText() {
        ScriptedDialogs dialogs;
        const QString notes = FRoot.filePath(QStringLiteral("notes.txt"));
        QVERIFY(WriteBytes(notes, "line one\n<B>x</B> &amp;\n"));
        TEditForm* form = Document(QStringLiteral("Home"), 0, 4);
        FileDialogSeen seen;
        dialogs.execAnswers.push_back(ChooseFile(notes, &seen));
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("Te&xt File")));
        QCOMPARE(seen.nameFilters, QStringList({"Text files (*.txt)", "All files (*)"}));
        const QString expected = QStringLiteral("<PRE>line one\r\n<B>x</B> &amp;\r\n</PRE>");
        QCOMPARE(form->Editor->Text(), expected);
        QCOMPARE(form->Editor->SelStart(), expected.size());
        // The inserted tags are formatted as tags too, bold at "<B>".
        QVERIFY(form->Editor->FormatAt(int(expected.indexOf(QStringLiteral("<B>")))).bold);
        // Only the closing tag is left on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("</PRE>"));

        // Cancel, and a file that is not text: nothing is inserted.
        form->Editor->SetText(QStringLiteral("Home"));
        // Cancel through a direct call with no sender: the text stays "Home".
        dialogs.execAnswers.push_back(Cancel());
        form->TextFile1Click(nullptr);
        const QString binary = FRoot.filePath(QStringLiteral("binary.txt"));
        // A NUL byte makes the file count as not text; the one message it brings is answered with
        // OK.
        QVERIFY(WriteBytes(binary, QByteArray("a\0b", 3)));
        dialogs.execAnswers.push_back(ChooseFile(binary));
        dialogs.messageAnswers.push_back(ui::mbOK);
        QVERIFY(ChooseMenu(QStringLiteral("&Insert"), QStringLiteral("Te&xt File")));
        QCOMPARE(form->Editor->Text(), QStringLiteral("Home"));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Untitled documents have no folder to convert against, so their rows expect the text
    // unchanged; an empty selection stays empty.
    void pathCommandsConvertTheSelectedPath_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("selected"); // "@" stands for the site's folder
        QTest::addColumn<QString>("expected");
        const QString toRelative = QStringLiteral("&Absolute to Relative");
        const QString toAbsolute = QStringLiteral("&Relative to Absolute");
        QTest::newRow("to relative") << true << toRelative << "@/img/logo.gif"
                                     << "../img/logo.gif";
        QTest::newRow("to relative, same folder") << true << toRelative << "@/docs/a.htm"
                                                  << "a.htm";
        QTest::newRow("to absolute") << true << toAbsolute << "../img/logo.gif"
                                     << "@/img/logo.gif";
        QTest::newRow("to absolute, backslashes") << true << toAbsolute << "..\\img\\logo.gif"
                                                  << "@/img/logo.gif";
        QTest::newRow("no selection, to relative") << true << toRelative << ""
                                                   << "";
        QTest::newRow("no selection, to absolute") << true << toAbsolute << ""
                                                   << "";
        QTest::newRow("untitled, to relative") << false << toRelative << "@/img/logo.gif"
                                               << "@/img/logo.gif";
        QTest::newRow("untitled, to absolute") << false << toAbsolute << "../img/logo.gif"
                                               << "../img/logo.gif";
    }

    void pathCommandsConvertTheSelectedPath() {
        QFETCH(bool, titled);
        QFETCH(QString, item);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        // Puts the site's canonical folder in place of "@" in both strings.
        selected.replace(QLatin1Char('@'), FSite);
        expected.replace(QLatin1Char('@'), FSite);
        // The selection starts at 9, the length of '<A HREF="', and covers exactly the path.
        const QString text = QStringLiteral("<A HREF=\"") + selected + QStringLiteral("\">");
        TEditForm* form = titled ? SiteDocument(text, 9, int(selected.size()))
                                 : Document(text, 9, int(selected.size()));
        // Reset just before the command, so the check after it shows the conversion left the
        // process's working folder as it was.
        QDir::setCurrent(FStartDir);
        QVERIFY(ChooseMenu(QStringLiteral("T&ools"), item));
        QCOMPARE(form->Editor->Text(),
                 QStringLiteral("<A HREF=\"") + expected + QStringLiteral("\">"));
        // The conversion reads from the document's folder; the process keeps its own.
        QCOMPARE(QDir::currentPath(), FStartDir);
    }

    // Each row starts from "Home" all selected and "x" on the clipboard; shown is a dialog's
    // objectName or a message's text.
    void toolButtonsRunTheirDocumentsCommands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");      // "Home" afterwards, all selected before
        QTest::addColumn<QString>("clipboard"); // afterwards, "x" before
        QTest::addColumn<QString>("shown");     // the dialog or message shown
        // The document is untitled, so browsing stops at a message.
        QTest::newRow("browse") << "ToolButton1"
                                << "Home"
                                << "x"
                                << "You must save file 'Untitled' before you can browse it!";
        // "Home" has no targets, so the dialog is replaced by a message.
        QTest::newRow("internal link") << "ToolButton6"
                                       << "Home"
                                       << "x"
                                       << "This document has no targets.";
        QTest::newRow("target") << "ToolButton7"
                                << "Home"
                                << "x"
                                << "TargetDlg";
        QTest::newRow("save") << "ToolButton12"
                              << "Home"
                              << "x"
                              << "SaveFileDialog";
        QTest::newRow("print") << "ToolButton13"
                               << "Home"
                               << "x"
                               << "PrintDialog1";
        // Cut leaves the text empty and "Home" on the clipboard.
        QTest::newRow("cut") << "ToolButton15"
                             << ""
                             << "Home"
                             << "";
        QTest::newRow("copy") << "ToolButton16"
                              << "Home"
                              << "Home"
                              << "";
        // Paste replaces the selected "Home" with the clipboard's "x".
        QTest::newRow("paste") << "ToolButton17"
                               << "x"
                               << "x"
                               << "";
        // Delete removes the selection without touching the clipboard.
        QTest::newRow("delete") << "ToolButton19"
                                << ""
                                << "x"
                                << "";
    }

    void toolButtonsRunTheirDocumentsCommands() {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        TEditForm* form = Document(QStringLiteral("Home"), 0, 4);
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QStringList dialogsShown;
        // One answer that cancels any dialog, and one OK for any message, queued whatever the row.
        dialogs.execAnswers.push_back(NoteDialog(&dialogsShown));
        dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(button);
        QCOMPARE(form->Editor->Text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // Dialogs and messages together must hold exactly the row's one entry, or nothing when
        // shown is empty.
        QCOMPARE(dialogsShown + dialogs.messages,
                 shown.isEmpty() ? QStringList() : QStringList({shown}));
    }
};

// Creates the application and runs the slots above in order, each between init and cleanup.
QTEST_MAIN(AppTagsTest)
#include "app_tags_test.moc"
