// SPDX-License-Identifier: GPL-3.0-or-later
// The meta tag builder: the page's meta tags on one tab, Open Graph and Twitter on another.
// Meta tags in the selection fill the fields, so a selected block can be edited.
#pragma once

#include "taglib/builders/Builders.h"
#include "taglib/dialogs/BuilderDialog.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace brindle::taglib {

class ColourEdit;

class MetaDialog : public BuilderDialog {
    Q_OBJECT
public:
    // document: the whole page the selection is part of. A field whose tag the rest of the
    // page already has starts empty and says so; the page's charset and viewport are never
    // written a second time.
    MetaDialog(const QString& selection, const QString& document = QString(),
               QWidget* parent = nullptr);

    MetaFields Fields() const;
    QString Markup() const override;
    void Remember() const override;

private:
    void Show(const MetaFields& fields);
    void EnableOptions();
    // Empties the fields whose tags the page has and notes it beside them.
    void LeaveOut(const MetaFields& page);

    QTabWidget* FTabs;
    QComboBox* FCharset;
    QComboBox* FViewport;
    QLineEdit* FDescription;
    QLineEdit* FKeywords;
    QLineEdit* FAuthor;
    QCheckBox* FRobots;
    QComboBox* FIndex;
    QComboBox* FFollow;
    ColourEdit* FThemeColour;
    QComboBox* FReferrer;
    QCheckBox* FRefresh;
    QSpinBox* FRefreshSeconds;
    QLineEdit* FRefreshUrl;
    QLineEdit* FGenerator;
    QLineEdit* FOgTitle;
    QComboBox* FOgType;
    QLineEdit* FOgUrl;
    QLineEdit* FOgImage;
    QLineEdit* FOgDescription;
    QComboBox* FTwitterCard;
    QHash<QWidget*, QLabel*> FNotes; // beside each field: "already in the page"
    bool FPageHasCharset = false;
    bool FPageHasViewport = false;
};

} // namespace brindle::taglib
