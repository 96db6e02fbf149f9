// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/TagHelperDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace brindle::taglib {

namespace {

// Holds what the next TagHelperDialog restores. The tab and form are indices: form is passed to
// the format combo's setCurrentIndex, and Remember stores that combo's index.
struct HelperSettings {
    int page = TagHelperDialog::ElementsPage;
    QString element = QStringLiteral("p");
    QString elementSearch;
    QString referenceSearch;
    QString reference = QStringLiteral("nbsp;");
    int form = int(ReferenceForm::Named);
};
HelperSettings gLast;

// How a character shows in the table: control characters by their pictures.
QString Visible(const NamedReference& reference) {
    // A single code point below 0x20 has no visible glyph, so it is shown by its Unicode control
    // picture at U+2400 plus the code. For example, 0x09 becomes U+2409. A reference with a second
    // code point is never remapped.
    if (reference.first < 0x20 && reference.second == 0)
        return QString(QChar(char16_t(0x2400 + reference.first)));
    return CharactersOf(reference);
}

QString CodeText(const NamedReference& reference) {
    // Pads the code to at least four hex digits and uppercases it, so 0xE9 becomes "U+00E9". A
    // second code point is appended after a space.
    QString text = QStringLiteral("U+%1").arg(uint(reference.first), 4, 16, QChar(u'0')).toUpper();
    if (reference.second)
        text += QStringLiteral(" U+%1").arg(uint(reference.second), 4, 16, QChar(u'0')).toUpper();
    return text;
}

} // namespace

// Fills the rows from an empty search before any view is attached.
ReferenceModel::ReferenceModel(QObject* parent) : QAbstractTableModel(parent) {
    SetSearch(QString());
}

// The reset brackets the whole rebuild so that attached views drop their old rows and current
// index. References whose SearchRank is negative are left out, and a lower rank sorts first.
void ReferenceModel::SetSearch(const QString& text) {
    beginResetModel();
    std::vector<std::pair<int, const NamedReference*>> ranked;
    for (const NamedReference& reference : NamedReferences()) {
        const int rank = SearchRank(reference, text);
        if (rank >= 0)
            ranked.emplace_back(rank, &reference);
    }
    // Best matches first; among equals the short names, which are the common ones ("rarr;"
    // before "curvearrowright;"), and a legacy form after its full one.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        const bool aLegacy = IsLegacyForm(*a.second);
        const bool bLegacy = IsLegacyForm(*b.second);
        // A full name is counted without its trailing semicolon, so a legacy form ties with its
        // full one. For example, "amp;" gives 4 - 1 = 3 and "amp" gives 3, and the legacy check
        // below then puts "amp;" first.
        const auto aLength = qstrlen(a.second->name) - (aLegacy ? 0 : 1);
        const auto bLength = qstrlen(b.second->name) - (bLegacy ? 0 : 1);
        if (aLength != bLength)
            return aLength < bLength;
        if (aLegacy != bLegacy)
            return bLegacy;
        // The last tie-break ignores case. stable_sort keeps the table order for names that
        // compare equal here.
        return qstricmp(a.second->name, b.second->name) < 0;
    });
    FRows.clear();
    for (const auto& [rank, reference] : ranked)
        FRows.push_back(reference);
    endResetModel();
}

// Bounds-checked, so data() and the dialog can pass any row and test for nullptr.
const NamedReference* ReferenceModel::At(int row) const {
    return row >= 0 && row < int(FRows.size()) ? FRows[row] : nullptr;
}

// A linear scan with an exact, case-sensitive name match. It returns -1 when the current search
// has filtered the name out.
int ReferenceModel::RowOf(const QString& name) const {
    for (int row = 0; row < int(FRows.size()); ++row) {
        if (QLatin1String(FRows[row]->name) == name)
            return row;
    }
    return -1;
}

// The model is a flat table, so any valid parent has no rows or columns.
int ReferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int ReferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Display text depends on the column. The character column is also centred and drawn at 1.5 times
// the default font size. Every other role or column gives an empty QVariant.
QVariant ReferenceModel::data(const QModelIndex& index, int role) const {
    const NamedReference* reference = At(index.row());
    if (!reference)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case CharacterColumn:
            return Visible(*reference);
        case NameColumn:
            return ReferenceText(*reference, ReferenceForm::Named);
        case CodeColumn:
            return CodeText(*reference);
        case NoteColumn:
            return IsLegacyForm(*reference) ? tr("legacy form, no semicolon") : QString();
        }
    }
    if (index.column() == CharacterColumn) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::FontRole) {
            QFont font;
            font.setPointSizeF(font.pointSizeF() * 1.5);
            return font;
        }
    }
    return {};
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CharacterColumn:
        return tr("Character");
    case NameColumn:
        return tr("Reference");
    case CodeColumn:
        return tr("Code");
    case NoteColumn:
        return tr("Note");
    }
    return {};
}

// The pages must be built first because they create every widget that the saved settings are
// restored into.
TagHelperDialog::TagHelperDialog(const QString& selection, QWidget* parent)
    : BuilderDialog(tr("Tag Helper"), parent), FSelection(selection) {
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("tabs"));
    FTabs->addTab(MakeElementsPage(), tr("&Elements"));
    FTabs->addTab(MakeCharactersPage(), tr("Special &Characters"));
    SetFields(FTabs, 4);
    SetInitialSize(130, 38);

    FElementSearch->setText(gLast.elementSearch);
    // Setting the search text already runs the textChanged handler. Filtering again here makes
    // sure the list is filled before SelectElement looks for the saved element, which then
    // overrides the row-0 choice.
    FilterElements();
    SelectElement(gLast.element);
    FReferenceForm->setCurrentIndex(gLast.form);
    FReferenceSearch->setText(gLast.referenceSearch);
    FilterReferences();
    // The saved reference can be missing under the saved search. In that case the row chosen by
    // FilterReferences stands.
    const int row = FModel->RowOf(gLast.reference);
    if (row >= 0)
        FReferences->selectRow(row);
    FTabs->setCurrentIndex(gLast.page);

    // Markup depends on the current tab, so switching tabs must refresh the preview. The
    // connection is made only after the saved page has been restored.
    connect(FTabs, &QTabWidget::currentChanged, this, &TagHelperDialog::UpdatePreview);
    WatchFields();
}

QWidget* TagHelperDialog::MakeElementsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    FElementSearch = new QLineEdit(page);
    FElementSearch->setObjectName(QStringLiteral("elementSearch"));
    FElementSearch->setPlaceholderText(tr("Search elements"));
    FElementSearch->setClearButtonEnabled(true);
    FElements = new QListWidget(page);
    FElements->setObjectName(QStringLiteral("elements"));
    // Widths are counted in average characters, so they scale with the font.
    FElements->setMinimumWidth(FElements->fontMetrics().averageCharWidth() * 50);
    left->addWidget(FElementSearch);
    left->addWidget(FElements, 1);

    auto* right = new QVBoxLayout;
    FElementTitle = new QLabel(page);
    FElementTitle->setObjectName(QStringLiteral("elementTitle"));
    FElementTitle->setTextFormat(Qt::PlainText);
    QFont bold = FElementTitle->font();
    bold.setBold(true);
    FElementTitle->setFont(bold);
    FElementNote = HintLabel(QString(), page);
    FAttributeArea = new QScrollArea(page);
    FAttributeArea->setObjectName(QStringLiteral("attributes"));
    FAttributeArea->setWidgetResizable(true);
    FAttributeArea->setFrameShape(QFrame::NoFrame);
    FAttributeArea->setMinimumWidth(FElements->fontMetrics().averageCharWidth() * 48);
    right->addWidget(FElementTitle);
    right->addWidget(FAttributeArea, 1);
    right->addWidget(FElementNote);

    layout->addLayout(left);
    layout->addLayout(right, 1);

    // A new search chooses its best match.
    connect(FElementSearch, &QLineEdit::textChanged, this, [this] {
        // FilterElements keeps the previous element when it still matches, but setCurrentRow(0)
        // then replaces that choice.
        FilterElements();
        FElements->setCurrentRow(0);
    });
    connect(FElements, &QListWidget::currentItemChanged, this, &TagHelperDialog::ShowAttributes);
    // A double-click on an element accepts the dialog, just as the dialog's accept button does.
    connect(FElements, &QListWidget::itemDoubleClicked, this, &TagHelperDialog::accept);
    return page;
}

QWidget* TagHelperDialog::MakeCharactersPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    FReferenceSearch = new QLineEdit(page);
    FReferenceSearch->setObjectName(QStringLiteral("referenceSearch"));
    FReferenceSearch->setPlaceholderText(tr("Search by name, character or code: eacute, é, U+E9"));
    FReferenceSearch->setClearButtonEnabled(true);
    FModel = new ReferenceModel(this);
    FReferences = new QTableView(page);
    FReferences->setObjectName(QStringLiteral("references"));
    FReferences->setModel(FModel);
    FReferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    FReferences->setSelectionMode(QAbstractItemView::SingleSelection);
    FReferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FReferences->setTabKeyNavigation(false); // Tab goes on to the next field
    FReferences->verticalHeader()->hide();
    FReferences->setWordWrap(false);
    FReferences->setAlternatingRowColors(true);
    const QFontMetrics metrics = FReferences->fontMetrics();
    // Rows are 1.5 times the font height so the character column, drawn 1.5 times larger, fits.
    FReferences->verticalHeader()->setDefaultSectionSize(metrics.height() * 3 / 2);
    QHeaderView* header = FReferences->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(ReferenceModel::CharacterColumn, metrics.averageCharWidth() * 12);
    header->resizeSection(ReferenceModel::NameColumn, metrics.averageCharWidth() * 26);
    header->resizeSection(ReferenceModel::CodeColumn, metrics.averageCharWidth() * 17);
    FReferences->setMinimumWidth(metrics.averageCharWidth() * 84);
    // The note column, the last one, takes whatever width is left.
    header->setStretchLastSection(true);
    left->addWidget(FReferenceSearch);
    left->addWidget(FReferences, 1);

    auto* right = new QVBoxLayout;
    FGlyph = new QLabel(page);
    FGlyph->setObjectName(QStringLiteral("glyph"));
    FGlyph->setAlignment(Qt::AlignCenter);
    FGlyph->setFrameShape(QFrame::StyledPanel);
    FGlyph->setAutoFillBackground(true);
    FGlyph->setBackgroundRole(QPalette::Base);
    QFont big = FGlyph->font();
    big.setPointSizeF(big.pointSizeF() * 4);
    FGlyph->setFont(big);
    // The glyph box is two lines of the 4× font high and half as wide again. The info label gets
    // the same width so its text wraps beneath the glyph.
    const int side = QFontMetrics(big).height() * 2;
    FGlyph->setFixedSize(side * 3 / 2, side);
    FGlyphInfo = HintLabel(QString(), page);
    FGlyphInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FGlyphInfo->setFixedWidth(side * 3 / 2);
    auto* formLabel = new QLabel(tr("&Insert as:"), page);
    FReferenceForm = new QComboBox(page);
    FReferenceForm->setObjectName(QStringLiteral("referenceForm"));
    FReferenceForm->addItem(tr("Name"), int(ReferenceForm::Named));
    FReferenceForm->addItem(tr("Decimal code"), int(ReferenceForm::Decimal));
    FReferenceForm->addItem(tr("Hexadecimal code"), int(ReferenceForm::Hexadecimal));
    formLabel->setBuddy(FReferenceForm);
    right->addWidget(FGlyph, 0, Qt::AlignHCenter);
    right->addWidget(FGlyphInfo);
    right->addSpacing(8);
    right->addWidget(formLabel);
    right->addWidget(FReferenceForm);
    right->addStretch();

    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(FReferenceSearch, &QLineEdit::textChanged, this, [this] {
        // FilterReferences may keep the previous reference, but selectRow(0) then jumps to the
        // best match.
        FilterReferences();
        FReferences->selectRow(0);
    });
    // setModel replaces the view's selection model, so this connection must come after setModel,
    // as it does here.
    connect(FReferences->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TagHelperDialog::ShowReference);
    connect(FReferences, &QTableView::doubleClicked, this, &TagHelperDialog::accept);
    return page;
}

// The current element is captured before the list is cleared. Signals are blocked during the
// rebuild so that clearing and reselecting do not rebuild the attribute form for each item, and
// ShowAttributes then runs once. If the previous element no longer matches, row 0 is chosen. If
// nothing matches, no row is current.
void TagHelperDialog::FilterElements() {
    const ElementSpec* current = CurrentElement();
    {
        const QSignalBlocker blocker(FElements);
        FElements->clear();
        for (const ElementSpec* element : SearchElements(FElementSearch->text())) {
            auto* item = new QListWidgetItem(
                QStringLiteral("%1  \u2014  %2")
                    .arg(QLatin1String(element->name), QLatin1String(element->description)),
                FElements);
            // The visible text also carries the description, so lookups match only on the bare
            // name stored here.
            item->setData(Qt::UserRole, QLatin1String(element->name));
            if (element == current)
                FElements->setCurrentItem(item);
        }
        if (!FElements->currentItem() && FElements->count() > 0)
            FElements->setCurrentRow(0);
    }
    ShowAttributes();
}

// The list is left unchanged when no item has this name.
void TagHelperDialog::SelectElement(const QString& name) {
    for (int row = 0; row < FElements->count(); ++row) {
        if (FElements->item(row)->data(Qt::UserRole).toString() == name) {
            FElements->setCurrentRow(row);
            return;
        }
    }
}

const ElementSpec* TagHelperDialog::CurrentElement() const {
    const QListWidgetItem* item = FElements->currentItem();
    return item ? FindElement(item->data(Qt::UserRole).toString()) : nullptr;
}

// The whole form is rebuilt for each element. FAttributeFields is cleared first because it holds
// raw pointers into the old form, which setWidget deletes below. The element's own attributes come
// before the global ones.
void TagHelperDialog::ShowAttributes() {
    const ElementSpec* element = CurrentElement();
    FAttributeFields.clear();
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    if (element) {
        FElementTitle->setText(
            tr("<%1>  %2").arg(QLatin1String(element->name), QLatin1String(element->description)));
        FElementNote->setText(element->isVoid ? tr("An empty element: it goes after the selection.")
                                              : tr("The selection goes inside the element."));
        auto addField = [&](const AttributeSpec& attribute) {
            const QString name = QLatin1String(attribute.name);
            QWidget* widget = nullptr;
            switch (attribute.kind) {
            case AttributeKind::Text: {
                auto* edit = new QLineEdit(form);
                connect(edit, &QLineEdit::textChanged, this, &TagHelperDialog::UpdatePreview);
                widget = edit;
                break;
            }
            case AttributeKind::Choice: {
                auto* box = new QComboBox(form);
                // The first item is empty so the attribute starts unset. The combo is editable so
                // a value outside the list can be typed, and NoInsert keeps typed values out of
                // the list. The allowed choices arrive as one '|'-separated string.
                box->setEditable(true);
                box->setInsertPolicy(QComboBox::NoInsert);
                box->addItem(QString());
                box->addItems(QString::fromLatin1(attribute.choices).split(u'|'));
                connect(box, &QComboBox::currentTextChanged, this, &TagHelperDialog::UpdatePreview);
                widget = box;
                break;
            }
            case AttributeKind::Boolean: {
                auto* check = new QCheckBox(form);
                connect(check, &QCheckBox::toggled, this, &TagHelperDialog::UpdatePreview);
                widget = check;
                break;
            }
            }
            widget->setObjectName(QStringLiteral("attribute-") + name);
            layout->addRow(name + u':', widget);
            FAttributeFields.append({name, attribute.kind, widget});
        };
        for (const AttributeSpec& attribute : element->attributes)
            addField(attribute);
        for (const AttributeSpec& attribute : GlobalAttributes())
            addField(attribute);
    } else {
        FElementTitle->setText(tr("No element matches the search."));
        FElementNote->clear();
    }
    FAttributeArea->setWidget(form); // deletes the previous form
    UpdatePreview();
}

// The static casts depend on each kind being paired with the widget that addField created for it.
// A checked Boolean gives the attribute's own name as its value, and an unchecked one gives an
// empty string.
QList<AttributeValue> TagHelperDialog::AttributeValues() const {
    QList<AttributeValue> values;
    for (const AttributeField& field : FAttributeFields) {
        switch (field.kind) {
        case AttributeKind::Text:
            values.append({field.name, static_cast<QLineEdit*>(field.widget)->text(), false});
            break;
        case AttributeKind::Choice:
            values.append(
                {field.name, static_cast<QComboBox*>(field.widget)->currentText(), false});
            break;
        case AttributeKind::Boolean:
            values.append(
                {field.name,
                 static_cast<QCheckBox*>(field.widget)->isChecked() ? field.name : QString(),
                 true});
            break;
        }
    }
    return values;
}

// Keeps the previous reference selected when it still matches, and otherwise selects row 0. When
// nothing matches, selectRow finds no row and the current index stays invalid after the reset, so
// ShowReference shows the no-match text.
void TagHelperDialog::FilterReferences() {
    const NamedReference* current = CurrentReference();
    FModel->SetSearch(FReferenceSearch->text());
    const int row = current ? FModel->RowOf(QLatin1String(current->name)) : -1;
    FReferences->selectRow(row >= 0 ? row : 0);
    ShowReference();
}

const NamedReference* TagHelperDialog::CurrentReference() const {
    const QModelIndex index = FReferences->currentIndex();
    return index.isValid() ? FModel->At(index.row()) : nullptr;
}

// Updates the large glyph and its name and code. The preview is refreshed in both cases.
void TagHelperDialog::ShowReference() {
    const NamedReference* reference = CurrentReference();
    if (reference) {
        FGlyph->setText(Visible(*reference));
        FGlyphInfo->setText(ReferenceText(*reference, ReferenceForm::Named) + u'\n' +
                            CodeText(*reference));
    } else {
        FGlyph->clear();
        FGlyphInfo->setText(tr("No character matches the search."));
    }
    UpdatePreview();
}

void TagHelperDialog::ShowPage(Page page) {
    FTabs->setCurrentIndex(page);
}

// On the characters page the form's item data holds the ReferenceForm value. On the elements page
// a void element cannot wrap the selection, so it is placed after it. For example, the selection
// "text" with a void element gives "text" followed by the element's markup.
QString TagHelperDialog::Markup() const {
    if (FTabs->currentIndex() == CharactersPage) {
        const NamedReference* reference = CurrentReference();
        return reference
                   ? ReferenceText(*reference, ReferenceForm(FReferenceForm->currentData().toInt()))
                   : QString();
    }
    const ElementSpec* element = CurrentElement();
    if (!element)
        return {};
    const QString markup = BuildElement(*element, AttributeValues(), FSelection);
    return element->isVoid ? FSelection + markup : markup;
}

// The element and reference are overwritten only when one is chosen, so a search with no match
// keeps the earlier choice for next time.
void TagHelperDialog::Remember() const {
    gLast.page = FTabs->currentIndex();
    if (const ElementSpec* element = CurrentElement())
        gLast.element = QLatin1String(element->name);
    gLast.elementSearch = FElementSearch->text();
    gLast.referenceSearch = FReferenceSearch->text();
    if (const NamedReference* reference = CurrentReference())
        gLast.reference = QLatin1String(reference->name);
    gLast.form = FReferenceForm->currentIndex();
}

} // namespace brindle::taglib
