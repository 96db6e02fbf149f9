// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file list across runs of the program, kept in BRINDLE.INI, and the files named
// on the command line.
#include "app_support.h"
#include "platform/Testing.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brindle;
using namespace brindle::test;

// Each test starts the program afresh with StartProgram and leaves it through cleanup. File menu
// counts in these tests start from the 9 actions it has with no recent entries; each entry adds
// one action, plus a single separator before the first.
class AppRecentTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // Folder holding the HTML files a test opens; its path is also handed to the program as the
    // data search path.
    QTemporaryDir FSite;

    QString Site(const QString& name) const { return FSite.filePath(name); }
    QString Settings() const { return TFrameForm::SettingsFile(); }

    // Makes the files named and returns their paths.
    QStringList MakeFiles(const QStringList& names) {
        // Each file gets distinct content built from its name, so "Case.htm" and "case.htm" are
        // two different files.
        QStringList paths;
        for (const QString& name : names) {
            paths << Site(name);
            // A failed write returns an empty list, even if earlier files were made, so a caller
            // can test isEmpty() alone.
            if (!WriteBytes(paths.last(), "<P>" + name.toUtf8() + "</P>"))
                return {};
        }
        // Paths come back in the order of names, so files[i] matches names[i].
        return paths;
    }

    bool Open(ScriptedDialogs& dialogs, const QString& path) {
        // The chooser answer is queued before the menu is used, because the Open dialog takes its
        // answer from the queue while the menu command runs.
        dialogs.execAnswers.push_back(ChooseFile(path));
        return ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Open..."));
    }

    QAction* Entry(int n) const {
        // n counts from the first recent entry. QList::value gives nullptr past the end instead of
        // failing, so a missing entry shows up as a null QAction.
        return FrameForm->File1->actions().value(TFrameForm::RecentStartIndex + n);
    }

private slots:
    void initTestCase() {
        // Set once, before any program start, so configuration lookups that follow XDG_CONFIG_HOME
        // go to a temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        brindle::testing::SetDataSearchPaths({FSite.path()});
    }

    void cleanup() {
        if (FrameForm) {
            // Clearing the modified flag keeps EndProgram from asking to save.
            for (TEditForm* form : FrameForm->MDIChildren())
                form->Editor->SetModified(false);
            QVERIFY(EndProgram());
        }
        // Both removals are needed because the unwritable-settings tests leave a folder at the
        // settings path; the others may leave a file there.
        QDir(Settings()).removeRecursively();
        QFile::remove(Settings());
    }

    void listKeepsFiveDistinctEntriesNewestFirst() {
        const QStringList files = MakeFiles(
            {"1.htm", "2.htm", "3.htm", "4.htm", "5.htm", "6.htm", "Case.htm", "case.htm"});
        QVERIFY(!files.isEmpty());
        ScriptedDialogs dialogs;
        StartProgram();
        QCOMPARE(FrameForm->File1->actions().size(), 9);
        QVERIFY(Open(dialogs, files[0]));
        // A separator of its own below Exit, then the entry.
        QCOMPARE(FrameForm->File1->actions().size(), 11);
        QVERIFY(FrameForm->File1->actions()[9]->isSeparator());
        QCOMPARE(Entry(0)->text(), files[0]);
        for (int i = 1; i < 6; ++i)
            QVERIFY(Open(dialogs, files[i]));
        // Six files were opened, so the first one has dropped off the end of the five-entry list.
        QCOMPARE(FrameForm->RecentFiles(),
                 QStringList({files[5], files[4], files[3], files[2], files[1]}));
        // Opened again: moved to the top, the list does not grow.
        QVERIFY(Open(dialogs, files[2]));
        QCOMPARE(FrameForm->RecentFiles(),
                 QStringList({files[2], files[5], files[4], files[3], files[1]}));
        // Names differing only in case are two entries.
        QVERIFY(Open(dialogs, files[6]));
        QVERIFY(Open(dialogs, files[7]));
        // After these opens the list is [Case→case: files[7], files[6], files[2], files[5],
        // files[4]]: 9 + 1 + 5 = 15 actions.
        QCOMPARE(FrameForm->RecentFiles().mid(0, 2), QStringList({files[7], files[6]}));
        QCOMPARE(FrameForm->File1->actions().size(), 15);

        // Choosing an entry brings its file to the front (open already, so in the window
        // it has) and moves it to the top.
        const int windows = FrameForm->MDIChildCount();
        DropMenu(QStringLiteral("&File"));
        // Entry 3 of [files[7], files[6], files[2], files[5], files[4]] is files[5].
        Entry(3)->trigger();
        QCOMPARE(FrameForm->MDIChildCount(), windows);
        QCOMPARE(FrameForm->ActiveMDIChild()->FileName, files[5]);
        QCOMPARE(FrameForm->RecentFiles().value(0), files[5]);
        QCOMPARE(dialogs.unexpected, 0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void entryWhoseFileIsGoneShowsTheOpenDialog() {
        const QStringList files = MakeFiles({"kept.htm", "gone.htm"});
        ScriptedDialogs dialogs;
        StartProgram();
        QVERIFY(Open(dialogs, files[1]));
        QVERIFY(Open(dialogs, files[0]));
        QVERIFY(QFile::remove(files[1]));
        QStringList proposed;
        dialogs.execAnswers.push_back(Cancel(&proposed));
        DropMenu(QStringLiteral("&File"));
        Entry(1)->trigger();
        // An empty answer queue shows that the Open dialog was shown and took the Cancel.
        QCOMPARE(dialogs.execAnswers.size(), size_t(0));
        QCOMPARE(FrameForm->MDIChildCount(), 2);
        // The entry of the missing file stays in the list, still second.
        QCOMPARE(FrameForm->RecentFiles(), QStringList({files[0], files[1]}));
        QCOMPARE(dialogs.unexpected, 0);
    }

    void firstRunWritesEmptyKeys() {
        ScriptedDialogs dialogs;
        StartProgram();
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        QCOMPARE(FrameForm->File1->actions().size(), 9);
        QVERIFY(EndProgram());
        // With no recent files, keys 0 to 4 are still written, each empty, with LF line ends.
        QCOMPARE(ReadBytes(Settings()), QByteArray("[Recent Files]\n0=\n1=\n2=\n3=\n4=\n"));
        QCOMPARE(dialogs.unexpected, 0);
    }

    void listLivesOnAcrossRunsAndOtherSettingsStayUntouched() {
        const QStringList files = MakeFiles({"a.htm", "b.htm", "c.htm"});
        const QByteArray a = QFile::encodeName(files[0]);
        const QByteArray b = QFile::encodeName(files[1]);
        const QByteArray c = QFile::encodeName(files[2]);
        const QByteArray gone = QFile::encodeName(Site("gone.htm"));
        // Another program's settings share the file; key 2 repeats key 0.
        auto settings = [&](const QByteArray& k0, const QByteArray& k1, const QByteArray& k2,
                            const QByteArray& k3, const QByteArray& k4) {
            // CRLF line ends, a comment, a section of another program with its own key 0, an extra
            // key 7 and a trailing section. After the run these must come back byte for byte, with
            // only the values of keys 0 to 4 changed.
            return "; kept by hand\r\n[Other Program]\r\nWindow = 10, 20\r\n0=not ours\r\n\r\n"
                   "[Recent Files]\r\n0=" +
                   k0 + "\r\n1=" + k1 + "\r\n2=" + k2 + "\r\n3=" + k3 + "\r\n4=" + k4 +
                   "\r\n7=keep me\r\n\r\n[Zeta]\r\nz=1\r\n";
        };
        // Loaded as [a, gone, b]: the repeat of a in key 2 and the empty key 3 are skipped, and
        // the missing file is kept.
        QVERIFY(WriteBytes(Settings(), settings(a, gone, a, "", b)));

        // First run: the list loads once per path, and its most recent file opens.
        {
            ScriptedDialogs dialogs;
            StartProgram();
            QCOMPARE(FrameForm->RecentFiles(), QStringList({files[0], Site("gone.htm"), files[1]}));
            QCOMPARE(FrameForm->MDIChildCount(), 1);
            QCOMPARE(FrameForm->ActiveMDIChild()->FileName, files[0]);
            QVERIFY(Open(dialogs, files[2]));
            QVERIFY(EndProgram());
            // Opening c makes the list [c, a, gone, b], so key 4 is written empty.
            QCOMPARE(ReadBytes(Settings()), settings(c, a, gone, b, ""));
            QCOMPARE(dialogs.unexpected, 0);
        }
        // Second run: the same list, and c opens.
        {
            ScriptedDialogs dialogs;
            StartProgram();
            QCOMPARE(FrameForm->RecentFiles(),
                     QStringList({files[2], files[0], Site("gone.htm"), files[1]}));
            QCOMPARE(FrameForm->ActiveMDIChild()->FileName, files[2]);
            QCOMPARE(dialogs.unexpected, 0);
        }
    }

    void mostRecentFileGoneAtStartShowsTheOpenDialog() {
        QVERIFY(WriteBytes(Settings(),
                           "[Recent Files]\n0=" + QFile::encodeName(Site("gone.htm")) + "\n"));
        ScriptedDialogs dialogs;
        dialogs.execAnswers.push_back(Cancel());
        StartProgram();
        QCOMPARE(dialogs.execAnswers.size(), size_t(0));
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        QCOMPARE(FrameForm->RecentFiles(), QStringList({Site("gone.htm")}));
        QCOMPARE(dialogs.unexpected, 0);
    }

    // A most recent entry that is a FIFO is refused by name and the start goes on; a
    // writer that comes after 1.5 seconds ends a wait that should not have happened.
    void mostRecentFileThatIsAFifoNeverBlocksTheStart() {
        const QString fifo = Site(QStringLiteral("fifo.htm"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(WriteBytes(Settings(), "[Recent Files]\n0=" + QFile::encodeName(fifo) + "\n"));
        // Opening a FIFO write-only with O_NONBLOCK fails when no reader has it open. So this open
        // only succeeds, and releases the reader, if the program is still stuck reading it after
        // 1.5 s. The jthread joins when the test ends.
        std::jthread unblock([fifo] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        });
        QElapsedTimer timer;
        timer.start();
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {ui::mbOK};
        StartProgram();
        // A start that waited on the FIFO would take at least 1500 ms.
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(dialogs.messages, QStringList({fifo + QStringLiteral(" is not a regular file")}));
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        QVERIFY(QFile::remove(fifo));
    }

    void pathWithALineBreakIsNotWritten() {
        // Opened in this order, the list becomes [last, two\nlines, plain].
        const QStringList files = MakeFiles({"plain.htm", "two\nlines.htm", "last.htm"});
        QVERIFY(!files.isEmpty());
        ScriptedDialogs dialogs;
        StartProgram();
        for (const QString& f : files)
            QVERIFY(Open(dialogs, f));
        QCOMPARE(FrameForm->RecentFiles().size(), 3);
        QVERIFY(EndProgram());
        // The path holding a line break leaves its key 1 empty rather than shifting plain up to
        // key 1.
        QCOMPARE(ReadBytes(Settings()), "[Recent Files]\n0=" + QFile::encodeName(files[2]) +
                                            "\n1=\n2=" + QFile::encodeName(files[0]) +
                                            "\n3=\n4=\n");
        QCOMPARE(dialogs.unexpected, 0);
    }

    void unwritableSettingsFileKeepsTheProgramRunning() {
        // A folder where the file should be cannot be written, even by root.
        QVERIFY(QDir().mkpath(Settings()));
        // A seam that runs a step after each choice it answers.
        struct Dialogs : ScriptedDialogs {
            std::function<void()> afterChoice;
            // Records and answers the choice through the base class first, then runs the hook, so
            // the hook sees the answer already counted.
            int Choice(QWidget* parent, const QString& text, ui::MsgType type,
                       const QStringList& captions, int escapeIndex) override {
                const int answer =
                    ScriptedDialogs::Choice(parent, text, type, captions, escapeIndex);
                if (afterChoice)
                    afterChoice();
                return answer;
            }
        } dialogs;
        StartProgram();
        // Cancel: the program goes on.
        dialogs.messageAnswers = {2};
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("E&xit")));
        QCOMPARE(dialogs.messages, QStringList({"Unable to write to BRINDLE.INI"}));
        QCOMPARE(dialogs.types[0], ui::MsgType::Error);
        // Retry (the default), Exit anyway, Cancel.
        QCOMPARE(dialogs.choices, QList<QStringList>({{"&Retry", "E&xit anyway", "Cancel"}}));
        QVERIFY(FrameForm->isVisible());
        // Retry asks again while the file still cannot be written; once it can, it is
        // written and the program ends.
        dialogs.messages.clear();
        // The first Retry fails again. The hook then removes the folder after the second choice,
        // so the write that follows succeeds: two messages in all.
        dialogs.messageAnswers = {0, 0};
        int retries = 0;
        dialogs.afterChoice = [&] {
            if (++retries == 2)
                QDir(Settings()).removeRecursively();
        };
        QVERIFY(EndProgram());
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(QFileInfo(Settings()).isFile());
        QCOMPARE(dialogs.unexpected, 0);
    }

    void unwritableSettingsFileCanBeLeftUnwritten() {
        QVERIFY(QDir().mkpath(Settings()));
        ScriptedDialogs dialogs;
        StartProgram();
        // Exit anyway: the program ends without the list.
        dialogs.messageAnswers = {1};
        QVERIFY(EndProgram());
        QCOMPARE(dialogs.messages, QStringList({"Unable to write to BRINDLE.INI"}));
        // The program wrote nothing, so the folder is still there, and the test removes it itself.
        QVERIFY(QFileInfo(Settings()).isDir());
        QVERIFY(QDir(Settings()).removeRecursively());
        QCOMPARE(dialogs.unexpected, 0);
    }

    void filesOnTheCommandLineOpenInsteadOfTheMostRecent() {
        const QStringList files = MakeFiles({"recent.htm", "arg.htm"});
        QVERIFY(WriteBytes(Settings(), "[Recent Files]\n0=" + QFile::encodeName(files[0]) + "\n"));
        // The relative "arg.htm" on the command line is resolved against this folder.
        QDir::setCurrent(FSite.path());
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {ui::mbOK};
        // new.htm does not exist, which brings up the "does not exist yet" message that the mbOK
        // answer closes.
        StartProgram({"arg.htm", Site("new.htm")});
        QCOMPARE(FrameForm->MDIChildCount(), 2);
        QStringList names;
        for (TEditForm* form : FrameForm->MDIChildren())
            names << form->FileName;
        // recent.htm is not opened because files were given on the command line.
        QCOMPARE(names, QStringList({Site("new.htm"), files[1]}));
        QVERIFY(dialogs.messages.value(0).contains("does not exist yet"));
        // The unsaved new.htm does not enter the list; arg.htm goes in above the old entry.
        QCOMPARE(FrameForm->RecentFiles(), QStringList({files[1], files[0]}));
        QCOMPARE(dialogs.unexpected, 0);
    }
};

QTEST_MAIN(AppRecentTest)
#include "app_recent_test.moc"
