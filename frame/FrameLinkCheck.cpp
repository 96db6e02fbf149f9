// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's link check: Tools > Check Links asks for the site folder (the active
// document's, or another), checks it with the open documents' unsaved text, and lists what
// it found in a dock; a finding's jump and fix act in the document's window.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/LinkCheckPanel.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>

namespace brindle {

// Builds the link check's dock at the bottom of the frame and wires the panel's two callbacks: a
// jump opens the file and places the caret there, and a fix goes through FixLink. The dock is
// created visible; the frame's constructor hides it until a check starts.
void TFrameForm::CreateLinkCheckDock() {
    LinkCheckDock = new QDockWidget(tr("Check Links"), this);
    LinkCheckDock->setObjectName(QStringLiteral("LinkCheckDock"));
    LinkCheckPanel1 = new TLinkCheckPanel(LinkCheckDock);
    LinkCheckDock->setWidget(LinkCheckPanel1);
    addDockWidget(Qt::BottomDockWidgetArea, LinkCheckDock);
    connect(LinkCheckPanel1, &TLinkCheckPanel::JumpRequested, this,
            [this](const QString& file, int line, int column) {
                Guarded([&] {
                    OpenDocument(file);
                    TEditForm* form = FindDocument(file);
                    if (!form)
                        return;
                    ui::TRichEdit* editor = form->Editor;
                    const int index = std::clamp(line - 1, 0, editor->LineCount() - 1);
                    editor->SetSelStart(editor->LineStart(index) +
                                        std::min(column - 1, editor->LineLength(index)));
                    editor->ensureCursorVisible();
                    editor->setFocus();
                });
            });
    // The panel learns from the return value whether the link was changed; done stays false unless
    // FixLink itself returned true inside Guarded.
    LinkCheckPanel1->ApplyFix = [this](const QString& file, int line, int column,
                                       const QString& oldLink, const QString& link) {
        bool done = false;
        Guarded([&] { done = FixLink(file, line, column, oldLink, link); });
        return done;
    };
}

// Each document window's Check Links request runs CheckLinks with that window, so its folder is
// offered first.
void TFrameForm::ConnectLinkCheck(TEditForm* form) {
    connect(form, &TEditForm::CheckLinksRequested, this,
            [this, form] { Guarded([&] { CheckLinks(form); }); });
}

void TFrameForm::CheckLinks(TEditForm* form) {
    // The home folder is the default, replaced by the document's folder when the window has a file
    // name.
    QString folder = QDir::homePath();
    if (form && form->FileName != TEditForm::Untitled)
        folder = QFileInfo(form->FileName).absolutePath();
    TSiteFolderDlg dialog(folder, this);
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    const QString root = dialog.Folder();
    // The dialog may return a path that does not exist or names a file; the check then stops with
    // a message and the dock stays as it was.
    if (!QFileInfo(root).isDir()) {
        ui::ShowError(tr("%1 is not a folder.").arg(QDir::toNativeSeparators(root)), this);
        return;
    }
    // The open documents are read as they stand, unsaved changes included.
    std::map<std::string, std::string> texts;
    for (TEditForm* open : MDIChildren()) {
        if (open->FileName == TEditForm::Untitled)
            continue;
        // Keys are cleaned absolute paths in UTF-8, one per named open document; untitled windows
        // have no path and are left out.
        const QByteArray path =
            QDir::cleanPath(QFileInfo(open->FileName).absoluteFilePath()).toUtf8();
        const QByteArray text = open->Editor->Text().toUtf8();
        texts[path.toStdString()] = text.toStdString();
    }
    LinkCheckDock->show();
    LinkCheckDock->raise();
    // The map is moved into the panel and not used here afterwards.
    LinkCheckPanel1->Start(QFileInfo(root).absoluteFilePath(), std::move(texts));
}

// Returns false and changes nothing unless the file opens and the text at the 1-based line and
// column still reads oldLink. A document edited since the check so refuses a fix aimed at text
// that has moved.
bool TFrameForm::FixLink(const QString& file, int line, int column, const QString& oldLink,
                         const QString& link) {
    OpenDocument(file);
    TEditForm* form = FindDocument(file);
    if (!form)
        return false;
    ui::TRichEdit* editor = form->Editor;
    if (line < 1 || line > editor->LineCount())
        return false;
    const int index = line - 1;
    // The old link must fit inside the line: column 5 with a 10-character oldLink needs a line of
    // at least 14 characters.
    if (column < 1 || column - 1 + oldLink.size() > editor->LineLength(index))
        return false;
    const int start = editor->LineStart(index) + column - 1;
    if (editor->Line(index).mid(column - 1, oldLink.size()) != oldLink)
        return false;
    // One undoable change, as typing the new link over the old would be.
    editor->SetSelection(start, static_cast<int>(oldLink.size()));
    editor->SetSelText(link);
    // Selecting the new text afterwards shows the user what was replaced.
    editor->SetSelection(start, static_cast<int>(link.size()));
    statusBar()->showMessage(tr("Link changed to %1").arg(link), 5000);
    return true;
}

} // namespace brindle
