// SPDX-License-Identifier: GPL-3.0-or-later
// The image tag builder: a picture chosen with the open dialog and written relative to the
// document's folder, its size read from the file (halved for "@2x" names) with the
// proportions kept, alternative text (warned about when missing) and the tag's attributes.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace brindle::taglib {

class UrlEdit;

class ImageDialog : public BuilderDialog {
    Q_OBJECT
public:
    // documentFileName: the document's file, or empty for an untitled document.
    ImageDialog(const QString& documentFileName, QWidget* parent = nullptr);

    ImageFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

    // The size of the picture file, invalid when it could not be read.
    QSize NaturalSize() const { return FNatural; }

protected:
    bool Validate() override;

private:
    void SourceChanged();
    void SideChanged(bool width);
    void ShowOriginalSize();
    void ShowAltWarning();

    UrlEdit* FSource;
    QLabel* FThumbnail;
    QLabel* FInfo;
    QSpinBox* FWidth;
    QSpinBox* FHeight;
    QCheckBox* FKeepRatio;
    QPushButton* FOriginal;
    QLineEdit* FAlt;
    QCheckBox* FDecorative;
    QLabel* FAltWarning;
    QLineEdit* FTitle;
    QSpinBox* FBorder;
    QComboBox* FAlign;
    QCheckBox* FLazy;

    QString FLoadedFile; // the local file last read
    QSize FNatural;
    QSize FRatioBase; // the proportions kept: the picture's, else the size when locked
    bool FAdjusting = false;
};

} // namespace brindle::taglib
