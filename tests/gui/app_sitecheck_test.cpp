// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Links over a small site with broken links of every kind, read with the
// unsaved text of an open page, its fixes applied in the page's window as one undo step; and
// View > Check Spelling with a test dictionary: the marks under misspelt text only, the
// context menu's suggestions and Add to dictionary, never a change to the document.
#include "app_support.h"

#include "editor/LinkCheckPanel.h"
#include "editor/Spelling.h"

#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace brindle;
using namespace brindle::test;

namespace {

// Copies the folder from into to, with its sub-folders.
bool CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& info :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir() ? !CopyTree(info.filePath(), target)
                         : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// The rows of the link list: "problem|file|line:column|link|fix".
QStringList LinkRows() {
    QStringList rows;
    QTreeWidget* list = FrameForm->LinkCheckPanel1->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2) + u':' + item->text(3) +
                    u'|' + item->text(4) + u'|' + item->text(5);
    }
    return rows;
}

QTreeWidgetItem* RowWithLink(const QString& link) {
    QTreeWidget* list = FrameForm->LinkCheckPanel1->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(4) == link)
            return list->topLevelItem(i);
    return nullptr;
}

// Saves a picture of the frame when BRINDLE_SCREENSHOTS names a folder.
void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("BRINDLE_SCREENSHOTS");
    if (!folder.isEmpty())
        FrameForm->grab().save(folder + u'/' + name);
}

// The words under the spelling marks of form, in order.
QStringList MarkedWords(TEditForm* form) {
    QStringList words;
    for (const auto& [start, length] : form->Spelling->Marks())
        words << form->Editor->Text().mid(start, length);
    return words;
}

} // namespace

class AppSiteCheckTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FEnchant;
    QTemporaryDir FDir;
    ScriptedDialogs* FDialogs = nullptr;

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        // Enchant reads the test dictionary from here, and writes the added words here.
        QDir().mkpath(FEnchant.filePath(QStringLiteral("hunspell")));
        for (const char* name : {"xx_XX.dic", "xx_XX.aff"})
            QVERIFY(
                QFile::copy(QStringLiteral(BRINDLE_TESTDATA_DIR "/spelling/") + QLatin1String(name),
                            FEnchant.filePath(QStringLiteral("hunspell/")) + QLatin1String(name)));
        qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(FEnchant.path()));
        TSpeller::Instance().Reset();
        FDialogs = new ScriptedDialogs;
        StartProgram();
        FrameForm->resize(1100, 700);
    }
    void cleanupTestCase() {
        EndProgram();
        delete FDialogs;
    }

    void linksAreCheckedWithUnsavedTextAndFixed() {
        const QString site = FDir.filePath(QStringLiteral("site"));
        QVERIFY(CopyTree(QStringLiteral(BRINDLE_TESTDATA_DIR "/site"), site));
        const QString index = site + QStringLiteral("/index.html");
        FrameForm->OpenDocument(index);
        TEditForm* form = FrameForm->FindDocument(index);
        QVERIFY(form);
        // Unsaved: a link to a page that is not there.
        form->Editor->SetSelStart(form->Editor->LineStart(14));
        form->Editor->SetSelText(QStringLiteral("<a href=\"unsaved.html\">u</a>\n"));
        QString offered;
        FDialogs->execAnswers.push_back([&offered](QDialog* d) {
            auto* dialog = qobject_cast<TSiteFolderDlg*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            offered = dialog->Folder();
            return int(QDialog::Accepted);
        });
        QVERIFY(ChooseMenu(QStringLiteral("T&ools"), QStringLiteral("Check &Links...")));
        QCOMPARE(offered, QDir::cleanPath(site));
        // Keys meant for the text go to the text while the check runs.
        form->Editor->setFocus();
        form->Editor->SetSelStart(0);
        QTest::keyClicks(form->Editor, QStringLiteral("ab"));
        QVERIFY(QTest::qWaitFor([] { return !FrameForm->LinkCheckPanel1->Busy(); }, 30000));
        QVERIFY(form->Editor->Text().startsWith(QStringLiteral("ab<!DOCTYPE")));
        QVERIFY(FrameForm->LinkCheckDock->isVisible());
        const QStringList rows = LinkRows();
        QVERIFY2(rows.contains(QStringLiteral("Missing file|index.html|15:10|unsaved.html|")),
                 qPrintable(rows.join(u'\n')));
        QVERIFY(rows.contains(
            QStringLiteral("Case differs|index.html|9:11|images/Logo.png|images/logo.png")));
        QVERIFY(rows.contains(QStringLiteral("No page links here|lonely.html|1:1||")));
        Screenshot(QStringLiteral("link-check.png"));

        // The fixes: the typed "ab" moved the links of line 1 only, so the places stand.
        form->Editor->SetSelStart(0);
        form->Editor->SetSelection(0, 2);
        form->Editor->SetSelText(QString());
        const QString before = form->Editor->Text();
        FrameForm->LinkCheckPanel1->List()->setCurrentItem(
            RowWithLink(QStringLiteral("images/Logo.png")));
        QVERIFY(FrameForm->LinkCheckPanel1->FixSelected());
        QVERIFY(form->Editor->Text().contains(QStringLiteral("src=\"images/logo.png\" alt")));
        FrameForm->LinkCheckPanel1->List()->setCurrentItem(
            RowWithLink(QStringLiteral("photo.jpg?v=2")));
        QVERIFY(FrameForm->LinkCheckPanel1->FixSelected());
        QVERIFY(form->Editor->Text().contains(QStringLiteral("src=\"images/photo.jpg?v=2\"")));
        // A fix already made is not made twice; each fix is one undo step.
        QVERIFY(!FrameForm->LinkCheckPanel1->FixSelected());
        form->Editor->Undo();
        form->Editor->Undo();
        QCOMPARE(form->Editor->Text(), before);

        // A finding in a file not open: the jump opens it at the link.
        QTreeWidgetItem* sheetRow = RowWithLink(QStringLiteral("Theme.css"));
        QVERIFY(sheetRow);
        emit FrameForm->LinkCheckPanel1->List()->itemActivated(sheetRow, 0);
        TEditForm* sheet = FrameForm->FindDocument(site + QStringLiteral("/css/site.css"));
        QVERIFY(sheet);
        const QTextCursor caret = sheet->Editor->textCursor();
        QCOMPARE(caret.blockNumber() + 1, 2);
        QCOMPARE(caret.positionInBlock() + 1, 14);
        // A fix whose place changed since the check is refused.
        sheet->Editor->SetSelStart(0);
        sheet->Editor->SetSelText(QStringLiteral("/**/"));
        sheet->Editor->SetSelStart(sheet->Editor->LineStart(1));
        sheet->Editor->SetSelText(QStringLiteral("  "));
        FrameForm->LinkCheckPanel1->List()->setCurrentItem(sheetRow);
        QVERIFY(!FrameForm->LinkCheckPanel1->FixSelected());
        QVERIFY(sheet->Editor->Text().contains(QStringLiteral("url(\"Theme.css\")")));
        for (TEditForm* open : FrameForm->MDIChildren())
            open->Discard();
    }

    void spellingMarksTextOnly() {
        const QString page =
            QStringLiteral("<!DOCTYPE html>\n"
                           "<html lang=\"xx-XX\">\n"
                           "<head><title>hello wrld</title><style>p { colr: red }</style></head>\n"
                           "<body><p class=\"wrld\">hello <b>wrld</b> &amp; <a href=\"wrld.html\" "
                           "title=\"the pgae\">link</a></p>\n"
                           "<img alt=\"a helo picture\" src=\"x.png\"><script>var wrld;</script>"
                           "<!-- wrld --></body></html>\n");
        const QString file = FDir.filePath(QStringLiteral("spell.html"));
        QVERIFY(WriteBytes(file, page.toUtf8()));
        FrameForm->OpenDocument(file);
        TEditForm* form = FrameForm->FindDocument(file);
        QVERIFY(form);
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Check &Spelling")));
        QVERIFY(FrameForm->Preferences().CheckSpelling());
        QCOMPARE(form->Spelling->Language(), QStringLiteral("xx_XX"));
        QCOMPARE(MarkedWords(form), (QStringList{"wrld", "wrld", "pgae", "helo"}));
        // The marks are no change to the document.
        QVERIFY(!form->Editor->Modified());
        QVERIFY(!form->Editor->CanUndo());
        Screenshot(QStringLiteral("spelling.png"));

        // The context menu over "pgae": the suggestion replaces it as one undo step.
        const int at = form->Editor->Text().indexOf(QStringLiteral("pgae")) + 1;
        form->Editor->SetSelStart(at);
        const QPoint pos = form->Editor->cursorRect().center();
        form->Spelling->PrepareMenu(form->PopupMenu1, pos);
        QAction* suggestion = nullptr;
        QAction* addWord = nullptr;
        for (QAction* a : form->PopupMenu1->actions()) {
            if (a->objectName() == QLatin1String("SpellSuggestion") && a->text() == "page")
                suggestion = a;
            if (a->objectName() == QLatin1String("SpellAddWord"))
                addWord = a;
        }
        QVERIFY(suggestion);
        QVERIFY(addWord);
        QCOMPARE(form->PopupMenu1->actions().value(0)->objectName(),
                 QStringLiteral("SpellSuggestion"));
        suggestion->trigger();
        QVERIFY(form->Editor->Text().contains(QStringLiteral("title=\"the page\"")));
        QTRY_COMPARE(MarkedWords(form), (QStringList{"wrld", "wrld", "helo"}));
        form->Editor->Undo();
        QVERIFY(form->Editor->Text().contains(QStringLiteral("title=\"the pgae\"")));
        QVERIFY(!form->Editor->CanUndo());

        // Add to dictionary: the word is known from now on, written where Enchant keeps the
        // writer's words (the test's folder).
        form->Editor->SetSelStart(form->Editor->Text().indexOf(QStringLiteral("helo")) + 1);
        form->Spelling->PrepareMenu(form->PopupMenu1, form->Editor->cursorRect().center());
        addWord = nullptr;
        for (QAction* a : form->PopupMenu1->actions())
            if (a->objectName() == QLatin1String("SpellAddWord"))
                addWord = a;
        QVERIFY(addWord);
        QVERIFY(addWord->text().contains(QStringLiteral("helo")));
        addWord->trigger();
        QTRY_COMPARE(MarkedWords(form), (QStringList{"wrld", "wrld", "pgae"}));
        QVERIFY(ReadBytes(FEnchant.filePath(QStringLiteral("xx_XX.dic"))).contains("helo"));

        // A style sheet is never checked.
        const QString sheetFile = FDir.filePath(QStringLiteral("spell.css"));
        QVERIFY(WriteBytes(sheetFile, "p { colr: wrld }\n/* wrld */\n"));
        FrameForm->OpenDocument(sheetFile);
        TEditForm* sheet = FrameForm->FindDocument(sheetFile);
        QVERIFY(sheet);
        sheet->Spelling->Refresh();
        QVERIFY(sheet->Spelling->Marks().isEmpty());
        sheet->Discard();

        // Off: the marks go.
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Check &Spelling")));
        QVERIFY(form->Spelling->Marks().isEmpty());
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Check &Spelling")));
        form->Discard();
    }

    void spellingReadsTheLinesOnScreen() {
        // A long page: only the lines on screen are marked, and a key typed far down is
        // checked there without the lines above it being looked up again.
        QString page = QStringLiteral("<html lang=\"xx_XX\"><body>\n");
        for (int i = 0; i < 20000; ++i)
            page += QStringLiteral("<p title=\"x\">hello wrld</p>\n");
        const QString file = FDir.filePath(QStringLiteral("long.html"));
        QVERIFY(WriteBytes(file, page.toUtf8()));
        FrameForm->OpenDocument(file);
        TEditForm* form = FrameForm->FindDocument(file);
        QVERIFY(form);
        QVERIFY(form->Spelling->Enabled());
        form->Spelling->Refresh();
        const int shown = static_cast<int>(form->Spelling->Marks().size());
        QVERIFY(shown > 0);
        QVERIFY2(shown < 200, qPrintable(QString::number(shown)));
        // Far down: the end's lines are read and marked.
        form->Editor->verticalScrollBar()->setValue(form->Editor->verticalScrollBar()->maximum());
        form->Spelling->Refresh();
        const auto marks = form->Spelling->Marks();
        QVERIFY(!marks.isEmpty());
        QVERIFY(marks.first().first > form->Editor->TextLength() / 2);
        // A comment opened above the screen unmarks every line below it.
        form->Editor->SetSelStart(form->Editor->LineStart(5));
        form->Editor->SetSelText(QStringLiteral("<!--"));
        form->Editor->verticalScrollBar()->setValue(form->Editor->verticalScrollBar()->maximum());
        form->Spelling->Refresh();
        QVERIFY(form->Spelling->Marks().isEmpty());
        form->Discard();
    }
};

QTEST_MAIN(AppSiteCheckTest)
#include "app_sitecheck_test.moc"
