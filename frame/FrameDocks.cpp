// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's docks: the outline of the active document and the list of the last page
// check, with View > Outline, and the live preview with View > Live Preview.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"
#include "platform/Shell.h"
#include "preview/LivePreview.h"

#include <QDockWidget>
#include <QMenu>

namespace brindle {

// Builds the outline, page-check and live-preview docks and adds their View items; View1 and
// FPreferences must already exist, since both are used here.
void TFrameForm::CreateDocks() {
    OutlineDock = new QDockWidget(tr("Outline"), this);
    OutlineDock->setObjectName(QStringLiteral("OutlineDock"));
    OutlinePanel1 = new TOutlinePanel(OutlineDock);
    OutlineDock->setWidget(OutlinePanel1);
    addDockWidget(Qt::RightDockWidgetArea, OutlineDock);
    // Nothing is read while the outline is hidden.
    connect(OutlineDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The panel is switched on or off before the active document is handed over, so
        // FollowActiveDocument below feeds a panel that is already active.
        OutlinePanel1->SetActive(visible);
        if (visible)
            FollowActiveDocument();
    });

    // The dock's own toggle action is checked whenever the dock is shown, so the menu item and the
    // dock cannot disagree.
    Outline1 = OutlineDock->toggleViewAction();
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setText(tr("&Outline"));
    View1->addSeparator();
    View1->addAction(Outline1);
    // The preference is written from this action's triggered signal, so it records the choice made
    // through the menu item.
    connect(Outline1, &QAction::triggered, this, [this](bool on) { FPreferences->SetOutline(on); });

    PageCheckDock = new QDockWidget(tr("Check Page"), this);
    PageCheckDock->setObjectName(QStringLiteral("PageCheckDock"));
    PageCheckPanel1 = new TPageCheckPanel(PageCheckDock);
    PageCheckDock->setWidget(PageCheckPanel1);
    // The check dock stays in the layout; each run's Started signal shows and raises it again (see
    // ConnectDocks).
    addDockWidget(Qt::BottomDockWidgetArea, PageCheckDock);

    // The panel waits empty: its browser engine is made when it is first shown.
    LivePreviewDock = new QDockWidget(tr("Live Preview"), this);
    LivePreviewDock->setObjectName(QStringLiteral("LivePreviewDock"));
    LivePreviewPanel = new TLivePreview(LivePreviewDock);
    LivePreviewDock->setWidget(LivePreviewPanel);
    addDockWidget(Qt::RightDockWidgetArea, LivePreviewDock);
    // The preview starts hidden, so its engine is not made until the user opens it with the item
    // or F12.
    LivePreviewDock->hide();
    // Lists the editors in MDIChildren order, so the active document's editor comes first.
    LivePreviewPanel->OpenEditors = [this] {
        QList<ui::TRichEdit*> editors;
        for (TEditForm* form : MDIChildren())
            editors << form->Editor;
        return editors;
    };
    // Returns an empty string when the editor belongs to no open document window.
    LivePreviewPanel->FileNameOf = [this](const ui::TRichEdit* editor) {
        for (TEditForm* form : MDIChildren())
            if (form->Editor == editor)
                return form->FileName;
        return QString();
    };
    // Permission for remote content is stored per folder in the preferences, read and written
    // through these two callbacks.
    LivePreviewPanel->RemoteAllowedIn = [this](const QString& folder) {
        return FPreferences->PreviewRemote(folder);
    };
    LivePreviewPanel->SetRemoteAllowedIn = [this](const QString& folder, bool on) {
        FPreferences->SetPreviewRemote(folder, on);
    };
    LivePreviewPanel->OpenExternal = [this](const QUrl& url) { ui::OpenUrl(url, this); };
    // The panel gets the active editor, or null when no document is open, before it is activated,
    // so it never runs with a stale document.
    connect(LivePreviewDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            LivePreviewPanel->SetDocument(ActiveMDIChild() ? ActiveMDIChild()->Editor : nullptr);
        LivePreviewPanel->SetActive(visible);
    });
    LivePreview1 = LivePreviewDock->toggleViewAction();
    LivePreview1->setObjectName(QStringLiteral("LivePreview1"));
    LivePreview1->setText(tr("Live &Preview"));
    LivePreview1->setShortcut(QKeySequence(Qt::Key_F12));
    View1->addAction(LivePreview1);

    // The accessibility checks as the user last chose them, for every page checked.
    PageCheckPanel1->SetAccessibility(FPreferences->CheckAccessibility());
    // A new level goes to the preferences and to every open window's check run; windows opened
    // later pick it up in ConnectDocks.
    connect(PageCheckPanel1, &TPageCheckPanel::AccessibilityChanged, this, [this](int level) {
        FPreferences->SetCheckAccessibility(level);
        for (TEditForm* form : MDIChildren())
            TPageCheckRun::Of(form)->Settings.Accessibility = level;
    });
}

// Wires one new document window to the docks; CreateEditForm calls it once per window.
void TFrameForm::ConnectDocks(TEditForm* form) {
    ui::TRichEdit* editor = form->Editor;
    // With the panel as context object, the connection ends when the panel is destroyed; every
    // edit tells the preview its editor changed.
    connect(editor, &ui::TRichEdit::OnChange, LivePreviewPanel,
            [this, editor] { LivePreviewPanel->DocumentChanged(editor); });
    TPageCheckRun* run = TPageCheckRun::Of(form);
    // A new window's checks start at the level the panel shows now.
    run->Settings.Accessibility = PageCheckPanel1->Accessibility();
    // A run that starts shows and raises the check dock even when the user had closed it.
    connect(run, &TPageCheckRun::Started, this, [this, form] {
        PageCheckPanel1->ShowBusy(form);
        PageCheckDock->show();
        PageCheckDock->raise();
    });
    connect(form, &TEditForm::PageChecked, this,
            [this, form](const std::vector<TCheckMessage>& messages) {
                PageCheckPanel1->ShowCheck(form, messages);
            });
    connect(run, &TPageCheckRun::Failed, this,
            [this, form](const QString& reason) { PageCheckPanel1->ShowFailure(form, reason); });
}

// Only visible docks follow the active window; with no window active the preview keeps its last
// document, while the outline is handed null.
void TFrameForm::FollowActiveDocument() {
    if (!LivePreviewDock->isHidden() && ActiveMDIChild())
        LivePreviewPanel->SetDocument(ActiveMDIChild()->Editor);
    if (!OutlineDock->isHidden())
        OutlinePanel1->SetDocument(ActiveMDIChild());
}

} // namespace brindle
