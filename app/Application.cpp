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

#include <QApplication>
#include <QFont>

namespace brindle {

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

void TApplication::SetIdentity() {
    QApplication::setApplicationName(QStringLiteral("brindle"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("brindle"));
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
