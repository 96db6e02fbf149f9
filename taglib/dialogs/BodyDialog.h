// SPDX-License-Identifier: GPL-3.0-or-later
// The BODY tag builder: page, text and link colours and a background image, written as the
// legacy attributes or in a style attribute, starting from the document's current BODY tag.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QButtonGroup;
class QLabel;

namespace brindle::taglib {

class ColourEdit;
class UrlEdit;

class BodyDialog : public BuilderDialog {
    Q_OBJECT
public:
    // document: the document's text; documentFileName: its file, or "Untitled".
    BodyDialog(const QString& document, const QString& documentFileName, QWidget* parent = nullptr);

    BodyFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void ShowSample();

    BodyFields FStart; // what the document's tag holds, with what the dialog keeps as it is
    ColourEdit* FBackground;
    ColourEdit* FText;
    ColourEdit* FLink;
    ColourEdit* FVisited;
    ColourEdit* FActive;
    UrlEdit* FImage;
    QButtonGroup* FMarkup;
    QLabel* FSample;
};

} // namespace brindle::taglib
