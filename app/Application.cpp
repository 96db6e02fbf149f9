#include "app/Application.h"

#include "colouring/RtfConv.h"
#include "editor/MDIEdit.h"
#include "frame/FileMgr.h"
#include "frame/MDIFrame.h"
#include "frame/Template.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "tools/InterDlg.h"
#include "tools/TrgtDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>

#include <stdexcept>

namespace brindle {

namespace {

QStringList gDataSearchPaths;

} // namespace

void HandleException(std::exception_ptr ep) {
    if (!ep)
        return;
    QString message;
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("An unknown error occurred.");
    }
    if (message.isEmpty())
        message = QStringLiteral("An error occurred.");
    ui::ShowError(message);
}

bool Guarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

QStringList DataSearchPaths() {
    if (!gDataSearchPaths.isEmpty())
        return gDataSearchPaths;
    const QString exeDir = QCoreApplication::applicationDirPath();
    QStringList paths{exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/brindle")),
                      QStringLiteral(BRINDLE_DATADIR)};
    paths.removeDuplicates();
    return paths;
}

void SetDataSearchPaths(const QStringList& paths) {
    gDataSearchPaths = paths;
}

QString FindDataPath(const QString& name) {
    for (const QString& dir : DataSearchPaths()) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return QFileInfo(path).absoluteFilePath();
    }
    return {};
}

void TApplication::Initialize() {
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

void TApplication::CreateForms() {
    FrameForm = new TFrameForm;
    TargetDlg = new TTargetDlg(FrameForm);
    InternalDlg = new TInternalDlg(FrameForm);
    FileMgrForm = new TFileMgrForm(FrameForm);
    TemplateDialog = new TTemplateDialog(FrameForm);
}

void TApplication::ShowMainForm(const QStringList& files) {
    FrameForm->StartupFiles = files;
    FrameForm->show();
    Guarded([] { FrameForm->FormShow(FrameForm); });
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
}

int TApplication::Run(const QStringList& files) {
    Initialize();
    CreateForms();
    ShowMainForm(files);
    const int rc = QApplication::exec();
    DestroyForms();
    return rc;
}

} // namespace brindle
