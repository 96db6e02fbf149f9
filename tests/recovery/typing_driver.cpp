// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the program for sigkill-recovery.sh, which kills it at random moments.
//
//   recovery_typing_driver type PAGE LOG
//     starts the program as main does, opens PAGE, puts the caret at the start of its middle
//     line and types one letter every few milliseconds through the key events of the
//     document's control; each keystroke, once the control took it, is logged in LOG with
//     the wall-clock time in milliseconds ("key N TIME"; "ready LINE" before the first).
//   recovery_typing_driver check STATE PAGE LOG KILLED_MS INTERVAL_MS
//     reads the recovery files under the state folder STATE and prints one line: the
//     keystrokes typed, those the recovery file holds, those older than the interval at
//     the kill that it lacks (lost), and the files that are not whole (corrupt). Exits 1
//     when anything is lost or corrupt.
#include "app/Application.h"
#include "editor/DocumentWindow.h"
#include "frame/FrameWindow.h"
#include "platform/RecoveryFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace brindle;

namespace {

char Letter(long i) {
    return static_cast<char>('a' + i % 26);
}

int Type(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString page = QString::fromLocal8Bit(argv[2]);
    const int log = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0)
        return 2;
    auto note = [log](const QByteArray& line) {
        [[maybe_unused]] const ssize_t n = ::write(log, line.constData(), size_t(line.size()));
    };
    TApplication::Initialize();
    TApplication::CreateForms();
    TApplication::ShowMainForm({page});
    TEditForm* form = FrameForm->ActiveMDIChild();
    if (!form)
        return 2;
    ui::TRichEdit* editor = form->Editor;
    const int line = editor->LineCount() / 2;
    // The line's start as the control counts it: long lines above may be held in pieces.
    editor->SetSelStart(editor->LineStart(line));
    editor->setFocus();
    note("ready " + QByteArray::number(line) + '\n');
    long typed = 0;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QTest::keyClick(editor, Letter(typed));
        note("key " + QByteArray::number(typed) + ' ' +
             QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
        ++typed;
    });
    keys.start(10);
    return app.exec();
}

int Check(char** argv) {
    qputenv("XDG_STATE_HOME", argv[2]);
    QFile pageFile(QString::fromLocal8Bit(argv[3]));
    QFile logFile(QString::fromLocal8Bit(argv[4]));
    if (!pageFile.open(QIODevice::ReadOnly) || !logFile.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray page = pageFile.readAll();
    const qint64 killed = QByteArray(argv[5]).toLongLong();
    const qint64 interval = QByteArray(argv[6]).toLongLong();
    long line = -1, typed = 0, due = 0;
    qint64 last = 0, pause = 0; // the longest time between two keystrokes: the writes'
    for (const QByteArray& entry : logFile.readAll().split('\n')) {
        const QList<QByteArray> f = entry.split(' ');
        if (f.size() == 2 && f[0] == "ready")
            line = f[1].toLong();
        if (f.size() == 3 && f[0] == "key") {
            typed = f[1].toLong() + 1;
            const qint64 at = f[2].toLongLong();
            if (last != 0)
                pause = std::max(pause, at - last);
            last = at;
            if (f[2].toLongLong() <= killed - interval)
                due = typed;
        }
    }
    // Where the letters went in: the start of the line the log names.
    qsizetype at = 0;
    for (long i = 0; i < line && at >= 0; ++i) {
        at = page.indexOf('\n', at);
        if (at >= 0)
            ++at;
    }
    int corrupt = 0, files = 0;
    long held = 0;
    bool matches = true;
    const QDir folder(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/brindle/recovery"));
    for (const QString& name : folder.entryList({QStringLiteral("*.recovery")}, QDir::Files)) {
        ++files;
        const std::optional<ui::recovery::Entry> entry = ui::recovery::Read(folder.filePath(name));
        if (!entry) {
            ++corrupt;
            continue;
        }
        const QByteArray bytes = QByteArray::fromStdString(entry->bytes);
        held = long(bytes.size() - page.size());
        QByteArray letters;
        for (long i = 0; i < held; ++i)
            letters += Letter(i);
        matches = held >= 0 && at >= 0 && bytes == page.left(at) + letters + page.mid(at);
    }
    // Temporary files a kill cut short never became recovery files; they are counted apart.
    const int temps =
        int(folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).size());
    const long lost = matches ? std::max(0L, due - held) : due;
    std::printf(
        "typed=%ld due=%ld recovered=%ld lost=%ld files=%d corrupt=%d temps=%d pause=%lldms%s\n",
        typed, due, held, lost, files, corrupt, temps, static_cast<long long>(pause),
        matches ? "" : " mismatch");
    return lost == 0 && corrupt == 0 && matches ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "type") == 0)
        return Type(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "check") == 0)
        return Check(argv);
    std::fprintf(stderr, "usage: %s type PAGE LOG | check STATE PAGE LOG KILLED_MS INTERVAL_MS\n",
                 argv[0]);
    return 2;
}
