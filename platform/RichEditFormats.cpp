// SPDX-License-Identifier: GPL-3.0-or-later
// The control's character attributes and the formatting of ranges of its text.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"
#include "platform/LiveState.h"

#include <QTextBlock>
#include <QTextCursor>

namespace brindle::ui {

// ----------------------------------------------------------------------------------------
// TTextAttributes

QString TTextAttributes::Name() const {
    return QString::fromStdString(Format().fontName);
}
void TTextAttributes::SetName(const QString& name) {
    TextFormat f;
    f.fontName = name.toStdString();
    FOwner.ApplyAttributes(FSelection, f, fpName);
}
int TTextAttributes::Size() const {
    // Integer halving drops a half point: 21 half points read as 10.
    return Format().sizeHalfPoints / 2;
}
void TTextAttributes::SetSize(int points) {
    TextFormat f;
    f.sizeHalfPoints = points * 2;
    FOwner.ApplyAttributes(FSelection, f, fpSize);
}
TFontStyles TTextAttributes::Style() const {
    const TextFormat f = Format();
    // Each set flag adds its bit; a plain format gives 0.
    return (f.bold ? fsBold : 0u) | (f.italic ? fsItalic : 0u) | (f.underline ? fsUnderline : 0u);
}
void TTextAttributes::SetStyle(TFontStyles style) {
    TextFormat f;
    f.bold = style & fsBold;
    f.italic = style & fsItalic;
    f.underline = style & fsUnderline;
    FOwner.ApplyAttributes(FSelection, f, fpStyle);
}
QColor TTextAttributes::Color() const {
    // The colour is stored as 24-bit RGB; OR-ing in 0xFF000000 makes it opaque.
    return QColor::fromRgb(Format().color | 0xFF000000u);
}
void TTextAttributes::SetColor(const QColor& color) {
    TextFormat f;
    // Alpha is dropped so only the 24-bit RGB is stored.
    f.color = color.rgb() & 0xFFFFFF;
    FOwner.ApplyAttributes(FSelection, f, fpColor);
}
TextFormat TTextAttributes::Format() const {
    // Attributes that are not tied to the selection report the defaults.
    if (!FSelection)
        return FOwner.FLayer->DefaultFormat();
    QTextCursor c = FOwner.textCursor();
    int pos = c.selectionStart();
    // With a bare caret the character before it decides; at position 0 the first character is
    // read.
    if (!c.hasSelection() && pos > 0)
        --pos; // the character before the caret
    return FOwner.FLayer->FormatOf(FOwner.DocFormatAt(pos));
}
void TTextAttributes::SetFormat(const TextFormat& format) {
    FOwner.ApplyAttributes(FSelection, format, fpAll);
}
void TTextAttributes::Assign(const TTextAttributes& other) {
    if (FSelection && !other.FSelection) {
        // The defaults as such: such text follows later changes of the defaults.
        QTextCursor c = FOwner.textCursor();
        FOwner.FLayer->Restyle(c.selectionStart(), c.selectionEnd(), nullptr, 0, 0);
        return;
    }
    // Otherwise every field of the other's format is copied, via fpAll.
    SetFormat(other.Format());
}

// ----------------------------------------------------------------------------------------
// TRichEdit

int32_t TRichEdit::DocFormatAt(int docPos) const {
    const QTextBlock b = document()->findBlock(docPos);
    // Returns format 0 when the position has no block or the layer holds no record for that block.
    if (!b.isValid())
        return 0;
    const size_t n = static_cast<size_t>(b.blockNumber());
    if (n >= FLayer->FBlocks.size())
        return 0;
    // The lookup is by offset inside the block, hence the subtraction of its start.
    return FmtAt(FLayer->FBlocks[n], docPos - b.position());
}

// With selection set, only the selected span is restyled and only the fields named in parts are
// taken from format; otherwise the widget's own font and default colour change.
void TRichEdit::ApplyAttributes(bool selection, const TextFormat& format, unsigned parts) {
    if (selection) {
        const QTextCursor c = textCursor();
        FLayer->Restyle(c.selectionStart(), c.selectionEnd(), &format, parts, 0);
        return;
    }
    // The defaults are the widget's font and text colour; a display font keeps its family
    // and size.
    QFont f = font();
    // A display font owns family and size, so a request for those is dropped here, before any
    // field is read.
    if (FHasDisplayFont)
        parts &= ~unsigned(fpName | fpSize);
    if (parts & fpName)
        f.setFamilies(QStringList{QString::fromStdString(format.fontName)});
    if (parts & fpSize)
        f.setPointSizeF(format.sizeHalfPoints / 2.0);
    if (parts & fpStyle) {
        f.setBold(format.bold);
        f.setItalic(format.italic);
        f.setUnderline(format.underline);
    }
    // The font is set only if one of its parts survived the mask, so a colour-only change leaves
    // the font untouched.
    if (parts & (fpName | fpSize | fpStyle))
        setFont(f);
    if (parts & fpColor) {
        // Only the 24-bit RGB is kept; the visible text colour comes from the scheme, so the
        // palette is rebuilt.
        FDefaultColour = format.color & 0xFFFFFF;
        ApplySchemePalette();
    }
}

void TRichEdit::ApplySchemePalette() {
    const brindle::ColourScheme& scheme = SchemeOf(FScheme);
    auto colour = [](uint32_t rgb) { return QColor::fromRgb(rgb | 0xFF000000u); };
    const RoleColours& selection = scheme.Of(ColourRole::Selection);
    // The default colour passes through the scheme with no role, so each scheme can map it.
    const QColor text = colour(SchemeColour(scheme, ColourRole::None, FDefaultColour));
    QPalette p = palette();
    // Every group gets the same colours, so the look does not change when the control loses focus
    // or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, colour(scheme.page));
        p.setColor(group, QPalette::Text, text);
        // A hidden selection is drawn as the text around it.
        p.setColor(group, QPalette::Highlight,
                   FSelectionHidden ? colour(scheme.page) : colour(selection.background));
        p.setColor(group, QPalette::HighlightedText,
                   FSelectionHidden ? text : colour(selection.ink));
    }
    setPalette(p);
}

void TRichEdit::SetColourScheme(SchemeId scheme) {
    // Setting the current scheme again is a no-op and skips the rebuild below.
    if (scheme == FScheme)
        return;
    FScheme = scheme;
    ApplySchemePalette();
    // Character formats carry scheme colours, so they must be rebuilt after the scheme switch.
    FLayer->RebuildCharFormats();
    viewport()->update();
}

ColourRole TRichEdit::RoleAt(int pos) const {
    // The caller's position is mapped to a document position before the format lookup.
    return FLayer->RoleOf(DocFormatAt(ToDocPos(pos)));
}

void TRichEdit::RestyleRange(int start, int length, const TextFormat& format, unsigned parts) {
    // A zero or negative length touches nothing.
    if (length <= 0)
        return;
    const int from = ToDocPos(start);
    const int to = ToDocPos(start + length);
    // If every part is given, the format is interned and set whole as one id; otherwise only the
    // named parts are merged into what each run already has.
    if ((parts & fpAll) == fpAll)
        FLayer->Restyle(from, to, nullptr, 0, FLayer->Intern(format));
    else
        FLayer->Restyle(from, to, &format, parts, 0);
}

void TRichEdit::SetDisplayFont(const QFont& displayFont, bool classicSizes) {
    FHasDisplayFont = true;
    FClassicSizes = classicSizes;
    // Only the family and size: the defaults' weight and slant stay.
    QFont f = font();
    // An empty families list falls back to the single family name.
    f.setFamilies(displayFont.families().isEmpty() ? QStringList{displayFont.family()}
                                                   : displayFont.families());
    // A font sized in pixels reports a point size of -1, so 10 pt is used instead.
    f.setPointSizeF(displayFont.pointSizeF() > 0 ? displayFont.pointSizeF() : 10.0);
    setFont(f);
    if (FLive)
        FLive->fmtOfStyle.clear(); // formats equal to the old defaults were kept as the defaults
    FLayer->RebuildCharFormats();
    viewport()->update();
}

TextFormat TRichEdit::FormatAt(int pos) const {
    return FLayer->FormatOf(DocFormatAt(ToDocPos(pos)));
}

} // namespace brindle::ui
