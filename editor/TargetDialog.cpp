// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TargetDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace brindle {

// Null until assigned.
TTargetDlg* TargetDlg = nullptr;

void CentreOnScreen(QWidget* dialog) {
    // The parent's screen wins over the dialog's own; with neither there is no move. The frame,
    // title bar included, is what is centred.
    QScreen* screen = dialog->screen();
    if (dialog->parentWidget() && dialog->parentWidget()->screen())
        screen = dialog->parentWidget()->screen();
    if (!screen)
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

void FocusAndSelectAll(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    // The edit can still hold a queued change from its last use that drops the selection:
    // select again after it.
    QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
}

TTargetDlg::TTargetDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TargetDlg"));
    setWindowTitle(QCoreApplication::translate("TargetDialog", "Enter Target ID"));
    // A title and a close button only, without the system's other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QCoreApplication::translate("TargetDialog", "Target Name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter in the name box presses OK; Cancel never becomes the default when it has focus.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QCoreApplication::translate("TargetDialog", "Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(OKBtn, CancelBtn);
    // Cancel is followed by the name box in the tab chain.
    setTabOrder(CancelBtn, Edit1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    // The stretch takes the spare height, keeping the buttons at the bottom.
    layout->addStretch();
    layout->addLayout(buttons);
    // A fixed border: the size the controls need, at least the designed one.
    setFixedSize(QSize(313, 125).expandedTo(minimumSizeHint()));
}

void TTargetDlg::showEvent(QShowEvent* event) {
    // Each showing: the base class first, then centring once the size is known, then the name box
    // focused with its old text selected so typing replaces it.
    QDialog::showEvent(event);
    CentreOnScreen(this);
    FocusAndSelectAll(Edit1);
}

} // namespace brindle
