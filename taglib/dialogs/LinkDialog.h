// SPDX-License-Identifier: GPL-3.0-or-later
// The link builder: a web address, file or anchor of the document, an e-mail address or a
// telephone number, with the link's text, title, target and rel.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brindle::taglib {

class LinkDialog : public BuilderDialog {
    Q_OBJECT
public:
    // selection: the selected text; documentFileName and document: the document the link
    // goes into (empty when unknown), for relative file paths and its anchors.
    LinkDialog(const QString& selection, const QString& documentFileName, const QString& document,
               QWidget* parent = nullptr);

    LinkFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void KindChanged();
    void BrowseFile();

    QString FFolder;
    QButtonGroup* FKind;
    QFormLayout* FForm;
    QLabel* FAddressLabel;
    QComboBox* FAddress;
    QPushButton* FFile;
    QLineEdit* FSubject;
    QPlainTextEdit* FBody;
    QPlainTextEdit* FText;
    QLineEdit* FTitle;
    QComboBox* FTarget;
    QComboBox* FRel;
    QCheckBox* FKeep;
};

} // namespace brindle::taglib
