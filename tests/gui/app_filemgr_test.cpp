// SPDX-License-Identifier: GPL-3.0-or-later
// The file manager: its folders, files and file types, and the links Make Link puts into the
// active document.
#include "app_support.h"

#include "frame/FileManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

using namespace brindle;
using namespace brindle::test;

namespace {

// Collects the text of each line of a list widget from top to bottom, so a test can compare the
// whole list in one QCOMPARE; an empty list gives an empty QStringList.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Collects each entry of a combo box in order, for the same whole-list comparisons as Items.
QStringList Choices(const QComboBox* combo) {
    QStringList choices;
    for (int i = 0; i < combo->count(); ++i)
        choices << combo->itemText(i);
    return choices;
}

// A double click on a line as the window system delivers it: press, release, double click,
// release.
void DoubleClick(QListWidget* list, int row) {
    // Item views take mouse input on their viewport, so the events go there, aimed at the centre
    // of the row's rectangle in viewport coordinates.
    QWidget* target = list->viewport();
    const QPointF at = list->visualItemRect(list->item(row)).center();
    const QPointF global = target->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Press and double click carry the left button as held; the two releases carry no held
        // button, matching the state after the button comes up.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so every handler has run before DoubleClick returns and the
        // test can check the result straight away.
        QApplication::sendEvent(target, &event);
    }
}

} // namespace

// Each test gets a freshly started program (init) that is ended afterwards (cleanup); the site
// tree built once in initTestCase is shared by all of them.
class AppFileMgrTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FRoot;
    QString FSite; // FRoot/site, with docs/index.htm and img/ holding a few files
    // The working directory before the first test, restored after each test.
    QString FStartDir;

    // An empty argument gives the site folder itself; otherwise the parts are joined with a slash,
    // so Site("docs") gives FSite + "/docs".
    QString Site(const QString& relative = {}) const {
        return relative.isEmpty() ? FSite : FSite + QLatin1Char('/') + relative;
    }

    // Moves the file manager to folder and shows it.
    TFileMgrForm* Manager(const QString& folder) {
        // Showing comes first because a showing can move the manager to the active document's
        // folder; setting the folder afterwards makes the requested folder win.
        ClickTool(QStringLiteral("ToolButton4"));
        FileMgrForm->DirectoryListBox1->SetDirectory(folder);
        // Lists lay out their lines later; clicks need them in place.
        QApplication::processEvents();
        return FileMgrForm;
    }

    // Returns whatever child is active after the open, which the tests take to be index.htm;
    // callers check it for null.
    TEditForm* OpenIndex() {
        FrameForm->OpenDocument(Site(QStringLiteral("docs/index.htm")));
        return FrameForm->ActiveMDIChild();
    }

private slots:
    void initTestCase() {
        // Set before any program start, so every start in this run reads and writes the same
        // temporary configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        FStartDir = QDir::currentPath();
        // canonicalPath resolves symbolic links in the temporary root, so FSite matches the paths
        // the tests compare it with even when the temporary area lies behind a link.
        FSite = QDir(FRoot.path()).canonicalPath() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(Site(QStringLiteral("docs"))));
        // mkpath makes img and img/sub in one call.
        QVERIFY(QDir().mkpath(Site(QStringLiteral("img/sub"))));
        QVERIFY(WriteBytes(Site(QStringLiteral("docs/index.htm")), "<P>Home</P>\n"));
        // Documents stay: the next start reopens the one opened last.
        QVERIFY(WriteBytes(Site(QStringLiteral("docs/other.htm")), "<P>Other</P>\n"));
        QVERIFY(WriteBytes(Site(QStringLiteral("img/sub/deep.htm")), "<P>Deep</P>\n"));
        // A mixed-case extension, a file without extension and a hidden file; the expected lists
        // show .hidden.gif never listed, B.JPG matching *.jpg and README sorted after page.htm, so
        // matching and ordering ignore case.
        for (const char* name :
             {"logo.gif", "B.JPG", "map.xbm", "notes.txt", "page.htm", "README", ".hidden.gif"})
            QVERIFY(WriteBytes(Site(QStringLiteral("img/")) + QLatin1String(name), "x"));
    }

    void init() {
        // Each start happens inside the site folder, which is the folder the manager first lists.
        QDir::setCurrent(FSite);
        StartProgram();
    }

    void cleanup() {
        // Every open document is marked unmodified so the edits the tests made are not treated as
        // unsaved work when the program ends.
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        // Put back so later tests and the test runner see the original working directory.
        QDir::setCurrent(FStartDir);
    }

    void showsOnTopWithoutBeingModalInTheCurrentFolder() {
        ClickTool(QStringLiteral("ToolButton4"));
        TFileMgrForm* fm = FileMgrForm;
        QVERIFY(fm->isVisible());
        QCOMPARE(fm->windowTitle(), QStringLiteral("File Manager"));
        // On top yet non-modal, which is what lets the user keep editing with the manager open, as
        // the end of this test shows.
        QVERIFY(fm->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(fm->windowModality(), Qt::NonModal);
        QCOMPARE(QStringList({fm->Label1->text(), fm->Label2->text(), fm->Label3->text(),
                              fm->Label4->text(), fm->Label5->text(), fm->BitBtn1->text(),
                              fm->BitBtn2->text()}),
                 QStringList({"File Name", "Directories", "Files", "Drives", "List Files of Type",
                              "&Make Link", "&Close"}));
        // Its lists start in the folder that was current at start-up.
        QCOMPARE(fm->DirectoryListBox1->Directory(), FSite);
        // The site folder holds only folders, so no files are listed.
        QCOMPARE(Items(fm->FileListBox1), QStringList());
        QCOMPARE(fm->Edit1->text(), QStringLiteral("*.*"));
        QCOMPARE(Choices(fm->FilterComboBox1),
                 QStringList({"All files (*.*)", "Html files (*.htm)", "Graphic files",
                              "Text files (*.txt)"}));
        QCOMPARE(fm->FilterComboBox1->currentIndex(), 0);
        // The drives are the mounted volumes; the one holding the folder is shown.
        QVERIFY(fm->DriveComboBox1->findData(QStringLiteral("/")) >= 0);
        QCOMPARE(fm->DriveComboBox1->Drive(), TDriveComboBox::VolumeOf(FSite));

        // The user goes on editing with it open; the button brings it back to the front.
        QVERIFY(OpenIndex());
        ClickTool(QStringLiteral("ToolButton4"));
        QVERIFY(fm->isVisible());
        QCOMPARE(FrameForm->MDIChildCount(), 1);
    }

    void foldersOpenOnDoubleClickOrEnter() {
        TFileMgrForm* fm = Manager(FSite);
        TDirectoryListBox* dirs = fm->DirectoryListBox1;
        // The folders from the root down, then those inside the current one.
        const QStringList lines = Items(dirs);
        QCOMPARE(lines.first(), QStringLiteral("/"));
        QCOMPARE(lines.mid(lines.size() - 3), QStringList({"site", "docs", "img"}));
        // FolderAt turns a line index into the full path of that folder.
        QCOMPARE(dirs->FolderAt(int(lines.size()) - 1), Site(QStringLiteral("img")));

        // Opening img by double click also lists its files and appends its subfolder line.
        DoubleClick(dirs, int(lines.size()) - 1);
        QCOMPARE(dirs->Directory(), Site(QStringLiteral("img")));
        // The process stays in the folder it was started in.
        QCOMPARE(QDir::currentPath(), FSite);
        // .hidden.gif is left out and the order ignores case.
        QCOMPARE(Items(fm->FileListBox1),
                 QStringList({"B.JPG", "logo.gif", "map.xbm", "notes.txt", "page.htm", "README"}));
        QCOMPARE(Items(dirs).last(), QStringLiteral("sub"));

        // Enter on the parent's line goes back up; a single click only selects.
        const int parent = int(Items(dirs).indexOf(QStringLiteral("site")));
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {},
                          dirs->visualItemRect(dirs->item(parent)).center());
        // A single click selects the line but does not open it.
        QCOMPARE(dirs->Directory(), Site(QStringLiteral("img")));
        // Return is sent to the list itself and opens the selected line.
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(dirs->Directory(), FSite);
        QCOMPARE(Items(fm->FileListBox1), QStringList());
    }

    // choice is the index in the file-type box, files is what the list then shows, name is the
    // mask the name box shows once the selected file drops out.
    void fileTypesSetTheMask_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::newRow("all") << 0
                             << QStringList({"B.JPG", "logo.gif", "map.xbm", "notes.txt",
                                             "page.htm", "README"})
                             << "*.*";
        QTest::newRow("html") << 1 << QStringList({"page.htm"}) << "*.htm";
        // One choice can carry several patterns joined by semicolons; B.JPG still matches *.jpg.
        QTest::newRow("graphics") << 2 << QStringList({"B.JPG", "logo.gif", "map.xbm"})
                                  << "*.gif;*.jpg;*.xbm";
        QTest::newRow("text") << 3 << QStringList({"notes.txt"}) << "*.txt";
    }

    void fileTypesSetTheMask() {
        QFETCH(int, choice);
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        TFileMgrForm* fm = Manager(Site(QStringLiteral("img")));
        // notes.txt is selected first so the name box holds a file name before the type changes.
        fm->FileListBox1->SelectFile(QStringLiteral("notes.txt"));
        QCOMPARE(fm->Edit1->text(), QStringLiteral("notes.txt"));
        fm->FilterComboBox1->setCurrentIndex(choice);
        QCOMPARE(Items(fm->FileListBox1), files);
        // The all and text choices keep notes.txt listed, so the box keeps the name.
        if (files.contains(QStringLiteral("notes.txt"))) {
            QCOMPARE(fm->Edit1->text(), QStringLiteral("notes.txt"));
            return;
        }
        // The selected file is gone from the list: the box shows the mask, all selected.
        QCOMPARE(fm->Edit1->text(), name);
        QCOMPARE(fm->Edit1->selectedText(), name);
        // Selecting a file again replaces the mask with the file's name.
        fm->FileListBox1->SelectFile(files.first());
        QCOMPARE(fm->Edit1->text(), files.first());
    }

    // In the expected links "@" stands for the site path; a titled document gets paths relative to
    // its own folder, docs, and an untitled one, having no folder, gets absolute paths.
    void makeLinkInsertsALinkAroundTheSelection_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("folder"); // below the site, or "/" for the root
        QTest::addColumn<QString>("name");   // typed into the name box; empty: as shown
        QTest::addColumn<QString>("expected");
        // From docs, site/img/logo.gif becomes ../img/logo.gif.
        QTest::newRow("titled") << true << "img"
                                << "logo.gif"
                                << "<A HREF=\"../img/logo.gif\">Home</A>";
        QTest::newRow("untitled") << false << "img"
                                  << "logo.gif"
                                  << "<A HREF=\"@/img/logo.gif\">Home</A>";
        // A file in the document's own folder gets its bare name.
        QTest::newRow("same folder") << true << "docs"
                                     << "other.htm"
                                     << "<A HREF=\"other.htm\">Home</A>";
        // A space in the name goes into the link unchanged.
        QTest::newRow("typed by hand") << true << "img/sub"
                                       << "my page.htm"
                                       << "<A HREF=\"../img/sub/my page.htm\">Home</A>";
        // With no name typed the box still shows the mask, and the mask itself goes into the link.
        QTest::newRow("the mask") << true << "img"
                                  << ""
                                  << "<A HREF=\"../img/*.*\">Home</A>";
        // A backslash is kept as an ordinary character, not read as a separator.
        QTest::newRow("backslash in the name") << true << "img"
                                               << "a\\b.gif"
                                               << "<A HREF=\"../img/a\\b.gif\">Home</A>";
        QTest::newRow("backslash in the name, untitled") << false << "img"
                                                         << "a\\b.gif"
                                                         << "<A HREF=\"@/img/a\\b.gif\">Home</A>";
        // The root folder is joined without a doubled slash: "/" and x.gif give /x.gif.
        QTest::newRow("root folder") << false << "/"
                                     << "x.gif"
                                     << "<A HREF=\"/x.gif\">Home</A>";
        // A typed absolute path ("@" stands for the site) names the file whatever the folder.
        QTest::newRow("absolute name") << true << "img"
                                       << "@/img/sub/x.gif"
                                       << "<A HREF=\"../img/sub/x.gif\">Home</A>";
        // The link follows the document's folder, not the manager's: docs/y.htm from docs is just
        // y.htm.
        QTest::newRow("absolute name, same folder") << true << "img/sub"
                                                    << "@/docs/y.htm"
                                                    << "<A HREF=\"y.htm\">Home</A>";
        QTest::newRow("absolute name, untitled") << false << "docs"
                                                 << "@/img/x.gif"
                                                 << "<A HREF=\"@/img/x.gif\">Home</A>";
    }

    void makeLinkInsertsALinkAroundTheSelection() {
        QFETCH(bool, titled);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A titled form is index.htm in docs; an untitled one comes from CreateEditForm.
        TEditForm* form = titled ? OpenIndex() : FrameForm->CreateEditForm();
        QVERIFY(form);
        form->Editor->SetText(QStringLiteral("<P>Home</P>"));
        // Start 3 and length 4 select "Home" just after "<P>"; the link is wrapped around that
        // text.
        form->Editor->SetSelection(3, 4);
        // "/" is used as is; any other folder is taken below the site.
        TFileMgrForm* fm = Manager(folder == "/" ? folder : Site(folder));
        if (!name.isEmpty())
            fm->Edit1->setText(QString(name).replace(QLatin1Char('@'), FSite));
        fm->BitBtn1->click();
        const QString link = QString(expected).replace(QLatin1Char('@'), FSite);
        QCOMPARE(form->Editor->Text(), QStringLiteral("<P>") + link + QStringLiteral("</P>"));
        // The caret lands just after the link: in the titled row the link has 34 characters, so
        // SelStart is 3 + 34 = 37.
        QCOMPARE(form->Editor->SelStart(), 3 + link.size());
        // The inserted text carries formatting; its first character, at position 3, is bold.
        QVERIFY(form->Editor->FormatAt(3).bold); // pasted coloured
    }

    void doubleClickOnAFileMakesItsLinkAtOnce() {
        TEditForm* form = OpenIndex();
        // A caret at 0 with no selection makes the link go first, with empty text.
        form->Editor->SetSelStart(0);
        TFileMgrForm* fm = Manager(Site(QStringLiteral("img")));
        TFileListBox* files = fm->FileListBox1;
        // The row is looked up by name because the list is sorted, not kept in creation order.
        DoubleClick(files, int(Items(files).indexOf(QStringLiteral("map.xbm"))));
        // The empty text between the tags shows the link was made with nothing selected, relative
        // to docs.
        QVERIFY(form->Editor->Text().startsWith(QStringLiteral("<A HREF=\"../img/map.xbm\"></A>")));
    }

    void makeLinkGoesToTheActiveDocumentAndNeedsOne() {
        // Records the messages and dialogs the program shows while this test runs.
        ScriptedDialogs dialogs;
        TFileMgrForm* fm = Manager(Site(QStringLiteral("img")));
        fm->FileListBox1->SelectFile(QStringLiteral("logo.gif"));
        fm->BitBtn1->click(); // no document: nothing, and nothing shown
        QVERIFY(dialogs.messages.isEmpty());

        TEditForm* first = OpenIndex();
        TEditForm* second = FrameForm->CreateEditForm();
        // second was created last; activating first makes it the target, so the link must go there
        // and not to the newest document.
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(first->parentWidget()));
        // Brings the manager back in front, as a user would before clicking Make Link.
        fm->raise();
        fm->BitBtn1->click();
        QVERIFY(first->Editor->Text().startsWith(QStringLiteral("<A HREF=\"../img/logo.gif\">")));
        // The inactive document receives nothing.
        QCOMPARE(second->Editor->Text(), QString());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Close only hides the form: the same pointer is used after showing it again.
    void closeHidesAndKeepsFolderTypeSelectionAndName() {
        TFileMgrForm* fm = Manager(Site(QStringLiteral("img")));
        fm->FilterComboBox1->setCurrentIndex(2);
        fm->FileListBox1->SelectFile(QStringLiteral("logo.gif"));
        fm->Edit1->setText(QStringLiteral("custom.gif"));
        fm->BitBtn2->click();
        QVERIFY(!fm->isVisible());
        ClickTool(QStringLiteral("ToolButton4"));
        QVERIFY(fm->isVisible());
        QCOMPARE(fm->DirectoryListBox1->Directory(), Site(QStringLiteral("img")));
        QCOMPARE(fm->FilterComboBox1->currentIndex(), 2);
        // The selection in the file list survives even though the name box holds other text.
        QCOMPARE(fm->FileListBox1->FileName(), QStringLiteral("logo.gif"));
        QCOMPARE(fm->Edit1->text(), QStringLiteral("custom.gif"));
    }

    void showingAgainLeavesTheCurrentFolderAlone() {
        const QString other = Site(QStringLiteral("docs/other.htm"));
        QVERIFY(OpenIndex());
        TFileMgrForm* fm = Manager(Site(QStringLiteral("img")));
        QCOMPARE(QDir::currentPath(), FSite);
        fm->BitBtn2->click();
        // Opening a document leaves the current folder alone; showing the file manager
        // again re-reads its lists in its own folder, which stays where the user left it
        // while the active document is in the same folder as before.
        QVERIFY(WriteBytes(Site(QStringLiteral("img/new.gif")), "x"));
        FrameForm->OpenDocument(other);
        QCOMPARE(FrameForm->ActiveMDIChild()->FileName, other);
        QCOMPARE(QDir::currentPath(), FSite);
        ClickTool(QStringLiteral("ToolButton4"));
        QVERIFY(fm->isVisible());
        QCOMPARE(fm->DirectoryListBox1->Directory(), Site(QStringLiteral("img")));
        QVERIFY(Items(fm->FileListBox1).contains(QStringLiteral("new.gif")));
        QCOMPARE(QDir::currentPath(), FSite);
        // Removed so the exact img listings expected by other tests still hold.
        QVERIFY(QFile::remove(Site(QStringLiteral("img/new.gif"))));
    }

    void showingFollowsTheActiveDocumentsFolder() {
        const QString deep = Site(QStringLiteral("img/sub/deep.htm"));
        TEditForm* index = OpenIndex();
        QVERIFY(index);
        TFileMgrForm* fm = FileMgrForm;
        const QString docs = Site(QStringLiteral("docs"));
        ClickTool(QStringLiteral("ToolButton4"));
        // index.htm lives in docs, so showing moves the manager there and lists that folder's
        // files.
        QCOMPARE(fm->DirectoryListBox1->Directory(), docs);
        QCOMPARE(Items(fm->FileListBox1), QStringList({"index.htm", "other.htm"}));
        fm->BitBtn2->click();

        // Each showing follows a document from another folder, not only the first.
        FrameForm->OpenDocument(deep);
        ClickTool(QStringLiteral("ToolButton4"));
        QCOMPARE(fm->DirectoryListBox1->Directory(), Site(QStringLiteral("img/sub")));
        QCOMPARE(Items(fm->FileListBox1), QStringList({"deep.htm"}));
        // Also when it is on screen already and the user activates another document.
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(index->parentWidget()));
        // The manager is already visible; pressing the tool button again still follows the now
        // active index.htm back to docs.
        ClickTool(QStringLiteral("ToolButton4"));
        QCOMPARE(fm->DirectoryListBox1->Directory(), docs);
        // An untitled document has no folder: the manager stays.
        QVERIFY(FrameForm->CreateEditForm());
        ClickTool(QStringLiteral("ToolButton4"));
        QCOMPARE(fm->DirectoryListBox1->Directory(), docs);
        // None of these moves changed the process working directory.
        QCOMPARE(QDir::currentPath(), FSite);
    }
};

// QTEST_MAIN builds the application and runs the private slots: initTestCase once, then init, each
// test (once per data row) and cleanup.
QTEST_MAIN(AppFileMgrTest)
#include "app_filemgr_test.moc"
