// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "colouring/RtfConversions.h"
#include "editor/DocumentWindow.h"
#include "editor/InternalLinkDialog.h"
#include "editor/TargetDialog.h"
#include "frame/FileManager.h"
#include "frame/FrameWindow.h"
#include "frame/TemplateChooser.h"
#include "platform/Clipboard.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"
#include "platform/PreviewFile.h"
#include "platform/RecoveryFiles.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QSocketNotifier>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace brindle {

namespace {

int gSignalPipe[2] = {-1, -1};
// Set by a quit without questions; the event loop is then not (re)entered.
bool gQuitRequested = false;

// Closes every modal box and dialog on screen as if cancelled; true when there was one.
bool CloseModalDialogs() {
    bool any = false;
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            break;
        any = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible())
            modal->hide();
    }
    return any;
}

// Runs in signal context: only async-signal-safe calls.
extern "C" void OnQuitSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void TApplication::QuitOnSignals() {
    if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        unsigned char bytes[16];
        while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QuitWithoutQuestions();
    });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void TApplication::QuitWithoutQuestions() {
    gQuitRequested = true;
    // A box or dialog on screen runs an event loop of its own inside the code that showed
    // it, maybe a document window's: it closes as cancelled, and the windows stay until the
    // forms are destroyed once that code has returned.
    const bool modal = CloseModalDialogs();
    if (FrameForm) {
        // The session is noted while its documents are still open.
        Guarded([] { FrameForm->FormClose(FrameForm); });
        for (TEditForm* form : FrameForm->MDIChildren()) {
            if (modal)
                form->KeepForNextStart();
            else
                form->Discard();
        }
    }
    // Ends every running event loop, and makes each one started from now on (a box the
    // code that showed the closed one goes on to show) end at once.
    QCoreApplication::exit(0);
}

namespace {

// The English forms of the messages that count ("%n error(s)"): "(s)" is left out for one and
// becomes "s" for any other number. Installed before any catalogue of the user's language,
// so that a catalogue's own forms come first.
class SourcePlurals final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int n) const override {
        const QString text = QString::fromUtf8(sourceText);
        if (n < 0 || !text.contains(QLatin1String("%n")) || !text.contains(QLatin1String("(s)")))
            return {};
        QString english = text;
        return english.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
    }
};

void InstallSourcePlurals() {
    static SourcePlurals* plurals = nullptr;
    if (plurals)
        return;
    plurals = new SourcePlurals;
    QCoreApplication::installTranslator(plurals);
}

} // namespace

void TApplication::Initialize() {
    InstallSourcePlurals();
    // Fonts the forms name that a Linux desktop lacks: Liberation Sans has Arial's metrics.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterConversions();
        ui::RegisterRtfClipboardFormat();
    }
}

void TApplication::SetIdentity() {
    QApplication::setApplicationName(QStringLiteral("brindle"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("brindle"));
    InstallSourcePlurals();
}

void TApplication::CreateForms() {
    FrameForm = new TFrameForm;
    TargetDlg = new TTargetDlg(FrameForm);
    InternalDlg = new TInternalDlg(FrameForm);
    FileMgrForm = new TFileMgrForm(FrameForm);
    TemplateDialog = new TTemplateDialog(FrameForm);
}

void TApplication::ShowMainForm(const QStringList& files) {
    // Names are read from the folder the program was started in, all of them before the
    // first opens.
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    FrameForm->StartupFiles = absolute;
    FrameForm->show();
    Guarded([] { FrameForm->FormShow(FrameForm); });
    Guarded([] { FrameForm->OfferRecovery(); });
}

void TApplication::DestroyForms() {
    delete TemplateDialog;
    TemplateDialog = nullptr;
    delete FileMgrForm;
    FileMgrForm = nullptr;
    delete InternalDlg;
    InternalDlg = nullptr;
    delete TargetDlg;
    TargetDlg = nullptr;
    delete FrameForm;
    FrameForm = nullptr;
    // The documents are settled: the run's lock goes with it, and texts kept for the next
    // start are left over for that one.
    ui::recovery::ReleaseRunLock();
}

int TApplication::Run(const QStringList& files) {
    gQuitRequested = false;
    Initialize();
    QuitOnSignals();
    ui::PreviewFile::RemoveLeftovers(); // the copies a run that crashed left behind
    CreateForms();
    ShowMainForm(files);
    // A quit signal may come while the start shows a box: the program then ends here.
    const int rc = gQuitRequested ? 0 : QApplication::exec();
    DestroyForms();
    return rc;
}

} // namespace brindle
