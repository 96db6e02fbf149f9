// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TypingAids.h"

#include "core/Conversion.h"
#include "editor/DocumentWindow.h"
#include "editor/LiveHighlighting.h"
#include "platform/Commands.h"
#include "tools/MarkupChars.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileInfo>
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
    CompleteCss1 = check(Completion1, "CompleteCss1", tr("&Style sheet properties and values"));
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
        // What was read from the change on is forgotten. The control counts a line break as
        // two characters and the break between two pieces of a long line as none, the
        // document each as one: the change lies no further back than this.
        const int first = std::max(0, pos - document->findBlock(pos).blockNumber()) + 1;
        FScan.Forget(first);
        FPlaces.Forget(first);
    });
}

void TTypingAids::OptionsChanged() {
    const TTypingOptions& o = TTypingSettings::Instance().Options();
    CloseTags1->setChecked(o.CloseTags);
    CompleteAfterLess1->setChecked(o.CompleteAfterLess);
    CompleteInTags1->setChecked(o.CompleteInTags);
    CompleteAfterAmpersand1->setChecked(o.CompleteAfterAmpersand);
    CompleteCss1->setChecked(o.CompleteCss);
}

void TTypingAids::OptionClicked() {
    TTypingOptions o;
    o.CloseTags = CloseTags1->isChecked();
    o.CompleteAfterLess = CompleteAfterLess1->isChecked();
    o.CompleteInTags = CompleteInTags1->isChecked();
    o.CompleteAfterAmpersand = CompleteAfterAmpersand1->isChecked();
    o.CompleteCss = CompleteCss1->isChecked();
    TTypingSettings::Instance().SetOptions(o);
}

TagCase TTypingAids::InsertCase() const {
    return FForm->InsertedTagCase();
}

void TTypingAids::Complete1Click(QObject*) {
    ShowCompletion();
}

void TTypingAids::HideList() {
    FChosen = false;
    if (Completer->popup()->isVisible())
        Completer->popup()->hide();
}

bool TTypingAids::IsPage() const {
    const QString& name = FForm->FileName;
    const QString suffix = QFileInfo(name).suffix().toLower();
    bool byName = false;
    // Templates and new documents hold style sheets as well as pages.
    bool judgeText = suffix == QLatin1String("tpl") || name == TEditForm::Untitled;
    if (!judgeText) {
        if (const TConversionClass conversion =
                FindConversionFormat(QFile::encodeName(name).toStdString()))
            byName = LanguageOf(*conversion()) == LiveLanguage::Html;
        else
            // Server pages are pages too, though the program colours them as plain text.
            byName = QStringList{"asp", "aspx", "jsp", "php", "shtml", "xhtml"}.contains(suffix);
    }
    if (byName)
        return true;
    const TEditorTextSource text(*FEditor);
    std::u16string head(size_t(std::min(text.Length(), 1024)), u'\0');
    if (!head.empty())
        text.Read(1, int32_t(head.size()), head.data());
    const TTextKind kind = KindOfText(head);
    // A file of another kind is a page only when it says so at its start.
    return judgeText ? kind != TTextKind::StyleSheet : kind == TTextKind::Page;
}

LiveLanguage TTypingAids::AidLanguage() const {
    if (IsPage())
        return LiveLanguage::Page;
    return FForm->IsStyleSheet() ? LiveLanguage::Sheet : LiveLanguage::None;
}

EmbeddedWhere TTypingAids::PlaceAt(int caret) {
    FPlaces.SetLanguage(AidLanguage());
    const TEditorTextSource text(*FEditor);
    return FPlaces.At(text, caret);
}

bool TTypingAids::ShowCompletion(bool asked) {
    if (!Completer->popup()->isVisible())
        FChosen = asked;
    const TEditorTextSource text(*FEditor);
    const LiveLanguage language = AidLanguage();
    FPlaces.SetLanguage(language);
    if (language != LiveLanguage::None)
        FContext = CompletionContextAt(text, FEditor->SelStart(), &FScan, &FPlaces);
    if (language == LiveLanguage::None || FContext.kind == TCompletionKind::None ||
        FEditor->SelLength() > 0) {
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
        const bool fixed = FContext.kind == TCompletionKind::Element ||
                           FContext.kind == TCompletionKind::Entity ||
                           FContext.kind == TCompletionKind::CssProperty;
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
    // As wide as the widest of the first rows: measuring them all would take long.
    const QAbstractItemModel* shown = Completer->completionModel();
    const QFontMetrics metrics(popup->font());
    int width = 0;
    for (int row = 0; row < std::min(shown->rowCount(), 64); ++row)
        width = std::max(width, metrics.horizontalAdvance(shown->index(row, 0).data().toString()));
    QRect place = FEditor->cursorRect();
    place.setWidth(width + popup->verticalScrollBar()->sizeHint().width() + 24);
    Completer->complete(place);
    // Nothing is chosen in a list the writer did not ask for: Enter and Tab keep their meaning.
    popup->clearSelection();
    popup->setCurrentIndex(FChosen ? Completer->completionModel()->index(0, 0) : QModelIndex());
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
    FPlaces.SetLanguage(AidLanguage());
    const TCompletionContext context = CompletionContextAt(text, caret, &FScan, &FPlaces);
    const int from = context.kind == FContext.kind ? context.from : caret;
    QString put = insert;
    if (chosen == TCompletionKind::CssProperty) {
        // A property renamed in front of its ":" keeps that.
        QString rest =
            FEditor->CursorFor(caret, std::min(64, FEditor->TextLength() - caret)).selectedText();
        if (rest.trimmed().startsWith(u':'))
            put = insert.trimmed().chopped(1);
    }
    FEditor->SetSelection(from, caret - from);
    InsertColoured(put, caretBack);
    // An attribute chosen with its quotes, or a property with its ":": its values follow,
    // where they are known, as the attributes follow an element's name.
    if (chosen == TCompletionKind::Attribute && caretBack > 0 &&
        TTypingSettings::Instance().Options().CompleteInTags)
        ShowCompletion();
    if (chosen == TCompletionKind::CssProperty && put == insert &&
        TTypingSettings::Instance().Options().CompleteCss)
        ShowCompletion(false);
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
    const bool afterAmpersand = FAmpersandAt >= 0 && caret == FAmpersandAt + 1;
    FAmpersandAt = -1;
    // End tags and element names stay out of style sheets, style attributes and scripts (the
    // completion's context tells those places apart for the other keys).
    if ((ch == u'<' || ch == u'>' || ch == u'/') && PlaceAt(caret).place != EmbeddedPlace::Markup) {
        if (listWasOpen)
            ShowCompletion(false);
        return;
    }
    if (o.CloseTags && (ch == u'>' || ch == u'/')) {
        const TEditorTextSource text(*FEditor);
        const std::u16string end = ch == u'>' ? EndTagAfterGreater(text, caret, &FScan)
                                              : EndTagAfterSlash(text, caret, &FScan);
        if (!end.empty()) {
            HideList();
            const QString cased = Q(InTagCase(end, InsertCase()));
            InsertColoured(cased, ch == u'>' ? int(cased.size()) : 0);
            OfferTypeOver(cased, ch == u'>');
            if (ch == u'/')
                DropMovedEndTag();
            return;
        }
    }
    if (ch == u'>')
        DropMovedEndTag();
    // After "&" the list waits for a letter: "&" alone is often text ("AT&T", "a=1&b=2").
    if (ch == u'&') {
        HideList();
        if (o.CompleteAfterAmpersand)
            FAmpersandAt = caret;
        return;
    }
    if (listWasOpen) {
        // A style sheet's list follows the word being written: a character that ends it
        // closes the list, but for the ":" after a property, which opens its values.
        const bool css = FContext.kind == TCompletionKind::CssProperty ||
                         FContext.kind == TCompletionKind::CssValue;
        if (css && !IsIdentChar(ch.unicode()) && ch != u'-' &&
            !(ch == u':' && FContext.kind == TCompletionKind::CssProperty)) {
            HideList();
            return;
        }
        ShowCompletion(false);
        return;
    }
    if (o.CompleteCss && IsMarkupLetter(ch.unicode()) && !afterAmpersand) {
        // The first letter of a style sheet's property or value.
        const TEditorTextSource text(*FEditor);
        FPlaces.SetLanguage(AidLanguage());
        const TCompletionContext context = CompletionContextAt(text, caret, &FScan, &FPlaces);
        if ((context.kind == TCompletionKind::CssProperty ||
             context.kind == TCompletionKind::CssValue) &&
            context.from == caret - 1)
            ShowCompletion(false);
        return;
    }
    const bool wanted = (ch == u'<' && o.CompleteAfterLess) || (ch == u' ' && o.CompleteInTags) ||
                        (afterAmpersand && IsMarkupLetter(ch.unicode()));
    if (!wanted)
        return;
    const TCompletionKind expected = ch == u'<'   ? TCompletionKind::Element
                                     : ch == u' ' ? TCompletionKind::Attribute
                                                  : TCompletionKind::Entity;
    const TEditorTextSource text(*FEditor);
    if (CompletionContextAt(text, caret, &FScan).kind == expected)
        ShowCompletion(false);
}

void TTypingAids::OfferTypeOver(const QString& inserted, bool ahead) {
    const int caret = FEditor->textCursor().position();
    const int start = ahead ? caret : caret - int(inserted.size());
    TTypeOver over{QTextCursor(FEditor->document()), inserted, ahead, 0};
    over.span.setPosition(start);
    over.span.setPosition(start + int(inserted.size()), QTextCursor::KeepAnchor);
    constexpr size_t kMostKept = 32;
    if (FOvers.size() == kMostKept)
        FOvers.erase(FOvers.begin());
    FOvers.push_back(over);
}

TTypingAids::TTypeOver* TTypingAids::OverAtCaret() {
    const QTextCursor caret = FEditor->textCursor();
    if (caret.hasSelection())
        return nullptr;
    for (auto i = FOvers.size(); i-- > 0;) {
        const TTypeOver& over = FOvers[i];
        if (over.span.selectedText() != over.text) {
            FOvers.erase(FOvers.begin() + qsizetype(i));
            continue;
        }
        const int start = over.span.selectionStart();
        if (caret.position() == (over.ahead ? start + over.typed : start + int(over.text.size()))) {
            FOvers.resize(i + 1);
            return &FOvers.back();
        }
    }
    return nullptr;
}

void TTypingAids::Replay(const QString& chars) {
    FReplaying = true;
    for (const QChar ch : chars) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(FEditor, &press);
    }
    FReplaying = false;
}

bool TTypingAids::TypeOver(QChar ch) {
    if (FReplaying)
        return false;
    TTypeOver* found = OverAtCaret();
    if (!found)
        return false;
    TTypeOver& over = *found;
    const int start = over.span.selectionStart();
    const int typed = over.typed;
    // Case aside: the writer types "</P>" over "</p>" as well.
    if (ch.toLower() == over.text[typed].toLower()) {
        const bool ahead = over.ahead;
        if (++over.typed == int(over.text.size()))
            FOvers.pop_back();
        if (ahead) {
            QTextCursor moved = FEditor->textCursor();
            moved.setPosition(start + typed + 1);
            FEditor->setTextCursor(moved);
        }
        return true;
    }
    const QString replay = over.text.left(typed) + ch;
    if (over.ahead) {
        // Text before the tag, not the tag: what was typed over goes in after all.
        if (typed == 0)
            return false;
        over.typed = 0;
        QTextCursor back = FEditor->textCursor();
        back.setPosition(start);
        FEditor->setTextCursor(back);
        Replay(replay);
        return true;
    }
    const QTextCursor span = over.span;
    FOvers.pop_back();
    // Another name after "</": it takes the place of the one put in.
    if (IsMarkupNameChar(ch.unicode())) {
        FEditor->setTextCursor(span);
        Replay(replay);
        return true;
    }
    return false;
}

void TTypingAids::DropMovedEndTag() {
    const QTextCursor caret = FEditor->textCursor();
    if (caret.hasSelection())
        return;
    const int at = caret.position();
    for (auto i = FOvers.size(); i-- > 0;) {
        const TTypeOver& over = FOvers[i];
        const int start = over.span.selectionStart();
        const int length = int(over.text.size());
        if (!over.ahead || over.typed != 0 || start <= at || at < length ||
            over.span.selectedText() != over.text)
            continue;
        QTextCursor range(FEditor->document());
        range.setPosition(at - length);
        range.setPosition(at, QTextCursor::KeepAnchor);
        if (range.selectedText().compare(over.text, Qt::CaseInsensitive) != 0)
            continue;
        // Only white space and one line break between the two.
        range.setPosition(at);
        range.setPosition(start, QTextCursor::KeepAnchor);
        const QString gap = range.selectedText();
        if (gap.count(QChar::ParagraphSeparator) != 1 ||
            !std::all_of(gap.begin(), gap.end(), [](QChar c) { return c.isSpace(); }))
            continue;
        range.setPosition(over.span.selectionEnd(), QTextCursor::KeepAnchor);
        FOvers.erase(FOvers.begin() + qsizetype(i));
        FEditor->setTextCursor(range);
        FEditor->SetSelText(QString());
        return;
    }
}

bool TTypingAids::UntypeOver() {
    TTypeOver* over = OverAtCaret();
    if (!over || !over->ahead || over->typed == 0)
        return false;
    --over->typed;
    QTextCursor caret = FEditor->textCursor();
    caret.setPosition(caret.position() - 1);
    FEditor->setTextCursor(caret);
    return true;
}

bool TTypingAids::ListKey(QKeyEvent* key) {
    QAbstractItemView* popup = Completer->popup();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (FChosen && popup->currentIndex().isValid()) {
            const QModelIndex current = popup->currentIndex();
            HideList();
            Guarded([&] { Choose(current); });
            return true;
        }
        // Nothing chosen: the key is the writer's, for the text.
        HideList();
        QCoreApplication::sendEvent(FEditor, key);
        return true;
    case Qt::Key_Escape:
        HideList();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!FChosen) {
            // Moving into the list chooses its first name (its last, from below).
            FChosen = true;
            const QAbstractItemModel* shown = Completer->completionModel();
            popup->setCurrentIndex(
                shown->index(key->key() == Qt::Key_Down ? 0 : shown->rowCount() - 1, 0));
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        FChosen = true;
        return false;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        // On the way to a character ("&" then Shift and "T"): the list stays.
        QCoreApplication::sendEvent(FEditor, key);
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString typed = key->text();
    const bool typing = plain && ((typed.size() == 1 && typed[0].isPrint()) ||
                                  key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete);
    // Typing goes to the control, through its filters, and narrows the list; any other key
    // (a caret movement, a command) closes it first.
    if (!typing)
        HideList();
    QCoreApplication::sendEvent(FEditor, key);
    return true;
}

char16_t TTypingAids::CharBeforeCaret() const {
    const int caret = FEditor->SelStart();
    if (caret == 0)
        return 0;
    char16_t ch = 0;
    FEditor->ReadText(caret - 1, 1, &ch);
    return ch;
}

bool TTypingAids::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QAbstractItemView* popup = Completer->popup();
    if (watched == popup)
        return ListKey(key);
    if (watched != FEditor)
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
    if (!FOvers.empty()) {
        bool taken = false;
        if (plain && typed.size() == 1 && typed[0].isPrint())
            Guarded([&] { taken = TypeOver(typed[0]); });
        else if (plain && key->key() == Qt::Key_Backspace)
            Guarded([&] { taken = UntypeOver(); });
        // Other keys leave it: a line break typed before the tag, a caret moved away and back.
        if (taken)
            return true;
    }
    // The key after a "&" may open the list of references.
    const bool afterAmpersand =
        FAmpersandAt >= 0 && FEditor->SelStart() == FAmpersandAt && FEditor->SelLength() == 0;
    // A letter that starts a word may start a style sheet's property or value.
    const bool wordStart = !listOpen && plain && typed.size() == 1 &&
                           IsMarkupLetter(typed[0].unicode()) &&
                           TTypingSettings::Instance().Options().CompleteCss &&
                           FEditor->SelLength() == 0 && !IsIdentChar(CharBeforeCaret());
    if (plain && typed.size() == 1 && typed[0].isPrint() &&
        (listOpen || QStringLiteral("<>/ &").contains(typed[0]) || afterAmpersand || wordStart) &&
        (listOpen || (wordStart ? AidLanguage() != LiveLanguage::None : IsPage()))) {
        // The control types the character first; the aids follow it.
        static_cast<QObject*>(FEditor)->event(event);
        Guarded([&] { AfterTyped(typed[0], listOpen); });
        return true;
    }
    if (listOpen && editingKey) {
        static_cast<QObject*>(FEditor)->event(event);
        Guarded([this] { ShowCompletion(false); });
        return true;
    }
    if (listOpen && !plain)
        HideList();
    return QObject::eventFilter(watched, event);
}

} // namespace brindle
