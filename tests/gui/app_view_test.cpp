// SPDX-License-Identifier: GPL-3.0-or-later
// View > Font... and Classic font sizes: one font for the whole document, chosen by the
// user and remembered, the colouring giving colour and style only. View > Colours: the
// document's colours from a scheme, chosen or following the desktop, remembered.
#include "app_support.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QMdiArea>
#include <QPointer>
#include <QScopeGuard>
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

// The colour the laid-out line holding pos shows the character at pos in; the palette's text
// colour when no format colours it.
QColor ShownColour(ui::TRichEdit* editor, int pos) {
    editor->viewport()->repaint();
    const QTextBlock block = editor->document()->findBlock(pos);
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (pos - block.position() >= r.start && pos - block.position() < r.start + r.length &&
            r.format.hasProperty(QTextFormat::ForegroundBrush))
            return r.format.foreground().color();
    return editor->palette().color(QPalette::Text);
}

QColor Rgb(uint32_t rgb) {
    return QColor::fromRgb(rgb | 0xFF000000u);
}

QPalette DarkDesktop() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::HighlightedText, QColor(0x90, 0x90, 0x90));
    return p;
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

    // The View menu's toggles of what documents show besides their text reach every open
    // document and the next program run.
    void viewTogglesApplyToEveryDocumentAndAreRemembered() {
        StartProgram();
        TEditForm* first = OpenPage();
        ui::TViewOptions expected;
        expected.lineNumbers = expected.currentLine = expected.changeMarks = expected.folding =
            true;
        QVERIFY(first->Editor->ViewOptions() == expected);
        QVERIFY(first->Editor->Gutter()->width() > 0);
        TEditForm* second = OpenPage();
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Word wrap")));
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Show white &space")));
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Line &numbers")));
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Fol&ding")));
        expected.wordWrap = expected.lineNumbers = expected.folding = false;
        expected.whiteSpace = true;
        for (TEditForm* form : {first, second}) {
            QVERIFY(form->Editor->ViewOptions() == expected);
            QCOMPARE(form->Editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
        QVERIFY(EndProgram());

        StartProgram();
        QVERIFY(!FrameForm->WordWrap1->isChecked() && FrameForm->WhiteSpace1->isChecked());
        QVERIFY(!FrameForm->LineNumbers1->isChecked() && !FrameForm->Folding1->isChecked());
        QVERIFY(FrameForm->CurrentLine1->isChecked() && FrameForm->ChangeMarks1->isChecked());
        QVERIFY(OpenPage()->Editor->ViewOptions() == expected);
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

    // A switch of scheme on an edited, coloured page: every character keeps its role and its
    // classic format, the screen shows the scheme's colours, and neither the undo history nor
    // the modified flag moves; what leaves the program stays classic. Undo still works after.
    void coloursSwitchRecoloursWithoutTouchingTheDocument() {
        StartProgram();
        QVERIFY(FrameForm->ColoursAutomatic1->isChecked()); // the default
        TEditForm* form = OpenPage();
        QPointer<ui::TRichEdit> e = form->Editor;
        // A failure must not leave the program asking whether to save.
        const auto unmodified = qScopeGuard([e] {
            if (e)
                e->SetModified(false);
        });
        QCOMPARE(e->ColourScheme(), SchemeId::Classic); // the test platform's palette is light
        // "<P>Some <B>text</B> &amp; more</P>" then the comment; an end tag typed at the end.
        e->SetSelStart(e->TextLength());
        QTest::keyClicks(e, QStringLiteral("<i>x</i>"));
        e->CompleteLiveColouring();
        const int typed = e->TextLength() - 4; // in "</i>"
        struct Place {
            int pos;
            ColourRole role;
        };
        const Place places[] = {{1, ColourRole::Tag},      {4, ColourRole::Text},
                                {15, ColourRole::EndTag},  {20, ColourRole::Entity},
                                {38, ColourRole::Comment}, {typed, ColourRole::EndTag}};
        std::vector<TextFormat> formats;
        for (const Place& p : places) {
            QCOMPARE(e->RoleAt(p.pos), p.role);
            formats.push_back(e->FormatAt(p.pos));
            QCOMPARE(ShownColour(e, p.pos), Rgb(formats.back().color));
        }
        const int steps = e->document()->availableUndoSteps();
        QVERIFY(steps > 0 && e->Modified());
        const std::string rtf = e->DocumentRtf();

        FrameForm->ColoursDark1->trigger();
        QVERIFY(FrameForm->ColoursDark1->isChecked());
        QCOMPARE(e->ColourScheme(), SchemeId::Dark);
        const ColourScheme& dark = SchemeOf(SchemeId::Dark);
        QCOMPARE(e->palette().color(QPalette::Base), Rgb(dark.page));
        QCOMPARE(e->palette().color(QPalette::Text), Rgb(dark.Of(ColourRole::Text).ink));
        for (size_t i = 0; i < std::size(places); ++i) {
            QCOMPARE(e->RoleAt(places[i].pos), places[i].role);
            QCOMPARE(e->FormatAt(places[i].pos), formats[i]);
            QCOMPARE(ShownColour(e, places[i].pos), Rgb(dark.Of(places[i].role).ink));
        }
        QCOMPARE(e->document()->availableUndoSteps(), steps);
        QVERIFY(e->Modified());
        QCOMPARE(e->DocumentRtf(), rtf);
        // A document opened now comes in the same colours.
        QCOMPARE(OpenPage()->Editor->ColourScheme(), SchemeId::Dark);
        // Undo takes the typing away and leaves the rest as it was, in the dark colours.
        while (e->TextLength() > typed - 4 && e->CanUndo())
            e->Undo();
        QCOMPARE(e->TextLength(), typed - 4);
        e->CompleteLiveColouring();
        QCOMPARE(e->RoleAt(38), ColourRole::Comment);
        QCOMPARE(ShownColour(e, 1), Rgb(dark.Of(ColourRole::Tag).ink));
        QVERIFY(EndProgram());

        StartProgram();
        QVERIFY(FrameForm->ColoursDark1->isChecked());
        QCOMPARE(OpenPage()->Editor->ColourScheme(), SchemeId::Dark);
    }

    // Automatic follows the desktop's palette as it changes; Classic keeps white paper and a
    // readable selection on a dark desktop.
    void coloursFollowTheDesktopOrStayClassic() {
        const QPalette light = QGuiApplication::palette();
        StartProgram();
        TEditForm* form = OpenPage();
        ui::TRichEdit* e = form->Editor;
        QCOMPARE(e->ColourScheme(), SchemeId::Classic);
        QGuiApplication::setPalette(DarkDesktop());
        QCoreApplication::processEvents();
        QCOMPARE(e->ColourScheme(), SchemeId::Dark);

        FrameForm->ColoursClassic1->trigger();
        QCOMPARE(e->ColourScheme(), SchemeId::Classic);
        const ColourScheme& classic = SchemeOf(SchemeId::Classic);
        const RoleColours& selection = classic.Of(ColourRole::Selection);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(e->palette().color(group, QPalette::Base), QColor(Qt::white));
            QCOMPARE(e->palette().color(group, QPalette::Text), QColor(Qt::black));
            QCOMPARE(e->palette().color(group, QPalette::Highlight), Rgb(selection.background));
            QCOMPARE(e->palette().color(group, QPalette::HighlightedText), Rgb(selection.ink));
        }
        QCOMPARE(ShownColour(e, 4), QColor(Qt::black));

        FrameForm->ColoursAutomatic1->trigger();
        QCOMPARE(e->ColourScheme(), SchemeId::Dark);
        QGuiApplication::setPalette(light);
        QCoreApplication::processEvents();
        QCOMPARE(e->ColourScheme(), SchemeId::Classic);
        QVERIFY(!e->Modified());
    }
};

QTEST_MAIN(AppViewTest)
#include "app_view_test.moc"
