// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/ListDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// The settings shared by all list dialogs in the program. Remember stores them with the items
// emptied, so only kind, numbering, start and direction carry over; the first dialog gets
// ListFields' defaults.
ListFields gLast;

} // namespace

// Builds the kind and numbering column and the items editor, fills them from the remembered
// settings and the selection, and calls KindChanged before connecting the buttons.
ListDialog::ListDialog(const QString& selection, QWidget* parent)
    : BuilderDialog(tr("List Builder"), parent) {
    auto* fields = new QWidget(this);
    auto* layout = new QHBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    auto* kindBox = new QGroupBox(tr("Kind"), fields);
    auto* kindLayout = new QVBoxLayout(kindBox);
    FKind = new QButtonGroup(this);
    const struct {
        ListKind kind;
        const char* name;
        QString text;
    } kinds[] = {
        {ListKind::Unordered, "unordered", tr("&Unordered (bullets)")},
        {ListKind::Ordered, "ordered", tr("&Ordered (numbers)")},
        {ListKind::Definition, "definition", tr("&Definitions (terms)")},
    };
    for (const auto& kind : kinds) {
        auto* button = new QRadioButton(kind.text, kindBox);
        button->setObjectName(QLatin1String(kind.name));
        // The button id is the ListKind value, which KindChanged and Fields cast back.
        FKind->addButton(button, int(kind.kind));
        kindLayout->addWidget(button);
    }

    FOrdered = new QGroupBox(tr("Numbering"), fields);
    auto* orderedForm = new QFormLayout(FOrdered);
    FNumbering = new QComboBox(FOrdered);
    FNumbering->setObjectName(QStringLiteral("numbering"));
    // The item data, not the shown text, is what Fields returns as the numbering, so "i, ii, iii"
    // gives "i".
    FNumbering->addItem(tr("1, 2, 3"), QStringLiteral("1"));
    FNumbering->addItem(tr("a, b, c"), QStringLiteral("a"));
    FNumbering->addItem(tr("A, B, C"), QStringLiteral("A"));
    FNumbering->addItem(tr("i, ii, iii"), QStringLiteral("i"));
    FNumbering->addItem(tr("I, II, III"), QStringLiteral("I"));
    FStart = new QSpinBox(FOrdered);
    FStart->setObjectName(QStringLiteral("start"));
    FStart->setRange(-9999, 99999);
    FReversed = new QCheckBox(tr("Count &down"), FOrdered);
    FReversed->setObjectName(QStringLiteral("reversed"));
    orderedForm->addRow(tr("&Type:"), FNumbering);
    orderedForm->addRow(tr("&Start at:"), FStart);
    orderedForm->addRow(FReversed);
    left->addWidget(kindBox);
    left->addWidget(FOrdered);
    left->addStretch();

    auto* right = new QVBoxLayout;
    auto* itemsLabel = new QLabel(tr("&Items, one a line:"), fields);
    FItems = new QPlainTextEdit(fields);
    FItems->setObjectName(QStringLiteral("items"));
    FItems->setLineWrapMode(QPlainTextEdit::NoWrap);
    itemsLabel->setBuddy(FItems);
    FItemsHint = HintLabel(QString(), fields);
    right->addWidget(itemsLabel);
    right->addWidget(FItems, 1);
    right->addWidget(FItemsHint);

    layout->addLayout(left);
    layout->addLayout(right, 1);
    SetFields(fields, 2);
    SetFirstField(FItems);
    SetInitialSize(76);

    FKind->button(int(gLast.kind))->setChecked(true);
    // findData gives -1 for a remembered numbering not in the list, such as an empty default;
    // std::max falls back to the first item, "1".
    FNumbering->setCurrentIndex(std::max(0, FNumbering->findData(gLast.numbering)));
    FStart->setValue(gLast.start);
    FReversed->setChecked(gLast.reversed);
    // The selection is split into items by ItemsFromText and shown one a line.
    FItems->setPlainText(ItemsFromText(selection).join(u'\n'));
    // Called directly because the button was checked before the signal was connected.
    KindChanged();

    connect(FKind, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            KindChanged();
    });
    WatchFields();
}

// The numbering group is enabled only for ordered lists, but its values stay in Fields for every
// kind.
void ListDialog::KindChanged() {
    const auto kind = ListKind(FKind->checkedId());
    FOrdered->setEnabled(kind == ListKind::Ordered);
    // Tab types the separator of a term and its definition; elsewhere it moves on.
    FItems->setTabChangesFocus(kind != ListKind::Definition);
    FItemsHint->setText(kind == ListKind::Definition
                            ? tr("A tab separates a term from its definition.")
                            : tr("Blank lines are left out."));
}

ListFields ListDialog::Fields() const {
    ListFields fields;
    fields.kind = ListKind(FKind->checkedId());
    fields.numbering = FNumbering->currentData().toString();
    fields.start = FStart->value();
    fields.reversed = FReversed->isChecked();
    // Each line is trimmed and blank ones are dropped, so "  a\n\n b " gives "a" and "b". Trimming
    // removes tabs only at the ends, so the tab inside "term\tdefinition" survives.
    for (const QString& line : FItems->toPlainText().split(u'\n')) {
        if (!line.trimmed().isEmpty())
            fields.items << line.trimmed();
    }
    return fields;
}

QString ListDialog::Markup() const {
    return BuildList(Fields());
}

void ListDialog::Remember() const {
    // Items are cleared so the next dialog takes its items from its own selection.
    ListFields fields = Fields();
    fields.items.clear();
    gLast = fields;
}

} // namespace brindle::taglib
