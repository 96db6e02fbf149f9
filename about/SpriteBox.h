// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite box: a control that paints a background and composes the sprites on it.
#pragma once

#include "about/Sprites.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

namespace brindle {

// Paints a plain colour or a vertical gradient from Color to black, with an optional
// picture over it, and draws the enabled TSprite children as masked pictures. There is no
// timer: each paint asks every sprite for its next position (TSprite::DoMove) and draws it.
//
// Two pictures back the drawing: the background (fill or gradient, then Image) and the
// work picture, a copy of the background on which the sprites are composed. Only each
// sprite's rectangle is restored from the background and copied to the screen.
class TSpriteBox : public QWidget {
    Q_OBJECT
public:
    explicit TSpriteBox(QWidget* AOwner = nullptr);
    ~TSpriteBox() override;

    // The optional background picture; setting it copies it and rebuilds the background.
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& Value);

    // Fill colour and the gradient's start colour (default black).
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    // Picture placement: centred (default), stretched over the box (wins over Center), or
    // at 0, 0 when neither is set.
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    // Whether the background runs from Color at the top to black at the bottom.
    bool Gradient() const { return FGradient; }
    void SetGradient(bool Value);

    // Fired around the moving and drawing of each sprite, with the sprite as Sender.
    void SetBeforeSprtMove(TSpriteNotifyEvent Value) { FBeforeSprtMove = std::move(Value); }
    void SetAfterSprtMove(TSpriteNotifyEvent Value) { FAfterSprtMove = std::move(Value); }

    // Called once the form holding the box is built.
    virtual void Loaded();

    // Rebuilds the background and the work picture at the box's size and repaints.
    void UpdateBackground();
    // Paints 256 horizontal bands over the background from colour From (top) to To (bottom).
    void DrawGradient(const QColor& From, const QColor& To);
    // Moves and composes every enabled sprite child, in child order, into the work picture,
    // and copies each one's previous rectangle (widened by 2 pixels to the left and top) to
    // Canvas, which paints the box.
    void DrawSprites(QPainter& Canvas);

    const QImage& BackgroundImage() const { return FBackground; }
    const QImage& WorkImage() const { return FWork; }

signals:
    void Click();
    void DblClick();

protected:
    // Draws the background over the whole box, then the sprites.
    virtual void Paint(QPainter& Canvas);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage FImage;
    QImage FBackground;
    QImage FWork;
    QColor FColor = Qt::black;
    bool FCenter = true;
    bool FStretch = false;
    bool FGradient = false;
    bool FPressed = false;
    TSpriteNotifyEvent FBeforeSprtMove;
    TSpriteNotifyEvent FAfterSprtMove;
};

} // namespace brindle
