// SPDX-License-Identifier: GPL-3.0-or-later
// The font builder: face, size and colour around the selection, as a FONT tag or as a SPAN
// with a style attribute.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace brindle::taglib {

class ColourEdit;

class FontDialog : public BuilderDialog {
    Q_OBJECT
public:
    FontDialog(const QString& selection, QWidget* parent = nullptr);

    FontFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void ShowSample();

    QComboBox* FFace;
    QComboBox* FSize;
    ColourEdit* FColour;
    QButtonGroup* FMarkup;
    QPlainTextEdit* FText;
    QLabel* FSample;
};

} // namespace brindle::taglib
