// SPDX-License-Identifier: GPL-3.0-or-later
// Files in and out: the types Save As offers and the extension a bare name gets, files
// dropped onto the frame, and several files named at the start.
#include "app_support.h"

#include "platform/Testing.h"

#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

using namespace brindle;
using namespace brindle::test;

class AppFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FDir;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void cleanup() {
        if (FrameForm)
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
        EndProgram();
    }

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

    void saveAsGivesABareNameTheExtensionOfTheChosenType() {
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* form = FrameForm->CreateEditForm();
        form->Editor->SetText(QStringLiteral("body { color: red }"));
        QStringList offered;
        const QString bare = FDir.filePath(QStringLiteral("page"));
        dialogs.execAnswers.push_back([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            offered = fd->nameFilters();
            fd->selectNameFilter(filter);
            fd->selectFile(bare);
            return int(QDialog::Accepted);
        });
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("Save &as...")));
        QCOMPARE(offered, QStringList({"HTML (*.htm *.html)", "Style sheets (*.css)",
                                       "Templates (*.tpl)", "ASP (*.asp)", "All files (*)"}));
        QCOMPARE(form->FileName, FDir.filePath(saved));
        QCOMPARE(ReadBytes(FDir.filePath(saved)), QByteArray("body { color: red }"));
        QFile::remove(FDir.filePath(saved));
    }

    void filesDroppedOnTheFrameOpen() {
        StartProgram();
        const QString a = FDir.filePath(QStringLiteral("a.htm"));
        const QString b = FDir.filePath(QStringLiteral("b.css"));
        QVERIFY(WriteBytes(a, "<P>a</P>"));
        QVERIFY(WriteBytes(b, "p { }"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                      QUrl(QStringLiteral("https://example.org/"))});
        const QPoint at = FrameForm->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FrameForm, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FrameForm, &drop);
        QStringList opened;
        for (TEditForm* form : FrameForm->MDIChildren())
            opened << QFileInfo(form->FileName).fileName();
        opened.sort();
        QCOMPARE(opened, QStringList({"a.htm", "b.css"}));
        // Dropped on a document, the files open too and do not go into its text.
        TEditForm* form = FrameForm->ActiveMDIChild();
        const QString text = form->Editor->Text();
        QWidget* viewport = form->Editor->viewport();
        QDragEnterEvent onText(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &onText);
        QDropEvent dropOnText(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropOnText);
        QCOMPARE(form->Editor->Text(), text);
        QCOMPARE(FrameForm->MDIChildCount(), 4);
    }

    void previewWithoutABrowserSaysWhatToInstall() {
        ScriptedDialogs dialogs;
        StartProgram();
        const QString page = FDir.filePath(QStringLiteral("shown.htm"));
        QVERIFY(WriteBytes(page, "<P>x</P>"));
        FrameForm->OpenDocument(page);
        int asked = 0;
        brindle::testing::SetUrlOpener([&asked](const QUrl&) {
            ++asked;
            return false;
        });
        dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(QStringLiteral("ToolButton1"));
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
        QVERIFY(WriteBytes(launcher, QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n")
                                         .arg(asked)
                                         .arg(exitCode)
                                         .toUtf8()));
        QVERIFY(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

        if (said)
            dialogs.messageAnswers.push_back(ui::mbOK);
        ClickTool(QStringLiteral("ToolButton1"));
        QTRY_VERIFY(QFileInfo(asked).size() > 0);
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QUrl(QString::fromUtf8(file.readAll().trimmed())).isLocalFile());
        if (said) {
            QTRY_COMPARE(dialogs.messages.size(), 1);
            QVERIFY(dialogs.messages.first().startsWith("No web browser could be started"));
            QVERIFY(dialogs.messages.first().contains("xdg-utils"));
        } else {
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
        for (TEditForm* form : forms)
            form->Editor->SetSelStart(4 + 9 * int(files.indexOf(form->FileName)));
        TEditForm* second = forms[int(files.indexOf(files[1]))];
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(second->parentWidget()));
        if (bySignal) {
            TApplication::QuitWithoutQuestions();
            TApplication::DestroyForms();
        } else {
            QVERIFY(EndProgram());
        }
        QVERIFY(QFile::remove(files[2]));

        StartProgram();
        forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 2);
        QCOMPARE(forms[0]->FileName, files[1]); // the active one stays active
        QCOMPARE(forms[1]->FileName, files[0]);
        QCOMPARE(forms[0]->Editor->SelStart(), 13);
        QCOMPARE(forms[1]->Editor->SelStart(), 4);
        QVERIFY(FrameForm->statusBar()->currentMessage().contains(files[2]));
        QCOMPARE(FrameForm->RecentFiles(), recent);
    }
};

QTEST_MAIN(AppFilesTest)
#include "app_files_test.moc"
