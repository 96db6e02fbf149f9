// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite controls: masked pictures placed on a sprite box, which moves and draws them.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>

namespace brindle {

class TSprite;

// Fired by TSprite::DoMove; the handler may move Bounds (only its left and top are used).
using TSpriteMoveEvent = std::function<void(TSprite* Sender, QRect& Bounds)>;
// A plain notification with the object concerned as Sender.
using TSpriteNotifyEvent = std::function<void(QObject* Sender)>;

// A windowless picture control for a sprite box. AndImage is the mask (black where the
// sprite is opaque, white where it is transparent), OrImage the picture (its colours where
// opaque, black elsewhere): ANDing the mask and then ORing the picture into a background
// lets the background show through the transparent parts. The sprite draws nothing itself
// while the program runs; its sprite box does all the drawing.
class TCustomSprite : public QWidget {
    Q_OBJECT
public:
    explicit TCustomSprite(QWidget* AOwner = nullptr);
    ~TCustomSprite() override;

    const QImage& AndImage() const { return FAndImage; }
    // Copies the picture and takes its size.
    void SetAndImage(const QImage& Value);
    const QImage& OrImage() const { return FOrImage; }
    // Copies the picture and takes its size, unless AndImage already fixes the size.
    void SetOrImage(const QImage& Value);

    // Moves and sizes the control. Once AndImage holds a picture, its size replaces the
    // requested one; the position is always taken as requested.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Works out the drawing position for the next frame.
    virtual void DoMove() = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FAndImage;
    QImage FOrImage;
};

// A sprite with a drawing position, velocities for move handlers, and events.
class TSprite : public TCustomSprite {
    Q_OBJECT
public:
    explicit TSprite(QWidget* AOwner = nullptr);

    // Where the box draws the sprite, in the box's client area. Starts at 0, 0; Loaded takes
    // it from the control's position, and afterwards only DoMove changes it.
    QPoint DrawPos() const { return {Fx, Fy}; }

    // Velocities for OnMove handlers, each -1, 0 or 1; the sprite box never reads them.
    // Other values are ignored; every accepted assignment fires OnBounce, also when the value
    // does not change, so a handler that reverses a sprite reports the bounce.
    int VX() const { return FVX; }
    void SetVX(int Value);
    int VY() const { return FVY; }
    void SetVY(int Value);

    const TSpriteMoveEvent& OnMove() const { return FOnMove; }
    void SetOnMove(TSpriteMoveEvent Value) { FOnMove = std::move(Value); }
    const TSpriteNotifyEvent& OnBounce() const { return FOnBounce; }
    void SetOnBounce(TSpriteNotifyEvent Value) { FOnBounce = std::move(Value); }

    // Called once the form holding the sprite is built: the drawing position becomes the
    // control's Left and Top.
    virtual void Loaded();

    // Offers the current bounds at the drawing position to OnMove and takes the new drawing
    // position from the left and top it hands back. The control itself stays where it is.
    void DoMove() override;

private:
    int Fx = 0;
    int Fy = 0;
    int FVX = 0;
    int FVY = 0;
    TSpriteMoveEvent FOnMove;
    TSpriteNotifyEvent FOnBounce;
};

} // namespace brindle
