// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/SpriteBox.h"
#include "about/Sprites.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

using brindle::TSprite;
using brindle::TSpriteBox;

namespace {

// Face is the box's background colour, and Red is a sprite colour. Marker prefills canvases, so
// any pixel the box leaves unpainted can be told apart.
const QRgb Face = qRgb(0x33, 0x66, 0x99);
const QRgb Marker = qRgb(0xFF, 0x00, 0xFF);
const QRgb Red = qRgb(0xE0, 0x10, 0x10);

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Builds an image from rows of colours.
QImage FromRows(const QList<QList<QRgb>>& rows) {
    // The width is taken from the first row, so every row must be as long as the first.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x]);
    return image;
}

// A sprite box of the given size and colour, as a form would have loaded it.
void Prepare(TSpriteBox& box, int w, int h, QRgb colour) {
    // Loaded() comes last, after size and colour, as it would after a form has loaded. The
    // background image is built from them at that point.
    box.resize(w, h);
    box.SetColor(QColor::fromRgb(colour));
    box.Loaded();
}

// A solid w x h sprite of one colour at left, top, loaded with its form.
TSprite* SolidSprite(TSpriteBox& box, int left, int top, int w, int h, QRgb colour) {
    // An all-black AND image makes every pixel opaque, so the sprite shows the OR image's colour
    // unchanged.
    auto* sprite = new TSprite(&box);
    sprite->SetAndImage(Filled(w, h, qRgb(0, 0, 0)));
    sprite->SetOrImage(Filled(w, h, colour));
    sprite->SetBounds(left, top, w, h);
    sprite->Loaded();
    return sprite;
}

// What the box paints, through its own paint handler.
QImage Render(TSpriteBox& box) {
    // Any pixel left as Marker after render() was not painted by the box's paint handler.
    QImage canvas = Filled(box.width(), box.height(), Marker);
    box.render(&canvas);
    return canvas;
}

// Alpha is dropped, so comparisons are on RGB alone and failures print readable colours.
QString Hex(QRgb c) {
    return QString::asprintf("#%06x", c & 0xFFFFFF);
}

} // namespace

class SpritesTest : public QObject {
    Q_OBJECT
private slots:
    // A sprite starts at 60x60. The OR image sets the size only while there is no AND image. Once
    // the mask is set, its size wins, and SetBounds keeps only the left and top.
    void sizeFollowsAndImage() {
        TSpriteBox box;
        TSprite sprite(&box);
        QCOMPARE(sprite.size(), QSize(60, 60));
        QCOMPARE(sprite.DrawPos(), QPoint(0, 0));

        sprite.SetBounds(1, 2, 30, 40);
        QCOMPARE(sprite.geometry(), QRect(1, 2, 30, 40));
        sprite.SetOrImage(Filled(9, 5, Red)); // no mask yet: the picture gives the size
        QCOMPARE(sprite.geometry(), QRect(1, 2, 9, 5));

        sprite.SetAndImage(Filled(5, 7, 0));
        QCOMPARE(sprite.geometry(), QRect(1, 2, 5, 7));
        sprite.SetBounds(3, 4, 100, 100);
        QCOMPARE(sprite.geometry(), QRect(3, 4, 5, 7));
        sprite.SetOrImage(Filled(9, 9, Red));
        QCOMPARE(sprite.size(), QSize(5, 7));
    }

    // Once a bounce handler is set, 2, -2 and 5 are dropped and leave the old value. Each accepted
    // set, even of the same value, calls the handler once.
    void velocitiesAcceptOnlyMinusOneToOne() {
        TSprite sprite;
        QCOMPARE(sprite.VX(), 0);
        QCOMPARE(sprite.VY(), 0);
        sprite.SetVX(1); // no handler: just stored
        QCOMPARE(sprite.VX(), 1);

        int bounces = 0;
        sprite.SetOnBounce([&](QObject* sender) {
            QCOMPARE(sender, &sprite);
            ++bounces;
        });
        sprite.SetVX(2);
        sprite.SetVX(-2);
        sprite.SetVY(5);
        QCOMPARE(sprite.VX(), 1);
        QCOMPARE(sprite.VY(), 0);
        QCOMPARE(bounces, 0);

        sprite.SetVX(-1);
        QCOMPARE(sprite.VX(), -1);
        QCOMPARE(bounces, 1);
        sprite.SetVX(-1); // the same value is reported again
        QCOMPARE(bounces, 2);
        sprite.SetVY(1);
        QCOMPARE(sprite.VY(), 1);
        QCOMPARE(bounces, 3);
    }

    // DrawPos stays at 0,0 until Loaded(). DoMove offers the handler DrawPos with the control's
    // size, then keeps only the left and top it gets back. This is why the second offer is
    // 20,30,8,9 and not 1x1.
    void doMoveTakesTheNewLeftAndTop() {
        TSpriteBox box;
        TSprite sprite(&box);
        sprite.SetBounds(5, 6, 8, 9);
        QCOMPARE(sprite.DrawPos(), QPoint(0, 0)); // created in code: not yet loaded
        sprite.Loaded();
        QCOMPARE(sprite.DrawPos(), QPoint(5, 6));

        sprite.DoMove(); // no handler: stays
        QCOMPARE(sprite.DrawPos(), QPoint(5, 6));

        QRect offered;
        sprite.SetOnMove([&](TSprite* sender, QRect& bounds) {
            QCOMPARE(sender, &sprite);
            offered = bounds;
            bounds = QRect(20, 30, 1, 1);
        });
        sprite.DoMove();
        QCOMPARE(offered, QRect(5, 6, 8, 9));
        QCOMPARE(sprite.DrawPos(), QPoint(20, 30));
        QCOMPARE(sprite.geometry(), QRect(5, 6, 8, 9)); // the control itself does not move
        sprite.DoMove();
        QCOMPARE(offered, QRect(20, 30, 8, 9));
    }

    // Heights are picked against the 256 bands: fewer rows, exactly one or two rows a band, and
    // 100, where band edges must round.
    void gradientBands_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QRgb>("from");
        QTest::newRow("black stays black") << 40 << qRgb(0, 0, 0);
        QTest::newRow("white, one row a band") << 256 << qRgb(255, 255, 255);
        QTest::newRow("white, two rows a band") << 512 << qRgb(255, 255, 255);
        QTest::newRow("white, rounded band edges") << 100 << qRgb(255, 255, 255);
        QTest::newRow("colour, fewer rows than bands") << 37 << qRgb(200, 100, 50);
        QTest::newRow("colour, one row a band") << 256 << qRgb(200, 100, 50);
    }
    void gradientBands() {
        QFETCH(int, height);
        QFETCH(QRgb, from);
        TSpriteBox box;
        box.SetGradient(true);
        Prepare(box, 3, height, from);
        const QImage& bg = box.BackgroundImage();
        QCOMPARE(bg.size(), QSize(3, height));

        // Band i covers rows round(i * h / 256) up to round((i + 1) * h / 256); its channels
        // run from the start colour to black in steps rounded to the nearest value.
        auto rowOf = [&](int i) { return int(std::lround(double(i) * height / 256)); };
        // For example, start 200 at band 1 gives -200/255 = -0.78, which rounds to -1, giving 199.
        // At band 128, -100.39 gives 100. At band 255 every channel reaches 0.
        auto channel = [](int start, int i) {
            return start + int(std::lround(-start * i / 255.0));
        };
        for (int i = 0; i < 256; ++i) {
            const QRgb expected =
                qRgb(channel(qRed(from), i), channel(qGreen(from), i), channel(qBlue(from), i));
            // With height 100, band 0 spans rows 0 to round(0.39) = 0 and covers nothing. Band 1
            // then takes row 0.
            for (int y = rowOf(i); y < rowOf(i + 1); ++y)
                for (int x = 0; x < 3; ++x)
                    QVERIFY2(bg.pixel(x, y) == expected,
                             qPrintable(QStringLiteral("row %1 band %2: %3, expected %4")
                                            .arg(y)
                                            .arg(i)
                                            .arg(Hex(bg.pixel(x, y)), Hex(expected))));
        }
        // From 256 rows up, every band has at least one row. So row 0 is band 0, the start colour,
        // and the last row is band 255, black.
        if (height >= 256) { // shorter boxes lose some bands, the first and last among them
            QCOMPARE(Hex(bg.pixel(0, 0)), Hex(from));
            QCOMPARE(Hex(bg.pixel(0, height - 1)), Hex(qRgb(0, 0, 0)));
        }
        if (height == 256 && from == qRgb(200, 100, 50)) {
            QCOMPARE(Hex(bg.pixel(1, 1)), Hex(qRgb(199, 100, 50))); // -0.78 rounds to -1
            QCOMPARE(Hex(bg.pixel(1, 128)), Hex(qRgb(100, 50, 25)));
        }
        // With no sprites drawn, the work image is a copy of the background.
        QCOMPARE(box.WorkImage(), bg);
    }

    void pictureIsPlaced_data() {
        QTest::addColumn<QSize>("boxSize");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QPoint>("at"); // where the picture's top left lands, unstretched
        // Centring truncates: (11 - 4) / 2 = 3 and (7 - 2) / 2 = 2. When the picture is larger,
        // (10 - 15) / 2 gives -2 and (6 - 9) / 2 gives -1, rounding toward zero.
        QTest::newRow("centred") << QSize(11, 7) << QSize(4, 2) << true << false << QPoint(3, 2);
        QTest::newRow("centred, larger than the box")
            << QSize(10, 6) << QSize(15, 9) << true << false << QPoint(-2, -1);
        QTest::newRow("at the origin")
            << QSize(11, 7) << QSize(4, 2) << false << false << QPoint(0, 0);
        QTest::newRow("stretch wins over centre")
            << QSize(8, 6) << QSize(4, 3) << true << true << QPoint(0, 0);
    }
    void pictureIsPlaced() {
        QFETCH(QSize, boxSize);
        QFETCH(QSize, pictureSize);
        QFETCH(bool, center);
        QFETCH(bool, stretch);
        QFETCH(QPoint, at);
        // Every pixel gets its own colour, so a placement off by one pixel fails the comparison.
        QImage picture(pictureSize, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(10 + 15 * x, 10 + 20 * y, 77));

        TSpriteBox box;
        box.SetCenter(center);
        box.SetStretch(stretch);
        Prepare(box, boxSize.width(), boxSize.height(), Face);
        box.SetImage(picture);

        const QImage& bg = box.BackgroundImage();
        for (int y = 0; y < boxSize.height(); ++y) {
            for (int x = 0; x < boxSize.width(); ++x) {
                QPoint p(x - at.x(), y - at.y());
                // The 4x3 picture stretched to 8x6 maps each source pixel to a 2x2 block.
                if (stretch) // exactly twice the size here
                    p = QPoint(x / 2, y / 2);
                // Wherever the picture does not reach, the face colour shows.
                const QRgb expected = picture.rect().contains(p) ? picture.pixel(p) : Face;
                QVERIFY2(bg.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QCOMPARE(Render(box), bg); // no sprites: the screen shows the background
    }

    // The box sits in a shown form and Loaded() is never called. A resize alone must rebuild both
    // images at the new size.
    void resizeRebuildsTheBackground() {
        QWidget form;
        TSpriteBox box(&form);
        box.SetColor(QColor::fromRgb(Face));
        form.show();
        box.resize(30, 20);
        QCOMPARE(box.BackgroundImage().size(), QSize(30, 20));
        QCOMPARE(box.WorkImage().pixel(29, 19), Face);
    }

    // Each channel on screen is (background AND mask) OR picture. At 7,4 that gives 0x03, 0x62,
    // 0x9D from the face 0x33, 0x66, 0x99. At 6,5 the white mask still lets the OR picture's 0x40
    // into red, giving 0x73.
    void maskedSpriteOverBackground() {
        const QRgb k = qRgb(0, 0, 0);
        const QRgb w = qRgb(255, 255, 255);
        // Black: opaque; white: transparent; the coloured mask pixel keeps some bits only.
        const QImage andImage = FromRows({{k, w, qRgb(0x0F, 0xF0, 0xFF)}, {k, w, k}});
        const QImage orImage = FromRows({{qRgb(0xC0, 0x10, 0x20), k, qRgb(0x01, 0x02, 0x04)},
                                         {qRgb(0x11, 0x22, 0x33), qRgb(0x40, 0x00, 0x00), k}});
        TSpriteBox box;
        Prepare(box, 20, 12, Face);
        auto* sprite = new TSprite(&box);
        sprite->SetAndImage(andImage);
        sprite->SetOrImage(orImage);
        sprite->SetBounds(5, 4, 3, 2);
        sprite->Loaded();

        const QImage screen = Render(box);
        const QRect area(5, 4, 3, 2);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                QRgb expected = Face;
                if (area.contains(x, y)) {
                    const QPoint p(x - 5, y - 4);
                    expected =
                        qRgb((qRed(Face) & qRed(andImage.pixel(p))) | qRed(orImage.pixel(p)),
                             (qGreen(Face) & qGreen(andImage.pixel(p))) | qGreen(orImage.pixel(p)),
                             (qBlue(Face) & qBlue(andImage.pixel(p))) | qBlue(orImage.pixel(p)));
                }
                QVERIFY2(screen.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("pixel %1,%2: %3, expected %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(Hex(screen.pixel(x, y)), Hex(expected))));
            }
        }
        // The opaque pixels show the picture alone, the transparent one the face colour.
        QCOMPARE(Hex(screen.pixel(5, 4)), Hex(qRgb(0xC0, 0x10, 0x20)));
        QCOMPARE(Hex(screen.pixel(6, 4)), Hex(Face));
        QCOMPARE(screen, box.WorkImage());
        QCOMPARE(box.BackgroundImage(), Filled(20, 12, Face)); // never drawn on
    }

    void restoreRectangleIsWidenedLeftAndTop() {
        TSpriteBox box;
        Prepare(box, 30, 20, Face);
        TSprite* sprite = SolidSprite(box, 10, 8, 4, 3, Red);
        // Each DrawSprites call moves the sprite 3 right and 1 down.
        sprite->SetOnMove([](TSprite*, QRect& bounds) { bounds.translate(3, 1); });

        struct Step {
            QPoint from, to;
        };
        for (const Step& step : {Step{{10, 8}, {13, 9}}, Step{{13, 9}, {16, 10}}}) {
            QImage canvas = Filled(30, 20, Marker);
            {
                // The painter is scoped so it finishes before the canvas is read.
                QPainter p(&canvas);
                box.DrawSprites(p);
            }
            QCOMPARE(sprite->DrawPos(), step.to);
            const QRect drawn(step.to, QSize(4, 3));
            // For the first step, from 10,8 the screen gets 8,6 to 13,10. That is the old 4x3
            // rectangle with 2 pixels added to the left and top, ending at the old sprite's last
            // column and row.
            const QRect shown(step.from - QPoint(2, 2), QSize(6, 5));
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 30; ++x) {
                    // The work picture holds the sprite at its new place only; the old one
                    // has been restored from the background.
                    const QRgb work = drawn.contains(x, y) ? Red : Face;
                    QVERIFY2(box.WorkImage().pixel(x, y) == work,
                             qPrintable(QStringLiteral("work %1,%2").arg(x).arg(y)));
                    // The screen receives the old rectangle, 2 pixels wider to the left and
                    // top, not to the right or bottom.
                    const QRgb screen = shown.contains(x, y) ? work : Marker;
                    QVERIFY2(canvas.pixel(x, y) == screen,
                             qPrintable(QStringLiteral("screen %1,%2").arg(x).arg(y)));
                }
            }
            QCOMPARE(canvas.pixel(step.from - QPoint(2, 2)), Face);
            // These pixels are just past the old sprite's right and bottom edges, outside the
            // widened rectangle.
            QCOMPARE(canvas.pixel(step.from + QPoint(4, 0)), Marker);
            QCOMPARE(canvas.pixel(step.from + QPoint(0, 3)), Marker);
        }
    }

    // The before and after handlers wrap each enabled sprite's move, hidden ones included. A
    // disabled sprite gets no handler calls, no move and no drawing, and a child widget that is
    // not a sprite is skipped.
    void onlyEnabledSpritesMoveAndDraw() {
        TSpriteBox box;
        Prepare(box, 40, 10, Face);
        QStringList log;
        box.SetBeforeSprtMove([&](QObject* s) { log << "before " + s->objectName(); });
        box.SetAfterSprtMove([&](QObject* s) { log << "after " + s->objectName(); });
        new QWidget(&box); // not a sprite: left to ordinary painting

        struct Case {
            const char* name;
            bool enabled, visible;
            QRgb colour;
        };
        const Case cases[] = {{"shown", true, true, qRgb(0xFF, 0, 0)},
                              {"disabled", false, true, qRgb(0, 0xFF, 0)},
                              {"hidden", true, false, qRgb(0, 0, 0xFF)}};
        QList<TSprite*> sprites;
        int left = 1;
        for (const Case& c : cases) {
            TSprite* s = SolidSprite(box, left, 2, 3, 3, c.colour);
            s->setObjectName(c.name);
            s->setEnabled(c.enabled);
            s->setVisible(c.visible);
            s->SetOnMove([&log](TSprite* sender, QRect& bounds) {
                log << "move " + sender->objectName();
                bounds.translate(1, 1);
            });
            sprites << s;
            left += 12;
        }

        const QImage screen = Render(box);
        QCOMPARE(log, QStringList({"before shown", "move shown", "after shown", "before hidden",
                                   "move hidden", "after hidden"}));
        // The shown sprite goes from 1,2 to 2,3 and the hidden one from 25,2 to 26,3. The disabled
        // one keeps the 13,2 it got from Loaded().
        QCOMPARE(sprites[0]->DrawPos(), QPoint(2, 3));
        QCOMPARE(sprites[1]->DrawPos(), QPoint(13, 2));
        QCOMPARE(sprites[2]->DrawPos(), QPoint(26, 3));
        const QImage& work = box.WorkImage();
        QCOMPARE(Hex(work.pixel(2, 3)), Hex(qRgb(0xFF, 0, 0)));
        QCOMPARE(Hex(work.pixel(13, 2)), Hex(Face)); // disabled: never drawn
        QCOMPARE(Hex(work.pixel(14, 3)), Hex(Face));
        QCOMPARE(Hex(work.pixel(26, 3)), Hex(qRgb(0, 0, 0xFF))); // hidden but drawn
        // The screen shows the old rectangles, which overlap the new ones here.
        QCOMPARE(Hex(screen.pixel(3, 4)), Hex(qRgb(0xFF, 0, 0)));
        QCOMPARE(Hex(screen.pixel(27, 4)), Hex(qRgb(0, 0, 0xFF)));
        // The disabled sprite's pixels keep the face colour on screen as well as in the work
        // image.
        QCOMPARE(Hex(screen.pixel(14, 3)), Hex(Face));
    }
};

QTEST_MAIN(SpritesTest)
#include "sprites_test.moc"
