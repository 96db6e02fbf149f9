// SPDX-License-Identifier: GPL-3.0-or-later
// The frame window: start-up and exit, its menus merged with a document window's, the tool
// bars and status-bar hints, the Window menu, help, about and the browser picture.
#include "app_support.h"

#include "platform/Testing.h"

#include "about/AboutBox.h"

#include "frame/BrowserIcon.h"
#include "frame/FileManager.h"
#include "frame/HelpWindow.h"
#include "frame/ToolbarIcons.h"

#include <QAccessible>
#include <QClipboard>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>

#include <functional>

using namespace brindle;
using namespace brindle::test;

namespace {

// Shipped data folder, reached two levels up from BRINDLE_TESTDATA_DIR and searched after the
// templates folder; the help slot drops it from the search paths so the help document cannot be
// found, then puts it back.
const QString kSourceData = QStringLiteral(BRINDLE_TESTDATA_DIR "/../../data");

// Turns a menu into the strings the comparisons expect, in menu order: a separator becomes "-",
// and an item with a shortcut gets a tab and the shortcut's text, e.g. "&New" with Ctrl+N gives
// "&New\tCtrl+N".
QStringList ItemCaptions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* a : menu->actions()) {
        QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        // Items without a shortcut keep their bare text, so "Printer setup..." shows no tab.
        if (!a->shortcut().isEmpty())
            caption += QLatin1Char('\t') + a->shortcut().toString();
        captions << caption;
    }
    return captions;
}

} // namespace

// Each slot starts the program itself through StartProgram and cleanup ends it, so every slot sees
// a fresh frame. The two temporary folders live for the whole run: FConfig is the per-user config
// home and FTemplates holds the template and is the first data search path.
class AppFrameTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // Gets a Templates subfolder holding only page.tpl, the template NewDocument picks.
    QTemporaryDir FTemplates;

    // Starts the program with one template and opens a document from it.
    TEditForm* NewDocument(ScriptedDialogs& dialogs) {
        // Queued before the menu is chosen, because File > New opens the template dialog modally
        // and the scripted answer must already be waiting for it.
        dialogs.execAnswers.push_back(ChooseTemplate(QStringLiteral("page.tpl")));
        // Null tells the caller the menu item could not be chosen; callers check the result with
        // QVERIFY.
        if (!ChooseMenu(QStringLiteral("&File"), QStringLiteral("&New")))
            return nullptr;
        // The new document is expected to be the active child right after File > New returns.
        return FrameForm->ActiveMDIChild();
    }

private slots:
    // Runs once before all slots: moves the config home into a temporary folder, writes the one
    // template and sets the data search paths.
    void initTestCase() {
        // Set before any slot starts the program, so every start in this run sees the temporary
        // config home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        QVERIFY(QDir(FTemplates.path()).mkpath(QStringLiteral("Templates")));
        QVERIFY(WriteBytes(FTemplates.filePath(QStringLiteral("Templates/page.tpl")),
                           "<P>Hello</P>\n"));
        // Order matters: the templates folder is searched first, the shipped data second.
        brindle::testing::SetDataSearchPaths({FTemplates.path(), kSourceData});
    }

    // Runs after every slot, even a failed one: clears each document's modified flag so ending the
    // program does not stop on a save-changes prompt, then deletes the settings file so the next
    // slot starts with no recent files.
    void cleanup() {
        // Skipped when no frame exists, as in the CutField slot, which never starts the program.
        if (FrameForm) {
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
            EndProgram();
        }
        QFile::remove(TFrameForm::SettingsFile());
    }

    // Start-up with no document: the frame shows with its fixed title, the template dialog and
    // file manager exist but are hidden, and only the frame's own menus are present; Exit then
    // hides the frame.
    void startsWithFrameAndHiddenDialogsAndExitWritesSettings() {
        ScriptedDialogs dialogs;
        StartProgram();
        QVERIFY(FrameForm->isVisible());
        QCOMPARE(FrameForm->windowTitle(), QStringLiteral("Brindle Html Editor"));
        QVERIFY(TemplateDialog && !TemplateDialog->isVisible());
        QVERIFY(FileMgrForm && !FileMgrForm->isVisible());
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        // Four menus only while nothing is open; the document's menus are merged in later.
        QCOMPARE(MenuBarCaptions(),
                 QStringList({QStringLiteral("&File"), QStringLiteral("&View"),
                              QStringLiteral("&Window"), QStringLiteral("&Help")}));
        QCOMPARE(ItemCaptions(FrameForm->File1),
                 QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close\tCtrl+W", "&Save\tCtrl+S",
                              "Save &as...\tCtrl+Shift+S", "&Print\tCtrl+P", "Printer setup...",
                              "-", "E&xit\tCtrl+Q"}));
        QCOMPARE(ItemCaptions(FrameForm->Window1),
                 QStringList({"&Tile", "&Cascade", "&Arrange icons", "Ta&bbed",
                              "&Next document\tCtrl+F6", "&Previous document\tCtrl+Shift+F6"}));
        QCOMPARE(ItemCaptions(FrameForm->Help1), QStringList({"&Contents\tF1", "&About"}));

        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("E&xit")));
        QVERIFY(!FrameForm->isVisible());
        // The settings file is read only after the forms are destroyed.
        TApplication::DestroyForms();
        // With nothing opened, the recent-file section is written as five empty entries, keys 0 to
        // 4.
        QCOMPARE(ReadBytes(TFrameForm::SettingsFile()),
                 QByteArray("[Recent Files]\n0=\n1=\n2=\n3=\n4=\n"));
        // unexpected counts dialogs for which no answer was queued; no message box may have
        // appeared either.
        QCOMPARE(dialogs.unexpected, 0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // After File > New the document's six menus sit between File and View; closing the document
    // takes them out again.
    void documentMenusMergeWhileADocumentIsOpen() {
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = NewDocument(dialogs);
        QVERIFY(form);
        QCOMPARE(MenuBarCaptions(), QStringList({"&File", "&Edit", "&Insert", "&Tags", "&Format",
                                                 "T&ools", "&View", "&Window", "&Help"}));
        // The document itself is shown in the system's fixed-width font (whatever family that
        // is here, and whether or not it reports a fixed pitch); the fonts the forms name are
        // drawn with their metric twin.
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(QFontInfo(form->Editor->font()).family(), QFontInfo(fixed).family());
        // QFontInfo reports the family actually resolved, so both sides go through the same
        // substitution on machines that lack the named family.
        QCOMPARE(QFontInfo(form->font()).family(),
                 QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family());
        QCOMPARE(ItemCaptions(form->Edit1), QStringList({"&Undo\tCtrl+Z",
                                                         "&Redo\tCtrl+Y",
                                                         "-",
                                                         "Cu&t\tCtrl+X",
                                                         "&Copy\tCtrl+C",
                                                         "&Paste\tCtrl+V",
                                                         "De&lete\tCtrl+D",
                                                         "-",
                                                         "Select &all\tCtrl+A",
                                                         "-",
                                                         "&Find\tCtrl+F",
                                                         "Find &Next\tF3",
                                                         "Find Pre&vious\tShift+F3",
                                                         "R&eplace\tCtrl+H",
                                                         "Find in F&iles...\tCtrl+Shift+F",
                                                         "Replace in File&s...",
                                                         "&Go to Line...\tCtrl+J",
                                                         "-",
                                                         "Cl&ose tags automatically",
                                                         "Co&mplete\tCtrl+Space",
                                                         "Complete &while typing",
                                                         "-",
                                                         "Toggle Co&mment\tCtrl+/",
                                                         "Go to Matc&hing Tag\tCtrl+M",
                                                         "Select Ele&ment\tCtrl+Shift+M"}));
        QCOMPARE(ItemCaptions(form->Insert1),
                 QStringList({"&Image", "&Target\tCtrl+G", "T&able\tCtrl+T", "&List\tCtrl+L", "-",
                              "&Special Character", "Te&xt File", "&Meta Information", "-",
                              "&Internal Link", "&External Link", "L&ocal Link"}));
        // Tag items show the tag itself and carry no accelerator; "&More" ends the list.
        QCOMPARE(ItemCaptions(form->Tags1),
                 QStringList({"<P>", "<BR>", "<HR>", "<H1></H1>", "<H2></H2>", "<H3></H3>",
                              "<H4></H4>", "<H5></H5>", "<H6></H6>", "&More"}));
        // Ctrl+D belongs to Delete; Document shows it without taking it.
        QCOMPARE(ItemCaptions(form->Format1),
                 QStringList({"&Document\tCtrl+D", "&Font\tF2", "&Bold\tCtrl+B", "&Italic\tCtrl+I",
                              "&Underline\tCtrl+U", "&Center"}));
        QCOMPARE(ItemCaptions(form->Tools1),
                 QStringList({"&Absolute to Relative", "&Relative to Absolute", "-",
                              "&Check Page\tF7", "Check &Links..."}));
        // The pop-up menu holds the same commands as the Edit menu but shows no shortcut text.
        QCOMPARE(ItemCaptions(form->PopupMenu1),
                 QStringList({"Cu&t", "&Copy", "&Paste", "&Delete", "-", "<P>", "<BR>", "<HR>"}));

        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Close")));
        // QTRY_COMPARE because the child is expected to go away later, through the event loop, not
        // before ChooseMenu returns.
        QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
        QTRY_COMPARE(MenuBarCaptions(), QStringList({"&File", "&View", "&Window", "&Help"}));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Sends each shortcut to the editor and counts triggers of the matching action, including keys
    // a text control would normally handle itself.
    void documentShortcutsRunTheirMenuItems() {
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = NewDocument(dialogs);
        QVERIFY(form);
        QApplication::setActiveWindow(FrameForm);
        // Window-level shortcuts need the frame active; where the window system will not activate
        // it the slot is skipped rather than failed.
        if (!QTest::qWaitForWindowActive(FrameForm))
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        // Also the keys the text control would otherwise keep for itself.
        const QList<QPair<QKeyCombination, QAction*>> keys{
            {Qt::CTRL | Qt::Key_X, form->Cut1},       {Qt::CTRL | Qt::Key_C, form->Copy1},
            {Qt::CTRL | Qt::Key_V, form->Paste1},     {Qt::CTRL | Qt::Key_D, form->Delete1},
            {Qt::CTRL | Qt::Key_A, form->Selectall1}, {Qt::CTRL | Qt::Key_G, form->Target1},
            {Qt::CTRL | Qt::Key_T, form->Table1},     {Qt::CTRL | Qt::Key_L, form->List1},
            {Qt::CTRL | Qt::Key_B, form->Bold1},      {Qt::CTRL | Qt::Key_I, form->Italic1},
            {Qt::CTRL | Qt::Key_U, form->Underline1}, {QKeyCombination(Qt::Key_F2), form->Font1}};
        for (const auto& [key, action] : keys) {
            // The Edit menu's items run only when enabled: with a selection and text to paste.
            form->Editor->SetText(QStringLiteral("Hello"));
            form->Editor->SelectAll();
            QGuiApplication::clipboard()->setText(QStringLiteral("x"));
            // Helper items such as Table, List or Font may open a modal dialog; one rejecting
            // answer is queued per key and cleared afterwards so an unused one cannot answer a
            // later key's dialog.
            dialogs.execAnswers.push_back([](QDialog*) { return int(QDialog::Rejected); });
            QSignalSpy spy(action, &QAction::triggered);
            QTest::keyClick(form->Editor, key.key(), key.keyboardModifiers());
            // On failure the action's object name tells which key failed.
            QVERIFY2(spy.count() == 1, qPrintable(action->objectName()));
            dialogs.execAnswers.clear();
        }
        // Without a selection Ctrl+X finds Cut disabled and does nothing.
        form->Editor->SetText(QStringLiteral("Hello"));
        // Caret at the start with no selection, which leaves Cut disabled.
        form->Editor->SetSelStart(0);
        QSignalSpy cut(form->Cut1, &QAction::triggered);
        QTest::keyClick(form->Editor, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(cut.count(), 0);
        QCOMPARE(form->Editor->Text(), QStringLiteral("Hello"));
        // Ctrl+D never reaches Format > Document.
        QSignalSpy document(form->Document1, &QAction::triggered);
        // Ctrl+D belongs to Delete, so the Document item's trigger count must stay zero.
        QTest::keyClick(form->Editor, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(document.count(), 0);
    }

    // Close, Save, Save as, Print and Printer setup are disabled until a document exists; New,
    // Open and Exit are enabled in both states.
    void fileMenuEnablesDocumentItemsOnlyWithADocument() {
        ScriptedDialogs dialogs;
        StartProgram();
        const QStringList documentItems{"&Close", "&Save", "Save &as...", "&Print",
                                        "Printer setup..."};
        // Reads the File menu through DropMenu and skips separators, giving the enabled items in
        // menu order.
        auto enabledItems = [] {
            QStringList enabled;
            for (QAction* a : DropMenu(QStringLiteral("&File"))->actions())
                if (a->isEnabled() && !a->isSeparator())
                    enabled << a->text();
            return enabled;
        };
        QCOMPARE(enabledItems(), QStringList({"&New", "&Open...", "E&xit"}));
        QVERIFY(NewDocument(dialogs));
        QCOMPARE(enabledItems(),
                 QStringList({"&New", "&Open..."}) + documentItems + QStringList({"E&xit"}));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Triggers every document-only frame command and clicks the tool buttons with nothing open,
    // expecting no document, no message and no unanswered dialog.
    void documentCommandsDoNothingWithoutADocument() {
        ScriptedDialogs dialogs;
        StartProgram();
        const QList<QAction*> items{FrameForm->Close1,        FrameForm->Save1,
                                    FrameForm->Saveas1,       FrameForm->Print1,
                                    FrameForm->Printersetup1, FrameForm->Tile1,
                                    FrameForm->Cascade1,      FrameForm->Arrangeicons1};
        for (QAction* a : items)
            a->trigger();
        for (QToolBar* bar : {FrameForm->ToolBar1, FrameForm->ToolBar2})
            for (QToolButton* b : bar->findChildren<QToolButton*>()) {
                const QString name = b->objectName();
                // ToolButton4 (file manager) is checked separately below; ToolButton10 and 11 are
                // New and Open, which act without a document and would raise dialogs nobody
                // answers. Children not named ToolButton, such as buttons Qt adds to a tool bar
                // itself, are skipped too.
                if (name == "ToolButton4" || name == "ToolButton10" || name == "ToolButton11" ||
                    !name.startsWith("ToolButton"))
                    continue;
                b->click();
            }
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.unexpected, 0);

        // The file manager opens with no document.
        ClickTool(QStringLiteral("ToolButton4"));
        QVERIFY(FileMgrForm->isVisible());
        // The file manager stays above other windows.
        QVERIFY(FileMgrForm->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void toolBarsHoldTheirButtonsInOrderWithStatusBarHints() {
        StartProgram();
        // Lists a bar's actions in order, "|" for a separator and otherwise the button's number
        // with its status tip.
        auto buttons = [](QToolBar* bar) {
            QStringList names;
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    names << QStringLiteral("|");
                else if (QWidget* w = bar->widgetForAction(a))
                    names << w->objectName().mid(10) + QLatin1Char(' ') + w->statusTip();
            }
            return names;
        };
        QCOMPARE(
            buttons(FrameForm->ToolBar1),
            QStringList({"1 Launch your browser", "2 Launch tags helper", "3 Launch tags helper",
                         "4 Launch file manager", "5 Launch link helper", "6 Add an internal link",
                         "7 Add a target", "8 Launch image helper", "9 Launch table helper",
                         "35 Launch font helper", "36 Launch list helper",
                         "37 Launch meta tags helper"}));
        QCOMPARE(buttons(FrameForm->ToolBar2), QStringList({"10 Create a new document",
                                                            "11 Open an existing document",
                                                            "12 Save current document",
                                                            "13 Print current document",
                                                            "|",
                                                            "15 Cut selected text",
                                                            "16 Copy selected text",
                                                            "17 Paste contents of the clipboard",
                                                            "19 Delete current selection",
                                                            "|",
                                                            "20 Add a bold tag",
                                                            "21 Add an italics tag",
                                                            "23 Add an underlined tag",
                                                            "|",
                                                            "24 Add an H1 tag",
                                                            "25 Add an H2 tag",
                                                            "26 Add an H3 tag",
                                                            "27 Add an H4 tag",
                                                            "28 Add an H5 tag",
                                                            "30 Add an H6 tag",
                                                            "|",
                                                            "31 Add a center tag",
                                                            "32 Add an paragraph tag",
                                                            "33 Add an line break tag",
                                                            "34 Add an HR tag"}));
        // ToolBar1 sits in a row above ToolBar2, not beside it.
        QVERIFY(FrameForm->ToolBar1->geometry().bottom() < FrameForm->ToolBar2->geometry().top());

        // The hint shows in the status bar while the mouse is over the button, and as its
        // tool tip.
        QToolButton* save = FrameForm->ToolButton(QStringLiteral("ToolButton12"));
        QCOMPARE(save->toolTip(), QStringLiteral("Save current document"));
        // A synthetic enter event at (2, 2) inside the button is enough to raise the hint; no real
        // pointer move is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), save->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(save, &enter);
        QCOMPARE(FrameForm->statusBar()->currentMessage(), QStringLiteral("Save current document"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(save, &leave);
        // Leaving clears the status bar to an empty message.
        QCOMPARE(FrameForm->statusBar()->currentMessage(), QString());
    }

    // What a screen reader announces: every button, menu item (the document's menus merged,
    // the Window list and a recent file included) and dock of the frame has a name, free of
    // accelerator marks and key text, and a tool button's name is its hint.
    void everyControlHasAName() {
        ScriptedDialogs dialogs;
        StartProgram();
        QVERIFY(NewDocument(dialogs));
        TEditForm* form = FrameForm->ActiveMDIChild();
        // Adds a recent file so the File menu holds a recent entry to check.
        FrameForm->AddRecentFile(FTemplates.filePath(QStringLiteral("page.tpl")));
        // Shown so the dock is part of the frame's accessible tree.
        FrameForm->PageCheckDock->show();
        // Both menus are opened before the walk, so the document list and the recent file are in
        // place when it reaches them.
        DropMenu(QStringLiteral("&Window"));
        DropMenu(QStringLiteral("&File"));

        // Only controls of these roles must carry a name; other roles are walked through but not
        // checked.
        const QSet<QAccessible::Role> named{
            QAccessible::PushButton, QAccessible::ButtonMenu,  QAccessible::ButtonDropDown,
            QAccessible::CheckBox,   QAccessible::RadioButton, QAccessible::MenuItem,
            QAccessible::PopupMenu,  QAccessible::MenuBar,     QAccessible::Window};
        // An "&" before a letter is an accelerator mark left in ("&File"); "after &" is text.
        const QRegularExpression accelerator(QStringLiteral("&\\S"));
        QStringList faults;
        QMap<QAccessible::Role, int> seen;
        // A std::function rather than a plain lambda, since the walk calls itself for every child.
        std::function<void(QAccessibleInterface*, const QString&)> walk =
            [&](QAccessibleInterface* iface, const QString& path) {
                // A null or invalid interface ends that branch only; its siblings are still
                // walked.
                if (!iface || !iface->isValid())
                    return;
                const QString name = iface->text(QAccessible::Name);
                // Names joined with "/" from the root, so a fault report shows where the control
                // sits.
                const QString here = path + QLatin1Char('/') + name;
                if (named.contains(iface->role())) {
                    ++seen[iface->role()];
                    // A name fails when it is blank after trimming, still holds a tab (shortcut
                    // text) or holds an accelerator mark.
                    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\t')) ||
                        name.contains(accelerator))
                        faults << QStringLiteral("%1 (role %2, object %3)")
                                      .arg(here)
                                      .arg(int(iface->role()))
                                      .arg(iface->object() ? iface->object()->objectName()
                                                           : QString());
                }
                for (int i = 0; i < iface->childCount(); ++i)
                    walk(iface->child(i), here);
            };
        walk(QAccessible::queryAccessibleInterface(FrameForm), QString());
        // Menus outside the frame's tree: the document's pop-up menu.
        walk(QAccessible::queryAccessibleInterface(form->PopupMenu1), QStringLiteral("popup"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The walk reached the controls it is about (34 tool buttons, the menus' items, the
        // two docks and the document's window).
        QVERIFY(seen[QAccessible::PushButton] >= 34);
        QVERIFY(seen[QAccessible::MenuItem] >= 80);
        QVERIFY(seen[QAccessible::Window] >= 3);

        // Each tool button's accessible name must equal its status tip, the same text the status
        // bar shows.
        for (QToolBar* bar : {FrameForm->ToolBar1, FrameForm->ToolBar2})
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->objectName().startsWith(QLatin1String("ToolButton")))
                    QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name),
                             b->statusTip());
        // Every dock of the frame, shown or hidden, must have a non-empty name.
        for (QDockWidget* dock : FrameForm->findChildren<QDockWidget*>())
            QVERIFY2(
                !QAccessible::queryAccessibleInterface(dock)->text(QAccessible::Name).isEmpty(),
                qPrintable(dock->objectName()));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Opens three documents, then checks their numbered Window entries, activation through an
    // entry, and tiling.
    void windowMenuListsActivatesAndTilesTheDocuments() {
        ScriptedDialogs dialogs;
        StartProgram();
        for (int i = 0; i < 3; ++i)
            QVERIFY(NewDocument(dialogs));
        const QList<TEditForm*> forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 3);

        QMenu* window = DropMenu(QStringLiteral("&Window"));
        QStringList entries;
        QAction* first = nullptr;
        for (QAction* a : window->actions())
            if (a->text().startsWith(QLatin1Char('&')) && a->text().at(1).isDigit()) {
                // A checked entry gets " *"; the third, newest document is expected to be the
                // checked one.
                entries << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
                if (!first)
                    first = a;
            }
        QCOMPARE(entries, QStringList({"&1 Untitled 1", "&2 Untitled 2", "&3 Untitled 3 *"}));
        // Entry 1 is expected to activate "Untitled 1".
        first->trigger();
        const TEditForm* firstForm = forms.last(); // MDIChildren lists the active one first
        QCOMPARE(FrameForm->ActiveMDIChild(), firstForm);

        // Tile: one above the other, each as wide as the client area.
        QVERIFY(ChooseMenu(QStringLiteral("&Window"), QStringLiteral("&Tile")));
        // The viewport's rectangle is the client area the tiled windows share.
        const QRect area = FrameForm->MdiArea()->viewport()->rect();
        QList<QRect> frames;
        // CreationOrder keeps index 0 on the first document whatever the activation order.
        for (QMdiSubWindow* sub : FrameForm->MdiArea()->subWindowList(QMdiArea::CreationOrder))
            frames << sub->geometry();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(frames[i].width(), area.width());
            // One pixel of slack allows for rounding, e.g. a 601-pixel area gives 200 per window
            // with one left over.
            QVERIFY(qAbs(frames[i].height() - area.height() / 3) <= 1);
            if (i > 0)
                QCOMPARE(frames[i].top(), frames[i - 1].bottom() + 1);
        }
        // Cascade and Arrange icons only have to run without raising a dialog.
        QVERIFY(ChooseMenu(QStringLiteral("&Window"), QStringLiteral("&Cascade")));
        QVERIFY(ChooseMenu(QStringLiteral("&Window"), QStringLiteral("&Arrange icons")));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Documents of the same file name are told apart by the end of their folders' paths,
    // in the Window menu and the title bars, as long as another of that name is open.
    void documentsOfTheSameNameShowTheirFolders() {
        // Two index.htm files in folders a and b, two page.htm files whose paths differ only three
        // folders up (x and y), and one file whose name is unique.
        QTemporaryDir site;
        QStringList files;
        for (const char* name : {"a/index.htm", "b/index.htm", "x/deep/c/page.htm",
                                 "y/deep/c/page.htm", "alone.htm"}) {
            files << site.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(QFileInfo(files.last()).absolutePath()));
            QVERIFY(WriteBytes(files.last(), "<p>x</p>"));
        }
        // The files are passed at start-up and opened as documents, in this order.
        StartProgram(files);
        auto captions = [] {
            QStringList menu, titles;
            for (QAction* a : DropMenu(QStringLiteral("&Window"))->actions())
                if (a->text().startsWith(QLatin1Char('&')) && a->text().at(1).isDigit())
                    menu << a->text().mid(3);
            for (QMdiSubWindow* sub : FrameForm->MdiArea()->subWindowList(QMdiArea::CreationOrder))
                titles << sub->windowTitle().remove(QStringLiteral("[*]"));
            // When menu and titles agree the shared list is returned; otherwise both are labelled
            // so a failing comparison shows each.
            return menu == titles ? menu
                                  : QStringList{"menu:"} + menu + QStringList{"titles:"} + titles;
        };
        // Each suffix keeps as much of the folder path's end as needed to differ: "a" and "b"
        // suffice, while the page.htm pair share "deep/c" and so need "x/deep/c" and "y/deep/c";
        // alone.htm has none.
        QCOMPARE(captions(),
                 QStringList({QString::fromUtf8("index.htm \u2014 a"),
                              QString::fromUtf8("index.htm \u2014 b"),
                              QString::fromUtf8("page.htm \u2014 x/deep/c"),
                              QString::fromUtf8("page.htm \u2014 y/deep/c"), "alone.htm"}));
        // With b's document closed, a's index.htm is the only one of its name, so its caption
        // loses the suffix.
        FrameForm->FindDocument(files[1])->Close1Click(nullptr);
        QTRY_COMPARE(FrameForm->MDIChildCount(), 4);
        // Also waited for, since the captions are expected to update only after the close
        // completes.
        QTRY_COMPARE(captions().value(0), QStringLiteral("index.htm"));
    }

    // Help > Contents is expected to show the help window at its Contents anchor with the help
    // document's title.
    void helpContentsShowsTheHelpDocument() {
        ScriptedDialogs dialogs;
        StartProgram();
        QVERIFY(ChooseMenu(QStringLiteral("&Help"), QStringLiteral("&Contents")));
        THelpWindow* help = HelpWindow(FrameForm);
        QVERIFY(help->isVisible());
        QCOMPARE(help->Browser()->source().fragment(), QStringLiteral("Contents"));
        QCOMPARE(help->Browser()->documentTitle(), QStringLiteral("Brindle Html Editor Help"));

        // The help explains every menu command and every dialog.
        const QString text = help->Browser()->toPlainText();
        QVERIFY(NewDocument(dialogs));
        QList<QMenu*> menus{FrameForm->File1, FrameForm->Window1, FrameForm->Help1};
        menus += FrameForm->ActiveMDIChild()->MainMenu1;
        for (QMenu* menu : menus)
            for (QAction* a : menu->actions()) {
                // The caption without shortcut text and "&": "Save &as...\tCtrl+Shift+S" becomes
                // "Save as...".
                const QString caption =
                    a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                if (!a->isSeparator() && !a->text().isEmpty())
                    QVERIFY2(text.contains(caption), qPrintable(caption));
            }
        // Titles of the dialogs the help must explain.
        for (const char* dialog :
             {"Choose a template", "Open", "Save As", "Print", "Printer setup", "Save changes?",
              "Enter Target ID", "Select Target ID", "File Manager", "Find and Replace"})
            QVERIFY2(text.contains(QString::fromLatin1(dialog)), dialog);

        // Without the document the error is reported and the program goes on.
        brindle::testing::SetDataSearchPaths({FTemplates.path()});
        FrameForm->HelpFile.clear();
        // Answers the error box that the failed lookup is expected to show.
        dialogs.messageAnswers.push_back(ui::mbOK);
        QVERIFY(ChooseMenu(QStringLiteral("&Help"), QStringLiteral("&Contents")));
        QCOMPARE(dialogs.types.last(), ui::MsgType::Error);
        QVERIFY(dialogs.messages.last().startsWith(QStringLiteral("Cannot find the help file")));
        // Restored here because cleanup does not reset the search paths for later slots.
        brindle::testing::SetDataSearchPaths({FTemplates.path(), kSourceData});
        QCOMPARE(dialogs.unexpected, 0);
    }

    void aboutShowsTheNameLine() {
        ScriptedDialogs dialogs;
        StartProgram();
        QString nameLine;
        // Reads the product line from the about box before accepting it; any other dialog leaves
        // nameLine empty and the comparison fails.
        dialogs.execAnswers.push_back([&nameLine](QDialog* d) {
            if (auto* box = qobject_cast<TyfAboutBox*>(d))
                nameLine = box->ProductName->text();
            return int(QDialog::Accepted);
        });
        QVERIFY(ChooseMenu(QStringLiteral("&Help"), QStringLiteral("&About")));
        QCOMPARE(nameLine, QStringLiteral("Brindle Html Editor version 1.0.1.4"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Each row gives, for successive CutField calls, the field expected out and the rest of the
    // string left behind.
    void cutFieldWalksASeparatedList_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rests");
        // The rest keeps its leading separator, ",b,c", and the next call skips it.
        QTest::newRow("three fields")
            << "a,b,c" << QStringList{"a", "b", "c"} << QStringList{",b,c", ",c", ""};
        QTest::newRow("no separator")
            << "C:\\x\\iexplore.exe" << QStringList{"C:\\x\\iexplore.exe"} << QStringList{""};
        // A single leading comma is skipped, so the first field is "x"; the next row shows two
        // leading commas give one empty field.
        QTest::newRow("leading comma") << ",x,1" << QStringList{"x", "1"} << QStringList{",1", ""};
        QTest::newRow("two leading commas")
            << ",,x" << QStringList{"", "x"} << QStringList{",x", ""};
        // An empty string yields an empty field and leaves the rest empty.
        QTest::newRow("empty") << "" << QStringList{""} << QStringList{""};
    }

    void cutFieldWalksASeparatedList() {
        QFETCH(QString, input);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rests);
        QString s = input;
        for (int i = 0; i < fields.size(); ++i) {
            // Preset to "junk" so the comparison shows CutField overwrote the field, even with an
            // empty result.
            QString field = QStringLiteral("junk");
            CutField(s, QStringLiteral(","), field);
            QCOMPARE(field, fields[i]);
            QCOMPARE(s, rests[i]);
        }
    }

    // Builds a private freedesktop data and config tree in a temporary home: one desktop entry
    // whose Icon is the path of a red 32x32 PNG.
    void browserPictureComesFromTheDefaultHtmlHandler() {
        QTemporaryDir home;
        const QString apps = home.filePath(QStringLiteral("data/applications"));
        QVERIFY(QDir().mkpath(apps));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString png = home.filePath(QStringLiteral("browser.png"));
        QVERIFY(image.save(png));
        QVERIFY(WriteBytes(apps + QStringLiteral("/test-browser.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Test\nExec=true %u\nIcon=" +
                               QFile::encodeName(png) + "\n"));
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        // The system-wide directory variables point at a folder that does not exist, so installed
        // associations and desktop entries are not found.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.filePath(QStringLiteral("none"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home.filePath(QStringLiteral("none"))));
        // Puts the environment back however the slot leaves: the config home returns to the value
        // set in initTestCase and the other three are unset.
        auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qunsetenv("XDG_CONFIG_DIRS");
            qunsetenv("XDG_DATA_HOME");
            qunsetenv("XDG_DATA_DIRS");
        });

        // No association: the program's own picture stands in, and the button works.
        QCOMPARE(DefaultDesktopEntry(QStringLiteral("text/html")), QString());
        QVERIFY(DefaultBrowserIcon().isNull());
        {
            ScriptedDialogs dialogs;
            StartProgram();
            // Icons are compared as 30-pixel renderings, since QIcon has no equality of its own.
            QCOMPARE(
                FrameForm->ToolButton(QStringLiteral("ToolButton1"))->icon().pixmap(30).toImage(),
                ToolbarIcon(QStringLiteral("browser")).pixmap(30).toImage());
            QVERIFY(NewDocument(dialogs));
            dialogs.messageAnswers.push_back(ui::mbOK);
            ClickTool(QStringLiteral("ToolButton1"));
            // Browsing an unsaved document reports this message instead of starting a browser.
            QCOMPARE(dialogs.messages,
                     QStringList({"You must save file 'Untitled' before you can browse it!"}));
            // Ended here because the next start has to see the association written below.
            EndProgram();
        }

        // The first installed entry of the default list gives the picture.
        QVERIFY(
            WriteBytes(home.filePath(QStringLiteral("config/mimeapps.list")),
                       "[Added Associations]\ntext/html=other.desktop;\n"
                       "[Default Applications]\ntext/html=gone.desktop;test-browser.desktop;\n"));
        QCOMPARE(DefaultDesktopEntry(QStringLiteral("text/html")),
                 QStringLiteral("test-browser.desktop"));
        // The Icon value is returned as the absolute path of the PNG.
        QCOMPARE(DesktopEntryIcon(QStringLiteral("test-browser.desktop")), png);
        // Not ended in this slot; cleanup ends this second start.
        StartProgram();
        const QIcon icon = FrameForm->ToolButton(QStringLiteral("ToolButton1"))->icon();
        QVERIFY(!icon.isNull());
        // The centre pixel is red, so the button's picture came from the PNG.
        QCOMPARE(icon.pixmap(30, 30).toImage().pixelColor(15, 15), QColor(Qt::red));
    }
};

QTEST_MAIN(AppFrameTest)
#include "app_frame_test.moc"
