// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shell.h"

#include "platform/Testing.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace brindle::ui {

namespace {

// How long after the start a failing launcher still counts as having found nothing to open
// the address with. Later it is the program it started that ended.
constexpr qint64 kLauncherAnswerMs = 10000;

} // namespace

bool OpenUrl(const QUrl& url, QObject* context, std::function<void()> failed) {
    if (const auto& opener = testing::CurrentUrlOpener())
        return opener(url);
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty())
        return QDesktopServices::openUrl(url);

    // Not parented: the launcher and what it starts outlive the window that asked.
    auto* process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({QString::fromUtf8(url.toEncoded())});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer started;
    started.start();
    const bool watched = context != nullptr && failed != nullptr;
    QPointer<QObject> guard(context);
    QObject::connect(process, &QProcess::finished, process,
                     [=](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         const bool ok = status == QProcess::NormalExit && code == 0;
                         if (!ok && watched && guard && started.elapsed() < kLauncherAnswerMs)
                             failed();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace brindle::ui
