// SPDX-License-Identifier: GPL-3.0-or-later
// View > Font... and Classic font sizes: one font for the whole document, chosen by the
// user and remembered, the colouring giving colour and style only.
#include "app_support.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QMdiArea>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

using namespace brindle;
using namespace brindle::test;

namespace {

// The font properties the formats of the laid-out first line set: families and point
// sizes, and whether any range is bold.
struct LineFormats {
    bool family = false;
    bool size = false;
    bool bold = false;
    bool coloured = false;
};

LineFormats FirstLine(ui::TRichEdit* editor) {
    editor->viewport()->repaint();
    LineFormats seen;
    for (const QTextLayout::FormatRange& r : editor->document()->begin().layout()->formats()) {
        seen.family |= r.format.hasProperty(QTextFormat::FontFamilies);
        seen.size |= r.format.hasProperty(QTextFormat::FontPointSize);
        seen.bold |= r.format.fontWeight() == QFont::Bold;
        seen.coloured |= r.format.hasProperty(QTextFormat::ForegroundBrush);
    }
    return seen;
}

} // namespace

class AppViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FDir;
    QString FPage;

    TEditForm* OpenPage() {
        TEditForm* form = FrameForm->CreateEditForm();
        form->OpenFile(FPage);
        return form;
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        FPage = FDir.filePath(QStringLiteral("page.htm"));
        QVERIFY(WriteBytes(FPage, "<P>Some <B>text</B> &amp; more</P>\r\n<!-- note -->\r\n"));
    }

    void cleanup() {
        EndProgram();
        QFile::remove(TPreferences::FileName());
    }

    void documentsShowTheSystemFixedFontWithColoursOnly() {
        StartProgram();
        TEditForm* form = OpenPage();
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(form->Editor->font().family(), fixed.family());
        QCOMPARE(form->Editor->font().pointSizeF(), fixed.pointSizeF());
        const LineFormats seen = FirstLine(form->Editor);
        QVERIFY(seen.bold && seen.coloured);
        QVERIFY(!seen.family);
        QVERIFY(!seen.size);
        // Typed text is in the same font: the window's defaults change only its style.
        QCOMPARE(QFontInfo(form->Editor->font()).family(), QFontInfo(fixed).family());
    }

    void fontChosenInTheViewMenuAppliesToEveryDocumentAndIsRemembered() {
        ScriptedDialogs dialogs;
        StartProgram();
        TEditForm* first = OpenPage();
        // Any installed family other than the one the documents start in.
        const QString fixedFamily =
            QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
        QString chosen;
        for (const QString& family : QFontDatabase::families())
            if (family != fixedFamily && !family.contains(u'[') &&
                !QFontDatabase::isPrivateFamily(family)) {
                chosen = family;
                break;
            }
        QVERIFY(!chosen.isEmpty());
        QFont offered;
        dialogs.execAnswers.push_back([&offered, &chosen](QDialog* d) {
            auto* fd = qobject_cast<QFontDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            offered = fd->currentFont();
            fd->setCurrentFont(QFont(chosen, 15));
            return int(QDialog::Accepted);
        });
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Font...")));
        QCOMPARE(offered.family().toLower(),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toLower());
        QCOMPARE(first->Editor->font().family(), chosen);
        QCOMPARE(first->Editor->font().pointSizeF(), 15.0);
        QVERIFY(!FirstLine(first->Editor).size);
        TEditForm* second = OpenPage();
        QCOMPARE(second->Editor->font().family(), chosen);
        QVERIFY(EndProgram());
        // The recent-files file keeps its own format.
        QVERIFY(!ReadBytes(TFrameForm::SettingsFile()).contains("Font"));

        StartProgram();
        TEditForm* again = OpenPage();
        QCOMPARE(again->Editor->font().family(), chosen);
        QCOMPARE(again->Editor->font().pointSizeF(), 15.0);
    }

    void frameOpensAt80PercentCentredThenWhereItWasLeft() {
        StartProgram();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(FrameForm->size(), QSize(area.width() * 4 / 5, area.height() * 4 / 5));
        QCOMPARE(FrameForm->geometry().center(), area.center());
        FrameForm->resize(500, 400);
        QVERIFY(EndProgram());
        QCOMPARE(ReadBytes(TFrameForm::SettingsFile()),
                 QByteArray("[Recent Files]\n0=\n1=\n2=\n3=\n4=\n"));
        StartProgram();
        QCOMPARE(FrameForm->size(), QSize(500, 400));
    }

    void tabbedModeIsAToggleRememberedAndTheArrangementsLeaveIt() {
        StartProgram();
        auto* area = FrameForm->findChild<QMdiArea*>(QStringLiteral("MDIClient"));
        QCOMPARE(area->viewMode(), QMdiArea::SubWindowView);
        OpenPage();
        OpenPage();
        QVERIFY(ChooseMenu(QStringLiteral("&Window"), QStringLiteral("Ta&bbed")));
        QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
        QVERIFY(FrameForm->Tabbed1->isChecked());
        QVERIFY(EndProgram());

        StartProgram();
        area = FrameForm->findChild<QMdiArea*>(QStringLiteral("MDIClient"));
        QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
        OpenPage();
        OpenPage();
        QVERIFY(ChooseMenu(QStringLiteral("&Window"), QStringLiteral("&Cascade")));
        QCOMPARE(area->viewMode(), QMdiArea::SubWindowView);
        QVERIFY(!FrameForm->Tabbed1->isChecked());
        QVERIFY(EndProgram());
        StartProgram();
        QVERIFY(!FrameForm->Tabbed1->isChecked());
    }

    void classicFontSizesGiveBackTheColouringsSizes() {
        StartProgram();
        TEditForm* form = OpenPage();
        QVERIFY(!FirstLine(form->Editor).size);
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Classic font sizes")));
        QVERIFY(FrameForm->ClassicFontSizes1->isChecked());
        LineFormats seen = FirstLine(form->Editor);
        QVERIFY(seen.size);
        QVERIFY(!seen.family);
        QVERIFY(EndProgram());

        StartProgram();
        QVERIFY(FrameForm->ClassicFontSizes1->isChecked());
        form = OpenPage();
        QVERIFY(FirstLine(form->Editor).size);
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Classic font sizes")));
        QVERIFY(!FirstLine(form->Editor).size);
    }
};

QTEST_MAIN(AppViewTest)
#include "app_view_test.moc"
