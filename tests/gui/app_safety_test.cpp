// SPDX-License-Identifier: GPL-3.0-or-later
// Files changed behind the program's back (rewritten, deleted, replaced by a symbolic link),
// and unsaved text kept in recovery files through a crash and offered at the next start.
#include "app_support.h"

#include "platform/RecoveryFiles.h"
#include "platform/Testing.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;
using namespace brindle::test;

namespace {

const QStringList kOutsideChoice = {"&Reload", "&Keep ours", "Save &As..."};
const QStringList kSaveChoice = {"&Overwrite", "&Reload", "Save &As...", "Cancel"};
const QStringList kRecoveryChoice = {"&Restore", "&View Differences", "&Discard"};

QString Status() {
    return FrameForm->statusBar()->currentMessage();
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
    }

    // A modified document asks: Reload takes the file's text, Keep ours lets the next save
    // overwrite it without asking again.
    void modifiedDocumentAsksAboutAnOutsideChange_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("afterSave");
        QTest::newRow("reload") << 0 << QByteArray("<p>theirs</p>\n");
        QTest::newRow("keep ours") << 1 << QByteArray("<p>mine</p>\n");
    }
    void modifiedDocumentAsksAboutAnOutsideChange() {
        QFETCH(int, answer);
        QFETCH(QByteArray, afterSave);
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>ours</p>\n"));
        TEditForm* form = Open(file);
        QVERIFY(form->isActiveWindow());
        form->Editor->SetText(QString());
        Type(form, 0, QStringLiteral("<p>mine</p>\n"));
        QVERIFY(form->Editor->Modified());
        QVERIFY(WriteBytes(file, "<p>theirs</p>\n"));
        dialogs.messageAnswers.push_back(answer);
        form->CheckDiskFile();
        QCOMPARE(dialogs.choices, QList<QStringList>{kOutsideChoice});
        QVERIFY(dialogs.messages.last().contains(QStringLiteral("changed by another program")));
        form->CheckDiskFile(); // asked once per change
        QCOMPARE(dialogs.choices.size(), 1);
        QCOMPARE(form->Editor->Modified(), answer == 1);
        if (answer == 1)
            QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(file), afterSave);
        QCOMPARE(dialogs.unexpected, 0);
        QCOMPARE(dialogs.choices.size(), 1);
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

        const QString link = Path("link.html");
        QVERIFY(QFile::link(victim, link));
        TEditForm* linked = Open(link);
        Type(linked, 0, QStringLiteral("new "));
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Save")));
        QCOMPARE(ReadBytes(victim), QByteArray("new precious\n"));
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
        dialogs.messageAnswers.push_back(ui::mbNo);
        QVERIFY(EndProgram());
        QVERIFY(!QFile::exists(draft));
        QCOMPARE(dialogs.unexpected, 0);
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
        std::optional<ui::recovery::Entry> entry = ui::recovery::Read(recovery);
        QVERIFY(entry);
        QCOMPARE(QByteArray::fromStdString(entry->bytes), QByteArray("more typed<p>a</p>\n"));
        QCOMPARE(ReadBytes(file), QByteArray("<p>a</p>\n"));
        ui::recovery::Remove(recovery);
    }

    // At the start, files a run that ended left are offered: View Differences shows both
    // texts, Restore opens the text modified under its name and coloured, Discard removes
    // it; closing the question keeps it for the next start. Damaged files are not offered.
    void leftRecoveryFilesAreOfferedAtTheStart() {
        EndProgram();
        ScriptedDialogs dialogs;
        const QString file = Path("page.htm");
        QVERIFY(WriteBytes(file, "<p>disk</p>\n"));
        const QString folder = ui::recovery::Folder();
        auto leave = [&](const QString& name, const QString& document, const std::string& bytes) {
            ui::recovery::Entry e;
            e.documentName = document;
            e.encoding = TextEncoding::Windows1252;
            e.lineBreak = LineBreak::CrLf;
            e.bytes = bytes;
            const QString path = folder + u'/' + name;
            if (!ui::recovery::Write(path, e).isEmpty())
                return QString();
            return path;
        };
        const QString named =
            leave(QStringLiteral("1-dead.1.recovery"), file, "<p>recovered caf\xE9</p>\r\n");
        const QString untitled =
            leave(QStringLiteral("1-dead.2.recovery"), TEditForm::Untitled, "draft");
        const QString discarded = leave(QStringLiteral("1-dead.3.recovery"), file, "old");
        const QString kept = leave(QStringLiteral("1-dead.4.recovery"), file, "later");
        const QString damaged = leave(QStringLiteral("1-dead.5.recovery"), file, "cut");
        QVERIFY(::truncate(QFile::encodeName(damaged).constData(), QFileInfo(damaged).size() - 1) ==
                0);
        // Offered oldest first: in the order they were left.
        time_t age = ::time(nullptr) - 100;
        for (const QString& f : {named, untitled, discarded, kept, damaged}) {
            QVERIFY(!f.isEmpty());
            const timespec times[2] = {{age, 0}, {age, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0);
            age += 10;
        }
        // A temporary file a killed run left is no recovery file: it goes.
        const QString temp = folder + QStringLiteral("/.1-dead.6.recovery.AbC123");
        QVERIFY(WriteBytes(temp, "BRINDLE RECOVERY 1\nname x"));
        QStringList shown;
        dialogs.messageAnswers = {1, 0, 0, 2, 3, ui::mbOK};
        dialogs.execAnswers.push_back([&](QDialog* d) {
            for (const char* name : {"OnDisk", "Recovered"})
                if (auto* view = d->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
                    shown << view->toPlainText();
            return int(QDialog::Rejected);
        });
        StartProgram();
        QCOMPARE(shown, (QStringList{"<p>disk</p>\n", "<p>recovered caf\u00E9</p>\n"}));
        QCOMPARE(dialogs.choices,
                 (QList<QStringList>{kRecoveryChoice, kRecoveryChoice, kRecoveryChoice,
                                     kRecoveryChoice, kRecoveryChoice}));
        QVERIFY(dialogs.messages.last().contains(QStringLiteral("cannot be used")));
        const QList<TEditForm*> forms = FrameForm->MDIChildren();
        QCOMPARE(forms.size(), 2);
        TEditForm* restored = forms.last()->FileName == file ? forms.last() : forms.first();
        TEditForm* draft = restored == forms.first() ? forms.last() : forms.first();
        QCOMPARE(restored->FileName, file);
        QVERIFY(restored->Editor->Modified());
        QCOMPARE(restored->Editor->Text(), QStringLiteral("<p>recovered caf\u00E9</p>\r\n"));
        QVERIFY(restored->Editor->FormatAt(0).bold);
        QCOMPARE(restored->Editor->Encoding(), TextEncoding::Windows1252);
        QCOMPARE(draft->FileName, TEditForm::Untitled);
        QCOMPARE(draft->Editor->Text(), QStringLiteral("draft"));
        QVERIFY(draft->Editor->Modified());
        for (const QString& f : {named, untitled, discarded, damaged})
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFile::exists(temp));
        // The restored documents keep recovery files of their own until they are settled.
        QVERIFY(QFile::exists(restored->RecoveryFile()));
        restored->Save1Click(nullptr);
        QCOMPARE(ReadBytes(file), QByteArray("<p>recovered caf\xE9</p>\r\n"));
        QCOMPARE(dialogs.unexpected, 0);
        ui::recovery::Remove(kept);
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
