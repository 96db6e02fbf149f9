// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ToolbarIcons.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Share of the pixels of an image that are not transparent.
double Coverage(const QImage& image) {
    // Counts the pixels whose alpha is above zero. The share is that count divided by width times
    // height. For example, 64 opaque pixels in a 16 by 16 image give 0.25.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    }
    return double(opaque) / (image.width() * image.height());
}

} // namespace

class ToolbarIconsTest : public QObject {
    Q_OBJECT
private slots:
    void everyButtonHasAPicture() {
        const QStringList names = brindle::ToolbarIconNames();
        // The names must come to this exact count and contain no repeats. Putting them into a QSet
        // would drop any repeat and make the sizes differ.
        QCOMPARE(names.size(), 12 + 21);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        for (const QString& name : names) {
            const QIcon icon = brindle::ToolbarIcon(name);
            QVERIFY2(!icon.isNull(), qPrintable(name));
            // Drawn from the vector picture at every size, not scaled from one bitmap.
            for (int size : {16, 30, 48, 96}) {
                const QImage image = icon.pixmap(QSize(size, size)).toImage();
                QCOMPARE(image.size(), QSize(size, size));
                const double covered = Coverage(image);
                QVERIFY2(
                    covered > 0.05 && covered < 1.0,
                    qPrintable(QStringLiteral("%1 at %2: %3").arg(name).arg(size).arg(covered)));
            }
        }
    }

    void unknownNamesGiveNoPicture() {
        // A name the icons do not know, and the empty name, must both give a null QIcon rather
        // than a placeholder picture.
        QVERIFY(brindle::ToolbarIcon(QStringLiteral("no-such-button")).isNull());
        QVERIFY(brindle::ToolbarIcon(QString()).isNull());
    }
};

QTEST_MAIN(ToolbarIconsTest)
#include "toolbaricons_test.moc"
