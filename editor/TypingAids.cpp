// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TypingAids.h"

#include "editor/DocumentWindow.h"
#include "editor/LiveHighlighting.h"
#include "platform/Commands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace brindle {

namespace {

enum Role { NameRole = Qt::UserRole, InsertRole, CaretBackRole };

QString Q(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

void Fill(QStandardItemModel& model, const std::vector<TCompletionItem>& items) {
    model.clear();
    QList<QStandardItem*> rows;
    rows.reserve(qsizetype(items.size()));
    for (const TCompletionItem& item : items) {
        auto* row = new QStandardItem(item.display);
        row->setData(item.name, NameRole);
        row->setData(item.insert, InsertRole);
        row->setData(item.caretBack, CaretBackRole);
        row->setEditable(false);
        rows.append(row);
    }
    model.invisibleRootItem()->appendRows(rows);
}

} // namespace

TTypingSettings& TTypingSettings::Instance() {
    static TTypingSettings settings;
    return settings;
}

void TTypingSettings::SetOptions(const TTypingOptions& options) {
    if (options == FOptions)
        return;
    FOptions = options;
    emit Changed();
}

TTypingAids::TTypingAids(TEditForm* form)
    : QObject(form), FForm(form), FEditor(form->Editor), FModel(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("TypingAids"));
    auto check = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this] { Guarded([this] { OptionClicked(); }); });
        return a;
    };
    QMenu* edit = form->Edit1;
    CloseTags1 = check(edit, "CloseTags1", tr("Cl&ose tags automatically"));
    Complete1 = edit->addAction(tr("Co&mplete"));
    Complete1->setObjectName(QStringLiteral("Complete1"));
    Complete1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    Complete1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(Complete1);
    connect(Complete1, &QAction::triggered, this,
            [this] { Guarded([this] { Complete1Click(Complete1); }); });
    Completion1 = edit->addMenu(tr("Complete &while typing"));
    Completion1->setObjectName(QStringLiteral("Completion1"));
    Completion1->menuAction()->setObjectName(QStringLiteral("Completion1"));
    CompleteAfterLess1 = check(Completion1, "CompleteAfterLess1", tr("Element names after &<"));
    CompleteInTags1 =
        check(Completion1, "CompleteInTags1", tr("&Attributes after a space in a tag"));
    CompleteAfterAmpersand1 =
        check(Completion1, "CompleteAfterAmpersand1", tr("Character &references after &&"));
    connect(&TTypingSettings::Instance(), &TTypingSettings::Changed, this,
            &TTypingAids::OptionsChanged);
    OptionsChanged();

    Completer = new QCompleter(FModel, this);
    Completer->setObjectName(QStringLiteral("Completer"));
    Completer->setWidget(FEditor);
    Completer->setCompletionMode(QCompleter::PopupCompletion);
    Completer->setCaseSensitivity(Qt::CaseInsensitive);
    Completer->setCompletionRole(NameRole);
    Completer->setMaxVisibleItems(12);
    // Rows of one height are laid out without measuring each of the thousands of references.
    if (auto* list = qobject_cast<QListView*>(Completer->popup()))
        list->setUniformItemSizes(true);
    Completer->popup()->installEventFilter(this);
    connect(Completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { Guarded([&] { Choose(index); }); });
    FEditor->installEventFilter(this);
    QTextDocument* document = FEditor->document();
    connect(document, &QTextDocument::contentsChange, this, [this, document](int pos, int, int) {
        // A change before the place known forgets it; the control counts each line break as
        // two characters, the document as one.
        if (FComment.at >= 0 && pos + document->findBlock(pos).blockNumber() < FComment.at)
            FComment = {};
    });
}

void TTypingAids::OptionsChanged() {
    const TTypingOptions& o = TTypingSettings::Instance().Options();
    CloseTags1->setChecked(o.CloseTags);
    CompleteAfterLess1->setChecked(o.CompleteAfterLess);
    CompleteInTags1->setChecked(o.CompleteInTags);
    CompleteAfterAmpersand1->setChecked(o.CompleteAfterAmpersand);
}

void TTypingAids::OptionClicked() {
    TTypingOptions o;
    o.CloseTags = CloseTags1->isChecked();
    o.CompleteAfterLess = CompleteAfterLess1->isChecked();
    o.CompleteInTags = CompleteInTags1->isChecked();
    o.CompleteAfterAmpersand = CompleteAfterAmpersand1->isChecked();
    TTypingSettings::Instance().SetOptions(o);
}

TagCase TTypingAids::InsertCase() const {
    return FForm->InsertedTagCase();
}

void TTypingAids::Complete1Click(QObject*) {
    ShowCompletion();
}

void TTypingAids::HideList() {
    if (Completer->popup()->isVisible())
        Completer->popup()->hide();
}

bool TTypingAids::ShowCompletion() {
    const TEditorTextSource text(*FEditor);
    FContext = CompletionContextAt(text, FEditor->SelStart());
    if (FContext.kind == TCompletionKind::None || FEditor->SelLength() > 0) {
        HideList();
        return false;
    }
    const TagCase tagCase = InsertCase();
    const QString key = QString::number(int(FContext.kind)) + u'/' +
                        QString::fromStdString(FContext.element) + u'/' +
                        QString::fromStdString(FContext.attribute) + u'/' +
                        QString::number(int(tagCase)) + u'/' + QString::number(FContext.quoted);
    if (key != FModelKey) {
        FModelKey = key;
        const bool fixed =
            FContext.kind == TCompletionKind::Element || FContext.kind == TCompletionKind::Entity;
        if (fixed) {
            // The same for every window and the whole run: made once.
            static QHash<QString, QPointer<QStandardItemModel>> shared;
            QPointer<QStandardItemModel>& model = shared[key];
            if (!model) {
                model = new QStandardItemModel(QCoreApplication::instance());
                Fill(*model, CompletionItems(FContext, tagCase));
            }
            Completer->setModel(model);
        } else {
            Fill(*FModel, CompletionItems(FContext, tagCase));
            Completer->setModel(FModel);
        }
        // A new model sets the popup up again, with the completer's own key handling first;
        // the keys go to this object's first.
        Completer->popup()->removeEventFilter(this);
        Completer->popup()->installEventFilter(this);
    }
    // Reference names differ by case alone (Aacute, aacute); element and attribute names do not.
    Completer->setCaseSensitivity(FContext.kind == TCompletionKind::Entity ? Qt::CaseSensitive
                                                                           : Qt::CaseInsensitive);
    Completer->setCompletionPrefix(FContext.prefix);
    if (Completer->completionCount() == 0) {
        HideList();
        return false;
    }
    QAbstractItemView* popup = Completer->popup();
    popup->setCurrentIndex(Completer->completionModel()->index(0, 0));
    // As wide as the widest of the first rows: measuring them all would take long.
    const QAbstractItemModel* shown = Completer->completionModel();
    const QFontMetrics metrics(popup->font());
    int width = 0;
    for (int row = 0; row < std::min(shown->rowCount(), 64); ++row)
        width = std::max(width, metrics.horizontalAdvance(shown->index(row, 0).data().toString()));
    QRect place = FEditor->cursorRect();
    place.setWidth(width + popup->verticalScrollBar()->sizeHint().width() + 24);
    Completer->complete(place);
    return true;
}

void TTypingAids::Choose(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const QString insert = index.data(InsertRole).toString();
    const int caretBack = index.data(CaretBackRole).toInt();
    const TCompletionKind chosen = FContext.kind;
    HideList();
    // What was typed so far, up to the caret, gives way to the choice.
    const TEditorTextSource text(*FEditor);
    const int caret = FEditor->SelStart();
    const TCompletionContext context = CompletionContextAt(text, caret);
    const int from = context.kind == FContext.kind ? context.from : caret;
    FEditor->SetSelection(from, caret - from);
    InsertColoured(insert, caretBack);
    // An attribute chosen with its quotes: its values follow, where they are known, as the
    // attributes follow an element's name.
    if (chosen == TCompletionKind::Attribute && caretBack > 0 &&
        TTypingSettings::Instance().Options().CompleteInTags)
        ShowCompletion();
}

void TTypingAids::InsertColoured(const QString& text, int caretBack) {
    const std::string rtf = TEditForm::ColouredRtf(text);
    FEditor->InsertRtf(rtf);
    if (caretBack > 0)
        FEditor->SetSelStart(FEditor->SelStart() - caretBack);
}

void TTypingAids::AfterTyped(QChar ch, bool listWasOpen) {
    const TTypingOptions& o = TTypingSettings::Instance().Options();
    const int caret = FEditor->SelStart();
    if (o.CloseTags && (ch == u'>' || ch == u'/')) {
        const TEditorTextSource text(*FEditor);
        const std::u16string end = ch == u'>' ? EndTagAfterGreater(text, caret, &FComment)
                                              : EndTagAfterSlash(text, caret, &FComment);
        if (!end.empty()) {
            HideList();
            const QString cased = Q(InTagCase(end, InsertCase()));
            InsertColoured(cased, ch == u'>' ? int(cased.size()) : 0);
            return;
        }
    }
    if (listWasOpen) {
        ShowCompletion();
        return;
    }
    const bool wanted = (ch == u'<' && o.CompleteAfterLess) || (ch == u' ' && o.CompleteInTags) ||
                        (ch == u'&' && o.CompleteAfterAmpersand);
    if (!wanted)
        return;
    const TCompletionKind expected = ch == u'<'   ? TCompletionKind::Element
                                     : ch == u' ' ? TCompletionKind::Attribute
                                                  : TCompletionKind::Entity;
    const TEditorTextSource text(*FEditor);
    if (CompletionContextAt(text, caret).kind == expected)
        ShowCompletion();
}

bool TTypingAids::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QAbstractItemView* popup = Completer->popup();
    if (watched == popup) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: {
            const QModelIndex current = popup->currentIndex();
            HideList();
            Guarded([&] { Choose(current); });
            return true;
        }
        case Qt::Key_Escape:
            HideList();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false;
        default:
            // Everything else is typing: the control takes it, through its filters.
            QCoreApplication::sendEvent(FEditor, event);
            return true;
        }
    }
    // Style sheets are no markup: their ">" and "&" are combinators and nesting.
    if (watched != FEditor || FForm->FileName.endsWith(QStringLiteral(".css"), Qt::CaseInsensitive))
        return QObject::eventFilter(watched, event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (key->key() == Qt::Key_Space && (mods & Qt::ControlModifier)) {
        Guarded([this] { Complete1Click(Complete1); });
        return true;
    }
    const QString typed = key->text();
    const bool listOpen = popup->isVisible();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool editingKey = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (plain && typed.size() == 1 && typed[0].isPrint() &&
        (listOpen || QStringLiteral("<>/ &").contains(typed[0]))) {
        // The control types the character first; the aids follow it.
        static_cast<QObject*>(FEditor)->event(event);
        Guarded([&] { AfterTyped(typed[0], listOpen); });
        return true;
    }
    if (listOpen && editingKey) {
        static_cast<QObject*>(FEditor)->event(event);
        Guarded([this] { ShowCompletion(); });
        return true;
    }
    if (listOpen && !plain)
        HideList();
    return QObject::eventFilter(watched, event);
}

} // namespace brindle
