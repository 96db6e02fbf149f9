// SPDX-License-Identifier: GPL-3.0-or-later
// Live tag highlighting on the rich-text control: the text source that reads the control's
// text around a position, and the restyle of the span found at the caret.
#pragma once

#include "colouring/LiveHighlight.h"

namespace brindle {

namespace ui {
class TRichEdit;
}

// The control's text as the search reads it: positions count each line break as CR LF.
// Reads only the lines it is asked for.
class TEditorTextSource : public TTextSource {
public:
    explicit TEditorTextSource(const ui::TRichEdit& editor);
    int32_t Length() const override { return FLength; }
    void Read(int32_t first, int32_t count, char16_t* out) const override;

private:
    const ui::TRichEdit& FEditor;
    int32_t FLength;
};

// Styles the span as style says, without an undo step, a change event or a change of the
// selection: a tag bold (italic and underline off) in its colour, a "<#" tag bold teal, an
// entity plain green, a "<!" tag italic navy; anything else gets the control's default
// character attributes. tsNone changes nothing.
void ApplyTagStyle(ui::TRichEdit& editor, const TTagSpan& span, TTagStyle style);

// The whole of the live highlighting after a change: finds the span at the caret, styles
// it and returns it (its TagStart and TagEnd are the document window's).
TTagSpan HighlightAtCaret(ui::TRichEdit& editor);

} // namespace brindle
