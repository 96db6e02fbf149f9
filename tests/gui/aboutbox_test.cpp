// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutBox.h"
#include "about/AboutDialog.h"
#include "about/SpriteBox.h"
#include "about/Sprites.h"
#include "platform/Testing.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using brindle::TAboutDlg;
using brindle::TyfAboutBox;

namespace {

// Sends a pointer move, without buttons, to a point inside w.
void MoveOver(QWidget* w) {
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

Qt::CursorShape ScreenCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Runs Execute with the about box answered by answer; returns Execute's result.
bool Run(TAboutDlg& dlg, std::function<int(TyfAboutBox*)> answer) {
    // One answer is queued for the about box; a leftover answer or a nonzero unexpected count
    // after Execute means the box was not shown exactly once, and the test fails.
    brindle::test::ScriptedDialogs dialogs;
    dialogs.execAnswers.push_back([&](QDialog* d) {
        // A dialog that is not the about box is rejected without calling answer.
        auto* box = qobject_cast<TyfAboutBox*>(d);
        if (!box)
            return int(QDialog::Rejected);
        return answer(box);
    });
    const bool result = dlg.Execute();
    if (dialogs.unexpected != 0 || !dialogs.execAnswers.empty())
        QTest::qFail("the about box was not shown exactly once", __FILE__, __LINE__);
    return result;
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void executeFillsTheBox_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("copyrightLine");
        QTest::newRow("the program's texts, OK")
            << "Brindle Html Editor" << QStringLiteral("\u00a9 2025") << int(QDialog::Accepted)
            << "Brindle Html Editor version 1.0.1.4"
            << QStringLiteral("\u00a9 2025 the Brindle developers");
        QTest::newRow("empty texts, close box")
            << ""
            << "" << int(QDialog::Rejected) << " version 1.0.1.4"
            << "the Brindle developers";
        // The percent signs and %1, %2, %s must come through verbatim, so the texts are taken
        // literally and not as format patterns.
        QTest::newRow("title with format markers")
            << "50% %1 %2"
            << "(c) %s" << int(QDialog::Accepted) << "50% %1 %2 version 1.0.1.4"
            << "(c) %s the Brindle developers";
    }
    void executeFillsTheBox() {
        QFETCH(QString, title);
        QFETCH(QString, copyright);
        QFETCH(int, answer);
        QFETCH(QString, nameLine);
        QFETCH(QString, copyrightLine);

        TAboutDlg dlg;
        QCOMPARE(dlg.Title(), QString());
        dlg.SetTitle(title);
        dlg.SetCopyright(copyright);
        dlg.SetWebPage(QStringLiteral("https://example.org/brindle"));
        QPointer<TyfAboutBox> shown;
        const bool result = Run(dlg, [&](TyfAboutBox* box) {
            shown = box;
            // QCOMPARE and QVERIFY return from the enclosing function on failure, which needs a
            // void function, so the checks sit in an inner lambda while the outer one returns the
            // int answer.
            [&] {
                QCOMPARE(brindle::yfAboutBox, box);
                QCOMPARE(box->windowTitle(), QStringLiteral("About"));
                QCOMPARE(box->ProductName->text(), nameLine);
                QCOMPARE(box->Copyright->text(), copyrightLine);
                QCOMPARE(box->TimeStamp->text(), TAboutDlg::TimeStampText());
                QVERIFY(!box->TimeStamp->text().isEmpty());
                QCOMPARE(box->WebPage->text(), QStringLiteral("https://example.org/brindle"));
                QVERIFY(box->OKButton->isDefault());
            }();
            return answer;
        });
        // Execute gives true only for an Accepted answer, so Rejected in the second row must give
        // false.
        QCOMPARE(result, answer == QDialog::Accepted);
        // The QPointer turns null once the box is deleted, so this proves Execute destroyed the
        // box whichever answer closed it.
        QVERIFY(shown.isNull()); // destroyed after either way out
        QCOMPARE(brindle::yfAboutBox, nullptr);
    }

    void programTextsAndLogo() {
        std::unique_ptr<TAboutDlg> dlg(brindle::NewAboutDlg1(nullptr));
        QImage andImage, orImage;
        QRect spriteBounds;
        QString nameLine;
        // The values are copied out while the box is alive, because it is gone once Run returns.
        Run(*dlg, [&](TyfAboutBox* box) {
            nameLine = box->ProductName->text();
            andImage = box->Sprite1->AndImage();
            orImage = box->Sprite1->OrImage();
            spriteBounds = box->Sprite1->geometry();
            return int(QDialog::Accepted);
        });
        QCOMPARE(nameLine, QStringLiteral("Brindle Html Editor version 1.0.1.4"));
        QVERIFY(dlg->WebPage().startsWith(QStringLiteral("https://")));
        QCOMPARE(spriteBounds, QRect(11, 4, 294, 134));

        // The logo is a mask pair: the mask black or white only, the picture black wherever
        // the mask lets the background through, and something to see.
        QCOMPARE(andImage.size(), QSize(294, 134));
        QCOMPARE(orImage.size(), QSize(294, 134));
        // Opaque counts the mask pixels that are black (0), meaning the picture shows there and
        // not the background.
        int opaque = 0;
        for (int y = 0; y < 134; ++y) {
            for (int x = 0; x < 294; ++x) {
                // Masking with 0xFFFFFF drops the alpha byte, so only the colour is compared.
                const QRgb m = andImage.pixel(x, y) & 0xFFFFFF;
                QVERIFY(m == 0 || m == 0xFFFFFF);
                if (m == 0)
                    ++opaque;
                else
                    QCOMPARE(orImage.pixel(x, y) & 0xFFFFFF, 0u);
            }
        }
        // Of the 294 × 134 = 39396 pixels, more than 19698 must be opaque, and at least one must
        // let the background through.
        QVERIFY(opaque > 294 * 134 / 2);
        QVERIFY(opaque < 294 * 134);
    }

    void linkOpensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Only http and https addresses that name a host open, whatever the case of the scheme;
        // every other row expects nothing opened.
        QTest::newRow("https") << "https://example.org/brindle" << true;
        QTest::newRow("http, capitals") << "HTTP://Example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("file on a host") << "file://server/etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.org/brindle" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("program") << "/usr/bin/xterm" << false;
        QTest::newRow("no scheme") << "www.example.org" << false;
        QTest::newRow("no host") << "http:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void linkOpensOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // The recorder takes the place of the real opener, so a click is only logged; it is reset
        // to nullptr afterwards so later tests are not affected.
        brindle::testing::SetUrlOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        TAboutDlg dlg;
        dlg.SetWebPage(address);
        Run(dlg, [](TyfAboutBox* box) {
            box->show();
            // The point (2, 2) lies inside the link label, near its top-left corner.
            QTest::mouseClick(box->WebPage, Qt::LeftButton, {}, QPoint(2, 2));
            return int(QDialog::Accepted);
        });
        brindle::testing::SetUrlOpener(nullptr);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened[0], QUrl(address));
    }

    void handCursorOnlyOverTheLink() {
        // A cursor the frame had set before stays in force after the box closes.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        TAboutDlg dlg;
        QList<Qt::CursorShape> seen;
        const bool result = Run(dlg, [&](TyfAboutBox* box) {
            box->show();
            MoveOver(box->WebPage);
            seen << ScreenCursor();
            MoveOver(box->SpriteBox1); // the picture keeps the last cursor
            seen << ScreenCursor();
            MoveOver(box->Label1);
            seen << ScreenCursor();
            MoveOver(box->WebPage);
            MoveOver(box->Sprite1);
            seen << ScreenCursor();
            MoveOver(box->OKButton);
            seen << ScreenCursor();
            MoveOver(box->WebPage);
            QTest::keyClick(box, Qt::Key_Return); // closes with OK, pointer on the link
            return box->result();
        });
        QVERIFY(result);
        // The link gives a hand cursor, and the picture keeps the hand from before. The plain
        // label brings back the wait cursor. Going from the link to the sprite gives the hand
        // again, and the OK button brings back the wait cursor.
        QCOMPARE(seen,
                 QList<Qt::CursorShape>({Qt::PointingHandCursor, Qt::PointingHandCursor,
                                         Qt::WaitCursor, Qt::PointingHandCursor, Qt::WaitCursor}));
        // Even though the box closed with the pointer still on the link, the hand cursor it pushed
        // is gone.
        QCOMPARE(ScreenCursor(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        // Restoring once empties the override stack, which shows the box left no extra cursor
        // pushed on it.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void closeBoxReturnsFalse() {
        TAboutDlg dlg;
        const bool result = Run(dlg, [](TyfAboutBox* box) {
            box->show();
            // close() without OK leaves the result Rejected, so Execute must return false.
            box->close();
            return box->result();
        });
        QVERIFY(!result);
    }

    void dateTimeText_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("afternoon")
            << us << QDateTime(QDate(1999, 12, 31), QTime(12, 59, 58)) << "12/31/99 12:59:58 PM";
        // At exactly midnight only the date is written; one second later the time comes back with
        // it, in the locale's short two-digit-year format.
        QTest::newRow("midnight: date only")
            << us << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "3/5/24";
        QTest::newRow("a second past midnight")
            << us << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)) << "3/5/24 12:00:01 AM";
        // The German locale writes the date as dd.MM.yy and the time on a 24-hour clock with
        // leading zeros.
        QTest::newRow("german") << de << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))
                                << "05.03.24 07:08:09";
    }
    void dateTimeText() {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(TAboutDlg::DateTimeText(when, locale), text);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
