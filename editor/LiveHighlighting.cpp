// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LiveHighlighting.h"

#include "platform/RichEdit.h"

#include <algorithm>

namespace brindle {

// The length is read once, so the source describes the text as it stood when the source was made.
TEditorTextSource::TEditorTextSource(const ui::TRichEdit& editor)
    : FEditor(editor), FLength(editor.TextLength()) {}

void TEditorTextSource::Read(int32_t first, int32_t count, char16_t* out) const {
    // The search counts positions from 1 and the control from 0, hence first - 1.
    FEditor.ReadText(first - 1, count, out);
}

void ApplyTagStyle(ui::TRichEdit& editor, const TTagSpan& span, TTagStyle style) {
    if (style == TTagStyle::tsNone || span.Empty())
        return;
    const int start = span.SelStart();
    const int length = span.SelLength();
    if (style == TTagStyle::tsDefault) {
        // The default style resets every attribute, not just bold and colour, to the control's
        // default format.
        editor.RestyleRange(start, length, editor.DefAttributes().Format(), ui::fpAll);
        return;
    }
    const TTagFormat tag = TagStyleFormat(style);
    TextFormat format;
    format.bold = tag.Style & ui::fsBold;
    format.italic = tag.Style & ui::fsItalic;
    format.underline = tag.Style & ui::fsUnderline;
    unsigned parts = ui::fpStyle;
    // With KeepColour only the style bits change. Otherwise the colour is packed as 0xRRGGBB; Red
    // 255, Green 0 and Blue 0 give 0xFF0000.
    if (!tag.KeepColour) {
        format.color = (uint32_t{tag.Red} << 16) | (uint32_t{tag.Green} << 8) | tag.Blue;
        parts |= ui::fpColor;
    }
    editor.RestyleRange(start, length, format, parts);
}

TTagSpan HighlightAtCaret(ui::TRichEdit& editor) {
    // One text source serves both the search and the choice of style, so both see the same length.
    const TEditorTextSource text(editor);
    const TTagSpan span = FindTagAtCaret(text, editor.SelStart());
    ApplyTagStyle(editor, span, HighlightStyle(text, span));
    return span;
}

} // namespace brindle
