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

#include <tuple>

using namespace brindle;
using namespace brindle::test;

// Qt Test fixture in which each test slot gets a freshly started program: init starts it and opens
// one new document, and cleanup ends it. Tests that depend on shortcuts first make the frame
// active and skip when the window system refuses.
class AppKeysTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // The document window that init creates. It is cleared in cleanup after EndProgram, so no test
    // sees a pointer left from an earlier run.
    TEditForm* FForm = nullptr;

    // Replaces the editor's text, then selects length characters from start. The defaults (0, 0)
    // leave the caret at the start with nothing selected. Returns the same editor, so keys can be
    // sent to it.
    ui::TRichEdit* Document(const QString& text, int start = 0, int length = 0) {
        FForm->Editor->SetText(text);
        FForm->Editor->SetSelection(start, length);
        return FForm->Editor;
    }

    // Types key into the document's editor as the user does; false when the window system
    // cannot make the frame active (shortcuts need it).
    bool Active() {
        // Shortcuts are matched only in the active window, so the frame is made active and the
        // test waits until the window system confirms it.
        QApplication::setActiveWindow(FrameForm);
        if (!QTest::qWaitForWindowActive(FrameForm))
            return false;
        // Focus goes to the editor so that QApplication::focusWidget(), which some tests send keys
        // to, is the document's text.
        FForm->Editor->setFocus();
        return true;
    }

    // Looks up the status bar label by its object name. "(no label)" tells a missing label apart
    // from an empty one, and frameKeysReachTheDocument expects an empty one once no document is
    // left.
    QString CaretPosition() const {
        auto* label = FrameForm->statusBar()->findChild<QLabel*>(QStringLiteral("CaretPosition"));
        return label ? label->text() : QStringLiteral("(no label)");
    }

private slots:
    // Settings are written under the temporary folder instead of the user's configuration, on
    // desktops that honour XDG_CONFIG_HOME.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void init() {
        StartProgram();
        FForm = FrameForm->CreateEditForm();
    }

    // Clearing the modified flag on every document means none counts as unsaved when EndProgram
    // runs.
    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        FForm = nullptr;
        // The files a test opened are not the next start's most recent file.
        QFile::remove(TFrameForm::SettingsFile());
    }

    // Each command keeps the program's own keys first (the first is the one its menu item
    // shows) and carries the desktop's standard keys for it, but for a standard key another
    // command of the program has: that one keeps it (Find Next's Ctrl+G on some desktops).
    void menusCarryTheirOwnAndTheStandardKeys_data() {
        // Each row holds the action's object name, its own keys in PortableText joined by ", ",
        // and the standard key as an int. The int is cast back to QKeySequence::StandardKey in the
        // test; UnknownKey means the command has no standard key.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("standard");
        const QList<std::tuple<const char*, const char*, QKeySequence::StandardKey>> rows{
            {"New1", "Ctrl+N", QKeySequence::New},
            {"Open1", "Ctrl+O", QKeySequence::Open},
            {"Close1", "Ctrl+W", QKeySequence::Close},
            {"Save1", "Ctrl+S", QKeySequence::Save},
            {"Saveas1", "Ctrl+Shift+S", QKeySequence::SaveAs},
            {"Print1", "Ctrl+P", QKeySequence::Print},
            {"Exit1", "Ctrl+Q", QKeySequence::Quit},
            {"Contents1", "F1", QKeySequence::HelpContents},
            {"Undo1", "Ctrl+Z", QKeySequence::Undo},
            {"Redo1", "Ctrl+Y, Ctrl+Shift+Z", QKeySequence::Redo},
            {"Cut1", "Ctrl+X", QKeySequence::Cut},
            {"Copy1", "Ctrl+C", QKeySequence::Copy},
            {"Paste1", "Ctrl+V", QKeySequence::Paste},
            {"Selectall1", "Ctrl+A", QKeySequence::SelectAll},
            {"Find1", "Ctrl+F", QKeySequence::Find},
            {"FindNext1", "F3", QKeySequence::FindNext},
            {"FindPrevious1", "Shift+F3", QKeySequence::FindPrevious},
            {"Replace1", "Ctrl+H", QKeySequence::Replace},
            // The program's keys without a standard command stay as they were.
            {"GotoLine1", "Ctrl+J", QKeySequence::UnknownKey},
            {"ToggleComment1", "Ctrl+/", QKeySequence::UnknownKey},
            {"MatchingTag1", "Ctrl+M", QKeySequence::UnknownKey},
            {"SelectElement1", "Ctrl+Shift+M", QKeySequence::UnknownKey},
            {"CheckPage1", "F7", QKeySequence::UnknownKey},
            {"Delete1", "Ctrl+D", QKeySequence::UnknownKey},
            {"Target1", "Ctrl+G", QKeySequence::UnknownKey},
            {"FindInFiles1", "Ctrl+Shift+F", QKeySequence::UnknownKey},
            {"NextWindow1", "Ctrl+F6", QKeySequence::UnknownKey},
            {"PreviousWindow1", "Ctrl+Shift+F6", QKeySequence::UnknownKey}};
        // The row's name is the action's object name, so a failing row names the menu item.
        for (const auto& [item, own, standard] : rows)
            QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(own)
                                << int(standard);
    }

    // Checks two things. The action's leading shortcuts must be exactly its own keys. Every
    // binding the desktop gives the standard key must be on this action or, failing that, on some
    // other action.
    void menusCarryTheirOwnAndTheStandardKeys() {
        QFETCH(QString, item);
        QFETCH(QString, own);
        QFETCH(int, standard);
        // The frame's and its document windows' (FForm is one of them).
        const QList<QAction*> actions = FrameForm->findChildren<QAction*>();
        QAction* a = nullptr;
        // If more than one action has the name, the last one found is the one tested.
        for (QAction* candidate : actions)
            if (candidate->objectName() == item)
                a = candidate;
        QVERIFY2(a, qPrintable(item));
        QStringList keys;
        // PortableText keeps the key names the same on every platform, so they can be compared
        // with the literal strings in the rows.
        for (const QKeySequence& k : a->shortcuts())
            keys << k.toString(QKeySequence::PortableText);
        // The number of own keys is the number of commas plus one. For Redo, "Ctrl+Y,
        // Ctrl+Shift+Z" has one comma, so the first two shortcuts joined must equal that string.
        QCOMPARE(QStringList(keys.mid(0, own.count(QLatin1Char(',')) + 1)).join(", "), own);
        // A command without a standard key must carry only its own keys, with nothing appended
        // after them.
        if (standard == QKeySequence::UnknownKey) {
            QCOMPARE(keys.join(", "), own);
            return;
        }
        // keyBindings returns this desktop's bindings, so the set checked here varies by platform.
        for (const QKeySequence& k :
             QKeySequence::keyBindings(QKeySequence::StandardKey(standard))) {
            if (a->shortcuts().contains(k))
                continue;
            // The names are collected only to decide whether any other action owns the key. The
            // test fails, naming the missing key, when none does.
            QStringList others;
            for (const QAction* other : actions)
                if (other != a && other->shortcuts().contains(k))
                    others << other->objectName();
            QVERIFY2(!others.isEmpty(), qPrintable(item + QLatin1String(" lacks the standard ") +
                                                   k.toString(QKeySequence::PortableText)));
        }
    }

    // No key runs two commands: only Format > Document shows Delete's Ctrl+D without taking
    // it. (A key on two commands runs neither.)
    void noKeyBelongsToTwoCommands() {
        // Maps each key, as PortableText, to the names of every action that carries it. A list
        // longer than one means two commands share the key.
        QMap<QString, QStringList> owners;
        // The frame's and its document windows' (FForm is one of them).
        const QList<QAction*> actions = FrameForm->findChildren<QAction*>();
        // An action with Qt::WidgetShortcut fires only while its own widget has focus, so it
        // cannot clash with window-wide keys and is left out. Unnamed actions are left out as
        // well.
        for (const QAction* a : actions)
            if (a->shortcutContext() != Qt::WidgetShortcut && !a->objectName().isEmpty())
                for (const QKeySequence& k : a->shortcuts())
                    owners[k.toString(QKeySequence::PortableText)] << a->objectName();
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1,
                     qPrintable(it.key() + QLatin1String(": ") + it.value().join(", ")));
        // Besides having one owner, Ctrl+D must belong to Delete1 and not to any other action.
        QCOMPARE(owners.value(QStringLiteral("Ctrl+D")), QStringList({"Delete1"}));
    }

    // Ctrl+F6 and Ctrl+Shift+F6 go round the documents in the order they were opened, the
    // keys reaching the new one's text.
    void ctrlF6GoesRoundTheDocuments() {
        // Three documents, listed in the order they were opened; index 0 is the one init made.
        const QList<TEditForm*> forms{FForm, FrameForm->CreateEditForm(),
                                      FrameForm->CreateEditForm()};
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QCOMPARE(FrameForm->ActiveMDIChild(), forms[0]);
        // Each step presses F6 with the given modifiers and names the index of the document that
        // must then be in front. Ctrl goes 0→1→2 and wraps back to 0; Ctrl+Shift then goes
        // backwards, 0→2→1.
        const struct {
            Qt::KeyboardModifiers modifiers;
            int then;
        } steps[] = {{Qt::ControlModifier, 1},
                     {Qt::ControlModifier, 2},
                     {Qt::ControlModifier, 0},
                     {Qt::ControlModifier | Qt::ShiftModifier, 2},
                     {Qt::ControlModifier | Qt::ShiftModifier, 1}};
        for (const auto& step : steps) {
            // The key goes to whatever has focus, so each press starts from the editor that the
            // previous step brought forward.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, step.modifiers);
            QCOMPARE(FrameForm->ActiveMDIChild(), forms[step.then]);
            // Focus must land on the new document's editor itself, not merely on its sub-window,
            // so that typing reaches the text.
            QCOMPARE(QApplication::focusWidget(), forms[step.then]->Editor);
        }
        // None of the presses may have typed anything into any of the documents.
        for (TEditForm* form : forms)
            QVERIFY(form->Editor->Text().isEmpty());
    }

    void controlKeyBindingsNeverEditTheText_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // These row names state the conditions under which the key has no command to run. The
        // document built below keeps them true: the caret sits with nothing selected, and there is
        // no edit to redo.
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
        // The caret is placed at 5, just after "Hello", with no selection.
        ui::TRichEdit* editor = Document(QStringLiteral("Hello world\nsecond"), 5);
        // Setting the text is not counted as a user edit here, so any later change to Modified
        // comes from the key press.
        editor->SetModified(false);
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Text() returns each line break as "\r\n", so the "\n" given to SetText comes back as CR
        // LF. An equal result means the key added or removed nothing.
        QCOMPARE(editor->Text(), QStringLiteral("Hello world\r\nsecond"));
        QVERIFY(!editor->Modified());
    }

    // A TRichEdit with no parent has no menus or shortcuts around it, so only the control's own
    // key handling is tested.
    void theControlItselfEditsNothingOnCtrlKeys() {
        // Outside a document window no menu takes the keys: the control's own bindings
        // (which differ between desktops) must not edit either.
        ui::TRichEdit editor;
        // Typing "ab" and selecting it all gives Cut, Delete and Undo something to act on. The
        // clipboard text would show up if Ctrl+V pasted.
        QTest::keyClicks(&editor, QStringLiteral("ab"));
        editor.SelectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // Z, X, V, D, K and H, each with Ctrl, and then Ctrl+Shift+Z, must all leave "ab" in
        // place.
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
        // The two typed characters are undone by one Ctrl+Z, which leaves the text empty, and one
        // Ctrl+Y brings back both.
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QString());
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is Redo's second key and must work just like Ctrl+Y.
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
        // F3 with no find text opens the find dialog instead of searching.
        QVERIFY(FForm->FindDialog1->isVisible());
        // Filling the dialog's field and hiding it gives the document a find text without running
        // a search.
        FForm->FindDialog1->FindEdit->setText(QStringLiteral("cat"));
        FForm->FindDialog1->hide();
        // The dialog may have taken activation from the frame, so the frame is activated again
        // before more shortcuts are sent.
        if (!Active())
            QSKIP("The frame lost the focus to the find dialog.");
        // In "cat dog cat dog cat" the matches start at 0, 8 and 16. Starting from the middle one,
        // F3 goes to 16, and Shift+F3 then goes to 8 and then to 0. No wrap happens, so the status
        // bar stays empty.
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
        // Neither the searches nor the wrap may raise a message box.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void notFoundNamesTheDocument() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index.html"));
        QVERIFY(WriteBytes(path, "<P>dog</P>"));
        FForm->OpenFile(path);
        FForm->FindDialog1->FindEdit->setText(QStringLiteral("cat"));
        // Three OK answers are queued for the message boxes that follow.
        dialogs.messageAnswers = {ui::mbOK, ui::mbOK, ui::mbOK};
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Find &Next")));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Find Pre&vious")));
        // A message is expected for each command, naming the file by its name alone, without its
        // folder.
        QCOMPARE(dialogs.messages, QStringList({"Could not find \"cat\" in index.html.",
                                                "Could not find \"cat\" in index.html."}));
        // The file has no line break, so its text compares exactly, and a failed search changes
        // nothing.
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
        // The queued answer records the line the dialog offers, which must be the caret's line
        // (2), and enters 3. Any dialog that is not a QInputDialog is rejected.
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
        // The document is shown inside a QMdiSubWindow, its parent widget; that sub-window's title
        // and modified flag are what the user sees.
        auto* sub = qobject_cast<QMdiSubWindow*>(FForm->parentWidget());
        QVERIFY(sub);
        // The checkable, unnamed actions in the Window menu are the entries listing the open
        // windows, each in the form "&N title".
        auto windowList = [] {
            QStringList items;
            for (QAction* a : DropMenu(QStringLiteral("&Window"))->actions())
                if (a->isCheckable() && a->objectName().isEmpty()) // the window list
                    items << a->text();
            return items;
        };
        // Applies Qt's "[*]" placeholder the way the title bar shows it: "*" while the window is
        // marked modified, and nothing otherwise.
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

        // The "x" was undone, so from here the file differs only by "y". Saving clears the mark,
        // and undoing "y" makes the text differ from the saved file again.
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
        // The tests assume TApplication::SetIdentity sets the application name that the next two
        // checks read.
        TApplication::SetIdentity();
        // With no display name, the platform adds nothing to a window's caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("brindle"));
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("brindle"));
        // Message boxes are captioned with the program's name all the same.
        QString caption;
        // A zero-time single shot runs once MessageDlg's modal loop is running. It reads the box's
        // caption and clicks OK, so MessageDlg returns. If no box is found, QVERIFY leaves only
        // the lambda, the caption stays empty, and the final compare fails.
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
        // Three starting states times five keys makes fifteen rows.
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
        // The starting document is closed so the frame has none. Closing may finish later, hence
        // QTRY_COMPARE.
        FForm->Close1Click(nullptr);
        QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
        QApplication::setActiveWindow(FrameForm);
        if (!QTest::qWaitForWindowActive(FrameForm))
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        // DropMenu opens a menu, and emitting aboutToHide acts as if the user closed it again. It
        // is the drop-down that changes the items' enabled state.
        auto hideAgain = [](QMenu* menu) {
            QVERIFY(menu);
            emit menu->aboutToHide();
        };
        if (before != QLatin1String("menus never opened"))
            hideAgain(DropMenu(QStringLiteral("&File")));
        // Queues the file dialog's answer, then sends Ctrl+O to the focused widget, or to the
        // frame when nothing has focus, as happens with no document open.
        auto openByKey = [&](const QString& path) {
            dialogs.execAnswers.push_back(ChooseFile(path));
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget()
                                                           : static_cast<QWidget*>(FrameForm),
                               QKeySequence(QStringLiteral("Ctrl+O")));
        };
        openByKey(page);
        // A QPointer becomes null once the form is deleted, which lets the Ctrl+W row wait for the
        // window to go.
        QPointer<TEditForm> form = FrameForm->ActiveMDIChild();
        QVERIFY(form && form->FileName == page);
        // The "switched" row opens other.htm over page.htm and then brings page.htm's sub-window
        // back to the front.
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
        // The caret is at the start after opening, so "typed " goes before the page's markup. This
        // marks the document modified and gives Ctrl+Z and Ctrl+S something to act on.
        QTest::keyClicks(form->Editor, QStringLiteral("typed "));
        QVERIFY(form->Editor->Modified());
        QStringList proposed;
        int printDialogs = 0;
        // Each row queues only the answer its key needs: Save As is cancelled after recording the
        // proposed path, printing counts and rejects the print dialog, and closing answers No to
        // saving.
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
        // Each key must act on page.htm. Save writes the typed text, Save As proposes page.htm's
        // path, Close deletes the window, Print opens one print dialog, and Undo removes the
        // typing.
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
        // No dialog may appear without a queued answer, and every queued answer must have been
        // used.
        QCOMPARE(dialogs.unexpected, 0);
        QVERIFY(dialogs.execAnswers.empty());
        QVERIFY(dialogs.messageAnswers.empty());
    }

    void frameKeysReachTheDocument() {
        Document(QStringLiteral("text"));
        if (!Active())
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        // Ctrl+W pressed in the only document must close it through the frame.
        QTest::keyClick(FForm->Editor, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
        // With no document left, the caret label stays in the status bar with empty text.
        QCOMPARE(CaretPosition(), QString());
    }
};

QTEST_MAIN(AppKeysTest)
#include "app_keys_test.moc"
