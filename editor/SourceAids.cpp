// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceAids.h"

#include "colouring/ColourSchemes.h"
#include "editor/DocumentWindow.h"
#include "editor/LiveHighlighting.h"
#include "markup/HtmlElements.h"
#include "platform/Commands.h"
#include "tools/MarkupScan.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace brindle {

namespace {

// The group of the control's marks that shows the matching tags.
constexpr int kMatchMarks = ui::TRichEdit::MatchingMarks;
// Lines longer than this are read only at their two ends for the indentation of a new line.
constexpr int kLongLine = 8192;

QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

std::u16string Read(const ui::TRichEdit& editor, int first, int count) {
    std::u16string text(size_t(std::max(0, count)), u'\0');
    if (count > 0)
        editor.ReadText(first, count, text.data());
    return text;
}

// The length of text in the control's positions, where a line break counts two.
int ControlLength(std::u16string_view text) {
    // Each '\n' adds one to the size, so u"ab\ncd", five units, gives 6: the two characters of the
    // line break plus the other four.
    return int(text.size() + size_t(std::count(text.begin(), text.end(), u'\n')));
}

} // namespace

// A function-local static: one settings object shared by every document window, made on the first
// call.
TIndentSettings& TIndentSettings::Instance() {
    static TIndentSettings settings;
    return settings;
}

// Changed is emitted only for a real change, so setting the same style again does not reset the
// indentation that the windows detected.
void TIndentSettings::SetStyle(const TIndentStyle& style) {
    if (style == FStyle)
        return;
    FStyle = style;
    emit Changed();
}

// Adds three commands to the form's Edit menu and filters the editor's keys. It drops remembered
// places from a change onward, and refreshes the matching-tag marks once the caret rests.
TSourceAids::TSourceAids(TEditForm* form)
    : QObject(form), FForm(form), FEditor(form->Editor),
      FStyle(TIndentSettings::Instance().Style()), FMatchTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("SourceAids"));
    QMenu* edit = form->Edit1;
    edit->addSeparator();
    // The action is added to the form as well as to the menu, with a shortcut limited to the form
    // and its children, so the key works in the form whichever child has the focus. The handler
    // receives the action and runs under Guarded.
    auto item = [&](const char* name, const QString& caption, const QKeySequence& key,
                    void (TSourceAids::*handler)(QObject*)) {
        QAction* a = edit->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, a, handler] { Guarded([&] { (this->*handler)(a); }); });
        return a;
    };
    ToggleComment1 =
        item("ToggleComment1", tr("Toggle Co&mment"), QKeySequence(Qt::CTRL | Qt::Key_Slash),
             &TSourceAids::ToggleComment1Click);
    MatchingTag1 = item("MatchingTag1", tr("Go to Matc&hing Tag"),
                        QKeySequence(Qt::CTRL | Qt::Key_M), &TSourceAids::MatchingTag1Click);
    SelectElement1 =
        item("SelectElement1", tr("Select Ele&ment"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), &TSourceAids::SelectElement1Click);

    // A new setting replaces even an indentation detected in the document, and FDetected is
    // cleared to match.
    connect(&TIndentSettings::Instance(), &TIndentSettings::Changed, this, [this] {
        FStyle = TIndentSettings::Instance().Style();
        FDetected = false;
    });
    FEditor->installEventFilter(this);
    QTextDocument* document = FEditor->document();
    connect(document, &QTextDocument::contentsChange, this, [this, document](int pos, int, int) {
        // As the typing aids do: the change lies no further back than this in the control's
        // positions, which count a line break as two characters.
        FPlaces.Forget(std::max(0, pos - document->findBlock(pos).blockNumber()) + 1);
    });
    // The marks follow the caret once it rests: a burst of keys or caret moves searches once.
    FMatchTimer->setSingleShot(true);
    // start() on a single-shot timer restarts it, so each caret or selection change pushes the
    // search a further 40 ms back.
    FMatchTimer->setInterval(40);
    connect(FMatchTimer, &QTimer::timeout, this,
            [this] { Guarded([this] { UpdateMatchMarks(); }); });
    connect(FEditor, &QPlainTextEdit::cursorPositionChanged, FMatchTimer,
            qOverload<>(&QTimer::start));
    connect(FEditor, &QPlainTextEdit::selectionChanged, FMatchTimer, qOverload<>(&QTimer::start));
}

// Only the first 262144 (256 * 1024) positions are read. If no indentation is found, the shared
// setting is used and FDetected stays false.
void TSourceAids::DocumentLoaded() {
    const int length = std::min(FEditor->TextLength(), 256 * 1024);
    const std::optional<TIndentStyle> found = DetectIndentation(Read(*FEditor, 0, length));
    FDetected = found.has_value();
    FStyle = found ? *found : TIndentSettings::Instance().Style();
}

TSourceKind TSourceAids::Kind() const {
    return FForm->IsStyleSheet() ? TSourceKind::StyleSheet : TSourceKind::Page;
}

// Working from the last edit back keeps the offsets (relative to base) of the edits before it
// valid, given edits ordered by at. The one edit block makes the whole change a single undo step.
void TSourceAids::ApplyEdits(int base, const std::vector<TTextEdit>& edits) {
    if (edits.empty())
        return;
    QTextCursor step = FEditor->CursorFor(base);
    step.beginEditBlock();
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
        QTextCursor c = FEditor->CursorFor(base + e->at, e->remove);
        if (e->remove > 0)
            c.removeSelectedText();
        if (!e->insert.empty())
            c.insertText(Q(e->insert));
    }
    step.endEditBlock();
}

std::pair<int, int> TSourceAids::SelectedLines() const {
    const int start = FEditor->SelStart();
    const int end = start + FEditor->SelLength();
    const int first = FEditor->LineFromChar(start);
    int last = FEditor->LineFromChar(end);
    // A selection that ends at a line's start leaves that line out.
    if (last > first && end == FEditor->LineStart(last))
        --last;
    return {FEditor->LineStart(first), FEditor->LineStart(last) + FEditor->LineLength(last)};
}

// Returns true when it has put in the line break itself, so the key goes no further. Returns false
// for a read-only editor, so the control handles Return as usual.
bool TSourceAids::Enter() {
    if (FEditor->isReadOnly())
        return false;
    const int start = FEditor->SelStart();
    const int end = start + FEditor->SelLength();
    const int lineStart = FEditor->LineStart(FEditor->LineFromChar(start));
    const int endLine = FEditor->LineFromChar(end);
    const int lineEnd = FEditor->LineStart(endLine) + FEditor->LineLength(endLine);
    // Only the line's indentation and what ends just before the caret count.
    std::u16string before;
    // On a very long line, say with the caret 10000 characters in, the first 1024 characters (the
    // indentation) and the 4096 just before the caret are read, not all 10000.
    if (start - lineStart > kLongLine)
        before = Read(*FEditor, lineStart, 1024) + Read(*FEditor, start - 4096, 4096);
    else
        before = Read(*FEditor, lineStart, start - lineStart);
    const std::u16string after = Read(*FEditor, end, std::min(lineEnd - end, 256));
    const TLineBreakInsert insert = LineBreakAt(before, after, Kind(), FStyle);
    FEditor->SetSelText(Q(insert.text));
    // The caret is moved back over the inserted text after insert.caret. That length is counted in
    // the control's positions, so a line break in it moves the caret two.
    const std::u16string_view rest = std::u16string_view(insert.text).substr(size_t(insert.caret));
    if (!rest.empty())
        FEditor->SetSelStart(FEditor->SelStart() - ControlLength(rest));
    FEditor->ensureCursorVisible();
    return true;
}

// Only acts with no selection, and only when nothing but white space follows the caret on its
// line. Lines with more than 256 characters on either side of the caret are left alone.
bool TSourceAids::Outdent(char16_t typed) {
    if (FEditor->isReadOnly() || FEditor->SelLength() > 0)
        return false;
    const int caret = FEditor->SelStart();
    const int line = FEditor->LineFromChar(caret);
    const int lineStart = FEditor->LineStart(line);
    const int lineEnd = lineStart + FEditor->LineLength(line);
    // Only on a line of its own: the end written before nothing else.
    if (caret - lineStart > 256 || lineEnd - caret > 256)
        return false;
    const std::u16string rest = Read(*FEditor, caret, lineEnd - caret);
    if (LeadingSpace(rest).size() != rest.size())
        return false;
    const std::u16string before = Read(*FEditor, lineStart, caret - lineStart);
    const int32_t remove = OutdentBeforeTyping(before, typed, Kind(), FStyle);
    if (remove == 0)
        return false;
    // For '/', the character just before the caret stays and the removed indentation ends before
    // it. With before = 8 spaces then '<' and remove = 4, the edit removes positions 4 to 7,
    // leaving 4 spaces and '<'.
    const int32_t spaceEnd = int32_t(before.size()) - (typed == u'/' ? 1 : 0);
    ApplyEdits(lineStart, {{spaceEnd - remove, remove, {}}});
    return true;
}

// Tab within one line is left to the control, but Shift+Tab always outdents. A true result with no
// edits still swallows the key.
bool TSourceAids::IndentSelection(bool outdent) {
    if (FEditor->isReadOnly())
        return false;
    const int start = FEditor->SelStart();
    const int end = start + FEditor->SelLength();
    // Tab without a line break selected types a tab, as ever.
    if (!outdent && FEditor->LineFromChar(start) == FEditor->LineFromChar(end))
        return false;
    const auto [first, last] = SelectedLines();
    const std::u16string lines = Read(*FEditor, first, last - first);
    const std::vector<TTextEdit> edits = IndentLines(lines, FStyle, outdent);
    if (edits.empty())
        return true;
    int delta = 0;
    for (const TTextEdit& e : edits)
        delta += int(e.insert.size()) - e.remove;
    ApplyEdits(first, edits);
    // A selection is widened to the whole changed lines. A bare caret moves by delta only when the
    // first edit is at the line's start. Caret at column 6 with 4 spaces removed there gives
    // column 2, and the max keeps it from going before the line.
    if (start != end)
        FEditor->SetSelection(first, last + delta - first);
    else
        FEditor->SetSelStart(std::max(first, start + (edits.front().at == 0 ? delta : 0)));
    return true;
}

void TSourceAids::ToggleComment1Click(QObject*) {
    if (FEditor->isReadOnly())
        return;
    const auto [first, last] = SelectedLines();
    const std::u16string lines = Read(*FEditor, first, last - first);
    // The comment of the language at the lines' first character: a style sheet's, a script's
    // (JavaScript's line comments), else the page's.
    const LiveLanguage language =
        Kind() == TSourceKind::StyleSheet ? LiveLanguage::Sheet
        : EditorLanguage(LiveLanguage::None, FForm->FileName.toStdString()) == LiveLanguage::Script
            ? LiveLanguage::Script
            : LiveLanguage::Page;
    FPlaces.SetLanguage(language);
    // Leading spaces, tabs and line breaks are skipped, so the language is that of the first
    // character that is not white space.
    size_t lead = 0;
    while (lead < lines.size() && (lines[lead] == u' ' || lines[lead] == u'\t' ||
                                   lines[lead] == u'\r' || lines[lead] == u'\n'))
        ++lead;
    const TEditorTextSource text(*FEditor);
    const EmbeddedWhere where = FPlaces.At(text, first + int(lead));
    // CSS comments in a style region and script comments in a script region not marked
    // otherScript. Markup comments everywhere else, including otherScript regions.
    TCommentSyntax syntax = TCommentSyntax::Markup;
    if (where.place == EmbeddedPlace::Style)
        syntax = TCommentSyntax::Css;
    else if (where.place == EmbeddedPlace::Script && !where.otherScript)
        syntax = TCommentSyntax::Script;
    const std::vector<TTextEdit> edits = ToggleComment(lines, syntax);
    if (edits.empty())
        return;
    int delta = 0;
    for (const TTextEdit& e : edits)
        delta += int(e.insert.size()) - e.remove;
    ApplyEdits(first, edits);
    FEditor->SetSelection(first, last + delta - first);
}

// The HTML void-element test from the markup module is passed to FindMatch along with the caret
// and the kind of source.
std::optional<TMatch> TSourceAids::MatchAtCaret() const {
    const TEditorTextSource text(*FEditor);
    return FindMatch(text, FEditor->SelStart(), Kind(), markup::IsVoidElement);
}

void TSourceAids::MatchingTag1Click(QObject*) {
    if (const std::optional<TMatch> match = MatchAtCaret()) {
        // The caret goes one past the partner's start, and the selection is dropped.
        FEditor->SetSelStart(match->partner.start + 1);
        FEditor->ensureCursorVisible();
    }
}

void TSourceAids::SelectElement1Click(QObject*) {
    if (const std::optional<TMatch> match = MatchAtCaret()) {
        const TMatchSpan whole = match->Whole();
        FEditor->SetSelection(whole.start, whole.end - whole.start);
        FEditor->ensureCursorVisible();
    }
}

// The timer is stopped in case this was reached before it fired. The marks are only built with no
// selection, and an empty list clears any marks shown before.
void TSourceAids::UpdateMatchMarks() {
    FMatchTimer->stop();
    QList<QTextEdit::ExtraSelection> marks;
    if (FEditor->SelLength() == 0) {
        if (const std::optional<TMatch> match = MatchAtCaret()) {
            const uint32_t rgb =
                SchemeOf(FEditor->ColourScheme()).Of(ColourRole::MatchingTag).background;
            QTextCharFormat format;
            format.setBackground(QColor(QRgb(rgb)));
            // Both the tag at the caret and its partner get the background the colour scheme gives
            // to matching tags.
            for (const TMatchSpan& span : {match->at, match->partner}) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = FEditor->CursorFor(span.start, span.end - span.start);
                mark.format = format;
                marks.append(mark);
            }
        }
    }
    FEditor->SetMarks(kMatchMarks, marks);
}

// Only key presses on the editor are looked at; everything else goes through unchanged. The keypad
// flag is dropped, so keypad Enter counts as Return.
bool TSourceAids::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FEditor || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    bool taken = false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier)
            Guarded([&] { taken = Enter(); });
        break;
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier)
            Guarded([&] { taken = IndentSelection(false); });
        break;
    case Qt::Key_Backtab:
        // Shift may or may not be reported with Backtab, so only the other modifiers rule it out.
        if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier)
            Guarded([&] { taken = IndentSelection(true); });
        break;
    default:
        // The level comes off before the character goes in, which the typing aids then follow.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            (key->text() == QLatin1String("/") || key->text() == QLatin1String("}")))
            Guarded([&] { Outdent(key->text()[0].unicode()); });
        break;
    }
    return taken || QObject::eventFilter(watched, event);
}

} // namespace brindle
