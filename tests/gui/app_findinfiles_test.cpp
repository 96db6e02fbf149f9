// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Find in Files and Replace in Files: the matching (plain, whole word, case, regular
// expressions with their groups), the results dock and going to a match, and replacements
// that keep each file's encoding and line breaks, leave a read-only file alone, and change a
// document open in the editor in its window as one undoable step, never on disk.
#include "app_support.h"

#include "editor/FindInFiles.h"
#include "platform/TextMatcher.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace brindle;
using namespace brindle::test;

namespace {

// text with every match of the search replaced.
QString ReplaceAll(const QString& find, const QString& replacement, TFindOptions options,
                   bool regex, const QString& text) {
    // An invalid search returns the word "invalid", so a row with a bad expression compares
    // against that text.
    const ui::TTextSearch search(find, replacement, options, regex);
    if (!search.IsValid())
        return QStringLiteral("invalid");
    std::vector<TTextMatch> found;
    // QChar and char16_t are both 16-bit units, so the match positions index the QString directly.
    const std::u16string subject(reinterpret_cast<const char16_t*>(text.constData()),
                                 static_cast<size_t>(text.size()));
    search.FindAll(subject, true, found);
    QString out;
    qsizetype done = 0;
    // The result is built from the text between matches plus each match's replacement, with done
    // at the end of the previous match; this needs found in ascending, non-overlapping order. For
    // "Menu" in "menu MENU menus", the matches at 0, 5 and 10, each of length 4, give "Nav Nav
    // Navs".
    for (const TTextMatch& m : found) {
        out += text.mid(done, m.start - done);
        out += QString::fromStdU16String(m.replacement);
        done = m.start + m.length;
    }
    return out + text.mid(done);
}

// The rows of the results: a file's caption, then "line:column text" for each match.
QStringList Rows() {
    QStringList rows;
    // Top-level items are files, and their children are matches. Column 0 holds "line:column" and
    // column 1 the line's text, joined here with one space.
    QTreeWidget* list = FrameForm->FindInFilesPanel1->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = list->topLevelItem(i);
        rows << top->text(0);
        for (int c = 0; c < top->childCount(); ++c)
            rows << top->child(c)->text(0) + QLatin1Char(' ') + top->child(c)->text(1);
    }
    return rows;
}

} // namespace

class AppFindInFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    // Each test begins with a newly started program, so FrameForm exists in every test body.
    void init() { StartProgram(); }

    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        // The next start opens neither these files nor the last session's.
        QFile::remove(TPreferences::FileName());
        QFile::remove(TFrameForm::SettingsFile());
    }

    void matching_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Options travel as int and are cast back to TFindOptions in matching().
        const int word = foWholeWord;
        const int matchCase = foMatchCase;
        QTest::newRow("plain, any case") << "Menu"
                                         << "Nav" << 0 << false << "menu MENU menus"
                                         << "Nav Nav Navs";
        QTest::newRow("match case") << "Menu"
                                    << "Nav" << matchCase << false << "menu Menu"
                                    << "menu Nav";
        // The underscore and é count as word characters, so only the standalone "menu" and the one
        // before "-x" change.
        QTest::newRow("whole word") << "menu"
                                    << "nav" << word << false << "menu menus _menu menu-x émenu"
                                    << "nav menus _menu nav-x émenu";
        // With regex off, "." and "$1" are literal, so axb1 is untouched and the replacement keeps
        // "\1$1" as it is.
        QTest::newRow("plain text is not an expression") << "a.b$1"
                                                         << "\\1$1" << 0 << false << "a.b$1 axb1"
                                                         << "\\1$1 axb1";
        QTest::newRow("groups as \\1 and $1")
            << "<(h\\d)>(.*?)</\\1>"
            << "<$1 class=\"t\">\\2</\\1>" << 0 << true << "<h1>One</h1> <h2>Two</h2>"
            << "<h1 class=\"t\">One</h1> <h2 class=\"t\">Two</h2>";
        QTest::newRow("named group, $$ and \\n") << "(?<w>\\w+)@"
                                                 << "${w}$$\\n"
                                                 << 0 << true << "a@ b@"
                                                 << "a$\n b$\n";
        // ^ and $ match at every line's start and end, so "  one  \n two " loses the spaces at
        // both ends of each line.
        QTest::newRow("lines anchor ^ and $") << "^ +| +$"
                                              << "" << 0 << true << "  one  \n two "
                                              << "one\ntwo";
        // "Colour" differs in case and "colours" is not a whole word, so only the first and last
        // words change.
        QTest::newRow("expression, whole word, case")
            << "col(or|our)"
            << "hue" << (word | matchCase) << true << "color Colour colours colour"
            << "hue Colour colours hue";
        QTest::newRow("a mistake") << "(open"
                                   << "" << 0 << true << ""
                                   << "invalid";
    }

    void matching() {
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(int, options);
        QFETCH(bool, regex);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceAll(find, replacement, static_cast<TFindOptions>(options), regex, text),
                 expected);
    }

    // The whole way: Edit > Replace in Files with the folder of the active document, the
    // changes listed first, then written.
    void replaceInFilesKeepsEachFileAndChangesOpenDocumentsInTheirWindows() {
        QTemporaryDir dir;
        const QString wide = dir.filePath(QStringLiteral("wide.html"));
        const QString latin = dir.filePath(QStringLiteral("latin.htm"));
        const QString locked = dir.filePath(QStringLiteral("locked.html"));
        const QString image = dir.filePath(QStringLiteral("image.html"));
        const QString open = dir.filePath(QStringLiteral("sub/open.html"));
        // The size is given explicitly because the bytes contain zeros that would end a plain C
        // string.
        const QByteArray wideBytes("\xFF\xFE<\0p\0>\0o\0l\0d\0\r\0\n\0o\0l\0d\0", 24);
        QVERIFY(WriteBytes(wide, wideBytes));
        QVERIFY(WriteBytes(latin, "caf\xE9 old\r\nold\r\n"));
        QVERIFY(WriteBytes(locked, "old\n"));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // The zero byte marks this file as binary: the summary counts it as skipped and it keeps
        // its bytes.
        QVERIFY(WriteBytes(image, QByteArray("old\0", 4)));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(WriteBytes(open, "<p>old</p>\n"));
        // notes.txt contains "old" too, but it is neither listed nor counted among the 4 files
        // searched.
        QVERIFY(WriteBytes(dir.filePath(QStringLiteral("notes.txt")), "old"));

        FrameForm->OpenDocument(open);
        TEditForm* form = FrameForm->FindDocument(open);
        QVERIFY(form);
        // Unsaved text is what is searched.
        form->Editor->SetSelection(0, 0);
        // The unsaved "old " gives the open document two matches, at 1:1 and 1:8, while its file
        // has one.
        form->Editor->SetSelText(QStringLiteral("old "));

        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Replace in File&s...")));
        TFindInFilesDialog* dialog = FrameForm->FindInFilesDialog1;
        QVERIFY(dialog->isVisible());
        // Without changes, the folder is that of the active document, sub.
        QCOMPARE(QDir::fromNativeSeparators(dialog->FolderEdit->text()),
                 QFileInfo(open).absolutePath());
        dialog->FolderEdit->setText(dir.path());
        // setText clears QLineEdit's modified flag, so it is set again, as typing would set it.
        dialog->FolderEdit->setModified(true);
        dialog->FindEdit->setText(QStringLiteral("o(l)d"));
        // With "o(l)d", group 1 is "l", so each "old" becomes "n" + "l" + "éw", that is "nléw".
        dialog->ReplaceEdit->setText(QStringLiteral("n\\1\u00E9w"));
        dialog->WholeWordBox->setChecked(true);
        dialog->RegexBox->setChecked(true);
        QTest::mouseClick(dialog->FindBtn, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        TFindInFilesPanel* panel = FrameForm->FindInFilesPanel1;
        QVERIFY(panel->WaitForSearch(20000));
        QVERIFY(FrameForm->FindInFilesDock->isVisible());
        // The total is 7 = 2 in latin.htm + 1 in locked.html + 2 in open.html + 2 in wide.html.
        QCOMPARE(panel->Summary(), QStringLiteral("7 occurrences to replace in 4 files; 4 files "
                                                  "searched; skipped: 1 binary."));
        QCOMPARE(
            Rows(),
            (QStringList{"latin.htm (2)", "1:6 caf\u00E9 old", "2:1 old", "locked.html (1)",
                         "1:1 old", "sub/open.html (2) - open in the editor", "1:1 old <p>old</p>",
                         "1:8 old <p>old</p>", "wide.html (2)", "1:4 <p>old", "2:1 old"}));
        QCOMPARE(panel->List()->topLevelItem(0)->child(0)->text(2),
                 QStringLiteral("caf\u00E9 nl\u00E9w"));
        // The second match of latin.htm is left out.
        panel->List()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);

        QTest::mouseClick(panel->ReplaceButton(), Qt::LeftButton);
        QCOMPARE(panel->Failures(), QStringList{"locked.html: read-only"});
        QCOMPARE(ReadBytes(wide),
                 QByteArray("\xFF\xFE<\0p\0>\0n\0l\0\xE9\0w\0\r\0\n\0n\0l\0\xE9\0w\0", 28));
        // The unchecked second match stays "old", and the CRLF line breaks are unchanged.
        QCOMPARE(ReadBytes(latin), QByteArray("caf\xE9 nl\xE9w\r\nold\r\n"));
        QCOMPARE(ReadBytes(locked), QByteArray("old\n"));
        QCOMPARE(ReadBytes(image), QByteArray("old\0", 4));
        // The open document changed in its window, its file not at all; one undo takes the
        // whole replacement back.
        QCOMPARE(ReadBytes(open), QByteArray("<p>old</p>\n"));
        QCOMPARE(form->Editor->Line(0), QStringLiteral("nl\u00E9w <p>nl\u00E9w</p>"));
        QVERIFY(form->Editor->Modified());
        form->Editor->Undo();
        QCOMPARE(form->Editor->Line(0), QStringLiteral("old <p>old</p>"));
        // The owner gets write permission back on the file that was made read-only.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Keys typed into an open document while its search runs are never overwritten: the
    // replacement finds the document changed and leaves it.
    void keysTypedDuringTheSearchAreKept() {
        QTemporaryDir dir;
        const QString open = dir.filePath(QStringLiteral("open.html"));
        QVERIFY(WriteBytes(open, "<p>old</p>\n"));
        // More matches in a file than the list shows: the rest go with the file's tick.
        for (int i = 0; i < 20; ++i)
            QVERIFY(WriteBytes(dir.filePath(QStringLiteral("p%1.html").arg(i)),
                               QByteArray("old ").repeated(1000)));
        FrameForm->OpenDocument(open);
        TEditForm* form = FrameForm->FindDocument(open);
        QVERIFY(form);
        // The request goes straight to the panel, without the dialog.
        TFindInFilesRequest request;
        request.find = QStringLiteral("old");
        request.replacement = QStringLiteral("new");
        request.folder = dir.path();
        request.replace = true;
        TFindInFilesPanel* panel = FrameForm->FindInFilesPanel1;
        QVERIFY(panel->Start(request));
        form->Editor->setFocus();
        // The caret is placed after "<p>", so the typed "bold " goes before the match the search
        // found.
        form->Editor->SetSelection(3, 0);
        QTest::keyClicks(form->Editor, QStringLiteral("bold "));
        QVERIFY(panel->WaitForSearch(20000));
        panel->ApplyReplacements();
        QCOMPARE(panel->Failures(), QStringList{"open.html: changed since the search"});
        QCOMPARE(form->Editor->Line(0), QStringLiteral("<p>bold old</p>"));
        // p0.html starts with "new new " although its matches are more than the list shows,
        // because the rest went with the file's tick.
        QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("p0.html"))).left(8),
                 QByteArray("new new "));
    }

    // Enter on a match opens its file and selects the match; Ctrl+Shift+F opens the dialog
    // with no document open, and Cancel stops a search.
    void enterGoesToTheMatch() {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(WriteBytes(page, "<p>one</p>\r\n<p>\xC3\xA9 two</p>\r\n"));
        // No document is open, so Ctrl+Shift+F must work from the bare frame; the frame is made
        // active first so the key reaches it.
        QVERIFY(FrameForm->MDIChildren().isEmpty());
        FrameForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FrameForm));
        QTest::keyClick(FrameForm, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FrameForm->FindInFilesDialog1->isVisible());
        FrameForm->FindInFilesDialog1->hide();

        TFindInFilesRequest request;
        request.find = QStringLiteral("two");
        request.folder = dir.path();
        TFindInFilesPanel* panel = FrameForm->FindInFilesPanel1;
        QVERIFY(panel->Start(request));
        QVERIFY(panel->WaitForSearch(20000));
        // Columns count characters, not bytes: in "<p>é two</p>" the letter é counts once, so
        // "two" starts at column 6.
        QCOMPARE(Rows(), (QStringList{"page.html (1)", "2:6 <p>\u00E9 two</p>"}));
        QTreeWidget* list = panel->List();
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0)->child(0));
        QTest::keyClick(list, Qt::Key_Return);
        TEditForm* form = FrameForm->FindDocument(page);
        QVERIFY(form);
        QCOMPARE(FrameForm->ActiveMDIChild(), form);
        QCOMPARE(form->Editor->SelText(), QStringLiteral("two"));

        // After Cancel, WaitForSearch must still return and the panel must no longer be busy.
        QVERIFY(panel->Start(request));
        panel->Cancel();
        QVERIFY(panel->WaitForSearch(20000));
        QVERIFY(!panel->Busy());
    }
};

QTEST_MAIN(AppFindInFilesTest)
#include "app_findinfiles_test.moc"
