// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/TableDialog.h"

#include "taglib/dialogs/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace brindle::taglib {

namespace {

// The settings the last table used, kept for the next TableDialog opened in this process: the
// constructor starts from them and Remember overwrites them. It begins at 3 rows, 3 columns and a
// cell padding of 4, and every other field keeps the TableFields default.
TableFields gLast = [] {
    TableFields fields;
    fields.rows = 3;
    fields.columns = 3;
    fields.cellPadding = 4;
    return fields;
}();

// Gives a named spin box whose value QSpinBox keeps within minimum to maximum, so out-of-range
// values are clamped rather than rejected.
QSpinBox* NumberBox(const QString& name, int minimum, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

// A spin box in which -1 stands for "not written".
QSpinBox* OptionalNumberBox(const QString& name, int maximum, QWidget* parent) {
    // The range starts at -1 so that the lowest value is the special one, and QSpinBox shows the
    // special value text whenever the value equals its minimum.
    auto* box = NumberBox(name, -1, maximum, parent);
    box->setSpecialValueText(QObject::tr("none"));
    return box;
}

} // namespace

TableDialog::TableDialog(const QString& selection, QWidget* parent)
    : BuilderDialog(tr("Table Builder"), parent), FCells(CellsFromText(selection)) {
    auto* fields = new QWidget(this);
    auto* columns = new QHBoxLayout(fields);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* sizeBox = new QGroupBox(tr("Size"), fields);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    FGrid = new GridPicker(sizeBox);
    FGrid->setObjectName(QStringLiteral("grid"));
    FGridLabel = new QLabel(sizeBox);
    FGridLabel->setAlignment(Qt::AlignCenter);
    auto* sizeForm = new QFormLayout;
    FRows = NumberBox(QStringLiteral("rows"), 1, 999, sizeBox);
    FColumns = NumberBox(QStringLiteral("columns"), 1, 99, sizeBox);
    sizeForm->addRow(tr("&Rows:"), FRows);
    sizeForm->addRow(tr("Colu&mns:"), FColumns);
    sizeLayout->addWidget(FGrid, 0, Qt::AlignHCenter);
    sizeLayout->addWidget(FGridLabel);
    sizeLayout->addLayout(sizeForm);
    sizeLayout->addStretch();

    auto* tableBox = new QGroupBox(tr("Table"), fields);
    auto* form = new QFormLayout(tableBox);
    FHeaderRow = new QCheckBox(tr("First row is a &header row"), tableBox);
    FHeaderRow->setObjectName(QStringLiteral("headerRow"));
    FHeaderColumn = new QCheckBox(tr("First column is a header &column"), tableBox);
    FHeaderColumn->setObjectName(QStringLiteral("headerColumn"));
    FCaption = new QLineEdit(tableBox);
    FCaption->setObjectName(QStringLiteral("caption"));
    FBorder = OptionalNumberBox(QStringLiteral("border"), 99, tableBox);
    FPadding = OptionalNumberBox(QStringLiteral("cellPadding"), 99, tableBox);
    FSpacing = OptionalNumberBox(QStringLiteral("cellSpacing"), 99, tableBox);
    FWidth = new QComboBox(tableBox);
    FWidth->setObjectName(QStringLiteral("width"));
    FWidth->setEditable(true);
    FWidth->addItems({QString(), QStringLiteral("100%"), QStringLiteral("75%"),
                      QStringLiteral("50%"), QStringLiteral("600")});
    FWidth->lineEdit()->setPlaceholderText(tr("pixels or a percentage"));
    form->addRow(FHeaderRow);
    form->addRow(FHeaderColumn);
    form->addRow(tr("Ca&ption:"), FCaption);
    form->addRow(tr("&Border:"), FBorder);
    form->addRow(tr("Cell &padding:"), FPadding);
    form->addRow(tr("Cell &spacing:"), FSpacing);
    form->addRow(tr("&Width:"), FWidth);
    // The hint counts rows by lines and columns by the widest line. For example, lines holding 2,
    // 4 and 3 fields read "3 × 4".
    if (!FCells.isEmpty()) {
        qsizetype widest = 0;
        for (const QStringList& row : FCells)
            widest = std::max(widest, row.size());
        form->addRow(HintLabel(
            tr("The selection fills %1 × %2 cells.").arg(FCells.size()).arg(widest), tableBox));
    }

    columns->addWidget(sizeBox);
    columns->addWidget(tableBox, 1);
    SetFields(fields);
    SetInitialSize(84);

    // Starts from the last settings, but a selection decides the size. Columns start at 1, the
    // spin box minimum, and then take the widest line. A line count above 999 is clamped by FRows.
    TableFields start = gLast;
    if (!FCells.isEmpty()) {
        start.rows = int(FCells.size());
        start.columns = 1;
        for (const QStringList& row : FCells)
            start.columns = std::max(start.columns, int(row.size()));
    }
    FRows->setValue(start.rows);
    FColumns->setValue(start.columns);
    FHeaderRow->setChecked(start.headerRow);
    FHeaderColumn->setChecked(start.headerColumn);
    FBorder->setValue(start.border);
    FPadding->setValue(start.cellPadding);
    FSpacing->setValue(start.cellSpacing);
    FWidth->setCurrentText(start.width);
    // The spin box signals are connected only below, so the grid and its label are synced by hand
    // here.
    ShowSize(start.rows, start.columns);

    // A click sets both spin boxes, and each setValue then fires sizeChanged, which moves the grid
    // highlight to match.
    connect(FGrid, &GridPicker::picked, this, [this](int rows, int columns) {
        FRows->setValue(rows);
        FColumns->setValue(columns);
    });
    // While the pointer is over a cell, only the label previews that size. When rows is not
    // positive, the label goes back to the size the spin boxes hold.
    connect(FGrid, &GridPicker::hovered, this, [this](int rows, int columns) {
        if (rows > 0)
            FGridLabel->setText(tr("%1 × %2").arg(rows).arg(columns));
        else
            ShowSize(FRows->value(), FColumns->value());
    });
    auto sizeChanged = [this] { ShowSize(FRows->value(), FColumns->value()); };
    connect(FRows, &QSpinBox::valueChanged, this, sizeChanged);
    connect(FColumns, &QSpinBox::valueChanged, this, sizeChanged);
    WatchFields();
}

void TableDialog::ShowSize(int rows, int columns) {
    FGrid->SetSize(rows, columns);
    FGridLabel->setText(tr("%1 × %2").arg(rows).arg(columns));
}

// The optional boxes give -1 for "none", and the cells are always the ones parsed from the
// selection, whatever size is chosen.
TableFields TableDialog::Fields() const {
    TableFields fields;
    fields.rows = FRows->value();
    fields.columns = FColumns->value();
    fields.headerRow = FHeaderRow->isChecked();
    fields.headerColumn = FHeaderColumn->isChecked();
    fields.caption = FCaption->text();
    fields.border = FBorder->value();
    fields.cellPadding = FPadding->value();
    fields.cellSpacing = FSpacing->value();
    fields.width = FWidth->currentText();
    fields.cells = FCells;
    return fields;
}

QString TableDialog::Markup() const {
    return BuildTable(Fields());
}

void TableDialog::Remember() const {
    TableFields fields = Fields();
    if (!FCells.isEmpty()) {
        // The size came from the selection; keep the one chosen before.
        fields.rows = gLast.rows;
        fields.columns = gLast.columns;
    }
    // The caption and cells belong to this selection alone, so the next dialog starts without
    // them.
    fields.caption.clear();
    fields.cells.clear();
    gLast = fields;
}

} // namespace brindle::taglib
