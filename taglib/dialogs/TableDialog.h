// SPDX-License-Identifier: GPL-3.0-or-later
// The table builder: size (also picked on a grid), headers, caption and the table's
// attributes; a selection of tab- or comma-separated lines fills the cells.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace brindle::taglib {

class GridPicker;

class TableDialog : public BuilderDialog {
    Q_OBJECT
public:
    TableDialog(const QString& selection, QWidget* parent = nullptr);

    TableFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void ShowSize(int rows, int columns);

    QList<QStringList> FCells;
    GridPicker* FGrid;
    QLabel* FGridLabel;
    QSpinBox* FRows;
    QSpinBox* FColumns;
    QCheckBox* FHeaderRow;
    QCheckBox* FHeaderColumn;
    QLineEdit* FCaption;
    QSpinBox* FBorder;
    QSpinBox* FPadding;
    QSpinBox* FSpacing;
    QComboBox* FWidth;
};

} // namespace brindle::taglib
