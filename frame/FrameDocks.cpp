// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's docks: the outline of the active document and the list of the last page
// check, with View > Outline.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"

#include <QDockWidget>
#include <QMenu>
#include <QSettings>

namespace brindle {

namespace {
// In the preferences file: HTML Tidy's accessibility checks in Check Page, 0 (none, at first)
// to 3.
const QString kCheckAccessibility = QStringLiteral("Check/Accessibility");
} // namespace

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
    // The accessibility checks as the user last chose them, for every page checked. The
    // preferences keep them unless this run keeps its preferences to itself.
    if (!FPreferences->Refused())
        PageCheckPanel1->SetAccessibility(QSettings(TPreferences::FileName(), QSettings::IniFormat)
                                              .value(kCheckAccessibility, 0)
                                              .toInt());
    connect(PageCheckPanel1, &TPageCheckPanel::AccessibilityChanged, this, [this](int level) {
        if (!FPreferences->Refused())
            QSettings(TPreferences::FileName(), QSettings::IniFormat)
                .setValue(kCheckAccessibility, level);
        for (TEditForm* form : MDIChildren())
            TPageCheckRun::Of(form)->Settings.Accessibility = level;
    });
}

void TFrameForm::ConnectDocks(TEditForm* form) {
    TPageCheckRun* run = TPageCheckRun::Of(form);
    run->Settings.Accessibility = PageCheckPanel1->Accessibility();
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

void TFrameForm::FollowActiveDocument() {
    if (!OutlineDock->isHidden())
        OutlinePanel1->SetDocument(ActiveMDIChild());
}

} // namespace brindle
