// SPDX-License-Identifier: GPL-3.0-or-later
// Document windows from the menus and tool buttons: New from a template, Open, Save, Save as,
// the close question, the browser preview and printing.
#include "app_support.h"

#include "frame/SaveChangesDialog.h"
#include "platform/PreviewFile.h"
#include "platform/Testing.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;
using namespace brindle::test;

namespace {

// Shipped templates, found from the test-data directory. init deletes the Templates folder the
// program reads before each test, so shippedTemplatesLoad copies these files into that folder
// instead of pointing the program at them.
const QString kSourceTemplates = QStringLiteral(BRINDLE_TESTDATA_DIR "/../../data/Templates");

// Counts the "~br" preview copies in a folder. QDir::System is added to Files so entries that are
// not plain files are counted too.
QStringList PreviewCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("~br*")}, QDir::Files | QDir::System);
}

} // namespace

// Drives the whole program through its menus and tool buttons, one program start per test.
// ScriptedDialogs answers each modal dialog from the queued execAnswers in order, and each message
// box from messageAnswers. It records the message texts and types, and it counts dialogs no answer
// was queued for in unexpected. Most tests end by checking that count is zero.
class AppDocumentsTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FData; // holds the Templates folder the program finds
    QTemporaryDir FSite; // the user's files
    QList<QUrl> FOpened; // what the browser was asked to open

    // The Templates folder inside FData. initTestCase makes FData the program's data search path,
    // so this is the folder that New lists.
    QString Templates() const { return FData.filePath(QStringLiteral("Templates")); }
    // Path of a file in the user's folder. cleanup empties that folder after every test, so names
    // such as "index.htm" can be reused by each test.
    QString Site(const QString& name) const { return FSite.filePath(name); }

    // Queues a file-dialog answer that picks path, then runs File > Open. It returns whatever
    // window is active afterwards, which need not be a new one: a failed open leaves the previous
    // window active, and openOfAFileThatFailsToLoadLeavesNoWindow relies on that. It returns null
    // only when the menu item cannot be chosen.
    TEditForm* Open(ScriptedDialogs& dialogs, const QString& path) {
        dialogs.execAnswers.push_back(ChooseFile(path));
        if (!ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Open...")))
            return nullptr;
        return FrameForm->ActiveMDIChild();
    }

private slots:
    // Runs once for the class. It sends the XDG config and cache folders into FConfig, so settings
    // and cached files written through the standard Linux locations stay out of the user's own.
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(FConfig.filePath(QStringLiteral("cache"))));
        brindle::testing::SetDataSearchPaths({FData.path()});
        // Browse opens nothing: each URL the program asks for is recorded in FOpened and reported
        // as opened, so the tests can check exactly which file was handed to the browser.
        brindle::testing::SetUrlOpener([this](const QUrl& url) {
            FOpened << url;
            return true;
        });
    }

    // Before each test the Templates folder is remade empty, so every test writes only the
    // templates it needs. The current directory is set to the user's folder;
    // openShowsTheFileAndRemembersIt moves it away on purpose.
    void init() {
        QDir(Templates()).removeRecursively();
        QVERIFY(QDir().mkpath(Templates()));
        FOpened.clear();
        QDir::setCurrent(FSite.path());
    }

    // Every document is marked unmodified first, so EndProgram closes the windows without asking
    // the close question, for which no answer is queued here.
    void cleanup() {
        if (FrameForm) {
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
            QVERIFY(EndProgram());
        }
        // The settings file holds the recent-files list. Removing it keeps one test's opens out of
        // the next test's RecentFiles checks.
        QFile::remove(TFrameForm::SettingsFile());
        QDir(FSite.path()).removeRecursively();
        QDir().mkpath(FSite.path());
    }

    // New lists the matching templates, fills an untitled window from the chosen one, and Save
    // routes that window through Save As. The template file itself is never written.
    void newListsTheTemplatesAndMakesAnUntitledDocument() {
        const QByteArray page = "<HTML>\n<BODY>\n<P>From the template</P>\n</BODY>\n</HTML>\n";
        QVERIFY(WriteBytes(Templates() + "/page.tpl", page));
        QVERIFY(WriteBytes(Templates() + "/Blank.TPL", ""));
        // Hidden files, other extensions and a folder named like a template are all left out of
        // the list. The match ignores case, so "Blank.TPL" is listed.
        QVERIFY(WriteBytes(Templates() + "/.hidden.tpl", "x"));
        QVERIFY(WriteBytes(Templates() + "/notes.txt", "x"));
        QVERIFY(QDir(Templates()).mkdir("folder.tpl"));
        QVERIFY(WriteBytes(Templates() + QStringLiteral("/\u00e4rger.tpl"), ""));
        QVERIFY(WriteBytes(Templates() + "/Zed.tpl", ""));

        // Sorted as the file manager sorts, by the user's locale: letters with accents
        // among the others.
        const QLocale before;
        // With a fixed English locale the expected order does not depend on the machine. The
        // accented name sorts with the a's, first, instead of after "Zed" as it would by code
        // point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const auto restoreLocale = qScopeGuard([before] { QLocale::setDefault(before); });
        ScriptedDialogs dialogs;
        StartProgram();
        QStringList listed;
        // ChooseTemplate copies the names the chooser shows into listed and picks "page.tpl".
        dialogs.execAnswers.push_back(ChooseTemplate("page.tpl", &listed));
        ClickTool("ToolButton10");
        QCOMPARE(listed, QStringList({QStringLiteral("\u00e4rger.tpl"), "Blank.TPL", "page.tpl",
                                      "Zed.tpl"}));
        // The two extra templates are removed here so that the list at the next New is exactly
        // "Blank.TPL", "later.tpl" and "page.tpl".
        QVERIFY(QFile::remove(Templates() + QStringLiteral("/\u00e4rger.tpl")));
        QVERIFY(QFile::remove(Templates() + "/Zed.tpl"));
        TEditForm* form = FrameForm->ActiveMDIChild();
        QVERIFY(form);
        QCOMPARE(form->FileName, QStringLiteral("Untitled"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Untitled 1"));
        QVERIFY(form->PreviewFileName.isEmpty());
        // The editor shows the template's LF line ends as CR LF. The save further down writes LF
        // again, so line ends come back as they were read.
        QCOMPARE(form->Editor->Text(), QString::fromLatin1(page).replace("\n", "\r\n"));
        // A page made from a template starts unmodified and does not go into the recent-files
        // list.
        QVERIFY(!form->Editor->Modified());
        QVERIFY(FrameForm->RecentFiles().isEmpty());

        // A template added while the program runs is listed at the next New; Cancel makes
        // nothing.
        QVERIFY(WriteBytes(Templates() + "/later.tpl", "x"));
        // The chooser is answered with a cancel after its names are recorded, so the window count
        // stays at 1.
        dialogs.execAnswers.push_back(ListTemplates(&listed));
        QVERIFY(ChooseMenu("&File", "&New"));
        QCOMPARE(FrameForm->MDIChildCount(), 1);
        QCOMPARE(listed, QStringList({"Blank.TPL", "later.tpl", "page.tpl"}));

        // Save asks for a name; the template stays as it was.
        const QString saved = Site("mine.htm");
        QStringList proposed;
        // Cancel on the Save As dialog records the name it proposed. Nothing is saved and the
        // editor stays unmodified.
        dialogs.execAnswers.push_back(Cancel(&proposed));
        ClickTool("ToolButton12");
        // The proposed name is compared by its base name only, so the folder and extension it was
        // given do not matter here.
        QCOMPARE(QFileInfo(proposed.value(0)).completeBaseName(), QStringLiteral("Untitled"));
        QVERIFY(form->Editor->Modified() == false);
        QTest::keyClicks(form->Editor, "Edited ");
        // The untitled document has no file yet, so this Save goes through the file dialog again,
        // this time answered with a name.
        dialogs.execAnswers.push_back(ChooseFile(saved));
        ClickTool("ToolButton12");
        QCOMPARE(ReadBytes(saved), "Edited " + page);
        QCOMPARE(ReadBytes(Templates() + "/page.tpl"), page);
        QCOMPARE(form->FileName, saved);
        QCOMPARE(form->windowTitle(), QStringLiteral("mine.htm"));
        // Save As under a new name does not add that name to the recent files either. Only Open
        // did so in these tests.
        QVERIFY(FrameForm->RecentFiles().isEmpty());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Each row lists, in order, the messages expected before New gives up.
    void newWithoutATemplate_data() {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QStringList>("messages");
        // Templates folder present but empty: only the no-selection error is shown.
        QTest::newRow("empty folder") << true << QStringList{"No template was selected."};
        // The error is reported, the dialog still opens, and OK with nothing chosen fails.
        QTest::newRow("no folder")
            << false
            << QStringList{"The Templates folder was not found", "No template was selected."};
    }

    void newWithoutATemplate() {
        QFETCH(bool, folderExists);
        QFETCH(QStringList, messages);
        // Without the folder, the chooser first reports it missing and then still opens.
        if (!folderExists)
            QDir(Templates()).removeRecursively();
        ScriptedDialogs dialogs;
        StartProgram();
        // One OK for each error box that can appear.
        dialogs.messageAnswers = {ui::mbOK, ui::mbOK};
        // listed starts non-empty, so the isEmpty check below proves the chooser really showed an
        // empty list.
        QStringList listed{"stale"};
        dialogs.execAnswers.push_back(ChooseTemplate("", &listed));
        QVERIFY(ChooseMenu("&File", "&New"));
        QVERIFY(listed.isEmpty());
        QCOMPARE(dialogs.messages.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i) {
            // Only the start of each message is compared, since the folder error continues with
            // more text after the part checked.
            QVERIFY2(dialogs.messages[i].startsWith(messages[i]), qPrintable(dialogs.messages[i]));
            QCOMPARE(dialogs.types[i], ui::MsgType::Error);
        }
        // No empty window is left behind.
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The chooser opens with the first template chosen: Enter, or a double click anywhere in
    // the list, makes a page from it.
    void templateChooserIsReadyForEnter_data() {
        // The two ways to accept the chooser without picking a name first.
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("double click below the names") << false;
    }
    // The chooser is shown directly rather than through New, so the key press or click reaches the
    // real dialog and not a scripted answer.
    void templateChooserIsReadyForEnter() {
        QFETCH(bool, byEnter);
        // "b.tpl" is written first, so the template chosen at start is the first by name, not the
        // first created.
        QVERIFY(WriteBytes(Templates() + "/b.tpl", "x"));
        QVERIFY(WriteBytes(Templates() + "/a.tpl", "x"));
        ScriptedDialogs dialogs;
        StartProgram();
        TemplateDialog->FormShow(TemplateDialog);
        TemplateDialog->show();
        QVERIFY(QTest::qWaitForWindowActive(TemplateDialog));
        QWidget* viewport = TemplateDialog->FileListBox1->viewport();
        if (byEnter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseDClick(viewport, Qt::LeftButton, {},
                               QPoint(viewport->width() / 2, viewport->height() - 5));
        QCOMPARE(TemplateDialog->result(), int(QDialog::Accepted));
        QVERIFY(!TemplateDialog->isVisible());
        QCOMPARE(QFileInfo(TemplateDialog->FileName()).fileName(), QStringLiteral("a.tpl"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Each template shipped with the program must load into a page through New.
    void shippedTemplatesLoad() {
        QDir(Templates()).removeRecursively();
        QVERIFY(QDir().mkpath(Templates()));
        const QStringList shipped = QDir(kSourceTemplates).entryList({"*.tpl"}, QDir::Files);
        // Exactly five shipped templates are expected; adding or removing one changes this count.
        QCOMPARE(shipped.size(), 5);
        for (const QString& name : shipped)
            QVERIFY(QFile::copy(kSourceTemplates + "/" + name, Templates() + "/" + name));
        ScriptedDialogs dialogs;
        StartProgram();
        for (const QString& name : shipped) {
            dialogs.execAnswers.push_back(ChooseTemplate(name));
            QVERIFY(ChooseMenu("&File", "&New"));
            const QString text = FrameForm->ActiveMDIChild()->Editor->Text();
            // A page must hold a title tag or a CSS rule. The file name is printed on failure.
            QVERIFY2(text.contains("<title>", Qt::CaseInsensitive) || text.contains("body {"),
                     qPrintable(name));
        }
        // Each New opened its own window, one per template.
        QCOMPARE(FrameForm->MDIChildCount(), 5);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Open shows the file, remembers it, and reuses the window when the same file is opened again.
    void openShowsTheFileAndRemembersIt() {
        const QString page = Site("index.htm");
        QVERIFY(WriteBytes(page, "<P>Hello</P>\n"));
        // The process directory is moved away from the file's folder. The preview folder check
        // below then proves the preview follows the document, not the current directory.
        QDir::setCurrent(QDir::tempPath());
        ScriptedDialogs dialogs;
        StartProgram();
        // seen records the file dialog's filters, default suffix and mode.
        FileDialogSeen seen;
        dialogs.execAnswers.push_back(ChooseFile(page, &seen));
        ClickTool("ToolButton11");
        TEditForm* form = FrameForm->ActiveMDIChild();
        QVERIFY(form);
        QCOMPARE(seen.nameFilters,
                 QStringList({"HTML (*.htm *.html)", "Style sheets (*.css)", "Templates (*.tpl)",
                              "ASP (*.asp)", "All files (*)"}));
        QCOMPARE(seen.defaultSuffix, QStringLiteral("htm"));
        QCOMPARE(seen.fileMode, QFileDialog::AnyFile); // the file need not exist
        QCOMPARE(form->FileName, page);
        QCOMPARE(form->windowTitle(), QStringLiteral("index.htm"));
        // The file's LF shows as CR LF in the editor, and the cursor starts at offset 0.
        QCOMPARE(form->Editor->Text(), QStringLiteral("<P>Hello</P>\r\n"));
        QCOMPARE(form->Editor->SelStart(), 0);
        QVERIFY(!form->Editor->Modified());
        const QFileInfo preview(form->PreviewFileName);
        QCOMPARE(preview.absolutePath(), FSite.path());
        // The preview name is chosen at Open: "~br…htm" beside the document. It is only written
        // when Browse runs.
        QVERIFY(preview.fileName().startsWith("~br") && preview.fileName().endsWith(".htm"));
        QCOMPARE(FrameForm->RecentFiles(), QStringList({page}));
        // The process stays in the folder it was started in.
        QCOMPARE(QDir::currentPath(), QDir::tempPath());

        // The same file again: its window comes to the front, no second one; one recent entry.
        FrameForm->CreateEditForm();
        TEditForm* again = Open(dialogs, page);
        QCOMPARE(again, form);
        QCOMPARE(FrameForm->MDIChildCount(), 2);
        QCOMPARE(FrameForm->RecentFiles(), QStringList({page}));
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A file that is not UTF-8 is read as Windows-1252: the status bar says so with the
    // line of the first byte that is not UTF-8, and a save keeps the bytes as they were.
    void aFileReadAsWindows1252SaysSo_data() {
        // Each row gives file bytes and the line expected in the status message.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line"); // 0: UTF-8, nothing said
        QTest::newRow("UTF-8") << QByteArray("<p>caf\xC3\xA9</p>\n") << 0;
        QTest::newRow("LF") << QByteArray("<p>one</p>\n<p>caf\xE9</p>\n<p>\x93q\x94</p>\n") << 2;
        QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n\x93q\x94") << 3;
        QTest::newRow("CR") << QByteArray("a\rb\rc\xE9") << 3;
        QTest::newRow("first byte") << QByteArray("\xE9t\xE9") << 1;
    }

    // Each row's message is checked, then a one-character edit is saved.
    void aFileReadAsWindows1252SaysSo() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        const QString page = Site("old.htm");
        QVERIFY(WriteBytes(page, bytes));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        QVERIFY(form);
        const QString said = FrameForm->statusBar()->currentMessage();
        // With valid UTF-8 the status bar must not mention the fallback at all.
        if (line == 0) {
            QVERIFY2(!said.contains("Windows-1252"), qPrintable(said));
        } else {
            QCOMPARE(said, QStringLiteral("old.htm is not UTF-8 (line %1 holds the first byte "
                                          "that is not), so it was read as Windows-1252; "
                                          "saving keeps its bytes.")
                               .arg(line));
        }
        // "x" is typed at offset 0. The saved file must be "x" followed by the original bytes, so
        // the Windows-1252 text and its line ends are written back unchanged.
        QTest::keyClicks(form->Editor, "x");
        ClickTool("ToolButton12");
        QCOMPARE(ReadBytes(page), "x" + bytes);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A page of one 10007-byte line still gets syntax colouring.
    void minifiedPageOpensColoured() {
        const QString page = Site("minified.htm");
        const QByteArray text = "<P>" + QByteArray(10000, 'a') + "</P>";
        QVERIFY(WriteBytes(page, text));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        QVERIFY(form);
        QCOMPARE(form->Editor->Text(), QString::fromLatin1(text));
        QVERIFY(form->Editor->LastLoadColoured());
        // Offsets 0 and 10004 lie inside the tags; 10004 is in "</P>", which starts at 3 + 10000 =
        // 10003. Offset 3 is the first 'a' of the text.
        QVERIFY(form->Editor->FormatAt(0).bold);
        QVERIFY(!form->Editor->FormatAt(3).bold);
        QVERIFY(form->Editor->FormatAt(10004).bold);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Files that must fail to open, with the reason expected at the end of the error message.
    void openOfAFileThatFailsToLoadLeavesNoWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // after "Cannot open file "<path>". "
        QTest::newRow("folder") << "folder"
                                << "It is a folder.";
        // For NUL bytes the reason text is not pinned down; only the file name is checked.
        QTest::newRow("NUL bytes") << "nul"
                                   << "";
        QTest::newRow("dangling link") << "link"
                                       << "It does not exist.";
        // Root can read a file with no permission bits, so that row exists only for other users.
        if (::geteuid() != 0)
            QTest::newRow("unreadable") << "unreadable"
                                        << "You have no permission to open it.";
    }

    // A failed Open adds no window, leaves the active window as it was, shows one error and does
    // not add the file to the recent files.
    void openOfAFileThatFailsToLoadLeavesNoWindow() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = Site("bad.htm");
        // The length is given because the constructor without it would stop at the embedded NUL.
        const QByteArray nul("<P>a\0b</P>", 10);
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "link")
            QVERIFY(QFile::link(Site("gone.htm"), path));
        else
            QVERIFY(WriteBytes(path, kind == "nul" ? nul : QByteArray("<P>secret</P>")));
        if (kind == "unreadable")
            QVERIFY(QFile::setPermissions(path, {}));
        QVERIFY(WriteBytes(Site("one.htm"), "1"));
        QVERIFY(WriteBytes(Site("two.htm"), "2"));
        QVERIFY(WriteBytes(Site("three.htm"), "3"));
        ScriptedDialogs dialogs;
        StartProgram();
        // Three documents, the second of them active.
        QVERIFY(Open(dialogs, Site("one.htm")));
        TEditForm* first = Open(dialogs, Site("two.htm"));
        QVERIFY(Open(dialogs, Site("three.htm")));
        // The middle window is made active by hand, since Open left the last one, "three.htm",
        // active.
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        QCOMPARE(FrameForm->ActiveMDIChild(), first);

        dialogs.messageAnswers = {ui::mbOK};
        // Open returns the still-active middle window: the failed file made no window and moved no
        // focus.
        QCOMPARE(Open(dialogs, path), first);
        // QTRY gives any deferred close time to run before the count is read.
        QTRY_COMPARE(FrameForm->MDIChildCount(), 3);
        QCOMPARE(FrameForm->ActiveMDIChild(), first);
        QCOMPARE(dialogs.types, QList<ui::MsgType>({ui::MsgType::Error}));
        QVERIFY(dialogs.messages[0].contains("bad.htm"));
        if (!reason.isEmpty())
            QCOMPARE(dialogs.messages[0],
                     QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
        QVERIFY(!FrameForm->RecentFiles().contains(path));
        if (kind == "nul")
            QCOMPARE(ReadBytes(path), nul);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Opening a name that does not exist gives an empty window under that name. Only Save creates
    // the file.
    void openOfANewNameGivesAnEmptyWindowThatSaveCreates() {
        ScriptedDialogs dialogs;
        StartProgram();
        // One OK for the "does not exist yet" information box.
        dialogs.messageAnswers = {ui::mbOK};
        // Typed without an extension: ".htm" is added.
        TEditForm* form = Open(dialogs, Site("fresh"));
        QVERIFY(form);
        const QString path = Site("fresh.htm");
        QCOMPARE(form->FileName, path);
        QCOMPARE(form->windowTitle(), QStringLiteral("fresh.htm"));
        QCOMPARE(dialogs.types, QList<ui::MsgType>({ui::MsgType::Information}));
        QVERIFY(dialogs.messages[0].contains("does not exist yet"));
        QVERIFY(form->Editor->Text().isEmpty());
        // Nothing is created on disk until Save.
        QVERIFY(!QFile::exists(path));
        // The end tag comes by itself.
        QTest::keyClicks(form->Editor, "<P>new");
        QVERIFY(ChooseMenu("&File", "&Save"));
        QCOMPARE(ReadBytes(path), QByteArray("<P>new</P>"));
        QVERIFY(!form->Editor->Modified());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Save As writes the text under the new name, renames the window and its preview, and leaves
    // the old file and the recent list as they were.
    void saveAsMovesTheDocumentToItsNewName() {
        const QString page = Site("index.htm");
        QVERIFY(WriteBytes(page, "<P>one</P>\n"));
        QVERIFY(QDir().mkdir(Site("other")));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        QVERIFY(form);
        // The cursor starts at 0, so the text becomes "X<P>one</P>\n".
        QTest::keyClicks(form->Editor, "X");

        // Cancel changes nothing.
        QStringList proposed;
        dialogs.execAnswers.push_back(Cancel(&proposed));
        QVERIFY(ChooseMenu("&File", "Save &as..."));
        // The dialog proposes the document's current full path.
        QCOMPARE(proposed, QStringList({page}));
        QCOMPARE(form->FileName, page);
        QVERIFY(form->Editor->Modified());

        // A read-only file is refused and the dialog asked again.
        const QString locked = Site("locked.htm");
        QVERIFY(WriteBytes(locked, "keep"));
        // Owner and group may only read the file, so saving over it is refused.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup));
        // The answers queue in the order they are used: first dialog picks the locked file, OK
        // closes the refusal, second dialog picks the new name without extension.
        dialogs.execAnswers.push_back(ChooseFile(locked));
        dialogs.messageAnswers.push_back(ui::mbOK);
        const QString moved = Site("other/moved.htm");
        dialogs.execAnswers.push_back(ChooseFile(Site("other/moved")));
        QVERIFY(ChooseMenu("&File", "Save &as..."));
        // Named once, by its name: the dialog shows its folder.
        QCOMPARE(dialogs.messages,
                 QStringList({"\"locked.htm\" is set to read-only.\nTry again with a different "
                              "file name."}));
        QCOMPARE(ReadBytes(locked), QByteArray("keep"));
        QCOMPARE(form->FileName, moved);
        QCOMPARE(form->windowTitle(), QStringLiteral("moved.htm"));
        // The preview name moves into the new folder along with the document.
        QCOMPARE(QFileInfo(form->PreviewFileName).absolutePath(), Site("other"));
        QCOMPARE(ReadBytes(moved), QByteArray("X<P>one</P>\n"));
        QCOMPARE(ReadBytes(page), QByteArray("<P>one</P>\n"));
        QVERIFY(!form->Editor->Modified());
        // The recent list still holds only the name that was opened.
        QCOMPARE(FrameForm->RecentFiles(), QStringList({page}));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // One row per answer to the close question, giving which file is written and whether the
    // window stays.
    void closeQuestion_data() {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveAsCancelled");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("No") << false << int(ui::mbNo) << false << true << QByteArray("old")
                            << false;
        QTest::newRow("Cancel") << false << int(ui::mbCancel) << false << false << QByteArray("old")
                                << false;
        // "new" is typed at offset 0, so a saved file reads "newold".
        QTest::newRow("Yes") << false << int(ui::mbYes) << false << true << QByteArray("newold")
                             << false;
        QTest::newRow("Yes, untitled, saved")
            << true << int(ui::mbYes) << false << true << QByteArray("new") << false;
        // The changes are not lost: the window stays.
        QTest::newRow("Yes, untitled, Save as cancelled")
            << true << int(ui::mbYes) << true << false << QByteArray() << false;
        // The error is reported and the window stays with its changes.
        QTest::newRow("Yes, save fails")
            << false << int(ui::mbYes) << false << false << QByteArray() << true;
    }

    void closeQuestion() {
        QFETCH(bool, untitled);
        QFETCH(int, answer);
        QFETCH(bool, saveAsCancelled);
        QFETCH(bool, closes);
        QFETCH(QByteArray, fileAfter);
        QFETCH(bool, saveFails);
        // When the save must fail, the page sits in a folder that is deleted after it is opened,
        // so there is nowhere to write it.
        const QString page = Site(saveFails ? "gone/page.htm" : "page.htm");
        QVERIFY(QDir().mkpath(QFileInfo(page).absolutePath()));
        // Template used by the untitled rows.
        QVERIFY(WriteBytes(Templates() + "/t.tpl", ""));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = nullptr;
        if (untitled) {
            dialogs.execAnswers.push_back(ChooseTemplate("t.tpl"));
            QVERIFY(ChooseMenu("&File", "&New"));
            form = FrameForm->ActiveMDIChild();
        } else {
            QVERIFY(WriteBytes(page, "old"));
            form = Open(dialogs, page);
        }
        QVERIFY(form);
        QTest::keyClicks(form->Editor, "new");
        if (saveFails)
            QVERIFY(QDir(Site("gone")).removeRecursively());
        // Answers in the order asked: the close question, then OK for the save error, then the
        // Save As dialog for an untitled window.
        dialogs.messageAnswers.push_back(answer);
        if (saveFails)
            dialogs.messageAnswers.push_back(ui::mbOK);
        if (untitled)
            dialogs.execAnswers.push_back(saveAsCancelled ? Cancel() : ChooseFile(page));
        // QPointer becomes null if the window is deleted, so the check below never reads a
        // destroyed form.
        QPointer<TEditForm> watch(form);
        QVERIFY(ChooseMenu("&File", "&Close"));
        // The question names the full path, or "Untitled" for a page from a template.
        QCOMPARE(dialogs.messages.value(0),
                 "Save changes to " + (untitled ? "Untitled" : page) + "?");
        QCOMPARE(dialogs.types[0], ui::MsgType::Confirmation);
        QCOMPARE(dialogs.messages.size(), saveFails ? 2 : 1);
        if (saveFails)
            QCOMPARE(dialogs.types[1], ui::MsgType::Error);
        QTRY_COMPARE(FrameForm->MDIChildCount(), closes ? 0 : 1);
        if (!closes)
            QVERIFY(watch && watch->Editor->Modified());
        // The rows with an empty fileAfter are those where page does not exist at the end: it was
        // never saved, or its folder is gone.
        QCOMPARE(ReadBytes(page), fileAfter);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Exit with several modified documents asks once, listing them with a box each. Cancel
    // keeps everything; Discard All ends without a save; Save All (Save Selected once a box
    // is cleared) saves the checked ones and ends, unless a Save As is cancelled.
    void exitAsksOnceAboutSeveralModifiedDocuments_data() {
        // button is the object name of the button clicked in the save-changes dialog.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<bool>("withUntitled");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QByteArray>("aAfter");
        QTest::addColumn<QByteArray>("bAfter");
        QTest::newRow("cancel") << "CancelButton" << false << false << false << QByteArray("a")
                                << QByteArray("b");
        QTest::newRow("discard all")
            << "DiscardButton" << false << false << true << QByteArray("a") << QByteArray("b");
        QTest::newRow("save all") << "SaveButton" << false << false << true << QByteArray("xa")
                                  << QByteArray("xb");
        // The first box, for a.htm, is cleared, so only b.htm is saved.
        QTest::newRow("save selected")
            << "SaveButton" << true << false << true << QByteArray("a") << QByteArray("xb");
        // An untitled third document is added and its Save As is cancelled. a and b are saved
        // anyway, but the program keeps running.
        QTest::newRow("save as cancelled")
            << "SaveButton" << false << true << false << QByteArray("xa") << QByteArray("xb");
    }

    // Exit with several modified documents shows one list dialog and acts on the chosen button.
    void exitAsksOnceAboutSeveralModifiedDocuments() {
        QFETCH(QString, button);
        QFETCH(bool, clearFirst);
        QFETCH(bool, withUntitled);
        QFETCH(bool, ends);
        QFETCH(QByteArray, aAfter);
        QFETCH(QByteArray, bAfter);
        const QString a = Site("a.htm");
        const QString b = Site("b.htm");
        const QString unchanged = Site("c.htm");
        // Each file holds its base name: "a", "b" and "c".
        for (const QString& f : {a, b, unchanged})
            QVERIFY(WriteBytes(f, QFileInfo(f).baseName().toLatin1()));
        ScriptedDialogs dialogs;
        StartProgram();
        QStringList expected;
        for (const QString& f : {a, b}) {
            QTest::keyClicks(Open(dialogs, f)->Editor, "x");
            // Files are listed by their full path in native separators.
            expected << QDir::toNativeSeparators(f);
        }
        // The unmodified document is open but must not appear in the list.
        QVERIFY(Open(dialogs, unchanged));
        if (withUntitled) {
            TEditForm* untitled = FrameForm->CreateEditForm();
            QTest::keyClicks(untitled->Editor, "u");
            // An untitled document is listed by its window title.
            expected << untitled->windowTitle();
        }
        QStringList listed;
        QString saveCaption;
        // Answer for the list dialog: it records the entries and the Save caption, clears the
        // first box when asked, clicks the row's button and returns the dialog's own result.
        dialogs.execAnswers.push_back([&](QDialog* d) {
            auto* question = qobject_cast<TSaveChangesDlg*>(d);
            // Any other dialog in this slot is rejected.
            if (!question)
                return int(QDialog::Rejected);
            for (int i = 0; i < question->Documents->count(); ++i)
                listed << question->Documents->item(i)->text();
            if (clearFirst)
                question->Documents->item(0)->setCheckState(Qt::Unchecked);
            saveCaption = question->SaveButton->text();
            question->findChild<QPushButton*>(button)->click();
            return question->result();
        });
        // Cancel for the untitled document's Save As.
        if (withUntitled)
            dialogs.execAnswers.push_back(Cancel());
        QVERIFY(ChooseMenu("&File", "E&xit"));
        QCOMPARE(listed, expected);
        QCOMPARE(saveCaption,
                 clearFirst ? QStringLiteral("&Save Selected") : QStringLiteral("&Save All"));
        // A visible main window means the program did not end.
        QCOMPARE(FrameForm->isVisible(), !ends);
        QCOMPARE(ReadBytes(a), aAfter);
        QCOMPARE(ReadBytes(b), bAfter);
        QCOMPARE(ReadBytes(unchanged), QByteArray("c"));
        // No question of its own for any document.
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.unexpected, 0);
        // Every queued answer was used, so each dialog expected ran exactly once.
        QVERIFY(dialogs.execAnswers.empty());
        if (ends)
            TApplication::DestroyForms();
    }

    // With one modified document, exit asks the question of that document alone.
    void exitAsksAboutASingleModifiedDocumentByItself() {
        // With one modified document out of two, Exit asks that document's own question instead of
        // showing the list.
        const QString a = Site("a.htm");
        const QString b = Site("b.htm");
        QVERIFY(WriteBytes(a, "a"));
        QVERIFY(WriteBytes(b, "b"));
        ScriptedDialogs dialogs;
        StartProgram();
        QTest::keyClicks(Open(dialogs, a)->Editor, "x");
        QVERIFY(Open(dialogs, b));
        // Cancel keeps the program running.
        dialogs.messageAnswers = {ui::mbCancel};
        QVERIFY(ChooseMenu("&File", "E&xit"));
        QVERIFY(FrameForm->isVisible());
        QCOMPARE(dialogs.messages, QStringList{"Save changes to " + a + "?"});
        // The question is asked again during EndProgram; Yes saves "x" in front of "a".
        dialogs.messageAnswers = {ui::mbYes};
        QVERIFY(EndProgram());
        QCOMPARE(ReadBytes(a), QByteArray("xa"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Browse writes the editor text to the preview copy, hands its URL to the browser, and leaves
    // the document's file and modified state alone.
    void browseWritesAPreviewCopyAndLeavesTheDocumentAlone() {
        const QString page = Site("index.htm");
        QVERIFY(WriteBytes(page, "<P>saved</P>"));
        QVERIFY(WriteBytes(Templates() + "/t.tpl", "<P>t</P>"));
        ScriptedDialogs dialogs;
        StartProgram();

        // Untitled: the must-save message, and nothing written.
        dialogs.execAnswers.push_back(ChooseTemplate("t.tpl"));
        QVERIFY(ChooseMenu("&File", "&New"));
        // ToolButton1 is Browse. An untitled page cannot be browsed, and one OK closes the
        // message.
        dialogs.messageAnswers = {ui::mbOK};
        ClickTool("ToolButton1");
        QCOMPARE(dialogs.messages,
                 QStringList({"You must save file 'Untitled' before you can browse it!"}));
        QCOMPARE(dialogs.types[0], ui::MsgType::Information);
        QVERIFY(FOpened.isEmpty());

        TEditForm* form = Open(dialogs, page);
        QTest::keyClicks(form->Editor, "edit ");
        ClickTool("ToolButton1");
        const QString preview = form->PreviewFileName;
        // Exactly one URL was opened, that of the preview copy. The copy holds the edited text
        // while the file keeps the saved text.
        QCOMPARE(FOpened, QList<QUrl>({QUrl::fromLocalFile(preview)}));
        QCOMPARE(ReadBytes(preview), QByteArray("edit <P>saved</P>"));
        QCOMPARE(ReadBytes(page), QByteArray("<P>saved</P>"));
        QVERIFY(form->Editor->Modified());
        QCOMPARE(form->FileName, page);

        // A second Browse rewrites the same copy; closing the window deletes it.
        QTest::keyClicks(form->Editor, "more ");
        ClickTool("ToolButton1");
        QCOMPARE(form->PreviewFileName, preview);
        QCOMPARE(ReadBytes(preview), QByteArray("edit more <P>saved</P>"));
        // Still a single "~br" copy in the folder after two Browses.
        QCOMPARE(PreviewCopies(FSite.path()).size(), 1);
        // No to the close question, since the document is modified.
        dialogs.messageAnswers.push_back(ui::mbNo);
        QVERIFY(ChooseMenu("&File", "&Close"));
        // The copy goes when the window closes; QTRY waits for the close to finish.
        QTRY_VERIFY(!QFile::exists(preview));

        // A copy left by a window still open when the program ends goes with it.
        form = Open(dialogs, page);
        ClickTool("ToolButton1");
        QVERIFY(QFile::exists(form->PreviewFileName));
        QVERIFY(EndProgram());
        QCOMPARE(PreviewCopies(FSite.path()), QStringList());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Browse never writes through a symlink at the preview name: a new name is chosen and the
    // link's target keeps its bytes.
    void browseNeverWritesThroughALinkOrOverAFileItDidNotMake() {
        const QString page = Site("index.htm");
        const QString victim = Site("victim.txt");
        QVERIFY(WriteBytes(page, "<P>page</P>"));
        QVERIFY(WriteBytes(victim, "precious"));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        const QString planned = form->PreviewFileName;
        // A symlink is placed at the planned preview name before the first Browse.
        QVERIFY(QFile::link(victim, planned));

        ClickTool("ToolButton1");
        QVERIFY(form->PreviewFileName != planned);
        QCOMPARE(ReadBytes(form->PreviewFileName), QByteArray("<P>page</P>"));
        QCOMPARE(ReadBytes(victim), QByteArray("precious"));

        // The copy swapped for a link between two Browses: a new copy is made.
        const QString first = form->PreviewFileName;
        QVERIFY(QFile::remove(first));
        QVERIFY(QFile::link(victim, first));
        ClickTool("ToolButton1");
        QVERIFY(form->PreviewFileName != first);
        QCOMPARE(ReadBytes(victim), QByteArray("precious"));
        QVERIFY(EndProgram());
        // Ending the program leaves both links where they are, and their target still reads
        // "precious".
        QVERIFY(QFileInfo(planned).isSymLink() && QFileInfo(first).isSymLink());
        QCOMPARE(ReadBytes(victim), QByteArray("precious"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The preview of a private document is private too; the previews a crashed run left
    // go at the next start, but not a file that took the name since, nor another running
    // program's.
    void previewIsNoMoreReadableThanTheDocumentAndCrashLeftoversGo() {
        const QString page = Site("private.htm");
        QVERIFY(WriteBytes(page, "<P>secret</P>"));
        // The document may only be read and written by its owner.
        QVERIFY(QFile::setPermissions(page, QFile::ReadOwner | QFile::WriteOwner));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        ClickTool("ToolButton1");
        const QString preview = form->PreviewFileName;
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(preview).constData(), &st), 0);
        // With setuid, setgid and sticky bits masked in, the preview must carry exactly mode 0600,
        // like the document.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QVERIFY(EndProgram());

        // Copies listed by runs that are gone: one still ours, one whose name a new file took.
        const QString ours = Site("~br1.htm");
        const QString replaced = Site("~br2.htm");
        QVERIFY(WriteBytes(ours, "left"));
        QVERIFY(WriteBytes(replaced, "left"));
        QProcess gone; // a process that has ended gives a number no run holds
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        // processId() is 0 once the process is no longer running; the fixed number is used then.
        const qint64 dead = gone.processId() ? gone.processId() : 999999;
        // One list line: process id, device, inode and path. Device and inode tell whether the
        // file at that path is still the one listed.
        auto entry = [](qint64 pid, const QString& path) {
            struct stat s {};
            ::stat(QFile::encodeName(path).constData(), &s);
            return QByteArray::number(pid) + ' ' + QByteArray::number(quint64(s.st_dev)) + ' ' +
                   QByteArray::number(quint64(s.st_ino)) + ' ' + QFile::encodeName(path) + '\n';
        };
        // A third entry belongs to process 1, which is running, so its entry must be kept.
        QByteArray list = entry(dead, ours) + entry(dead, replaced) + entry(1, Site("~br3.htm"));
        // The rename gives "~br2.htm" a new inode after its entry was recorded, so the entry no
        // longer matches the file there.
        QVERIFY(WriteBytes(Site("other"), "someone else's"));
        QCOMPARE(::rename(QFile::encodeName(Site("other")).constData(),
                          QFile::encodeName(replaced).constData()),
                 0);
        QVERIFY(QDir().mkpath(QFileInfo(ui::PreviewFile::ListFileName()).absolutePath()));
        QVERIFY(WriteBytes(ui::PreviewFile::ListFileName(), list));
        // Only the file whose inode still matches its entry is removed.
        ui::PreviewFile::RemoveLeftovers();
        QVERIFY(!QFile::exists(ours));
        QCOMPARE(ReadBytes(replaced), QByteArray("someone else's"));
        // The rewritten list now begins with the entry of process 1.
        QVERIFY(ReadBytes(ui::PreviewFile::ListFileName()).startsWith("1 "));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Save on a file without write permission says so and offers Save As.
    void saveOfAReadOnlyFileOffersSaveAs() {
        // Save on a read-only file asks whether to save under another name. No keeps everything;
        // Yes goes through Save As.
        const QString page = Site("readonly.htm");
        QVERIFY(WriteBytes(page, "<P>old</P>"));
        QVERIFY(QFile::setPermissions(page, QFile::ReadOwner | QFile::ReadGroup));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        QTest::keyClicks(form->Editor, "new ");
        // No to the read-only question.
        dialogs.messageAnswers = {ui::mbNo};
        QVERIFY(ChooseMenu("&File", "&Save"));
        QCOMPARE(dialogs.messages,
                 QStringList({page + " is read-only.\nSave it under another name?"}));
        QCOMPARE(ReadBytes(page), QByteArray("<P>old</P>"));
        QVERIFY(form->Editor->Modified());

        const QString copy = Site("copy.htm");
        // Yes, then the Save As dialog picks the copy.
        dialogs.messageAnswers = {ui::mbYes};
        dialogs.execAnswers.push_back(ChooseFile(copy));
        QVERIFY(ChooseMenu("&File", "&Save"));
        QCOMPARE(ReadBytes(copy), QByteArray("new <P>old</P>"));
        // The document now belongs to the copy, and the read-only file is unchanged.
        QCOMPARE(form->FileName, copy);
        QVERIFY(!form->Editor->Modified());
        QCOMPARE(ReadBytes(page), QByteArray("<P>old</P>"));
        QVERIFY(EndProgram());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Printing is checked with a PDF read back by the pdftotext and pdfinfo tools.
    void printWritesTheDocumentToAPdf() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        // A space in the file name checks that the job title and the proposed PDF name keep it.
        const QString page = Site("print me.htm");
        QVERIFY(WriteBytes(page, "<P>Printed page</P>\n<P>Second line</P>\n"));
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = Open(dialogs, page);
        QVERIFY(form);

        const QString pdf = Site("out.pdf");
        // ToolButton13 prints. Cancelling the print dialog writes nothing.
        dialogs.execAnswers.push_back(Cancel());
        ClickTool("ToolButton13");
        QVERIFY(!QFile::exists(pdf));
        dialogs.execAnswers.push_back(PrintToPdf(pdf));
        QVERIFY(ChooseMenu("&File", "&Print"));
        QVERIFY(QFile::exists(pdf));

        QProcess text;
        // -layout keeps each source line on its own line; "-" sends the text to stdout.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("<P>Printed page</P>"), qPrintable(printed));
        QVERIFY(printed.contains("<P>Second line</P>"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(page),
                 "the job is titled with the file name");

        // Printing to a file proposes the document's name with ".pdf", beside it.
        QString proposed;
        // This print dialog's "filename" field is read, and the dialog is then rejected.
        dialogs.execAnswers.push_back([&proposed](QDialog* d) {
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                proposed = name->text();
            return int(QDialog::Rejected);
        });
        QVERIFY(ChooseMenu("&File", "&Print"));
        // Same folder, with ".htm" replaced by ".pdf".
        QCOMPARE(proposed, Site("print me.pdf"));

        // Printer setup runs the page set-up dialog on the shared printer.
        bool pageSetup = false;
        // Records whether the dialog shown is a page set-up dialog, then rejects it.
        dialogs.execAnswers.push_back([&pageSetup](QDialog* d) {
            pageSetup = d->inherits("QPageSetupDialog");
            return int(QDialog::Rejected);
        });
        QVERIFY(ChooseMenu("&File", "Printer setup..."));
        QVERIFY(pageSetup);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // SIGTERM, SIGINT and SIGHUP end the program without a question: the windows close
    // (even a modified one), their preview copies go and the recent list is written. Last of
    // the tests: leaving the event loop tells every later loop of this process to end.
    void quitSignalsCloseWithoutQuestionsAndRemovePreviews() {
        const QString page = Site("signalled.htm");
        QVERIFY(WriteBytes(page, "<P>page</P>"));
        // Set once for the loop below; each signal then ends its own program start.
        TApplication::QuitOnSignals();
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            ScriptedDialogs dialogs;
            StartProgram();
            TEditForm* form = Open(dialogs, page);
            QTest::keyClicks(form->Editor, "unsaved ");
            ClickTool("ToolButton1");
            const QString preview = form->PreviewFileName;
            QVERIFY(QFile::exists(preview));
            // raise sends the signal to this process. The windows must close with no question and
            // no message box.
            QCOMPARE(::raise(signal), 0);
            QTRY_COMPARE(FrameForm->MDIChildCount(), 0);
            QVERIFY(!QFile::exists(preview));
            // The unsaved typing is not written to the file.
            QCOMPARE(ReadBytes(page), QByteArray("<P>page</P>"));
            // The page is listed in the settings file, so the recent list was written at the end.
            QVERIFY(ReadBytes(TFrameForm::SettingsFile()).contains(QFile::encodeName(page)));
            QCOMPARE(dialogs.unexpected, 0);
            QCOMPARE(dialogs.messages, QStringList());
            TApplication::DestroyForms();
        }
    }
};

// QTEST_MAIN runs every private slot of the class as a test within one application object.
QTEST_MAIN(AppDocumentsTest)
#include "app_documents_test.moc"
