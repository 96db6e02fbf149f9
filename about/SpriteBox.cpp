// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/SpriteBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cstdlib>

namespace brindle {

namespace {

// a * b / c in 64 bits, rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // A zero divisor gives -1 instead of dividing.
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long divisor = std::llabs(c);
    // Rounding works on magnitudes, and the sign is put back afterwards, so halves go away from
    // zero. For example, 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
    const long long quotient = (std::llabs(product) + divisor / 2) / divisor;
    return static_cast<int>(((product < 0) != (c < 0)) ? -quotient : quotient);
}

// Copies the rectangle r of src into dst at the same place; parts outside either picture
// are left out.
void CopyRect(QImage& dst, const QImage& src, const QRect& r) {
    // Clipping to both pictures keeps the copy inside them. A rectangle that starts at -2 near the
    // box's edge is cut to start at 0.
    const QRect area = r & dst.rect() & src.rect();
    if (area.isEmpty())
        return;
    QPainter p(&dst);
    // Source mode replaces the pixels outright, so the background's colours come back exactly.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), src, area);
}

// Combines the top-left width x height of src into dst at `at` with a raster operation.
// Where src has no pixels, dst is left as it is.
void Combine(QImage& dst, QPoint at, const QImage& src, int width, int height,
             QPainter::CompositionMode op) {
    const QRect from = QRect(0, 0, width, height) & src.rect();
    // The work picture is null while the box has no area, and then nothing is drawn.
    if (from.isEmpty() || dst.isNull())
        return;
    QPainter p(&dst);
    p.setCompositionMode(op);
    p.drawImage(at, src, from);
}

} // namespace

TSpriteBox::TSpriteBox(QWidget* AOwner) : QWidget(AOwner) {
    // Paint always covers the whole box, so Qt does not need to clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(105, 105);
}

TSpriteBox::~TSpriteBox() = default;

void TSpriteBox::SetImage(const QImage& Value) {
    FImage = Value;
    UpdateBackground();
}

void TSpriteBox::SetColor(const QColor& Value) {
    // An equal value returns early and does not rebuild the pictures. SetImage has no such check
    // and always rebuilds.
    if (Value == FColor)
        return;
    FColor = Value;
    UpdateBackground();
}

void TSpriteBox::SetCenter(bool Value) {
    if (Value == FCenter)
        return;
    FCenter = Value;
    UpdateBackground();
}

void TSpriteBox::SetStretch(bool Value) {
    if (Value == FStretch)
        return;
    FStretch = Value;
    UpdateBackground();
}

void TSpriteBox::SetGradient(bool Value) {
    if (Value == FGradient)
        return;
    FGradient = Value;
    UpdateBackground();
}

void TSpriteBox::Loaded() {
    UpdateBackground();
}

void TSpriteBox::UpdateBackground() {
    // A box with no area gets a null background. Paint then fills with the colour, and the sprite
    // drawing clips to nothing.
    if (width() > 0 && height() > 0)
        FBackground = QImage(width(), height(), QImage::Format_RGB32);
    else
        FBackground = QImage();
    if (!FBackground.isNull()) {
        if (FGradient) {
            DrawGradient(FColor, Qt::black);
        } else {
            FBackground.fill(FColor.rgb());
        }
        // Stretch wins over Center. Centring a 294x134 picture in a 317x143 box puts it at 11, 4,
        // the integer halves of 23 and 9.
        if (FImage.width() != 0 && FImage.height() != 0) {
            QRect target;
            if (FStretch)
                target = FBackground.rect();
            else if (FCenter)
                target = QRect((width() - FImage.width()) / 2, (height() - FImage.height()) / 2,
                               FImage.width(), FImage.height());
            else
                target = QRect(0, 0, FImage.width(), FImage.height());
            QPainter p(&FBackground);
            p.drawImage(target, FImage);
        }
    }
    // The work picture restarts as a copy of the new background, so sprites composed on the old
    // one are drawn again on the next paint.
    FWork = FBackground.copy();
    update();
}

void TSpriteBox::DrawGradient(const QColor& From, const QColor& To) {
    if (FBackground.isNull())
        return;
    const QColor from = From.toRgb();
    const QColor to = To.toRgb();
    const int w = FBackground.width();
    const int h = FBackground.height();
    QPainter p(&FBackground);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 256; ++i) {
        // Band i covers rows MulDiv(i, h, 256) up to MulDiv(i + 1, h, 256). With h = 143, band 0
        // is row 0, and band 1 runs from row 1 to row 1, so it is empty and skipped. Boxes under
        // 256 rows skip some colour steps.
        const int top = MulDiv(i, h, 256);
        const int bottom = MulDiv(i + 1, h, 256);
        if (bottom <= top)
            continue;
        // Band i lies i/255 of the way from From to To, so band 0 is From and band 255 is exactly
        // To.
        const QColor band(from.red() + MulDiv(i, to.red() - from.red(), 255),
                          from.green() + MulDiv(i, to.green() - from.green(), 255),
                          from.blue() + MulDiv(i, to.blue() - from.blue(), 255));
        p.fillRect(QRect(0, top, w, bottom - top), band);
    }
}

void TSpriteBox::DrawSprites(QPainter& Canvas) {
    // Handlers may add or remove children; walk a snapshot of the sprites.
    QList<QPointer<TSprite>> sprites;
    // Only direct TSprite children are drawn. A QPointer entry turns null if a handler deletes its
    // sprite, which the checks after each handler call catch.
    for (QObject* control : children())
        if (auto* sprite = qobject_cast<TSprite*>(control))
            sprites << sprite;
    for (const QPointer<TSprite>& sprite : sprites) {
        // isEnabledTo skips a sprite that is disabled itself or through any parent up to the box.
        if (!sprite || !sprite->isEnabledTo(this))
            continue;
        if (FBeforeSprtMove)
            FBeforeSprtMove(sprite);
        if (!sprite)
            continue;
        // The background is restored over the position before DoMove, and the sprite is composed
        // at the position after it.
        const QPoint old = sprite->DrawPos();
        sprite->DoMove();
        if (!sprite)
            continue;
        const QPoint now = sprite->DrawPos();
        const int w = sprite->width();
        const int h = sprite->height();
        // The old rectangle, widened to the left and top only.
        const QRect restore(old.x() - 2, old.y() - 2, w + 2, h + 2);
        CopyRect(FWork, FBackground, restore);
        // ANDing the mask keeps the background where the mask is white and clears it to black
        // where the mask is black. ORing the picture then puts the sprite's colours into those
        // cleared pixels.
        Combine(FWork, now, sprite->AndImage(), w, h, QPainter::RasterOp_SourceAndDestination);
        Combine(FWork, now, sprite->OrImage(), w, h, QPainter::RasterOp_SourceOrDestination);
        const QRect shown = restore & FWork.rect();
        if (!shown.isEmpty()) {
            Canvas.save();
            Canvas.setCompositionMode(QPainter::CompositionMode_Source);
            Canvas.drawImage(shown.topLeft(), FWork, shown);
            Canvas.restore();
        }
        if (FAfterSprtMove)
            FAfterSprtMove(sprite);
    }
}

void TSpriteBox::Paint(QPainter& Canvas) {
    // Before the box has a size, the background is null and the plain colour is used.
    if (FBackground.isNull())
        Canvas.fillRect(rect(), FColor);
    else
        Canvas.drawImage(rect(), FBackground);
    DrawSprites(Canvas);
}

void TSpriteBox::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    Paint(canvas);
}

void TSpriteBox::resizeEvent(QResizeEvent*) {
    UpdateBackground();
}

void TSpriteBox::mousePressEvent(QMouseEvent* event) {
    // Any other button clears a pending press. A left press, then a right press, then a left
    // release is therefore no click.
    FPressed = event->button() == Qt::LeftButton;
}

void TSpriteBox::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the box, so dragging off before letting go cancels the click.
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        emit Click();
}

void TSpriteBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace brindle
