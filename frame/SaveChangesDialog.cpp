// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/SaveChangesDialog.h"

#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindle {

// Builds the question: a label, a list of check boxes and three buttons. Save and Discard end
// exec() with the codes 2 and 3 of Result, so the caller can tell them apart from Rejected (0).
TSaveChangesDlg::TSaveChangesDlg(const QStringList& names, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SaveChangesDlg"));
    setWindowTitle(ui::ProgramName());
    auto* layout = new QVBoxLayout(this);
    // The %n form is chosen by the count, so one name gives the singular text and three give the
    // plural.
    auto* label =
        new QLabel(tr("Unsaved changes in %n document(s). Save the checked ones before exiting?",
                      nullptr, int(names.size())),
                   this);
    label->setWordWrap(true);
    layout->addWidget(label);
    Documents = new QListWidget(this);
    Documents->setObjectName(QStringLiteral("Documents"));
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, Documents);
        // Without ItemIsEditable the names cannot be edited; ItemIsUserCheckable lets a click
        // toggle the box, which emits itemChanged.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    if (Documents->count() > 0)
        Documents->setCurrentRow(0);
    // As tall as the list, up to a dozen names; long paths widen the box.
    Documents->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Twelve rows plus the top and bottom frame: rows of 20 pixels with a 1-pixel frame cap the
    // list at 242 pixels, and longer lists scroll. The count check keeps sizeHintForRow(0) from
    // being asked about a row that does not exist.
    if (Documents->count() > 0)
        Documents->setMaximumHeight(Documents->sizeHintForRow(0) * 12 +
                                    2 * Documents->frameWidth());
    label->setBuddy(Documents);
    layout->addWidget(Documents);

    auto* buttons = new QDialogButtonBox(this);
    SaveButton = buttons->addButton(tr("&Save All"), QDialogButtonBox::AcceptRole);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    DiscardButton = buttons->addButton(tr("&Discard All"), QDialogButtonBox::DestructiveRole);
    DiscardButton->setObjectName(QStringLiteral("DiscardButton"));
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SaveButton->setDefault(true);
    // The lambdas take this as their context, so the connections end with the dialog.
    connect(SaveButton, &QPushButton::clicked, this, [this] { done(SaveChecked); });
    connect(DiscardButton, &QPushButton::clicked, this, [this] { done(DiscardAll); });
    // Cancel takes the same path as Escape and the close box, so all three return Rejected.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Any change to an item, including its check state, rebuilds the caption and enabled state
    // from every box.
    connect(Documents, &QListWidget::itemChanged, this, [this] { UpdateSaveButton(); });
    layout->addWidget(buttons);
    Documents->setFocus();
}

// One entry per row, in row order; rows were added in the order of names, so index i answers for
// names[i].
QList<bool> TSaveChangesDlg::Checked() const {
    QList<bool> checked;
    for (int i = 0; i < Documents->count(); ++i)
        checked << (Documents->item(i)->checkState() == Qt::Checked);
    return checked;
}

void TSaveChangesDlg::UpdateSaveButton() {
    const QList<bool> checked = Checked();
    // An empty list has no false entry, so it reads as all checked.
    const bool all = !checked.contains(false);
    SaveButton->setText(all ? tr("&Save All") : tr("&Save Selected"));
    // With no box checked, only Discard All or Cancel make sense.
    SaveButton->setEnabled(checked.contains(true));
}

} // namespace brindle
