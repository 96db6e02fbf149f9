// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Page and View > Outline: the page check's dock with its messages at their
// lines, the outline dock that follows the active document and its edits, and jumping from
// either to the place in the document. Neither ever changes the document.
#include "app_support.h"

#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"

#include <QDockWidget>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace brindle;
using namespace brindle::test;

namespace {

// The rows of the check's list: "line:column kind message".
QStringList CheckRows() {
    QStringList rows;
    QTreeWidget* list = FrameForm->PageCheckPanel1->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << item->text(0) + QLatin1Char(':') + item->text(1) + QLatin1Char(' ') +
                    item->text(2) + QLatin1Char(' ') + item->text(3);
    }
    return rows;
}

// The caret's line and column, 1-based.
QString Caret(const TEditForm* form) {
    const QTextCursor c = form->Editor->textCursor();
    return QStringLiteral("%1:%2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

bool WaitForOutline() {
    return QTest::qWaitFor([] { return !FrameForm->OutlinePanel1->Busy(); }, 5000);
}

const char* const kFaultyPage = "<!DOCTYPE html>\n"
                                "<html><head><title>t</title></head>\n"
                                "<body>\n"
                                "<p>one <b>bold</p>\n"
                                "<img src=\"a.png\">\n"
                                "<foo>x</foo>\n"
                                "</body></html>\n";

} // namespace

class AppDocksTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FDir;

    TEditForm* NewDocument(const QString& name, const QString& text) {
        TEditForm* form = FrameForm->CreateEditForm();
        if (!name.isEmpty())
            form->NameFile(FDir.filePath(name));
        form->Editor->SetText(text);
        form->Editor->SetModified(false);
        return form;
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void init() { StartProgram(); }

    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        QFile::remove(TPreferences::FileName());
    }

    void checkPageListsTidysMessagesAtTheirLinesAndChangesNothing() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QString::fromUtf8(kFaultyPage));
        const QString before = form->Editor->Text();
        QVERIFY(FrameForm->PageCheckDock->isHidden());
        QVERIFY(ChooseMenu(QStringLiteral("T&ools"), QStringLiteral("&Check Page")));
        QVERIFY(!FrameForm->PageCheckDock->isHidden());
        const QStringList rows = CheckRows();
        QVERIFY2(rows.contains(QStringLiteral("4:8 Warning missing </b> before </p>")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QStringLiteral("5:1 Warning <img> lacks \"alt\" attribute")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QStringLiteral("6:1 Error <foo> is not recognized!")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(FrameForm->statusBar()->currentMessage().startsWith(
                     QStringLiteral("Check Page: 1 error, ")),
                 qPrintable(FrameForm->statusBar()->currentMessage()));
        QVERIFY(FrameForm->PageCheckPanel1->Summary().startsWith(
            QStringLiteral("page.htm: 1 error, ")));
        QCOMPARE(form->Editor->Text(), before);
        QVERIFY(!form->Editor->Modified());

        // A double click on a message puts the caret at its place.
        QTreeWidget* list = FrameForm->PageCheckPanel1->List();
        const auto found =
            list->findItems(QStringLiteral("<foo> is not recognized!"), Qt::MatchExactly, 3);
        QCOMPARE(found.size(), 1);
        emit list->itemDoubleClicked(found.first(), 3);
        QCOMPARE(Caret(form), QStringLiteral("6:1"));
        const auto bold =
            list->findItems(QStringLiteral("missing </b> before </p>"), Qt::MatchExactly, 3);
        QCOMPARE(bold.size(), 1);
        emit list->itemDoubleClicked(bold.first(), 0);
        QCOMPARE(Caret(form), QStringLiteral("4:8"));

        // Fixed and checked again: the list shows the new check.
        form->Editor->SetText(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t"
                                             "</title></head>\n<body><p>x</p></body></html>\n"));
        form->CheckPage1Click(nullptr);
        QCOMPARE(CheckRows(), QStringList());
        QCOMPARE(FrameForm->PageCheckPanel1->Summary(),
                 QStringLiteral("page.htm: no errors or warnings."));
    }

    void styleSheetsGetTheirOwnChecks() {
        TEditForm* form = NewDocument(QStringLiteral("site.css"),
                                      QStringLiteral("a { color: red }\n}\n/* open\n"));
        form->CheckPage1Click(nullptr);
        QCOMPARE(CheckRows(), QStringList({QStringLiteral("2:1 Error \"}\" without \"{\""),
                                           QStringLiteral("3:1 Error Comment not closed: \"/*\" "
                                                          "without \"*/\"")}));
        QVERIFY(!form->Editor->Modified());
    }

    void longLinesAreCheckedWholeAndJumpedToAsTheFileHasThem() {
        // The control holds a line this long in pieces; the check reads it whole, so an
        // entity across a piece's end is no fault.
        const QString head = QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><title>t"
                                            "</title></head><body><p>");
        const QString tail = QStringLiteral("</p></body></html>");
        QString page = head + QString(2046 - head.size(), u'x') + QStringLiteral("&amp;");
        page += QString(4069 - page.size() - tail.size(), u'y') + tail;
        QCOMPARE(page.size(), 4069);
        QCOMPARE(page.indexOf(u'&'), 2046);
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), page);
        QVERIFY(form->Editor->document()->blockCount() > form->Editor->LineCount());
        form->CheckPage1Click(nullptr);
        QCOMPARE(CheckRows(), QStringList());

        // Faults on a long first line and on the line below it: each at its own line, and a
        // jump lands on it.
        const QString body = QString(5000, u'z');
        form->Editor->SetText(head + body + QStringLiteral("<bar>b</bar>\n<foo>f</foo>") + tail);
        QVERIFY(form->Editor->document()->blockCount() > form->Editor->LineCount());
        form->CheckPage1Click(nullptr);
        const int column = static_cast<int>(head.size() + body.size()) + 1;
        QCOMPARE(CheckRows().filter(QStringLiteral(" Error ")),
                 QStringList({QStringLiteral("1:%1 Error <bar> is not recognized!").arg(column),
                              QStringLiteral("2:1 Error <foo> is not recognized!")}));
        QTreeWidget* list = FrameForm->PageCheckPanel1->List();
        auto row = [list](const char* message) {
            return list->findItems(QLatin1String(message), Qt::MatchExactly, 3).value(0);
        };
        emit list->itemDoubleClicked(row("<bar> is not recognized!"), 0);
        QCOMPARE(form->Editor->SelStart(), column - 1);
        QCOMPARE(form->Editor->LineFromChar(form->Editor->SelStart()), 0);
        emit list->itemDoubleClicked(row("<foo> is not recognized!"), 0);
        QCOMPARE(form->Editor->SelStart(), form->Editor->LineStart(1));
        QVERIFY(form->Editor->SelStart() > 0);
        QVERIFY(!form->Editor->Modified());
    }

    void jumpingBringsTheCheckedDocumentToTheFront() {
        TEditForm* page = NewDocument(QStringLiteral("page.htm"), QString::fromUtf8(kFaultyPage));
        page->CheckPage1Click(nullptr);
        TEditForm* other = NewDocument(QString(), QStringLiteral("other"));
        QCOMPARE(FrameForm->ActiveMDIChild(), other);
        QTreeWidget* list = FrameForm->PageCheckPanel1->List();
        emit list->itemActivated(list->findItems(QStringLiteral("5"), Qt::MatchExactly, 0).first(),
                                 0);
        QCOMPARE(FrameForm->ActiveMDIChild(), page);
        QCOMPARE(Caret(page), QStringLiteral("5:1"));
        QCOMPARE(other->Editor->Text(), QStringLiteral("other"));
    }

    void checkedDocumentClosedEmptiesTheList() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QString::fromUtf8(kFaultyPage));
        form->CheckPage1Click(nullptr);
        QVERIFY(!CheckRows().isEmpty());
        form->Discard();
        QTRY_VERIFY(CheckRows().isEmpty());
    }

    void outlineOfAPageFollowsEditsAndJumps() {
        QVERIFY(!FrameForm->OutlineDock->isHidden());
        TEditForm* form = NewDocument(
            QStringLiteral("page.htm"),
            QStringLiteral("<h1 id=\"top\">Title</h1>\n<p>text</p>\n<h2>Part \u00e9</h2>\n"
                           "<a name=\"x\"></a>\n<h3>Deep</h3>\n"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(),
                 QStringList({QStringLiteral("Title"), QStringLiteral("   #top"),
                              QStringLiteral("   Part \u00e9"), QStringLiteral("      #x"),
                              QStringLiteral("      Deep")}));

        // A click puts the caret on the entry's place (after a two-byte character here).
        QListView* list = FrameForm->OutlinePanel1->List();
        emit list->clicked(list->model()->index(4, 0));
        QCOMPARE(Caret(form), QStringLiteral("5:1"));
        emit list->clicked(list->model()->index(3, 0));
        QCOMPARE(Caret(form), QStringLiteral("4:10"));

        // Typing: the outline waits for the pause, then shows the new heading; the text is
        // only read.
        form->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->Editor, QStringLiteral("<h2>More</h2>"));
        QVERIFY(FrameForm->OutlinePanel1->Busy());
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows().size(), 6);
        QCOMPARE(FrameForm->OutlinePanel1->Rows().last(), QStringLiteral("   More"));
    }

    void outlineFollowsTheActiveDocument() {
        TEditForm* sheet = NewDocument(
            QStringLiteral("site.css"),
            QStringLiteral("body { margin: 0 }\n@media print {\n  a { color: black }\n}\n"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(),
                 QStringList({QStringLiteral("body"), QStringLiteral("@media print"),
                              QStringLiteral("   a")}));
        TEditForm* page = NewDocument(QString(), QStringLiteral("<h1>Page</h1>"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Document(), page);
        QCOMPARE(FrameForm->OutlinePanel1->Rows(), QStringList({QStringLiteral("Page")}));
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(sheet->parentWidget()));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows().size(), 3);
    }

    // The frame destroyed with its docks shown and a document open: the docks hide and the
    // document's window goes while QWidget's destructor deletes them, after the frame has
    // stopped being a TFrameForm; none of what they signal then may reach its handlers.
    void aFrameDestroyedWithItsDocksShownGetsNoSignalsFromThem() {
        NewDocument(QStringLiteral("page.htm"), QStringLiteral("<h1>One</h1>"));
        FrameForm->OutlineDock->show();
        FrameForm->PageCheckDock->show();
        QObject* frame = FrameForm;
        int fired = 0;
        QStringList reached;
        auto watch = [&](QObject* sender, const char* what) {
            return [&, sender, what] {
                if (FrameForm) // not yet in the frame's destruction
                    return;
                ++fired;
                // True when a connection to the frame was still there.
                if (QObject::disconnect(sender, nullptr, frame, nullptr))
                    reached << QString::fromLatin1(what);
            };
        };
        connect(FrameForm->OutlineDock, &QDockWidget::visibilityChanged,
                watch(FrameForm->OutlineDock, "outline dock"));
        connect(FrameForm->PageCheckDock, &QDockWidget::visibilityChanged,
                watch(FrameForm->PageCheckDock, "page check dock"));
        QWidget* sub = FrameForm->ActiveMDIChild()->parentWidget();
        connect(sub, &QObject::destroyed, watch(sub, "document sub-window"));
        TApplication::DestroyForms();
        QVERIFY(fired > 0);
        QCOMPARE(reached, QStringList());
        StartProgram();
    }

    void outlineReadsAgainWhenANewNameChangesTheLanguage() {
        TEditForm* form =
            NewDocument(QString(), QStringLiteral("body { margin: 0 }\n<h1>Heading</h1>\n"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(), QStringList({QStringLiteral("Heading")}));
        form->NameFile(FDir.filePath(QStringLiteral("saved.css")));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows().value(0), QStringLiteral("body"));
        form->NameFile(FDir.filePath(QStringLiteral("saved.htm")));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(), QStringList({QStringLiteral("Heading")}));
    }

    void outlineSwitchedOffIsRememberedAndReadsNothing() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QStringLiteral("<h1>A</h1>"));
        QVERIFY(WaitForOutline());
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Outline")));
        QVERIFY(FrameForm->OutlineDock->isHidden());
        QVERIFY(!FrameForm->Outline1->isChecked());
        form->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->Editor, QStringLiteral("<h2>B</h2>"));
        QVERIFY(!FrameForm->OutlinePanel1->Busy());
        QVERIFY(!TPreferences().Outline());

        for (TEditForm* f : FrameForm->MDIChildren())
            f->Editor->SetModified(false);
        QVERIFY(EndProgram());
        StartProgram();
        QVERIFY(FrameForm->OutlineDock->isHidden());
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("&Outline")));
        QVERIFY(!FrameForm->OutlineDock->isHidden());
        QVERIFY(TPreferences().Outline());
    }
};

QTEST_MAIN(AppDocksTest)
#include "app_docks_test.moc"
