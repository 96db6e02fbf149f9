// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Files and Replace in Files in the frame: the two commands (in every document
// window's Edit menu, and on the frame so that their keys work with no document open), the
// dialog, and the dock that lists the results.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/FindInFiles.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace brindle {

void TFrameForm::CreateFindInFiles() {
    FindInFiles1 = new QAction(tr("Find in F&iles..."), this);
    FindInFiles1->setObjectName(QStringLiteral("FindInFiles1"));
    FindInFiles1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    ReplaceInFiles1 = new QAction(tr("Replace in File&s..."), this);
    ReplaceInFiles1->setObjectName(QStringLiteral("ReplaceInFiles1"));
    addAction(FindInFiles1);
    addAction(ReplaceInFiles1);
    connect(FindInFiles1, &QAction::triggered, this, [this] { FindInFiles1Click(false); });
    connect(ReplaceInFiles1, &QAction::triggered, this, [this] { FindInFiles1Click(true); });

    FindInFilesDialog1 = new TFindInFilesDialog(this);
    FindInFilesDock = new QDockWidget(tr("Find in Files"), this);
    FindInFilesDock->setObjectName(QStringLiteral("FindInFilesDock"));
    FindInFilesPanel1 = new TFindInFilesPanel(FindInFilesDock);
    FindInFilesDock->setWidget(FindInFilesPanel1);
    addDockWidget(Qt::BottomDockWidgetArea, FindInFilesDock);
    FindInFilesDock->hide();
    FindInFilesPanel1->OpenDocuments = [this] { return MDIChildren(); };
    FindInFilesPanel1->OpenFile = [this](const QString& fileName) -> TEditForm* {
        TEditForm* form = FindDocument(fileName);
        if (!form) {
            OpenDocument(fileName);
            form = FindDocument(fileName);
        }
        if (form)
            ActivateDocument(form);
        return form;
    };
    connect(FindInFilesDialog1, &TFindInFilesDialog::Accepted, this,
            [this](const TFindInFilesRequest& request) {
                if (FindInFilesPanel1->Start(request)) {
                    FindInFilesDock->setWindowTitle(request.replace ? tr("Replace in Files")
                                                                    : tr("Find in Files"));
                    FindInFilesDock->show();
                    FindInFilesDock->raise();
                }
            });
}

void TFrameForm::AddFindInFiles(TEditForm* form) {
    form->Edit1->insertActions(form->GotoLine1, {FindInFiles1, ReplaceInFiles1});
}

void TFrameForm::FindInFiles1Click(bool replace) {
    // The active document's folder, else the folder last searched.
    QString folder;
    if (TEditForm* active = ActiveMDIChild(); active && active->FileName != TEditForm::Untitled)
        folder = QFileInfo(active->FileName).absolutePath();
    if (folder.isEmpty() && FindInFilesDialog1->FolderEdit->text().isEmpty())
        folder = QDir::currentPath();
    FindInFilesDialog1->Execute(replace, folder);
}

} // namespace brindle
