// SPDX-License-Identifier: GPL-3.0-or-later
// Files in and out: the types Save As offers and the extension a bare name gets, files
// dropped onto the frame, and several files named at the start.
#include "app_support.h"

#include "platform/Testing.h"

#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;
using namespace brindle::test;

// Each test starts the program itself and relies on cleanup to end it. FConfig is a temporary
// folder that XDG_CONFIG_HOME points at for the whole run, so configuration looked up through the
// standard XDG path stays inside it. FDir holds the files several tests write.
class AppFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // FDir is shared by every test and lives as long as the test object. Each test therefore
    // writes names of its own: page, a.htm, shown.htm, k1.htm and so on.
    QTemporaryDir FDir;

private slots:
    // This runs once before any test, so every StartProgram in the class already sees the
    // temporary configuration folder.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    // Every open document's modified flag is cleared before EndProgram, so ending the program does
    // not stop on a question about unsaved text. FrameForm is tested first because a test may end
    // with no frame.
    void cleanup() {
        if (FrameForm)
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
        EndProgram();
    }

    // Each row pairs a filter with the name that the bare "page" must be saved under. The first
    // pattern of the chosen filter supplies the extension, so HTML gives page.htm and not
    // page.html, and "All files (*)" adds nothing.
    void saveAsGivesABareNameTheExtensionOfTheChosenType_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("HTML") << "HTML (*.htm *.html)"
                              << "page.htm";
        QTest::newRow("style sheet") << "Style sheets (*.css)"
                                     << "page.css";
        QTest::newRow("template") << "Templates (*.tpl)"
                                  << "page.tpl";
        QTest::newRow("ASP") << "ASP (*.asp)"
                             << "page.asp";
        QTest::newRow("all files") << "All files (*)"
                                   << "page";
    }

    // The text is CSS in every row, so the extension can come only from the chosen filter, never
    // from the content. The test checks the offered filters in their order, the name the document
    // took, and the bytes on disk.
    void saveAsGivesABareNameTheExtensionOfTheChosenType() {
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = FrameForm->CreateEditForm();
        form->Editor->SetText(QStringLiteral("body { color: red }"));
        QStringList offered;
        const QString bare = FDir.filePath(QStringLiteral("page"));
        // The reference captures rely on the dialog being run inside ChooseMenu, while offered,
        // filter and bare are still alive. Any dialog that is not a file dialog is rejected, which
        // cancels the command instead of accepting it.
        dialogs.execAnswers.push_back([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            offered = fd->nameFilters();
            fd->selectNameFilter(filter);
            // bare has no extension, so for every row except "All files" the saved name differs
            // from the name typed.
            fd->selectFile(bare);
            return int(QDialog::Accepted);
        });
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("Save &as...")));
        QCOMPARE(offered, QStringList({"HTML (*.htm *.html)", "Style sheets (*.css)",
                                       "Templates (*.tpl)", "ASP (*.asp)", "All files (*)"}));
        // For the "All files" row, saved is just "page", so the document keeps exactly the bare
        // name it was given.
        QCOMPARE(form->FileName, FDir.filePath(saved));
        QCOMPARE(ReadBytes(FDir.filePath(saved)), QByteArray("body { color: red }"));
        // Each row writes a different name; removing it leaves FDir holding only what later tests
        // write.
        QFile::remove(FDir.filePath(saved));
    }

    // The drag data is built by hand, and the enter and drop events are sent straight to the
    // frame, so no real mouse drag is needed. Two local files are mixed with a web address, and
    // only the local files may become documents.
    void filesDroppedOnTheFrameOpen() {
        StartProgram();
        const QString a = FDir.filePath(QStringLiteral("a.htm"));
        const QString b = FDir.filePath(QStringLiteral("b.css"));
        QVERIFY(WriteBytes(a, "<P>a</P>"));
        QVERIFY(WriteBytes(b, "p { }"));
        // data must outlive both events sent below, because QDragEnterEvent and QDropEvent keep
        // only a pointer to it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                      QUrl(QStringLiteral("https://example.org/"))});
        const QPoint at = FrameForm->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FrameForm, &enter);
        // In a real drag, Qt delivers the drop only after an accepted enter, so the frame has to
        // accept URL drags here.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FrameForm, &drop);
        // The order of MDIChildren is not relied on. Sorting the bare file names makes the
        // comparison independent of which file opened first, and it shows the web address added no
        // window.
        QStringList opened;
        for (TEditForm* form : FrameForm->MDIChildren())
            opened << QFileInfo(form->FileName).fileName();
        opened.sort();
        QCOMPARE(opened, QStringList({"a.htm", "b.css"}));
        // Dropped on a document, the files open too and do not go into its text.
        TEditForm* form = FrameForm->ActiveMDIChild();
        const QString text = form->Editor->Text();
        // In a scroll area, the viewport is the widget that receives drag and drop events, so both
        // events are sent there rather than to the editor.
        QWidget* viewport = form->Editor->viewport();
        QDragEnterEvent onText(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &onText);
        QDropEvent dropOnText(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropOnText);
        QCOMPARE(form->Editor->Text(), text);
        // They are open already: their windows come to the front, no second one opens.
        QCOMPARE(FrameForm->MDIChildCount(), 2);
    }

    // One window per file: opening a file that is open already, under any of its names (a
    // link, "..", a second hard link), brings its window to the front with its text as it
    // is; so does a name not yet on disk given twice.
    void aFileOpenAlreadyComesToTheFront() {
        QTemporaryDir site;
        const QString page = site.filePath(QStringLiteral("page.htm"));
        QVERIFY(WriteBytes(page, "<p>page</p>"));
        QVERIFY(QDir(site.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(page, site.filePath(QStringLiteral("link.htm"))));
        // QFile offers no hard link, so POSIX link() makes one; it returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(page).constData(),
                        QFile::encodeName(site.filePath(QStringLiteral("hard.htm"))).constData()),
                 0);
        ScriptedDialogs dialogs;
        StartProgram({page});
        QPointer<TEditForm> form = FrameForm->ActiveMDIChild();
        QVERIFY(form);
        // The keys go in at the caret, before the file's text. A later open that reread the file,
        // or opened a second window, would show up in the text check after the Open dialog.
        QTest::keyClicks(form->Editor, QStringLiteral("typed "));
        // The untitled window is brought to the front before each open. Finding form active
        // afterwards therefore proves that the open switched windows.
        TEditForm* untitled = FrameForm->CreateEditForm();
        // Each edit form's parent widget is its QMdiSubWindow, which is what setActiveSubWindow
        // takes.
        auto front = [](TEditForm* f) {
            FrameForm->MdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(f->parentWidget()));
        };
        // The four names are the file's own path, a symbolic link, a path through sub/.., and a
        // hard link. The hard link's canonical path is its own name, so matching it takes more
        // than resolving names.
        for (const char* name : {"page.htm", "link.htm", "sub/../page.htm", "hard.htm"}) {
            front(untitled);
            FrameForm->OpenDocument(site.filePath(QString::fromLatin1(name)));
            QCOMPARE(FrameForm->MDIChildCount(), 2);
            QCOMPARE(FrameForm->ActiveMDIChild(), form.data());
        }
        // By the Open dialog, and minimized.
        front(untitled);
        // The window is minimised first; the check after the Open command shows that bringing it
        // to the front also restored it.
        qobject_cast<QMdiSubWindow*>(form->parentWidget())->showMinimized();
        dialogs.execAnswers.push_back(ChooseFile(site.filePath(QStringLiteral("link.htm"))));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Open...")));
        QCOMPARE(FrameForm->MDIChildCount(), 2);
        QCOMPARE(FrameForm->ActiveMDIChild(), form.data());
        QVERIFY(!form->parentWidget()->isMinimized());
        // After four opens by name and one by the dialog, the typed prefix is still in front of
        // the file's text, so the file was never read again.
        QCOMPARE(form->Editor->Text(), QStringLiteral("typed <p>page</p>"));

        // One OK is queued for the message box answered during the fresh.htm openings.
        // dialogs.unexpected must still be 0 at the end.
        dialogs.messageAnswers = {ui::mbOK};
        const QString fresh = site.filePath(QStringLiteral("fresh.htm"));
        FrameForm->OpenDocument(fresh);
        front(untitled);
        // The same missing name, spelled through sub/.., must find the window already opened for
        // fresh.htm even though no file exists to compare. The count stays 3: page, untitled and
        // fresh.
        FrameForm->OpenDocument(site.filePath(QStringLiteral("sub/../fresh.htm")));
        QCOMPARE(FrameForm->MDIChildCount(), 3);
        QCOMPARE(FrameForm->ActiveMDIChild()->FileName, fresh);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Names given at the start are read from the folder the program was started in, and
    // no document changes the process's current folder: not the ones named at the start,
    // nor one chosen in the Open dialog (which starts in the active document's folder),
    // nor one from the recent list.
    void namesAtTheStartAreReadFromTheStartFolder() {
        QTemporaryDir root;
        // The path is made canonical because QDir::currentPath reports the resolved folder. A
        // temporary folder reached through a symbolic link would otherwise never compare equal to
        // site.
        const QString site = QDir(root.path()).canonicalPath() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(site + QStringLiteral("/css")));
        QVERIFY(QDir().mkpath(site + QStringLiteral("/other")));
        const QStringList names{"css/style.css", "css/theme.css", "index.html"};
        for (const QString& name : names)
            QVERIFY(WriteBytes(site + QLatin1Char('/') + name, name.toUtf8()));
        const QString elsewhere = site + QStringLiteral("/other/page.htm");
        QVERIFY(WriteBytes(elsewhere, "elsewhere"));
        const QString start = QDir::currentPath();
        // The current folder belongs to the whole process. The guard puts it back even when a
        // QVERIFY returns early, so later tests do not run inside a deleted temporary folder.
        const auto back = qScopeGuard([start] { QDir::setCurrent(start); });
        QVERIFY(QDir::setCurrent(site));

        ScriptedDialogs dialogs;
        StartProgram(names);
        QStringList opened;
        for (TEditForm* form : FrameForm->MDIChildren()) {
            // For the file site + "/css/style.css", mid(site.size() + 1) gives "css/style.css",
            // which must equal its text. This shows every relative name was resolved against site.
            QCOMPARE(form->Editor->Text(), form->FileName.mid(site.size() + 1));
            opened << form->FileName;
        }
        opened.sort();
        QCOMPARE(opened, QStringList({site + "/css/style.css", site + "/css/theme.css",
                                      site + "/index.html"}));
        QCOMPARE(QDir::currentPath(), site);

        // Making style.css active means the Open dialog should start in site/css. That folder
        // differs both from the current folder, site, and from the folder of the file chosen.
        for (TEditForm* form : FrameForm->MDIChildren())
            if (form->FileName.endsWith(QLatin1String("style.css")))
                FrameForm->MdiArea()->setActiveSubWindow(
                    qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        QString shownFolder;
        // The lambda records the folder the dialog shows, then hands the dialog to the ChooseFile
        // answer for elsewhere.
        dialogs.execAnswers.push_back([&](QDialog* d) {
            if (auto* fd = qobject_cast<QFileDialog*>(d))
                shownFolder = fd->directory().absolutePath();
            return ChooseFile(elsewhere)(d);
        });
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Open...")));
        QCOMPARE(shownFolder, site + QStringLiteral("/css"));
        QCOMPARE(FrameForm->ActiveMDIChild()->FileName, elsewhere);
        QCOMPARE(QDir::currentPath(), site);
        FrameForm->ActiveMDIChild()->Close1Click(nullptr);
        // The count is polled, because the closed window may go only after the event loop runs.
        QTRY_COMPARE(FrameForm->MDIChildCount(), 3);
        QCOMPARE(FrameForm->RecentFiles().first(), elsewhere);
        // The recent entry appears in the File menu under its full path, so this reopens elsewhere
        // through the recent list rather than the dialog.
        QVERIFY(ChooseMenu(QStringLiteral("&File"), elsewhere));
        QCOMPARE(FrameForm->ActiveMDIChild()->FileName, elsewhere);
        QCOMPARE(QDir::currentPath(), site);
        QCOMPARE(dialogs.unexpected, 0);
    }

    void previewWithoutABrowserSaysWhatToInstall() {
        ScriptedDialogs dialogs;
        StartProgram();
        const QString page = FDir.filePath(QStringLiteral("shown.htm"));
        QVERIFY(WriteBytes(page, "<P>x</P>"));
        FrameForm->OpenDocument(page);
        int asked = 0;
        // The opener counts its calls and reports failure, so the preview sees no browser start.
        brindle::testing::SetUrlOpener([&asked](const QUrl&) {
            ++asked;
            return false;
        });
        dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(QStringLiteral("ToolButton1"));
        // It is reset straight after the click, before any check can return early, so later tests
        // do not inherit the failing opener.
        brindle::testing::SetUrlOpener(nullptr);
        QCOMPARE(asked, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().startsWith("No web browser could be started"));
        QVERIFY(dialogs.messages.first().contains("firefox-esr"));
        QCOMPARE(dialogs.types, QList<ui::MsgType>({ui::MsgType::Error}));
    }

    // The desktop's launcher says only by its exit status whether it found a browser: a
    // stand-in on the PATH answers as xdg-open does with no program for HTML (3) and with one.
    void previewHearsTheLaunchersAnswer_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("said");
        QTest::newRow("no program for the page") << 3 << true;
        QTest::newRow("a browser started") << 0 << false;
    }
    void previewHearsTheLaunchersAnswer() {
        QFETCH(int, exitCode);
        QFETCH(bool, said);
        ScriptedDialogs dialogs;
        StartProgram();
        const QString page = FDir.filePath(QStringLiteral("launched.htm"));
        QVERIFY(WriteBytes(page, "<P>x</P>"));
        FrameForm->OpenDocument(page);

        QTemporaryDir bin;
        const QString asked = bin.filePath(QStringLiteral("asked"));
        const QString launcher = bin.filePath(QStringLiteral("xdg-open"));
        // The script writes the address it was given to the asked file and exits with the row's
        // code. The file name is single-quoted for the shell.
        QVERIFY(WriteBytes(launcher, QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                                         .arg(asked)
                                         .arg(exitCode)
                                         .toUtf8()));
        // The shell needs read permission to run the script, and the exec bit lets the launcher be
        // started by name.
        QVERIFY(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // Putting bin first on PATH makes this xdg-open the one found; the guard restores PATH on
        // every way out of the test.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

        // An OK is queued only for the row where a message is expected.
        if (said)
            dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(QStringLiteral("ToolButton1"));
        // The launcher runs as a process of its own, so the test polls until it has written the
        // file.
        QTRY_VERIFY(QFileInfo(asked).size() > 0);
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // trimmed() drops the newline that echo adds. The address passed must be a local file URL.
        QVERIFY(QUrl(QString::fromUtf8(file.readAll().trimmed())).isLocalFile());
        if (said) {
            QTRY_COMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages.first().startsWith("No web browser could be started"));
            QVERIFY(dialogs.messages.first().contains("xdg-utils"));
        } else {
            // A message that never comes cannot be polled for, so the test waits a fixed 300 ms
            // and then checks that none came.
            QTest::qWait(300);
            QCOMPARE(dialogs.messages, QStringList());
        }
        QCOMPARE(dialogs.unexpected, 0);
    }

    void everyFileNamedAtTheStartOpens() {
        const QString a = FDir.filePath(QStringLiteral("one.htm"));
        const QString b = FDir.filePath(QStringLiteral("two.htm"));
        QVERIFY(WriteBytes(a, "1"));
        QVERIFY(WriteBytes(b, "2"));
        StartProgram({a, b});
        QCOMPARE(FrameForm->MDIChildCount(), 2);
    }

    void theLastSessionsDocumentsReopenWithTheirCarets_data() {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("closed") << false;
        QTest::newRow("ended by a signal") << true;
    }

    void theLastSessionsDocumentsReopenWithTheirCarets() {
        QFETCH(bool, bySignal);
        // The guard turns session restore off again even if a check fails, so other tests start
        // without a session.
        testing::SetSessionRestore(true);
        const auto off = qScopeGuard([] { testing::SetSessionRestore(false); });
        QStringList files;
        for (const char* name : {"s1.htm", "s2.css", "s3.htm"}) {
            files << FDir.filePath(QString::fromLatin1(name));
            QVERIFY(WriteBytes(files.last(), "<p>line one</p>\n<p>line two</p>\n"));
        }
        StartProgram(files);
        const QStringList recent = FrameForm->RecentFiles();
        QList<TEditForm*> forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 3);
        // An untitled document is not part of the session.
        FrameForm->CreateEditForm();
        // Carets are set by each file's place in files: 4, 4 + 9 = 13 and 22. The line "<p>line
        // one</p>" is 15 characters plus its newline, so 13 falls in the first line and 22 in the
        // second.
        for (TEditForm* form : forms)
            form->Editor->SetSelStart(4 + 9 * int(files.indexOf(form->FileName)));
        TEditForm* second = forms[int(files.indexOf(files[1]))];
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(second->parentWidget()));
        // This row ends the program through QuitWithoutQuestions and DestroyForms instead of
        // EndProgram. The session must come back the same either way.
        if (bySignal) {
            TApplication::QuitWithoutQuestions();
            TApplication::DestroyForms();
        } else {
            QVERIFY(EndProgram());
        }
        // The third file is deleted before the restart, so only two documents return and the
        // status bar must name the missing one.
        QVERIFY(QFile::remove(files[2]));

        StartProgram();
        forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 2);
        QCOMPARE(forms[0]->FileName, files[1]); // the active one stays active
        QCOMPARE(forms[1]->FileName, files[0]);
        QCOMPARE(forms[0]->Editor->SelStart(), 13);
        QCOMPARE(forms[1]->Editor->SelStart(), 4);
        QVERIFY(FrameForm->statusBar()->currentMessage().contains(files[2]));
        // Reopening the session must leave the recent list exactly as it was.
        QCOMPARE(FrameForm->RecentFiles(), recent);
    }

    // The session is written as the windows change, so that a run that never reaches its
    // end (a crash, a kill) leaves it to the next start: documents opened, closed and renamed
    // by Save As, the carets, the active document and its maximised window.
    void theSessionOutlivesARunThatNeverEnds() {
        testing::SetSessionRestore(true);
        const auto off = qScopeGuard([] { testing::SetSessionRestore(false); });
        ScriptedDialogs dialogs;
        QStringList files;
        for (const char* name : {"k1.htm", "k2.htm", "k3.htm", "k4.css"}) {
            files << FDir.filePath(QString::fromLatin1(name));
            QVERIFY(WriteBytes(files.last(), "<p>kept</p>\n"));
        }
        StartProgram(files);
        QCOMPARE(FrameForm->MDIChildCount(), 4);
        auto front = [](TEditForm* form) {
            FrameForm->MdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        };
        // Three changes follow: files[1] is closed, files[2] is renamed by Save As, and files[0]
        // gets caret 5, the front and a maximised window.
        front(FrameForm->FindDocument(files[1]));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Close")));
        QTRY_VERIFY(!FrameForm->FindDocument(files[1]));
        const QString renamed = FDir.filePath(QStringLiteral("k3-renamed.htm"));
        front(FrameForm->FindDocument(files[2]));
        dialogs.execAnswers.push_back(ChooseFile(renamed));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("Save &as...")));
        TEditForm* first = FrameForm->FindDocument(files[0]);
        front(first);
        first->Editor->SetSelStart(5);
        first->parentWidget()->showMaximized();

        // The renamed document keeps the place files[2] had among the documents.
        const QStringList expected{files[0], renamed, files[3]};
        // The lambda reads the session file and is true only once it records the three names in
        // order, active index 0, maximised, and caret 5 on the first document.
        auto written = [&] {
            const std::optional<TSession> session = TSession::Read();
            if (!session)
                return false;
            QStringList names;
            for (const TSessionDocument& d : session->Documents)
                names << d.FileName;
            return names == expected && session->Active == 0 && session->Maximised &&
                   session->Documents[0].Caret == 5;
        };
        // The session is polled for, since it may be written some time after the window changes.
        QTRY_VERIFY(written());
        // The end of the run: no exit path, nothing more written.
        const QByteArray before = ReadBytes(TSession::FileName());
        TApplication::DestroyForms();
        QCOMPARE(ReadBytes(TSession::FileName()), before);

        StartProgram();
        QStringList reopened;
        for (TEditForm* form : FrameForm->MDIChildren())
            reopened << form->FileName;
        // Both lists are sorted, so the names are compared without regard to the order in which
        // the windows reopen.
        reopened.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(reopened, sorted);
        TEditForm* active = FrameForm->ActiveMDIChild();
        QCOMPARE(active->FileName, files[0]);
        QCOMPARE(active->Editor->SelStart(), 5);
        QVERIFY(active->parentWidget()->isMaximized());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Any file name comes back from the session file as it went in; a damaged file gives
    // what can be read of it, never an index or caret out of range.
    void theSessionFileKeepsAnyNameAndSurvivesDamage() {
        TSession session;
        // Both names are hard for a line-based text. One has a space next to a literal %20; the
        // other has a non-ASCII letter and a line break.
        session.Documents = {{QStringLiteral("/site/with space %20.htm"), 7},
                             {QString::fromUtf8("/caf\u00e9/line\nbreak.htm"), 0}};
        session.Active = 1;
        session.Maximised = true;
        session.Arranged = TSession::Arrangement::Cascaded;
        const TSession back = TSession::Parse(session.Format());
        QCOMPARE(back.Documents.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(back.Documents[i].FileName, session.Documents[i].FileName);
            QCOMPARE(back.Documents[i].Caret, session.Documents[i].Caret);
        }
        QCOMPARE(back.Active, 1);
        QVERIFY(back.Maximised);
        QCOMPARE(back.Arranged, TSession::Arrangement::Cascaded);

        // The header is kept. "active 5" points past the only document, so Active becomes -1.
        // "odd" gives no arrangement, so the value is None. The caret -4 becomes 0. The line with
        // no caret number and the cut-off "docu" give no document, which leaves one.
        const TSession damaged = TSession::Parse("BRINDLE SESSION 1\nactive 5\narrangement odd\n"
                                                 "document -4 /a.htm\ndocument /b.htm\ndocu");
        QCOMPARE(damaged.Documents.size(), 1);
        QCOMPARE(damaged.Documents[0].FileName, QStringLiteral("/a.htm"));
        QCOMPARE(damaged.Documents[0].Caret, 0);
        QCOMPARE(damaged.Active, -1);
        QCOMPARE(damaged.Arranged, TSession::Arrangement::None);
    }

    // The windows come back as the Window menu last arranged them, or maximised.
    void theWindowsComeBackArrangedAsTheyWere_data() {
        QTest::addColumn<QString>("arrangement");
        QTest::newRow("tiled") << "&Tile";
        QTest::newRow("cascaded") << "&Cascade";
        // An empty arrangement means the active window is maximised instead of a Window menu
        // command being run.
        QTest::newRow("maximised") << "";
    }

    void theWindowsComeBackArrangedAsTheyWere() {
        QFETCH(QString, arrangement);
        testing::SetSessionRestore(true);
        const auto off = qScopeGuard([] { testing::SetSessionRestore(false); });
        QStringList files;
        for (const char* name : {"w1.htm", "w2.htm", "w3.htm"}) {
            files << FDir.filePath(QString::fromLatin1(name));
            QVERIFY(WriteBytes(files.last(), "<p>w</p>\n"));
        }
        // The lambda lists windows in creation order. A maximised window is recorded as an empty
        // rectangle, so only the fact that it is maximised is compared, not a size set by the
        // frame.
        auto frames = [] {
            QList<QRect> frames;
            for (QMdiSubWindow* sub : FrameForm->MdiArea()->subWindowList(QMdiArea::CreationOrder))
                frames << (sub->isMaximized() ? QRect() : sub->geometry());
            return frames;
        };
        StartProgram(files);
        const QList<QRect> placed = frames();
        if (arrangement.isEmpty())
            FrameForm->ActiveMDIChild()->parentWidget()->showMaximized();
        else
            QVERIFY(ChooseMenu(QStringLiteral("&Window"), arrangement));
        const QList<QRect> arranged = frames();
        // Unless the windows actually moved, the comparison after the restart would prove nothing.
        QVERIFY(arranged != placed);
        QVERIFY(EndProgram());

        StartProgram();
        QCOMPARE(FrameForm->MDIChildCount(), 3);
        QCOMPARE(frames(), arranged);
    }

    // A FIFO in place of the preferences file, or a session count far beyond what the file
    // holds, neither blocks nor floods the start; the FIFO is left as it was.
    void anOddPreferencesFileNeverHoldsUpTheStart() {
        testing::SetSessionRestore(true);
        const auto off = qScopeGuard([] { testing::SetSessionRestore(false); });
        const QString preferences = TPreferences::FileName();
        const QByteArray name = QFile::encodeName(preferences);
        QVERIFY(QDir().mkpath(QFileInfo(preferences).absolutePath()));
        QFile::remove(preferences);
        // Opening a FIFO for reading waits until a writer opens it, so a start that simply read
        // the preferences would never finish.
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
        // The session's file a FIFO as well.
        const QByteArray session = QFile::encodeName(TSession::FileName());
        QFile::remove(TSession::FileName());
        QCOMPARE(mkfifo(session.constData(), 0600), 0);
        StartProgram();
        QVERIFY(FrameForm->isVisible());
        QVERIFY(FrameForm->statusBar()->currentMessage().contains(preferences));
        QVERIFY(EndProgram());
        struct stat st;
        // After the program has ended, the preferences file is still a FIFO, not replaced by a
        // regular file.
        QVERIFY(stat(name.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QVERIFY(QFile::remove(preferences));
        QVERIFY(QFile::remove(TSession::FileName()));

        // Without a session file, the session earlier versions kept among the preferences.

        const QString page = FDir.filePath(QStringLiteral("kept.htm"));
        QVERIFY(WriteBytes(page, "<p>kept</p>\n"));
        // In QSettings array layout, "size" claims two billion entries while only entry 1 exists.
        // The start must open just that one document, with caret 3, rather than work through the
        // claimed count.
        QVERIFY(WriteBytes(preferences, "[Session]\nsize=2000000000\n1\\File=" +
                                            QFile::encodeName(page) + "\n1\\Caret=3\n"));
        StartProgram();
        QCOMPARE(FrameForm->MDIChildCount(), 1);
        QCOMPARE(FrameForm->MDIChildren().first()->Editor->SelStart(), 3);
        QVERIFY(EndProgram());
        QFile::remove(preferences);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(AppFilesTest)
#include "app_files_test.moc"
