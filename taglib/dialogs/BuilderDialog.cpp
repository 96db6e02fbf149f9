// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/BuilderDialog.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QSyntaxHighlighter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// Colours markup by scanning each block once. An open tag or comment is carried into the next
// block through the block state, so a tag or comment split over lines stays coloured on each of
// them.
class MarkupHighlighter : public QSyntaxHighlighter {
public:
    // The three formats are set up once and reused for every block.
    explicit MarkupHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        FTag.setFontWeight(QFont::Bold);
        FEntity.setForeground(QColor(0x00, 0x80, 0x00));
        FComment.setForeground(QColor(0x00, 0x00, 0x80));
        FComment.setFontItalic(true);
    }

protected:
    // Block states: 0 plain, 1 inside a tag, 2 inside a comment.
    void highlightBlock(const QString& text) override {
        // Matches a named, decimal or hexadecimal entity, with or without its closing semicolon:
        // &amp, &#38; or &#x26;. It is static, so it is compiled only once.
        static const QRegularExpression entity(
            QStringLiteral("&(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9A-Fa-f]+);?"));
        // The first block has a previous state of -1, which is taken as plain text.
        int state = std::max(previousBlockState(), 0);
        qsizetype i = 0;
        while (i < text.size()) {
            if (state == 2) {
                // Inside a comment, everything up to and including the next "-->" is coloured. If
                // there is no "-->", the rest of the line is coloured and the state stays 2 for
                // the next block.
                const qsizetype end = text.indexOf(QStringLiteral("-->"), i);
                const qsizetype stop = end < 0 ? text.size() : end + 3;
                setFormat(int(i), int(stop - i), FComment);
                i = stop;
                if (end >= 0)
                    state = 0;
            } else if (state == 1) {
                // A tag runs up to and including the next '>'. A tag still open at the end of the
                // line keeps state 1 into the next block.
                const qsizetype end = text.indexOf(u'>', i);
                const qsizetype stop = end < 0 ? text.size() : end + 1;
                setFormat(int(i), int(stop - i), FTag);
                i = stop;
                if (end >= 0)
                    state = 0;
            } else if (text.mid(i, 4) == u"<!--") {
                // Only the state changes here and i stays put, so the next pass colours the
                // comment from its own "<!--".
                state = 2;
            } else if (text[i] == u'<' && i + 1 < text.size() &&
                       (text[i + 1].isLetter() || text[i + 1] == u'/' || text[i + 1] == u'!')) {
                // A '<' opens a tag only before a letter, '/' or '!', so "a < b" stays plain. As
                // with comments, the next pass colours from the '<'.
                state = 1;
            } else if (text[i] == u'&') {
                // Anchored at i, so the entity must begin at this '&'. A bare '&' with no match is
                // stepped over, one character, uncoloured.
                const auto match = entity.match(text, i, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
                const qsizetype length = match.hasMatch() ? match.capturedLength() : 1;
                if (match.hasMatch())
                    setFormat(int(i), int(length), FEntity);
                i += length;
            } else {
                ++i;
            }
        }
        // The state left at the end of the line tells the next block where it starts.
        setCurrentBlockState(state);
    }

private:
    QTextCharFormat FTag;
    QTextCharFormat FEntity;
    QTextCharFormat FComment;
};

// Declared ahead because the widget walk and the layout walk call each other.
void CollectStops(QWidget* widget, QList<QWidget*>& stops);

void CollectItem(QLayoutItem* item, QList<QWidget*>& stops);

// The widgets of a layout in the order a reader meets them: rows top to bottom, each row
// from the start of the line.
void CollectStops(QLayout* layout, QList<QWidget*>& stops) {
    // Each form row is read label, field, then spanning item, so a label comes before its field in
    // the Tab order.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row that spans the form answers for each role with the same item.
            QLayoutItem* last = nullptr;
            for (auto role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
                QLayoutItem* item = form->itemAt(row, role);
                // Comparing with the item just taken keeps a spanning row from being collected
                // once per role.
                if (item && item != last)
                    CollectItem(item, stops);
                if (item)
                    last = item;
            }
        }
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        struct Cell {
            int row, column;
            QLayoutItem* item;
        };
        // A grid keeps its items in the order they were added, not by place, so they are sorted by
        // row and then column. For example, items added at (1,0), (0,1), (0,0) are visited as
        // (0,0), (0,1), (1,0). The stable sort keeps two items in one cell in the order they were
        // added.
        QList<Cell> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            cells.append({row, column, grid->itemAt(i)});
        }
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        for (const Cell& cell : cells)
            CollectItem(cell.item, stops);
    } else {
        // Box and other layouts are taken in their own item order.
        for (int i = 0; i < layout->count(); ++i)
            CollectItem(layout->itemAt(i), stops);
    }
}

// Spacers have neither a widget nor a layout, so they are passed over.
void CollectItem(QLayoutItem* item, QList<QWidget*>& stops) {
    if (QWidget* widget = item->widget())
        CollectStops(widget, stops);
    else if (QLayout* inner = item->layout())
        CollectStops(inner, stops);
}

void CollectStops(QWidget* widget, QList<QWidget*>& stops) {
    // A tab widget gives its tab bar as one stop, then walks the pages in tab order. Pages that
    // are not showing are dropped later by the visibility test in TabStops.
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        if (auto* bar = tabs->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            stops.append(bar);
        for (int i = 0; i < tabs->count(); ++i)
            CollectStops(tabs->widget(i), stops);
        return;
    }
    // A scroll area is never a stop itself; only the widget it scrolls is walked.
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        if (area->widget())
            CollectStops(area->widget(), stops);
        return;
    }
    // A field made of parts hands its focus to one of them, which is the stop.
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        stops.append(widget);
    // A widget that is a stop can still hold further widgets in its layout; those follow it in
    // order.
    if (widget->layout())
        CollectStops(widget->layout(), stops);
}

// Whether the widget is an option button of a group in which another is checked: Tab reaches
// the group at its checked button, and the arrow keys move within it.
bool IsUncheckedOption(QWidget* widget) {
    // Only a checkable button that is itself unchecked can be passed over.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->isCheckable() || button->isChecked())
        return false;
    // In a button group, unchecked buttons are hidden only when the group is exclusive and has a
    // checked member. A group with nothing checked leaves every button reachable, so Tab can still
    // get into it.
    if (QButtonGroup* group = button->group())
        return group->exclusive() && group->checkedButton() != nullptr;
    if (!button->autoExclusive())
        return false;
    // Without a group, auto-exclusive buttons belong together by sharing a parent widget, so their
    // peers are the buttons directly under that parent.
    const auto peers = button->parentWidget()->findChildren<QAbstractButton*>(
        QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(peers.begin(), peers.end(), [](QAbstractButton* peer) {
        return peer->autoExclusive() && peer->isChecked();
    });
}

// Whether what the writer types at once goes into the widget.
bool TakesTyping(QWidget* widget) {
    // Line edits and spin boxes always take typing. A combo box takes it only when editable, and a
    // text editor only when not read-only.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
        return true;
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->isEditable();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

void HighlightMarkup(QPlainTextEdit* edit) {
    // The document is the highlighter's QObject parent, so the highlighter is deleted along with
    // the document.
    new MarkupHighlighter(edit->document());
}

QLabel* HintLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    // A 10-point font becomes 9 points.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* WarningLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // Only this label's text colour changes; the rest of its palette is inherited.
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x50, 0x00));
    label->setPalette(palette);
    return label;
}

// Builds the preview and the buttons. The fields come later through SetFields, which inserts them
// at index 0, above the preview label.
BuilderDialog::BuilderDialog(const QString& title, QWidget* parent)
    : QDialog(parent), FLayout(new QVBoxLayout(this)), FPreview(new QPlainTextEdit(this)),
      FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(title);
    setSizeGripEnabled(true);

    auto* previewLabel = new QLabel(tr("Pre&view"), this);
    previewLabel->setBuddy(FPreview);
    FPreview->setObjectName(QStringLiteral("preview"));
    FPreview->setReadOnly(true);
    FPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FPreview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // At least five lines of the fixed-width font high, plus 12 pixels.
    FPreview->setMinimumHeight(FPreview->fontMetrics().lineSpacing() * 5 + 12);
    FPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    HighlightMarkup(FPreview);

    FLayout->addWidget(previewLabel);
    // Stretch 1 gives the preview its share of any extra height, measured against the fields'
    // stretch from SetFields. With the default field stretch of 0, the preview takes all of it.
    FLayout->addWidget(FPreview, 1);
    FLayout->addWidget(FButtons);
    // OK reaches the overridden accept, so Validate gets a say before the dialog closes.
    connect(FButtons, &QDialogButtonBox::accepted, this, &BuilderDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &BuilderDialog::reject);
}

// findChildren searches recursively, so widgets nested inside the fields' containers are
// disconnected too.
BuilderDialog::~BuilderDialog() {
    // The fields are deleted after the dialog's own parts: none of them may still reach the
    // dialog through a signal on its way out.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void BuilderDialog::SetFields(QWidget* fields, int stretch) {
    // TabStops walks only the widget given here.
    FFields = fields;
    FLayout->insertWidget(0, fields, stretch);
}

QList<QWidget*> BuilderDialog::TabStops() const {
    QList<QWidget*> all;
    // Without fields, the stops are just the preview and the buttons.
    if (FFields)
        CollectStops(FFields, all);
    all.append(FPreview);
    CollectStops(FButtons, all);
    QList<QWidget*> stops;
    for (QWidget* widget : all) {
        // isVisibleTo(this) tests against the dialog rather than the screen, so the list is right
        // even before the dialog is first shown.
        if (widget->isVisibleTo(this) && widget->isEnabled() && !IsUncheckedOption(widget))
            stops.append(widget);
    }
    return stops;
}

bool BuilderDialog::focusNextPrevChild(bool next) {
    const QList<QWidget*> stops = TabStops();
    // Qt's own order is used only when no stop is reachable at all.
    if (stops.isEmpty())
        return QDialog::focusNextPrevChild(next);
    // The stop that holds the focus: the widget itself or the field it is part of.
    qsizetype at = -1;
    // Walking up the parents from the focus widget finds the stop that a focused inner part
    // belongs to.
    for (QWidget* widget = focusWidget(); widget && widget != this && at < 0;
         widget = widget->parentWidget())
        at = stops.indexOf(widget);
    const qsizetype count = stops.size();
    // Moves one stop forward, or one back by adding count - 1, and wraps around. With 4 stops, Tab
    // from index 3 gives (3+1)%4 = 0, and Shift+Tab from 0 gives (0+3)%4 = 3. When the focus is on
    // none of the stops, Tab starts at the first and Shift+Tab at the last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void BuilderDialog::FocusFirstField() {
    const QList<QWidget*> stops = TabStops();
    // The chosen first field counts only if it is a stop now: visible, enabled and not an
    // unchecked option.
    QWidget* first = stops.contains(FFirstField) ? FFirstField : nullptr;
    for (QWidget* stop : stops) {
        // Second choice: the first stop that takes typing, leaving out the preview.
        if (!first && stop != FPreview && TakesTyping(stop))
            first = stop;
    }
    for (QWidget* stop : stops) {
        // Last resort: the first stop that is not a tab bar.
        if (!first && !qobject_cast<QTabBar*>(stop))
            first = stop;
    }
    if (!first)
        return;
    first->setFocus(Qt::TabFocusReason);
    // What is there already is replaced by what the writer types.
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(first))
        spin->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(first); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

void BuilderDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is placed on the first showing only.
    if (FShown)
        return;
    FShown = true;
    FocusFirstField();
}

void BuilderDialog::SetInitialSize(int characters, int lines) {
    const QSize hint = sizeHint();
    // For example, 80 characters at an average width of 7 pixels asks for 560 pixels, used only if
    // that is wider than the size hint. lines = 0 leaves the height at the hint.
    resize(std::max(hint.width(), fontMetrics().averageCharWidth() * characters),
           std::max(hint.height(), fontMetrics().lineSpacing() * lines));
}

void BuilderDialog::WatchFields() {
    // Covers the standard field types anywhere under the dialog. Other field types must connect
    // their own signals.
    for (auto* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &BuilderDialog::UpdatePreview);
    for (auto* edit : findChildren<QPlainTextEdit*>()) {
        // The preview is skipped, since its text changes only through UpdatePreview.
        if (edit != FPreview)
            connect(edit, &QPlainTextEdit::textChanged, this, &BuilderDialog::UpdatePreview);
    }
    for (auto* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::currentTextChanged, this, &BuilderDialog::UpdatePreview);
    for (auto* spin : findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::valueChanged, this, &BuilderDialog::UpdatePreview);
    // Only checkable buttons hold a value; push buttons are left out.
    for (auto* button : findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, &BuilderDialog::UpdatePreview);
    }
    // Fills the preview and sets OK straight away, before any field changes.
    UpdatePreview();
}

void BuilderDialog::UpdatePreview() {
    const QString markup = Markup();
    // Writing the same text again is skipped, so the preview emits no textChanged for those
    // listening to it.
    if (FPreview->toPlainText() != markup)
        FPreview->setPlainText(markup);
    // An empty Markup() is how a dialog says it has nothing to insert yet.
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!markup.isEmpty());
}

void BuilderDialog::accept() {
    // When Validate refuses, the dialog stays open.
    if (Validate())
        QDialog::accept();
}

} // namespace brindle::taglib
