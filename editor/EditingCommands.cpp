// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's Edit menu, the coloured paste route, the live highlighting at the
// caret, and find and replace.
#include "editor/DocumentWindow.h"

#include "editor/FindReplaceDialogs.h"

#include "colouring/LiveHighlight.h"
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"
#include "editor/LiveHighlighting.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "tools/FindReplace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>

#include <algorithm>

namespace brindle {

namespace {

// The span TagStart/TagEnd cut to a text of n characters, as Copy(T, TagStart, TagEnd -
// TagStart) takes it.
TTagSpan SpanOf(int32_t tagStart, int32_t tagEnd, int32_t n) {
    // The width is taken in 64 bits so TagEnd - TagStart cannot overflow, and a start below 1 is
    // raised to 1 because positions count from 1 as Copy takes them. Example: tagStart 0, tagEnd
    // 5, n 3 gives m 5, from 1 and Count min(5, 3 - 1 + 1) = 3. With an empty or reversed span, or
    // a start past the text, From and Count keep the values TTagSpan starts with.
    TTagSpan span;
    span.TagStart = tagStart;
    span.TagEnd = tagEnd;
    const int64_t m = int64_t{tagEnd} - tagStart;
    const int64_t from = std::max<int64_t>(1, tagStart);
    if (m > 0 && from <= n) {
        span.From = int32_t(from);
        span.Count = int32_t(std::min<int64_t>(m, n - from + 1));
    }
    return span;
}

} // namespace

// --- Editing commands -------------------------------------------------------------------------

void TEditForm::Edit1Click(QObject*) {
    // Both copies of each menu command are kept in step: Paste follows whether the clipboard has
    // text, Cut, Copy and Delete need a selection of at least one character, and Undo and Redo
    // follow the editor's own history.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = data && ui::HasMimeText(*data);
    Paste1->setEnabled(canPaste);
    Paste2->setEnabled(canPaste);
    const bool selected = Editor->SelLength() > 0;
    for (QAction* a : {Cut1, Cut2, Copy1, Copy2, Delete1, Delete2})
        a->setEnabled(selected);
    Undo1->setEnabled(Editor->CanUndo());
    Redo1->setEnabled(Editor->CanRedo());
}

void TEditForm::Undo1Click(QObject*) {
    Editor->Undo();
}

void TEditForm::Redo1Click(QObject*) {
    Editor->Redo();
}

void TEditForm::Cut1Click(QObject*) {
    Editor->CutToClipboard();
}

void TEditForm::Copy1Click(QObject*) {
    Editor->CopyToClipboard();
}

// The filter reads the text as UTF-8 bytes, and its RTF body is wrapped into a whole RTF document.
std::string TEditForm::ColouredRtf(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    THtmlSyntaxFilter filter(std::string(bytes.constData(), size_t(bytes.size())));
    return RtfDocument(filter.RtfBody());
}

void TEditForm::Paste1Click(QObject*) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Without text there is nothing to paste, and what the clipboard holds stays there.
    // Another program may offer its text only as RTF or HTML: the text is taken out of it.
    if (!data || !ui::HasMimeText(*data))
        return;
    // The clipboard is rewritten with the coloured RTF next to the plain text before the editor
    // pastes, so the editor takes the coloured form; ownLineBreaks carries the original
    // clipboard's line-break setting over to the rewritten one.
    const QString text = ui::MimeText(*data);
    const bool ownLineBreaks = ui::HasOwnLineBreaks(*data);
    const std::string rtf = ColouredRtf(text);
    ui::SetClipboardRtfAndText(QByteArray(rtf.data(), qsizetype(rtf.size())), text, ownLineBreaks);
    Editor->PasteFromClipboard();
}

void TEditForm::PasteText(const QString& text) {
    // Each line of the text keeps its own break.
    ui::SetClipboardText(text, true);
    Paste1Click(this);
}

void TEditForm::Delete1Click(QObject*) {
    Editor->ClearSelection();
}

void TEditForm::Selectall1Click(QObject*) {
    Editor->SelectAll();
}

void TEditForm::ShowStatus(const QString& text) {
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
}

// --- Live tag highlighting ------------------------------------------------------------------

void TEditForm::EditorChange(QObject*) {
    // The bounds are kept so that HighlightTag can later restyle the same span.
    const TTagSpan span = HighlightAtCaret(*Editor);
    TagStart = span.TagStart;
    TagEnd = span.TagEnd;
}

QString TEditForm::FindTagAtCaret() {
    const TEditorTextSource text(*Editor);
    // The tag's characters are read into a buffer of exactly Count units; with no tag found, Count
    // is 0 and the result is an empty string.
    const TTagSpan span = brindle::FindTagAtCaret(text, Editor->SelStart());
    TagStart = span.TagStart;
    TagEnd = span.TagEnd;
    std::u16string found(size_t(span.Count), u'\0');
    if (span.Count > 0)
        text.Read(span.From, span.Count, found.data());
    return QString::fromStdU16String(found);
}

bool TEditForm::IsTag(const QString& text) {
    // The QString's UTF-16 units are viewed in place, without a conversion.
    return brindle::IsTag(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

void TEditForm::HighlightTag(const QString& text) {
    if (text.isEmpty())
        return;
    const TEditorTextSource source(*Editor);
    // TagStart and TagEnd come from an earlier EditorChange or FindTagAtCaret; SpanOf cuts them to
    // the text's present length, since the text may have changed since they were stored.
    const TTagSpan span = SpanOf(TagStart, TagEnd, source.Length());
    // Text that is not a tag gets the default style, which takes away any earlier highlight on
    // that span.
    ApplyTagStyle(*Editor, span, IsTag(text) ? HighlightStyle(source, span) : TTagStyle::tsDefault);
}

// --- Find and replace ----------------------------------------------------------------------

void TEditForm::Find1Click(QObject*) {
    // The search dialogs are shared between windows, so they are pointed at this one before they
    // are shown.
    SearchDialogs->SetDocument(this);
    FindDialog1->Execute();
}

void TEditForm::Replace1Click(QObject*) {
    SearchDialogs->SetDocument(this);
    ReplaceDialog1->Execute();
}

void TEditForm::FindNext1Click(QObject*) {
    // With no search text remembered yet, Find Next opens the Find dialog instead of searching.
    if (FindDialog1->FindText().isEmpty())
        Find1Click(FindNext1);
    else
        FindDialog1Find(FindNext1);
}

void TEditForm::FindPrevious1Click(QObject*) {
    const QString find = FindDialog1->FindText();
    if (find.isEmpty()) {
        Find1Click(FindPrevious1);
        return;
    }
    // The last match that ends before the selection starts; with none, the last match of
    // the whole text, once round.
    const TFindOptions options = FindDialog1->Options();
    // Searches forward again from one past each hit until none is left in [from, end), and returns
    // the last start found, or -1. Example: with matches at 3 and 10 and the selection at 12, it
    // finds 3, then 10, then nothing, and returns 10.
    auto lastMatch = [&](int from, int end) {
        int found = -1;
        while (from < end) {
            const int pos = Editor->FindText(find, from, end - from, ui::TSearchTypes(options));
            if (pos < 0)
                break;
            found = pos;
            from = pos + 1;
        }
        return found;
    };
    int found = lastMatch(0, Editor->SelStart());
    if (found >= 0)
        ClearWrapNote();
    if (found < 0) {
        // The second pass starts at the selection itself, so with only one match in the text, that
        // match is selected again.
        found = lastMatch(Editor->SelStart(), Editor->TextLength());
        if (found < 0) {
            ShowNotFound(find, windowTitle(), FindDialog1);
            return;
        }
        ShowStatus(tr("Passed the start of %1; searched on from the end.").arg(windowTitle()));
    }
    Editor->setFocus();
    // The new selection is as long as the search text.
    Editor->SetSelection(found, int(find.size()));
}

void TEditForm::GotoLine1Click(QObject*) {
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Go to Line"));
    dialog.setLabelText(tr("Line number:"));
    dialog.setInputMode(QInputDialog::IntInput);
    const int lines = Editor->LineCount();
    dialog.setIntRange(1, lines);
    // LineFromChar counts from 0, while the dialog counts from 1.
    dialog.setIntValue(Editor->LineFromChar(Editor->SelStart()) + 1);
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    // The value is clamped again and turned back into a 0-based line before its start is looked
    // up.
    Editor->SetSelStart(Editor->LineStart(std::clamp(dialog.intValue(), 1, lines) - 1));
    Editor->centerCursor();
    Editor->setFocus();
}

void TEditForm::FindDialog1Find(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = FindDialog1->FindText();
    bool wrapped = false;
    // FindNextWrapping sets wrapped when the search went past the end and started again at the
    // top.
    if (!FindNextWrapping(target, find.toStdU16String(), FindDialog1->Options(), wrapped))
        ShowNotFound(find, windowTitle(), FindDialog1);
    else if (wrapped)
        ShowStatus(tr("Passed the end of %1; searched on from the top.").arg(windowTitle()));
    // This also runs when nothing was found, so a note left over from an earlier search does not
    // stay on the status bar.
    if (!wrapped)
        ClearWrapNote();
}

void TEditForm::ClearWrapNote() {
    // A note of an earlier search that went round does not describe the one that did not.
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (!frame)
        return;
    // Only the two wrap notes, worded for the present window title, are cleared; any other status
    // message is left in place.
    const QString shown = frame->statusBar()->currentMessage();
    if (shown == tr("Passed the end of %1; searched on from the top.").arg(windowTitle()) ||
        shown == tr("Passed the start of %1; searched on from the end.").arg(windowTitle()))
        frame->statusBar()->clearMessage();
}

void TEditForm::ReplaceDialog1Find(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    // Unlike Find Next, this search does not go round past the end.
    if (!FindNext(target, find.toStdU16String(), ReplaceDialog1->Options()))
        ShowNotFound(find, windowTitle(), ReplaceDialog1);
}

void TEditForm::ReplaceDialog1Replace(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    const TReplaceResult result =
        ReplaceNext(target, find.toStdU16String(), ReplaceDialog1->ReplaceText().toStdU16String(),
                    ReplaceDialog1->Options());
    // The not-found message is shown only when ReplaceNext neither replaced anything nor found a
    // next match.
    if (!result.Replaced && !result.Found)
        ShowNotFound(find, windowTitle(), ReplaceDialog1);
}

void TEditForm::ReplaceDialog1ReplaceAll(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    const int32_t count =
        ReplaceAll(target, find.toStdU16String(), ReplaceDialog1->ReplaceText().toStdU16String(),
                   ReplaceDialog1->Options());
    // A count of 0 is reported as not found rather than as zero replacements.
    if (count == 0)
        ShowNotFound(find, windowTitle(), ReplaceDialog1);
    else
        ShowReplaced(count, ReplaceDialog1);
}

} // namespace brindle
