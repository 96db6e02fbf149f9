// SPDX-License-Identifier: GPL-3.0-or-later
// Files changed behind the program's back (rewritten, deleted, replaced by a symbolic link),
// and unsaved text kept in recovery files through a crash and offered at the next start.
#include "app_support.h"

#include "frame/RecoveryDialog.h"
#include "platform/RecoveryFiles.h"
#include "platform/Testing.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brindle;
using namespace brindle::test;

namespace {

const QStringList kSaveChoice = {"&Overwrite", "&Reload", "Save &As...", "Cancel"};

QString Status() {
    return FrameForm->statusBar()->currentMessage();
}

// The bar above a document's text, once it was shown.
QWidget* Bar(TEditForm* form) {
    return form->findChild<QWidget*>(QStringLiteral("NoticeBar"));
}

void Type(TEditForm* form, int at, const QString& text) {
    form->Editor->SetSelStart(at);
    form->Editor->SetSelText(text);
}

} // namespace

class AppSafetyTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FDir;

    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // Leaves a recovery file named name, as a run that ended would, with the text bytes of
    // document; returns its path (empty if it could not be written).
    static QString Leave(const char* name, const QString& document, const std::string& bytes) {
        ui::recovery::Entry e;
        e.documentName = document;
        e.encoding = TextEncoding::Windows1252;
        e.lineBreak = LineBreak::CrLf;
        e.bytes = bytes;
        const QString path = ui::recovery::Folder() + u'/' + QString::fromLatin1(name);
        return ui::recovery::Write(path, e).isEmpty() ? path : QString();
    }

    TEditForm* Open(const QString& file) {
        FrameForm->OpenDocument(file);
        TEditForm* form = FrameForm->ActiveMDIChild();
        QApplication::setActiveWindow(FrameForm);
        return form;
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    // Each test starts without a recent file to reopen.
    void init() {
        QDir(FConfig.path()).removeRecursively();
        QDir().mkpath(FConfig.path());
        StartProgram();
    }

    void cleanup() {
        testing::SetRecoveryInterval(0);
        if (FrameForm)
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
        EndProgram();
        for (const QString& f : QDir(FDir.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(FDir.filePath(f));
    }

    // An unmodified document follows its file: the watcher reports the change, the document
    // reloads itself with the caret on the same line and the status bar says so.
    void unmodifiedDocumentReloadsAnOutsideChange() {
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>one</p>\n<p>two</p>\n<p>three</p>\n"));
        TEditForm* form = Open(file);
        form->Editor->SetSelStart(form->Editor->Text().indexOf(QStringLiteral("three")));
        QVERIFY(WriteBytes(file, "<p>ONE</p>\n<p>TWO</p>\n<p>THREE</p>\n<p>four</p>\n"));
        QTRY_COMPARE(form->Editor->Text(),
                     QStringLiteral("<p>ONE</p>\r\n<p>TWO</p>\r\n<p>THREE</p>\r\n<p>four</p>\r\n"));
        QCOMPARE(form->Editor->LineFromChar(form->Editor->SelStart()), 2);
        QVERIFY(!form->Editor->Modified());
        QVERIFY(form->Editor->FormatAt(0).bold); // coloured as before
        QVERIFY2(Status().contains(QStringLiteral("changed by another program")),
                 qPrintable(Status()));
        QCOMPARE(dialogs.messages, QStringList());
    }

    // A modified document shows the change in the bar above the text, never in a question:
    // Reload takes the file's text as one undoable change, Keep ours lets the next save
    // overwrite it without asking again.
    void modifiedDocumentShowsAnOutsideChangeInTheBar_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("afterSave");
        QTest::newRow("reload") << "ReloadButton" << QByteArray("<p>theirs</p>\n");
        QTest::newRow("keep ours") << "KeepOursButton" << QByteArray("<p>mine</p>\n");
    }
    void modifiedDocumentShowsAnOutsideChangeInTheBar() {
        QFETCH(QString, button);
        QFETCH(QByteArray, afterSave);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>ours</p>\n"));
        TEditForm* form = Open(file);
        form->Editor->SetText(QString());
        Type(form, 0, QStringLiteral("<p>mine</p>\n"));
        QVERIFY(form->Editor->Modified());
        QVERIFY(WriteBytes(file, "<p>theirs</p>\n"));
        form->CheckDiskFile();
        QVERIFY(Bar(form)->isVisible());
        QVERIFY(Bar(form)
                    ->findChild<QLabel*>("NoticeText")
                    ->text()
                    .contains(QStringLiteral("changed by another program")));
        QTest::mouseClick(Bar(form)->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(!Bar(form)->isVisible());
        QCOMPARE(form->Editor->Modified(), button == "KeepOursButton");
        form->CheckDiskFile(); // shown once per change
        QVERIFY(!Bar(form)->isVisible());
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), afterSave);
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // The writer types on while another program rewrites the file: nothing takes the keys
    // (Return and "r" go into the text), F6 reaches the bar and Escape goes back. Reload is
    // one undo step: Ctrl+Z brings every typed character back, and the recovery file of the
    // replaced text stays until the document is saved.
    void typingGoesOnThroughAnOutsideChangeAndReloadIsUndone() {
        testing::SetRecoveryInterval(10);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>one</p>\n<p>two</p>\n"));
        TEditForm* form = Open(file);
        ui::TRichEdit* editor = form->Editor;
        // The bar's key and Ctrl+Z are shortcuts, which need the window active.
        QVERIFY(QTest::qWaitForWindowActive(FrameForm));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        editor->SetSelStart(editor->TextLength());
        QTest::keyClicks(editor, QStringLiteral("Typed "));
        QVERIFY(WriteBytes(file, "<p>theirs</p>\n"));
        QElapsedTimer clock;
        clock.start();
        QString typed = QStringLiteral("Typed ");
        // Keys keep coming while the watcher reports and the bar appears.
        while (!(Bar(form) && Bar(form)->isVisible()) && clock.elapsed() < 5000) {
            QTest::keyClicks(editor, QStringLiteral("x"));
            typed += u'x';
            QTest::qWait(20);
        }
        QVERIFY(Bar(form) && Bar(form)->isVisible());
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("r"));
        QTest::keyClick(editor, Qt::Key_F6);
        QVERIFY(Bar(form)->findChild<QPushButton*>("ReloadButton")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral(" end"));
        typed += QStringLiteral("\r\nr end");
        const QString ours = QStringLiteral("<p>one</p>\r\n<p>two</p>\r\n") + typed;
        QCOMPARE(editor->Text(), ours);
        QCOMPARE(dialogs.messages, QStringList());
        QTRY_VERIFY(QFile::exists(form->RecoveryFile()));

        QTest::mouseClick(Bar(form)->findChild<QPushButton*>("ReloadButton"), Qt::LeftButton);
        QCOMPARE(editor->Text(), QStringLiteral("<p>theirs</p>\r\n"));
        QVERIFY(!editor->Modified());
        QVERIFY(editor->hasFocus());
        const QStringList kept = form->KeptRecoveryFiles();
        QCOMPARE(kept.size(), 1);
        QTest::qWait(30); // the recovery timer runs over the unmodified text
        QVERIFY(QFile::exists(kept.first()));
        std::optional<ui::recovery::Entry> entry = ui::recovery::Read(kept.first());
        QVERIFY(entry);
        QCOMPARE(QString::fromStdString(entry->bytes), QString(ours).replace("\r\n", "\n"));

        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->Text(), ours);
        QVERIFY(editor->Modified());
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), QString(ours).replace("\r\n", "\n").toUtf8());
        QVERIFY(!QFile::exists(kept.first()));
        QVERIFY(form->KeptRecoveryFiles().isEmpty());
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Only a change of content counts: a new time, the same bytes written anew or new
    // permissions are taken in silently, also by Save; other bytes of the same size under
    // the old times are a change.
    void onlyAChangeOfContentIsAnOutsideChange_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("shown");
        QTest::newRow("touched") << "touch" << false;
        QTest::newRow("same bytes written anew") << "rewrite" << false;
        QTest::newRow("same bytes renamed into place") << "rename" << false;
        QTest::newRow("permissions") << "chmod" << false;
        QTest::newRow("same size and times, other bytes") << "content" << true;
    }
    void onlyAChangeOfContentIsAnOutsideChange() {
        QFETCH(QString, how);
        QFETCH(bool, shown);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        const QByteArray bytes("<p>same size</p>\n");
        QVERIFY(WriteBytes(file, bytes));
        TEditForm* form = Open(file);
        Type(form, 0, QStringLiteral("x"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        QTest::qWait(20); // a later status change time
        const QByteArray name = QFile::encodeName(file);
        if (how == "touch") {
            const timespec later[2] = {{before.st_atim.tv_sec + 5, 0},
                                       {before.st_mtim.tv_sec + 5, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), later, 0), 0);
        } else if (how == "rewrite") {
            QVERIFY(WriteBytes(file, bytes));
        } else if (how == "rename") {
            QVERIFY(WriteBytes(file + ".new", bytes));
            QCOMPARE(::rename(QFile::encodeName(file + ".new").constData(), name.constData()), 0);
        } else if (how == "chmod") {
            QCOMPARE(::chmod(name.constData(), 0600), 0);
        } else {
            QVERIFY(WriteBytes(file, "<p>SAME SIZE</p>\n"));
            const timespec old[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, name.constData(), old, 0), 0);
        }
        form->CheckDiskFile();
        QCOMPARE(Bar(form) && Bar(form)->isVisible(), shown);
        QTest::qWait(250); // the watcher's report comes to the same
        QCOMPARE(Bar(form) && Bar(form)->isVisible(), shown);
        QVERIFY(form->Editor->Modified());
        if (!shown) {
            QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
            QCOMPARE(ReadBytes(file), "x" + bytes);
            QCOMPARE(dialogs.choices, QList<QStringList>());
        }
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A file that can no longer be read as text is said in the bar, never in a message box
    // that the next key would answer; the document keeps its text.
    void aFileThatCannotBeReloadedIsSaidInTheBar() {
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>one</p>\n"));
        TEditForm* form = Open(file);
        QVERIFY(WriteBytes(file, QByteArray("<p>t\0o</p>\n", 12)));
        QTRY_VERIFY(Bar(form) && Bar(form)->isVisible());
        QVERIFY(
            Bar(form)->findChild<QLabel*>("NoticeText")->text().contains(QStringLiteral("NUL")));
        QCOMPARE(form->Editor->Text(), QStringLiteral("<p>one</p>\r\n"));
        QCOMPARE(dialogs.messages, QStringList());
    }

    // An unmodified document's reload is undoable too.
    void unmodifiedReloadIsUndoable() {
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>one</p>\n"));
        TEditForm* form = Open(file);
        QVERIFY(WriteBytes(file, "<p>one</p>\n<p>two</p>\n"));
        QTRY_COMPARE(form->Editor->Text(), QStringLiteral("<p>one</p>\r\n<p>two</p>\r\n"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QCOMPARE(form->Editor->Text(), QStringLiteral("<p>one</p>\r\n"));
        QVERIFY(form->Editor->Modified());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Save never overwrites a file changed since it was read or written without asking:
    // Cancel leaves the other program's text, Overwrite writes ours, and a save after that
    // asks nothing.
    void saveAsksBeforeOverwritingAnOutsideChange() {
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>a</p>\n"));
        TEditForm* form = Open(file);
        Type(form, 3, QStringLiteral("ours "));
        QVERIFY(WriteBytes(file, "<p>theirs</p>\n"));
        dialogs.messageAnswers = {3, 0};
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), QByteArray("<p>theirs</p>\n"));
        QVERIFY(form->Editor->Modified());
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), QByteArray("<p>ours a</p>\n"));
        QCOMPARE(dialogs.choices, (QList<QStringList>{kSaveChoice, kSaveChoice}));
        Type(form, 0, QStringLiteral("x"));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), QByteArray("x<p>ours a</p>\n"));
        QCOMPARE(dialogs.choices.size(), 2);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A file deleted on disk marks the document modified and says so; Save writes it again.
    void deletedFileMarksTheDocumentModified() {
        ScriptedDialogs dialogs;
        const QString file = Path("gone.htm");
        QVERIFY(WriteBytes(file, "<p>keep me</p>\n"));
        TEditForm* form = Open(file);
        QVERIFY(QFile::remove(file));
        QTRY_VERIFY(form->Editor->Modified());
        QVERIFY2(Status().contains(QStringLiteral("deleted")), qPrintable(Status()));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), QByteArray("<p>keep me</p>\n"));
        QVERIFY(!form->Editor->Modified());
        QCOMPARE(dialogs.messages, QStringList());
    }

    // A symbolic link put in place of the file after it was opened is an outside change:
    // Save asks and Cancel writes nothing through it. A link that was there at the open is
    // followed without a question.
    void symbolicLinkPutInPlaceAsksBeforeSaving() {
        ScriptedDialogs dialogs;
        const QString file = Path("doc.html");
        const QString victim = Path("victim.txt");
        QVERIFY(WriteBytes(file, "<p>doc</p>\n"));
        QVERIFY(WriteBytes(victim, "precious\n"));
        TEditForm* form = Open(file);
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::link(victim, file));
        Type(form, 0, QStringLiteral("x"));
        dialogs.messageAnswers.push_back(3);
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(dialogs.choices, QList<QStringList>{kSaveChoice});
        QVERIFY(dialogs.messages.last().contains(QStringLiteral("symbolic link")));
        QCOMPARE(ReadBytes(victim), QByteArray("precious\n"));

        // (Another file: victim is open already, through doc.html, and would come to the
        // front in that window.)
        const QString target = Path("target.txt");
        QVERIFY(WriteBytes(target, "precious\n"));
        const QString link = Path("link.html");
        QVERIFY(QFile::link(target, link));
        TEditForm* linked = Open(link);
        QVERIFY(linked != form);
        Type(linked, 0, QStringLiteral("new "));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(target), QByteArray("new precious\n"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(dialogs.choices.size(), 1);
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A modified document's text goes to a recovery file in the state folder a little after
    // the change, with its encoding and name; saving removes it, and so does closing without
    // saving. Untitled documents have one too.
    void modifiedDocumentsKeepARecoveryFile() {
        testing::SetRecoveryInterval(20);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n"));
        TEditForm* form = Open(file);
        QVERIFY(form->RecoveryFile().isEmpty());
        Type(form, 3, QStringLiteral("new "));
        QTRY_VERIFY(!form->RecoveryFile().isEmpty() && QFile::exists(form->RecoveryFile()));
        const QString recovery = form->RecoveryFile();
        QVERIFY(recovery.startsWith(ui::recovery::Folder()));
        QVERIFY(!recovery.startsWith(FDir.path()));
        std::optional<ui::recovery::Entry> entry = ui::recovery::Read(recovery);
        QVERIFY(entry);
        QCOMPARE(entry->documentName, file);
        QCOMPARE(entry->encoding, TextEncoding::Utf8Bom);
        QCOMPARE(entry->lineBreak, LineBreak::CrLf);
        QCOMPARE(QByteArray::fromStdString(entry->bytes),
                 QByteArray("\xEF\xBB\xBF<p>new caf\xC3\xA9</p>\r\n"));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QVERIFY(!QFile::exists(recovery));

        Type(form, 0, QStringLiteral("again"));
        QTRY_VERIFY(QFile::exists(form->RecoveryFile()));
        dialogs.messageAnswers.push_back(ui::mbNo);
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Close")));
        QTRY_VERIFY(!QFile::exists(recovery));

        TEditForm* untitled = FrameForm->CreateEditForm();
        Type(untitled, 0, QStringLiteral("<b>draft</b>"));
        QTRY_VERIFY(!untitled->RecoveryFile().isEmpty() && QFile::exists(untitled->RecoveryFile()));
        QCOMPARE(ui::recovery::Read(untitled->RecoveryFile())->documentName, TEditForm::Untitled);
        // Files of this run are not offered as left over.
        QVERIFY(ui::recovery::Leftovers().isEmpty());
        // Ending the program normally, without saving, settles it too.
        const QString draft = untitled->RecoveryFile();
        const QDir folder(ui::recovery::Folder());
        QCOMPARE(folder.entryList({QStringLiteral("*.lock")}).size(), 1);
        dialogs.messageAnswers.push_back(ui::mbNo);
        QVERIFY(EndProgram());
        QVERIFY(!QFile::exists(draft));
        // The run's lock goes at its end as well.
        QCOMPARE(folder.entryList({QStringLiteral("*.lock")}), QStringList());
        QCOMPARE(dialogs.unexpected, 0);
    }

    // Recovery files are written on a thread of their own: a newer text for a file replaces
    // one not yet written, and a removal waits for the write under way and drops those not
    // begun, so that no write brings a removed file back. Other files take their turn.
    void backgroundRecoveryWritesKeepTheirOrder() {
        using namespace std::chrono_literals;
        const QString a = ui::recovery::NewFileName(9001), b = ui::recovery::NewFileName(9002);
        auto entry = [](const char* text) {
            ui::recovery::Entry e;
            e.documentName = TEditForm::Untitled;
            e.bytes = text;
            return e;
        };
        auto text = [](const QString& file) {
            const std::optional<ui::recovery::Entry> e = ui::recovery::Read(file);
            return e ? QByteArray::fromStdString(e->bytes) : QByteArray("(none)");
        };
        for (const bool remove : {false, true}) {
            std::promise<void> release;
            std::shared_future<void> gate = release.get_future().share();
            std::atomic<bool> started{false}, staleMade{false};
            QString failure = QStringLiteral("not called");
            ui::recovery::WriteLater(
                a,
                [&, gate] {
                    started = true;
                    gate.wait();
                    return entry("first");
                },
                [&](const QString& why) { failure = why; });
            QTRY_VERIFY(started);
            ui::recovery::WriteLater(a,
                                     [&] {
                                         staleMade = true;
                                         return entry("stale");
                                     },
                                     {});
            ui::recovery::WriteLater(a, [&] { return entry("newest"); }, {});
            ui::recovery::WriteLater(b, [&] { return entry("other"); }, {});
            std::thread opener([&] {
                std::this_thread::sleep_for(50ms);
                release.set_value();
            });
            if (remove) {
                ui::recovery::Remove(a);
                QVERIFY(!QFile::exists(a));
            }
            ui::recovery::Settle(a);
            opener.join();
            QCOMPARE(text(a), remove ? QByteArray("(none)") : QByteArray("newest"));
            QCOMPARE(failure, QString());
            QVERIFY(!staleMade);
            ui::recovery::Settle(b);
            QCOMPARE(text(b), QByteArray("other"));
            ui::recovery::Remove(a);
            ui::recovery::Remove(b);
        }
    }

    // Quitting on a signal asks nothing and keeps the recovery files of modified documents,
    // with the latest text even when the interval has not passed.
    void quitOnASignalKeepsRecoveryFiles() {
        ScriptedDialogs dialogs;
        testing::SetRecoveryInterval(60000);
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>a</p>\n"));
        TEditForm* form = Open(file);
        Type(form, 0, QStringLiteral("typed"));
        form->WriteRecovery();
        Type(form, 0, QStringLiteral("more "));
        const QString recovery = form->RecoveryFile();
        TApplication::QuitWithoutQuestions();
        TApplication::DestroyForms();
        // The lock goes, the kept text stays for the next run.
        QCOMPARE(QDir(ui::recovery::Folder()).entryList({QStringLiteral("*.lock")}), QStringList());
        std::optional<ui::recovery::Entry> entry = ui::recovery::Read(recovery);
        QVERIFY(entry);
        QCOMPARE(QByteArray::fromStdString(entry->bytes), QByteArray("more typed<p>a</p>\n"));
        QCOMPARE(ReadBytes(file), QByteArray("<p>a</p>\n"));
        ui::recovery::Remove(recovery);
    }

    // At the start, the files a run that ended left are listed in one dialog, a row each,
    // oldest first, with a choice each: Restore opens the text modified under its name and
    // coloured, Discard removes the file, Keep leaves it for the next start; View Differences
    // shows the file on disk beside the recovered text. A damaged file (cut short, or one
    // byte changed) stays unless the writer chooses otherwise: then what can be read of it
    // opens in a window of its own.
    void leftRecoveryFilesAreListedAtTheStart() {
        EndProgram();
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>disk</p>\n"));
        const QString named = Leave("1-dead.1.recovery", file, "<p>recovered caf\xE9</p>\r\n");
        const QString untitled = Leave("1-dead.2.recovery", TEditForm::Untitled, "draft");
        const QString discarded = Leave("1-dead.3.recovery", file, "old");
        const QString kept = Leave("1-dead.4.recovery", file, "later");
        const QString cut = Leave("1-dead.5.recovery", file, "cut short");
        QVERIFY(::truncate(QFile::encodeName(cut).constData(), QFileInfo(cut).size() - 1) == 0);
        const QString changed = Leave("1-dead.6.recovery", file, "one byte");
        {
            QByteArray bytes = ReadBytes(changed);
            bytes[bytes.size() - 2] = 'T';
            QVERIFY(WriteBytes(changed, bytes));
        }
        QString why;
        QVERIFY(!ui::recovery::Read(changed, &why));
        QVERIFY2(why.contains(QStringLiteral("damaged")), qPrintable(why));
        // Offered oldest first: in the order they were left.
        time_t age = ::time(nullptr) - 100;
        for (const QString& f : {named, untitled, discarded, kept, cut, changed}) {
            QVERIFY(!f.isEmpty());
            const timespec times[2] = {{age, 0}, {age, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0);
            age += 10;
        }
        // A temporary file a killed run left is no recovery file: it goes.
        const QString temp = ui::recovery::Folder() + QStringLiteral("/.1-dead.7.recovery.AbC123");
        QVERIFY(WriteBytes(temp, "BRINDLE RECOVERY 1\nname x"));
        QStringList rows, shown;
        QList<TRecoveryChoice> defaults;
        dialogs.execAnswers.push_back([&](QDialog* d) {
            auto* list = qobject_cast<TRecoveryDialog*>(d);
            if (!list)
                return int(QDialog::Rejected);
            for (int row = 0; row < list->List->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = list->List->topLevelItem(row);
                rows << item->text(0) + u'|' + item->text(1);
                defaults << list->Choice(row);
            }
            list->ViewDifferencesButton->click(); // the first row is selected
            list->SetChoice(2, TRecoveryChoice::Discard);
            list->SetChoice(3, TRecoveryChoice::Keep);
            list->SetChoice(4, TRecoveryChoice::Restore);
            list->ApplyButton->click();
            return list->result();
        });
        dialogs.execAnswers.push_back([&](QDialog* d) {
            for (const char* name : {"OnDisk", "Recovered"})
                if (auto* view = d->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
                    shown << view->toPlainText();
            return int(QDialog::Rejected);
        });
        StartProgram();
        const QString folder = QDir::toNativeSeparators(FDir.path());
        QCOMPARE(rows, (QStringList{"page.htm|" + folder, "Untitled|", "page.htm|" + folder,
                                    "page.htm|" + folder, "page.htm (damaged)|" + folder,
                                    "page.htm (damaged)|" + folder}));
        using C = TRecoveryChoice;
        QCOMPARE(defaults,
                 (QList<C>{C::Restore, C::Restore, C::Restore, C::Restore, C::Keep, C::Keep}));
        QCOMPARE(shown, (QStringList{"<p>disk</p>\n", "<p>recovered caf\u00E9</p>\n"}));
        QCOMPARE(dialogs.messages, QStringList()); // no question for each document
        const QList<TEditForm*> forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 3);
        auto withText = [&](const QString& text) -> TEditForm* {
            for (TEditForm* f : forms)
                if (f->Editor->Text() == text)
                    return f;
            return nullptr;
        };
        TEditForm* restored = withText(QStringLiteral("<p>recovered caf\u00E9</p>\r\n"));
        TEditForm* draft = withText(QStringLiteral("draft"));
        TEditForm* readable = withText(QStringLiteral("cut shor"));
        QVERIFY(restored && draft && readable);
        QCOMPARE(restored->FileName, file);
        QVERIFY(restored->Editor->Modified());
        QVERIFY(restored->Editor->FormatAt(0).bold);
        QCOMPARE(restored->Editor->Encoding(), TextEncoding::Windows1252);
        QCOMPARE(draft->FileName, TEditForm::Untitled);
        QVERIFY(draft->Editor->Modified());
        // The readable part is a new document: saving it never overwrites the page.
        QCOMPARE(readable->FileName, TEditForm::Untitled);
        QVERIFY(readable->Editor->Modified());
        for (const QString& f : {named, untitled, discarded, cut})
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFile::exists(changed));
        QVERIFY(!QFile::exists(temp));
        // The restored documents keep recovery files of their own until they are settled.
        QVERIFY(QFile::exists(restored->RecoveryFile()));
        restored->Save1Click(nullptr);
        QCOMPARE(ReadBytes(file), QByteArray("<p>recovered caf\xE9</p>\r\n"));
        QCOMPARE(dialogs.unexpected, 0);
        ui::recovery::Remove(kept);
        ui::recovery::Remove(changed);
    }

    // Many texts are one list: Restore All opens each (a damaged one as far as it can be
    // read), Discard All removes each after a question, and closing the list keeps every
    // file for the next start.
    void theListActsOnAllTextsAtOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("closed") << "close";
        QTest::newRow("restore all") << "RestoreAllButton";
        QTest::newRow("discard all, after a no") << "DiscardAllButton";
    }
    void theListActsOnAllTextsAtOnce() {
        QFETCH(QString, button);
        EndProgram();
        ScriptedDialogs dialogs;
        QStringList files;
        for (int i = 0; i < 12; ++i) {
            const QString page = FDir.filePath(QStringLiteral("p%1.htm").arg(i));
            QVERIFY(WriteBytes(page, "<p>disk</p>\n"));
            files << Leave(QStringLiteral("1-dead.%1.recovery").arg(i).toLatin1().constData(), page,
                           "<p>unsaved " + std::to_string(i) + "</p>\n");
        }
        QVERIFY(::truncate(QFile::encodeName(files[3]).constData(), 60) == 0); // damaged
        dialogs.execAnswers.push_back([&](QDialog* d) {
            auto* list = qobject_cast<TRecoveryDialog*>(d);
            if (!list || list->List->topLevelItemCount() != 12)
                return int(QDialog::Rejected);
            if (button == QLatin1String("close"))
                return int(QDialog::Rejected);
            auto* b = list->findChild<QPushButton*>(button);
            if (b == list->DiscardAllButton) {
                b->click(); // answered no: nothing happens
                if (list->result() == QDialog::Accepted ||
                    list->Choice(0) != TRecoveryChoice::Restore)
                    return int(QDialog::Rejected);
            }
            b->click();
            return list->result();
        });
        if (button == QLatin1String("DiscardAllButton"))
            dialogs.messageAnswers = {1, 0};
        StartProgram();
        QCOMPARE(dialogs.execAnswers.size(), size_t(0));
        QCOMPARE(dialogs.unexpected, 0);
        int windows = 0;
        for (TEditForm* form : FrameForm->MDIChildren())
            windows += form->Editor->Modified();
        int left = 0;
        for (const QString& f : files)
            left += QFile::exists(f);
        if (button == QLatin1String("close")) {
            QCOMPARE(windows, 0);
            QCOMPARE(left, 12);
            QCOMPARE(dialogs.messages, QStringList());
        } else if (button == QLatin1String("RestoreAllButton")) {
            QCOMPARE(windows, 12);
            QCOMPARE(left, 0);
            QCOMPARE(dialogs.messages, QStringList());
        } else {
            QCOMPARE(windows, 0);
            QCOMPARE(left, 0);
            QCOMPARE(dialogs.choices.size(), 2);
            QVERIFY2(dialogs.messages[0].contains(QStringLiteral("12")),
                     qPrintable(dialogs.messages[0]));
        }
        for (const QString& f : files)
            ui::recovery::Remove(f);
    }

    // View Differences marks the changed, removed and added lines on both sides, and Next
    // and Previous Change bring each change into view in both panes, its lines selected.
    void differencesAreMarkedAndSteppedThrough() {
        QStringList disk;
        for (int i = 0; i < 300; ++i)
            disk << QStringLiteral("<p>line %1</p>").arg(i);
        QStringList recovered = disk;
        recovered[5] = QStringLiteral("<p>changed</p>");
        recovered.removeAt(150);
        recovered.insert(279, QStringLiteral("<p>new</p>"));
        TDifferencesDialog dialog(FrameForm, disk.join(u'\n'), recovered.join(u'\n'),
                                  QStringLiteral("page.htm"));
        QCOMPARE(dialog.Changes(),
                 (std::vector<TLineChange>{{5, 1, 5, 1}, {150, 1, 150, 0}, {280, 0, 279, 1}}));
        using M = TDiffMark;
        const std::pair<int, M> older[] = {
            {4, M::None}, {5, M::Changed}, {150, M::Removed}, {279, M::None}, {280, M::None}};
        for (const auto& [line, mark] : older)
            QVERIFY2(dialog.OnDisk->Mark(line) == mark, qPrintable(QString::number(line)));
        const std::pair<int, M> newer[] = {{5, M::Changed}, {150, M::None}, {279, M::Added}};
        for (const auto& [line, mark] : newer)
            QVERIFY2(dialog.Recovered->Mark(line) == mark, qPrintable(QString::number(line)));
        // Each kind has a sign of its own beside the line, not only a colour.
        const QStringList signs = {TDiffPane::Sign(M::Removed), TDiffPane::Sign(M::Added),
                                   TDiffPane::Sign(M::Changed)};
        QCOMPARE(QSet<QString>(signs.begin(), signs.end()).size(), 3);
        QVERIFY(!signs.contains(QString()));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto shows = [](TDiffPane* pane, int line, const QString& selected) {
            const QTextCursor c = pane->textCursor();
            return c.blockNumber() == line && c.selectedText() == selected &&
                   pane->viewport()->rect().contains(pane->cursorRect().center());
        };
        QCOMPARE(dialog.CurrentChange(), 0); // the first change is shown at once, centred
        QCOMPARE(dialog.OnDisk->verticalScrollBar()->value(), 0); // so the lines above stay
        QVERIFY(shows(dialog.OnDisk, 5, "<p>line 5</p>"));
        QVERIFY(shows(dialog.Recovered, 5, "<p>changed</p>"));
        QVERIFY(!dialog.PreviousButton->isEnabled());
        dialog.NextButton->click();
        QVERIFY(shows(dialog.OnDisk, 150, "<p>line 150</p>"));
        QVERIFY(shows(dialog.Recovered, 150, ""));
        dialog.NextButton->click();
        QVERIFY(shows(dialog.OnDisk, 280, ""));
        QVERIFY(shows(dialog.Recovered, 279, "<p>new</p>"));
        QVERIFY(!dialog.NextButton->isEnabled());
        dialog.PreviousButton->click();
        dialog.PreviousButton->click();
        QCOMPARE(dialog.CurrentChange(), 0);
        QVERIFY(shows(dialog.OnDisk, 5, "<p>line 5</p>"));
        QVERIFY(shows(dialog.Recovered, 5, "<p>changed</p>"));

        // Without a file on disk every line is new.
        TDifferencesDialog untitled(FrameForm, std::nullopt, QStringLiteral("a\nb"),
                                    QStringLiteral("Untitled"));
        QCOMPARE(untitled.Changes(), (std::vector<TLineChange>{{0, 0, 0, 2}}));
        QVERIFY(untitled.Recovered->Mark(1) == M::Added);
    }

    // Undo back to the saved text removes the recovery file; a change brings it back.
    void undoToTheSavedTextRemovesTheRecoveryFile() {
        testing::SetRecoveryInterval(10);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>a</p>\n"));
        TEditForm* form = Open(file);
        Type(form, 0, QStringLiteral("typed "));
        QTRY_VERIFY(!form->RecoveryFile().isEmpty() && QFile::exists(form->RecoveryFile()));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QVERIFY(!form->Editor->Modified());
        QTRY_VERIFY(!QFile::exists(form->RecoveryFile()));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Redo")));
        QTRY_VERIFY(QFile::exists(form->RecoveryFile()));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A recovery folder that cannot be written is said once, in the bar above the text,
    // which stays until closed and takes no keys.
    void anUnwritableRecoveryFolderIsSaidOnceInTheBar() {
        testing::SetRecoveryInterval(10);
        ScriptedDialogs dialogs;
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", state); });
        // A file where the program's folder would be: no user can write under it.
        QVERIFY(WriteBytes(Path("brindle"), "not a folder"));
        qputenv("XDG_STATE_HOME", QFile::encodeName(FDir.path()));
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>a</p>\n"));
        TEditForm* form = Open(file);
        form->Editor->setFocus();
        form->Editor->SetSelStart(0);
        QTest::keyClicks(form->Editor, QStringLiteral("abc"));
        QTRY_VERIFY(Bar(form) && Bar(form)->isVisible());
        QVERIFY(Bar(form)
                    ->findChild<QLabel*>("NoticeText")
                    ->text()
                    .contains(QStringLiteral("recovery")));
        QTest::keyClicks(form->Editor, QStringLiteral("\r"));
        QCOMPARE(form->Editor->Text(), QStringLiteral("abc\r\n<p>a</p>\r\n"));
        QTest::mouseClick(Bar(form)->findChild<QPushButton*>("DismissButton"), Qt::LeftButton);
        QVERIFY(!Bar(form)->isVisible());
        QVERIFY(form->Editor->hasFocus());
        TEditForm* other = FrameForm->CreateEditForm();
        Type(other, 0, QStringLiteral("more"));
        QTest::qWait(50);
        QVERIFY(!Bar(other) || !Bar(other)->isVisible());
        QVERIFY(!Bar(form)->isVisible());
        QCOMPARE(dialogs.messages, QStringList());
    }

    // A reload after an outside change keeps the caret's line and column, counted as the file
    // has them, also where lines above it (or its own) are long enough to be held in pieces.
    void reloadKeepsTheCaretBelowLongLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QByteArray lines;
        for (int i = 0; i < 10; ++i)
            lines += "<p>line " + QByteArray::number(i) + "</p>\n";
        const QByteArray longLine = "<p>" + QByteArray(10000, 'x') + "</p>\n";
        QTest::newRow("one long line above") << longLine + lines << 8 << 4;
        QTest::newRow("two long lines above")
            << lines.left(20) + longLine + longLine + lines << 9 << 7;
        QTest::newRow("in a later piece of a long line") << lines + longLine + lines << 10 << 7000;
        QTest::newRow("no long line") << lines << 8 << 4;
    }
    void reloadKeepsTheCaretBelowLongLines() {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(int, column);
        ScriptedDialogs dialogs;
        const QString file = Path("long.htm");
        QVERIFY(WriteBytes(file, text));
        TEditForm* form = Open(file);
        ui::TRichEdit& e = *form->Editor;
        e.SetSelStart(e.LineStart(line) + column);
        QCOMPARE(e.LineFromChar(e.SelStart()), line);
        QVERIFY(WriteBytes(file, text + "<p>added</p>\n"));
        form->CheckDiskFile();
        QVERIFY(e.Text().endsWith(QStringLiteral("<p>added</p>\r\n")));
        QCOMPARE(e.LineFromChar(e.SelStart()), line);
        QCOMPARE(e.SelStart() - e.LineStart(line), column);
        QCOMPARE(dialogs.unexpected, 0);
    }
};

QTEST_MAIN(AppSafetyTest)
#include "app_safety_test.moc"
