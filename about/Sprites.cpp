// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/Sprites.h"

namespace brindle {

TCustomSprite::TCustomSprite(QWidget* AOwner) : QWidget(AOwner) {
    resize(60, 60);
}

TCustomSprite::~TCustomSprite() = default;

void TCustomSprite::SetAndImage(const QImage& Value) {
    // Both pictures are kept as 32-bit RGB so that the sprite box's raster operations combine them
    // bitwise with its RGB32 work picture.
    FAndImage = Value.isNull() ? QImage() : Value.convertToFormat(QImage::Format_RGB32);
    // The control keeps its place and takes the new picture's size, unless SetBounds keeps the
    // mask's size instead.
    SetBounds(x(), y(), FAndImage.width(), FAndImage.height());
    update();
}

void TCustomSprite::SetOrImage(const QImage& Value) {
    FOrImage = Value.isNull() ? QImage() : Value.convertToFormat(QImage::Format_RGB32);
    SetBounds(x(), y(), FOrImage.width(), FOrImage.height());
    update();
}

void TCustomSprite::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The mask's size wins. A later SetOrImage of a different size leaves the control at the
    // mask's size.
    if (FAndImage.width() > 0 && FAndImage.height() > 0) {
        AWidth = FAndImage.width();
        AHeight = FAndImage.height();
    }
    setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TCustomSprite::paintEvent(QPaintEvent*) {
    // The sprite box composes every sprite into its own picture.
}

TSprite::TSprite(QWidget* AOwner) : TCustomSprite(AOwner) {}

void TSprite::SetVX(int Value) {
    // Values outside -1 to 1 are dropped without firing OnBounce.
    if (Value < -1 || Value > 1)
        return;
    FVX = Value;
    if (FOnBounce)
        FOnBounce(this);
}

void TSprite::SetVY(int Value) {
    if (Value < -1 || Value > 1)
        return;
    FVY = Value;
    if (FOnBounce)
        FOnBounce(this);
}

void TSprite::Loaded() {
    Fx = x();
    Fy = y();
}

void TSprite::DoMove() {
    // Bounds start at the drawing position, not at the control's place, with the control's size.
    // Without an OnMove handler the position stays as it is.
    QRect Bounds(Fx, Fy, width(), height());
    if (FOnMove)
        FOnMove(this, Bounds);
    Fx = Bounds.left();
    Fy = Bounds.top();
}

} // namespace brindle
