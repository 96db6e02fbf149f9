// SPDX-License-Identifier: GPL-3.0-or-later
// The list builder: unordered, ordered (numbering, start, reversed) and definition lists,
// one item a line of the selection.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace brindle::taglib {

class ListDialog : public BuilderDialog {
    Q_OBJECT
public:
    ListDialog(const QString& selection, QWidget* parent = nullptr);

    ListFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void KindChanged();

    QButtonGroup* FKind;
    QGroupBox* FOrdered;
    QComboBox* FNumbering;
    QSpinBox* FStart;
    QCheckBox* FReversed;
    QLabel* FItemsHint;
    QPlainTextEdit* FItems;
};

} // namespace brindle::taglib
