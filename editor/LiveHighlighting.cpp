// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LiveHighlighting.h"

#include "platform/RichEdit.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace brindle {

namespace {

// Lines longer than this are read a character at a time rather than copied whole.
constexpr int kCopyWholeLine = 4096;

} // namespace

TEditorTextSource::TEditorTextSource(const ui::TRichEdit& editor)
    : FDoc(editor.document()), FLength(editor.TextLength()) {}

void TEditorTextSource::Read(int32_t first, int32_t count, char16_t* out) const {
    // Line k starts at control position position(k) + k: the k line breaks before it count
    // two characters each, the document's paragraph separators one.
    const int32_t pos = first - 1;
    int lo = 0;
    int hi = FDoc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (FDoc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    QTextBlock block = FDoc->findBlockByNumber(lo);
    int32_t offset = pos - (block.position() + lo); // within the line and its break
    int32_t done = 0;
    while (done < count && block.isValid()) {
        const int32_t lineLength = block.length() - 1;
        if (offset < lineLength) {
            const int32_t take = std::min(count - done, lineLength - offset);
            if (lineLength <= kCopyWholeLine) {
                const QString text = block.text();
                std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()) + offset, take,
                            out + done);
            } else {
                for (int32_t i = 0; i < take; ++i)
                    out[done + i] = FDoc->characterAt(block.position() + offset + i).unicode();
            }
            done += take;
            offset += take;
            continue;
        }
        // The line break: CR at lineLength, LF after it.
        if (offset == lineLength && done < count) {
            out[done++] = u'\r';
            ++offset;
        }
        if (offset == lineLength + 1 && done < count) {
            out[done++] = u'\n';
            ++offset;
        }
        block = block.next();
        offset = 0;
    }
}

void ApplyTagStyle(ui::TRichEdit& editor, const TTagSpan& span, TTagStyle style) {
    if (style == TTagStyle::tsNone || span.Empty())
        return;
    const int start = span.SelStart();
    const int length = span.SelLength();
    if (style == TTagStyle::tsDefault) {
        editor.RestyleRange(start, length, editor.DefAttributes().Format(), ui::fpAll);
        return;
    }
    const TTagFormat tag = TagStyleFormat(style);
    TextFormat format;
    format.bold = tag.Style & ui::fsBold;
    format.italic = tag.Style & ui::fsItalic;
    format.underline = tag.Style & ui::fsUnderline;
    unsigned parts = ui::fpStyle;
    if (!tag.KeepColour) {
        format.color = (uint32_t{tag.Red} << 16) | (uint32_t{tag.Green} << 8) | tag.Blue;
        parts |= ui::fpColor;
    }
    editor.RestyleRange(start, length, format, parts);
}

TTagSpan HighlightAtCaret(ui::TRichEdit& editor) {
    const TEditorTextSource text(editor);
    const TTagSpan span = FindTagAtCaret(text, editor.SelStart());
    ApplyTagStyle(editor, span, HighlightStyle(text, span));
    return span;
}

} // namespace brindle
