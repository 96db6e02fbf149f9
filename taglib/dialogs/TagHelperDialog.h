// SPDX-License-Identifier: GPL-3.0-or-later
// The general tag helper: any HTML element with its attributes around the selection, or a
// named character reference from the full table, searchable by name, character and code.
#pragma once

#include "taglib/builders/Elements.h"
#include "taglib/dialogs/BuilderDialog.h"

#include <QAbstractTableModel>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QTableView;

namespace brindle::taglib {

// The named character references that match a search, best first.
class ReferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CharacterColumn, NameColumn, CodeColumn, NoteColumn, ColumnCount };

    explicit ReferenceModel(QObject* parent = nullptr);

    void SetSearch(const QString& text);
    const NamedReference* At(int row) const;
    // The row of the reference with this name, or -1.
    int RowOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<const NamedReference*> FRows;
};

class TagHelperDialog : public BuilderDialog {
    Q_OBJECT
public:
    TagHelperDialog(const QString& selection, QWidget* parent = nullptr);

    enum Page { ElementsPage, CharactersPage };

    QString Markup() const override;
    void Remember() const override;

    // Shows page.
    void ShowPage(Page page);
    // Chooses the element of this name when the list shows it.
    void SelectElement(const QString& name);
    // The element chosen, or nullptr.
    const ElementSpec* CurrentElement() const;
    // The reference chosen, or nullptr.
    const NamedReference* CurrentReference() const;

private:
    QWidget* MakeElementsPage();
    QWidget* MakeCharactersPage();
    void FilterElements();
    void ShowAttributes();
    QList<AttributeValue> AttributeValues() const;
    void FilterReferences();
    void ShowReference();

    struct AttributeField {
        QString name;
        AttributeKind kind;
        QWidget* widget;
    };

    QString FSelection;
    QTabWidget* FTabs;
    QLineEdit* FElementSearch;
    QListWidget* FElements;
    QLabel* FElementTitle;
    QLabel* FElementNote;
    QScrollArea* FAttributeArea;
    QList<AttributeField> FAttributeFields;
    QLineEdit* FReferenceSearch;
    QTableView* FReferences;
    ReferenceModel* FModel;
    QLabel* FGlyph;
    QLabel* FGlyphInfo;
    QComboBox* FReferenceForm;
};

} // namespace brindle::taglib
