// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameWindow.h"

#include <QtTest>

class FrameSmokeTest : public QObject {
    Q_OBJECT
private slots:
    // The main frame window, once shown, carries the program's title as its window title.
    void framesTitle() {
        brindle::TFrameForm frame;
        frame.show();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Brindle Html Editor"));
    }
};

QTEST_MAIN(FrameSmokeTest)
#include "frame_smoke_test.moc"
