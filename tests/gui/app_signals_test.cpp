// SPDX-License-Identifier: GPL-3.0-or-later
// Quit signals while a modal box or dialog is on screen: the program, run as a process of
// its own (this test program started again), must end, keeping the unsaved text in its
// recovery file and the file on disk as it was.
#include "app_support.h"

#include "platform/RecoveryFiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace brindle;
using namespace brindle::test;

namespace {

const char* const kChildScene = "BRINDLE_SIGNALS_TEST_SCENE";

// The program's life as main runs it, with the scene's steps played once it runs, and a
// line on standard output the first time a modal window shows.
int RunChild(const QString& scene, const QStringList& files) {
    QTimer watch;
    bool told = false;
    QObject::connect(&watch, &QTimer::timeout, [&told] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!told && modal && modal->isVisible()) {
            told = true;
            std::printf("modal %s\n", modal->metaObject()->className());
            std::fflush(stdout);
        }
    });
    watch.start(20);
    QTimer::singleShot(0, [scene] {
        if (!FrameForm || scene == QLatin1String("start-up box"))
            return;
        TEditForm* form = FrameForm->ActiveMDIChild();
        if (!form)
            return;
        QTest::keyClicks(form->Editor, QStringLiteral("typed "));
        if (scene == QLatin1String("save question at exit"))
            FrameForm->close();
        else if (scene == QLatin1String("save as dialog"))
            form->Saveas1Click(form);
    });
    return TApplication::Run(files);
}

} // namespace

class AppSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void quitSignalEndsTheProgramWhileADialogIsOpen_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("start-up box") << "start-up box" << false;
        QTest::newRow("save question at exit") << "save question at exit" << true;
        QTest::newRow("save as dialog") << "save as dialog" << true;
    }

    void quitSignalEndsTheProgramWhileADialogIsOpen() {
        QFETCH(QString, scene);
        QFETCH(bool, fileExists);
        QTemporaryDir home;
        const QString page = home.filePath(QStringLiteral("page.htm"));
        if (fileExists)
            QVERIFY(WriteBytes(page, "<p>page</p>"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildScene), scene);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("BRINDLE_TEST_STATE_HOME"),
                   home.filePath(QStringLiteral("state")));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {page});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains('\n') && !deadline.hasExpired() && child.state() == QProcess::Running)
            if (child.waitForReadyRead(200))
                out += child.readAllStandardOutput();
        QVERIFY2(out.startsWith("modal "), out.constData());
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        const bool ended = child.waitForFinished(10000);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "still running 10 seconds after SIGTERM");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        if (!fileExists) {
            QVERIFY(!QFile::exists(page));
            return;
        }
        QCOMPARE(ReadBytes(page), QByteArray("<p>page</p>"));
        // The typed text waits in a recovery file for the next start.
        QStringList kept;
        QDirIterator it(home.filePath(QStringLiteral("state")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const auto entry = ui::recovery::Read(it.next()))
                kept << QString::fromStdString(entry->bytes);
        QCOMPARE(kept, QStringList{QStringLiteral("typed <p>page</p>")});
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString scene = qEnvironmentVariable(kChildScene);
    if (!scene.isEmpty()) {
        QStringList files = QApplication::arguments();
        files.removeFirst();
        return RunChild(scene, files);
    }
    AppSignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_signals_test.moc"
