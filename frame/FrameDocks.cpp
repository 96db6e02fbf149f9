// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's docks: the outline of the active document and the list of the last page
// check, with View > Outline.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"

#include <QDockWidget>
#include <QMenu>

namespace brindle {

void TFrameForm::CreateDocks() {
    OutlineDock = new QDockWidget(tr("Outline"), this);
    OutlineDock->setObjectName(QStringLiteral("OutlineDock"));
    OutlinePanel1 = new TOutlinePanel(OutlineDock);
    OutlineDock->setWidget(OutlinePanel1);
    addDockWidget(Qt::RightDockWidgetArea, OutlineDock);
    // Nothing is read while the outline is hidden.
    connect(OutlineDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        OutlinePanel1->SetActive(visible);
        if (visible)
            FollowActiveDocument();
    });

    Outline1 = OutlineDock->toggleViewAction();
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setText(tr("&Outline"));
    View1->addSeparator();
    View1->addAction(Outline1);
    connect(Outline1, &QAction::triggered, this, [this](bool on) { FPreferences->SetOutline(on); });

    PageCheckDock = new QDockWidget(tr("Check Page"), this);
    PageCheckDock->setObjectName(QStringLiteral("PageCheckDock"));
    PageCheckPanel1 = new TPageCheckPanel(PageCheckDock);
    PageCheckDock->setWidget(PageCheckPanel1);
    addDockWidget(Qt::BottomDockWidgetArea, PageCheckDock);
}

void TFrameForm::ConnectDocks(TEditForm* form) {
    connect(form, &TEditForm::PageChecked, this,
            [this, form](const std::vector<TCheckMessage>& messages) {
                PageCheckPanel1->ShowCheck(form, messages);
                PageCheckDock->show();
                PageCheckDock->raise();
            });
}

void TFrameForm::FollowActiveDocument() {
    if (!OutlineDock->isHidden())
        OutlinePanel1->SetDocument(ActiveMDIChild());
}

} // namespace brindle
