// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the menus, typed in a document: the standard shortcuts, Redo, Find Next and
// Previous, Go to Line with the caret's place in the status bar, and the control's own key
// bindings, which must never edit the text.
#include "app_support.h"

#include "editor/FindReplaceDialogs.h"

#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace brindle;
using namespace brindle::test;

class AppKeysTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    TEditForm* FForm = nullptr;

    ui::TRichEdit* Document(const QString& text, int start = 0, int length = 0) {
        FForm->Editor->SetText(text);
        FForm->Editor->SetSelection(start, length);
        return FForm->Editor;
    }

    // Types key into the document's editor as the user does; false when the window system
    // cannot make the frame active (shortcuts need it).
    bool Active() {
        QApplication::setActiveWindow(FrameForm);
        if (!QTest::qWaitForWindowActive(FrameForm))
            return false;
        FForm->Editor->setFocus();
        return true;
    }

    QString CaretPosition() const {
        auto* label = FrameForm->statusBar()->findChild<QLabel*>(QStringLiteral("CaretPosition"));
        return label ? label->text() : QStringLiteral("(no label)");
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void init() {
        StartProgram();
        FForm = FrameForm->CreateEditForm();
    }

    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        FForm = nullptr;
        // The files a test opened are not the next start's most recent file.
        QFile::remove(TFrameForm::SettingsFile());
    }

    void menusShowTheStandardKeys_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("keys");
        QTest::newRow("New") << "New1"
                             << "Ctrl+N";
        QTest::newRow("Open") << "Open1"
                              << "Ctrl+O";
        QTest::newRow("Close") << "Close1"
                               << "Ctrl+W";
        QTest::newRow("Save") << "Save1"
                              << "Ctrl+S";
        QTest::newRow("Save as") << "Saveas1"
                                 << "Ctrl+Shift+S";
        QTest::newRow("Print") << "Print1"
                               << "Ctrl+P";
        QTest::newRow("Exit") << "Exit1"
                              << "Ctrl+Q";
        QTest::newRow("Help contents") << "Contents1"
                                       << "F1";
        QTest::newRow("Undo") << "Undo1"
                              << "Ctrl+Z";
        QTest::newRow("Redo") << "Redo1"
                              << "Ctrl+Y, Ctrl+Shift+Z";
        QTest::newRow("Find") << "Find1"
                              << "Ctrl+F";
        QTest::newRow("Find Next") << "FindNext1"
                                   << "F3";
        QTest::newRow("Find Previous") << "FindPrevious1"
                                       << "Shift+F3";
        QTest::newRow("Replace") << "Replace1"
                                 << "Ctrl+H";
        QTest::newRow("Go to Line") << "GotoLine1"
                                    << "Ctrl+J";
        QTest::newRow("Check Page") << "CheckPage1"
                                    << "F7";
        QTest::newRow("Next document") << "NextWindow1"
                                       << "Ctrl+F6";
        QTest::newRow("Previous document") << "PreviousWindow1"
                                           << "Ctrl+Shift+F6";
        // Keys the menus had before stay where they were.
        QTest::newRow("Delete") << "Delete1"
                                << "Ctrl+D";
        QTest::newRow("Target") << "Target1"
                                << "Ctrl+G";
    }

    void menusShowTheStandardKeys() {
        QFETCH(QString, item);
        QFETCH(QString, keys);
        QAction* a = FrameForm->findChild<QAction*>(item);
        if (!a)
            a = FForm->findChild<QAction*>(item);
        QVERIFY2(a, qPrintable(item));
        QStringList shown;
        for (const QKeySequence& k : a->shortcuts())
            shown << k.toString(QKeySequence::PortableText);
        QCOMPARE(shown.join(QStringLiteral(", ")), keys);
    }

    // Ctrl+F6 and Ctrl+Shift+F6 go round the documents in the order they were opened, the
    // keys reaching the new one's text.
    void ctrlF6GoesRoundTheDocuments() {
        const QList<TEditForm*> forms{FForm, FrameForm->CreateEditForm(),
                                      FrameForm->CreateEditForm()};
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QCOMPARE(FrameForm->ActiveMDIChild(), forms[0]);
        const struct {
            Qt::KeyboardModifiers modifiers;
            int then;
        } steps[] = {{Qt::ControlModifier, 1},
                     {Qt::ControlModifier, 2},
                     {Qt::ControlModifier, 0},
                     {Qt::ControlModifier | Qt::ShiftModifier, 2},
                     {Qt::ControlModifier | Qt::ShiftModifier, 1}};
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, step.modifiers);
            QCOMPARE(FrameForm->ActiveMDIChild(), forms[step.then]);
            QCOMPARE(QApplication::focusWidget(), forms[step.then]->Editor);
        }
        for (TEditForm* form : forms)
            QVERIFY(form->Editor->Text().isEmpty());
    }

    void controlKeyBindingsNeverEditTheText_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+D without a selection") << int(Qt::Key_D) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Y with nothing to redo") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+K")
            << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }

    void controlKeyBindingsNeverEditTheText() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ui::TRichEdit* editor = Document(QStringLiteral("Hello world\nsecond"), 5);
        editor->SetModified(false);
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editor->Text(), QStringLiteral("Hello world\r\nsecond"));
        QVERIFY(!editor->Modified());
    }

    void theControlItselfEditsNothingOnCtrlKeys() {
        // Outside a document window no menu takes the keys: the control's own bindings
        // (which differ between desktops) must not edit either.
        ui::TRichEdit editor;
        QTest::keyClicks(&editor, QStringLiteral("ab"));
        editor.SelectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        for (Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_V, Qt::Key_D, Qt::Key_K, Qt::Key_H})
            QTest::keyClick(&editor, key, Qt::ControlModifier);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor.Text(), QStringLiteral("ab"));
        // Keys without Ctrl still type.
        editor.SetSelStart(2);
        QTest::keyClicks(&editor, QStringLiteral("c"));
        QCOMPARE(editor.Text(), QStringLiteral("abc"));
    }

    void undoAndRedoByKeysAndMenu() {
        ui::TRichEdit* editor = Document(QString());
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QString());
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor->Text(), QStringLiteral("ab"));
        // The Edit menu enables Redo only when there is something to redo.
        QVERIFY(!ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Redo")));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Redo")));
        QCOMPARE(editor->Text(), QStringLiteral("ab"));
    }

    void findNextAndPreviousByKeys() {
        ScriptedDialogs dialogs;
        ui::TRichEdit* editor = Document(QStringLiteral("cat dog cat dog cat"));
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        // With no find text yet, F3 opens the find dialog.
        QTest::keyClick(editor, Qt::Key_F3);
        QVERIFY(FForm->FindDialog1->isVisible());
        FForm->FindDialog1->FindEdit->setText(QStringLiteral("cat"));
        FForm->FindDialog1->hide();
        if (!Active())
            QSKIP("The frame lost the focus to the find dialog.");
        editor->SetSelection(8, 3); // the middle cat
        QTest::keyClick(editor, Qt::Key_F3);
        QCOMPARE(editor->SelStart(), 16);
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->SelStart(), 8);
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->SelStart(), 0);
        QCOMPARE(editor->SelLength(), 3);
        QCOMPARE(FrameForm->statusBar()->currentMessage(), QString());
        // Before the first match it goes round to the last, and says so.
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->SelStart(), 16);
        QCOMPARE(FrameForm->statusBar()->currentMessage(),
                 QStringLiteral("Passed the start of Untitled 1; searched on from the end."));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void notFoundNamesTheDocument() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index.html"));
        QVERIFY(WriteBytes(path, "<P>dog</P>"));
        FForm->OpenFile(path);
        FForm->FindDialog1->FindEdit->setText(QStringLiteral("cat"));
        dialogs.messageAnswers = {ui::mbOK, ui::mbOK, ui::mbOK};
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Find &Next")));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Find Pre&vious")));
        QCOMPARE(dialogs.messages, QStringList({"Could not find \"cat\" in index.html.",
                                                "Could not find \"cat\" in index.html."}));
        QCOMPARE(FForm->Editor->Text(), QStringLiteral("<P>dog</P>"));
    }

    void goToLineMovesTheCaretAndTheStatusBarShowsIt() {
        ScriptedDialogs dialogs;
        ui::TRichEdit* editor = Document(QStringLiteral("one\ntwo\nthree\nfour"));
        editor->SetSelStart(7); // "tw|o"
        QCOMPARE(CaretPosition(), QStringLiteral("Ln 2, Col 3"));
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        int offered = 0;
        dialogs.execAnswers.push_back([&offered](QDialog* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            if (!input)
                return int(QDialog::Rejected);
            offered = input->intValue();
            input->setIntValue(3);
            return int(QDialog::Accepted);
        });
        QTest::keyClick(editor, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(offered, 2);
        QCOMPARE(editor->SelStart(), 10); // after "one\r\ntwo\r\n"
        QCOMPARE(CaretPosition(), QStringLiteral("Ln 3, Col 1"));
        QCOMPARE(editor->Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
    }

    void aModifiedDocumentShowsAnAsteriskUntilSavedOrUndone() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index.htm"));
        QVERIFY(WriteBytes(path, "<P>cat</P>"));
        FForm->OpenFile(path);
        auto* sub = qobject_cast<QMdiSubWindow*>(FForm->parentWidget());
        QVERIFY(sub);
        auto windowList = [] {
            QStringList items;
            for (QAction* a : DropMenu(QStringLiteral("&Window"))->actions())
                if (a->isCheckable() && a->objectName().isEmpty()) // the window list
                    items << a->text();
            return items;
        };
        auto shown = [sub] {
            return QString(sub->windowTitle())
                .replace(QStringLiteral("[*]"), sub->isWindowModified() ? "*" : "");
        };
        QCOMPARE(shown(), QStringLiteral("index.htm"));
        QCOMPARE(windowList(), QStringList({"&1 index.htm"}));

        FForm->Editor->SetSelStart(0);
        QTest::keyClicks(FForm->Editor, QStringLiteral("x"));
        QCOMPARE(shown(), QStringLiteral("index.htm*"));
        QCOMPARE(windowList(), QStringList({"&1 index.htm*"}));
        // The document's own title stays its name.
        QCOMPARE(FForm->windowTitle(), QStringLiteral("index.htm"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QCOMPARE(shown(), QStringLiteral("index.htm"));

        QTest::keyClicks(FForm->Editor, QStringLiteral("y"));
        QCOMPARE(shown(), QStringLiteral("index.htm*"));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(shown(), QStringLiteral("index.htm"));
        QCOMPARE(windowList(), QStringList({"&1 index.htm"}));
        // Undoing past the saved state marks it again.
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QCOMPARE(shown(), QStringLiteral("index.htm*"));
    }

    void dialogCaptionsAreThePrograms() {
        TApplication::SetIdentity();
        // With no display name, the platform adds nothing to a window's caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("brindle"));
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("brindle"));
        // Message boxes are captioned with the program's name all the same.
        QString caption;
        QTimer::singleShot(0, [&caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        });
        ui::MessageDlg(QStringLiteral("Hello"), ui::MsgType::Information, ui::mbOK);
        QCOMPARE(caption, QStringLiteral("Brindle Html Editor"));
    }

    // The document keys act on the document in front however it came: opened with Ctrl+O
    // after the File menu dropped down with no document (which disabled its items), or
    // brought back to the front. Each row readies the frame, opens page.htm (and for
    // "switched" other.htm, then page.htm's window again), types into page.htm and presses
    // the key, whose effect must show on page.htm.
    void documentKeysWorkHoweverTheDocumentCame_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        for (const char* before : {"menus never opened", "File menu dropped with no document",
                                   "Edit menu dropped, windows switched"})
            for (const char* key : {"Ctrl+S", "Ctrl+Shift+S", "Ctrl+W", "Ctrl+P", "Ctrl+Z"})
                QTest::addRow("%s, %s", before, key) << before << key;
    }

    void documentKeysWorkHoweverTheDocumentCame() {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QTemporaryDir site;
        const QString page = site.filePath(QStringLiteral("page.htm"));
        const QString other = site.filePath(QStringLiteral("other.htm"));
        QVERIFY(WriteBytes(page, "<p>page</p>"));
        QVERIFY(WriteBytes(other, "<p>other</p>"));
        ScriptedDialogs dialogs;
        FForm->Close1Click(nullptr);
        QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
        QApplication::setActiveWindow(FrameForm);
        if (!QTest::qWaitForWindowActive(FrameForm))
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        auto hideAgain = [](QMenu* menu) {
            QVERIFY(menu);
            emit menu->aboutToHide();
        };
        if (before != QLatin1String("menus never opened"))
            hideAgain(DropMenu(QStringLiteral("&File")));
        auto openByKey = [&](const QString& path) {
            dialogs.execAnswers.push_back(ChooseFile(path));
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget()
                                                           : static_cast<QWidget*>(FrameForm),
                               QKeySequence(QStringLiteral("Ctrl+O")));
        };
        openByKey(page);
        QPointer<TEditForm> form = FrameForm->ActiveMDIChild();
        QVERIFY(form && form->FileName == page);
        if (before.contains(QLatin1String("switched"))) {
            hideAgain(DropMenu(QStringLiteral("&Edit")));
            openByKey(other);
            QCOMPARE(FrameForm->ActiveMDIChild()->FileName, other);
            hideAgain(DropMenu(QStringLiteral("&File")));
            FrameForm->MdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        }
        QCOMPARE(FrameForm->ActiveMDIChild(), form.data());
        // Outside a drop-down, every item with a key is enabled while a document is in front.
        QList<QMenu*> menus{FrameForm->File1};
        menus += form->MainMenu1;
        for (const QMenu* menu : menus)
            for (const QAction* a : menu->actions())
                if (!a->shortcut().isEmpty() && menu != form->Edit1)
                    QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));

        form->Editor->setFocus();
        QTest::keyClicks(form->Editor, QStringLiteral("typed "));
        QVERIFY(form->Editor->Modified());
        QStringList proposed;
        int printDialogs = 0;
        if (key == QLatin1String("Ctrl+Shift+S"))
            dialogs.execAnswers.push_back(Cancel(&proposed));
        if (key == QLatin1String("Ctrl+P"))
            dialogs.execAnswers.push_back([&printDialogs](QDialog* d) {
                printDialogs += qobject_cast<QPrintDialog*>(d) ? 1 : 0;
                return int(QDialog::Rejected);
            });
        if (key == QLatin1String("Ctrl+W"))
            dialogs.messageAnswers.push_back(ui::mbNo);
        QTest::keySequence(form->Editor, QKeySequence(key));
        if (key == QLatin1String("Ctrl+S"))
            QCOMPARE(ReadBytes(page), QByteArray("typed <p>page</p>"));
        else if (key == QLatin1String("Ctrl+Shift+S"))
            QCOMPARE(proposed, QStringList{page});
        else if (key == QLatin1String("Ctrl+W"))
            QTRY_VERIFY(!form);
        else if (key == QLatin1String("Ctrl+P"))
            QCOMPARE(printDialogs, 1);
        else if (key == QLatin1String("Ctrl+Z"))
            QCOMPARE(form->Editor->Text(), QStringLiteral("<p>page</p>"));
        QCOMPARE(dialogs.unexpected, 0);
        QVERIFY(dialogs.execAnswers.empty());
        QVERIFY(dialogs.messageAnswers.empty());
    }

    void frameKeysReachTheDocument() {
        Document(QStringLiteral("text"));
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QTest::keyClick(FForm->Editor, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
        QCOMPARE(CaretPosition(), QString());
    }
};

QTEST_MAIN(AppKeysTest)
#include "app_keys_test.moc"
