// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Page and View > Outline: the page check's dock with its messages at their
// lines, the outline dock that follows the active document and its edits, and jumping from
// either to the place in the document. Neither ever changes the document.
#include "app_support.h"

#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"

#include <QComboBox>
#include <QDockWidget>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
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

QString Lf(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The rest of the caret's line from the caret on.
QString AtCaret(const TEditForm* form) {
    const auto* editor = form->Editor;
    const int line = editor->LineFromChar(editor->SelStart());
    return editor->Line(line).mid(editor->SelStart() - editor->LineStart(line));
}

// Checks form's text and waits for the check's end.
bool WaitForCheck() {
    return QTest::qWaitFor([] { return !FrameForm->PageCheckPanel1->Busy(); }, 60000);
}

bool Check(TEditForm* form) {
    form->CheckPage1Click(nullptr);
    return WaitForCheck();
}

QString Fixture(const QString& name) {
    QFile file(QStringLiteral(BRINDLE_TESTDATA_DIR "/check/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// What the tidy program says of a page, as rows of the list in order of place: only the
// messages about a place, without the advice that closes its report.
QStringList TidyRows(const QString& tidy, const QString& file, int accessibility) {
    QProcess process;
    QStringList arguments = {QStringLiteral("-e"), QStringLiteral("-q")};
    // A tab counts one column in the list, as in the editor; eight (to the next stop) in
    // Tidy's default.
    arguments << QStringLiteral("--tab-size") << QStringLiteral("1");
    if (accessibility)
        arguments << QStringLiteral("-access") << QString::number(accessibility);
    process.start(tidy, arguments << file);
    if (!process.waitForFinished(30000))
        return {QStringLiteral("tidy did not finish")};
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
            .split(u'\n');
    static const QRegularExpression message(
        QStringLiteral("^line (\\d+) column (\\d+) - (\\w+): (.*)$"));
    struct Row {
        int line, column;
        QString text;
    };
    QList<Row> rows;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = message.match(line);
        if (!m.hasMatch())
            continue;
        // The list gives Tidy's accessibility findings as warnings, with their checkpoints.
        const QString kind =
            m.captured(3) == QLatin1String("Access") ? QStringLiteral("Warning") : m.captured(3);
        rows.append({m.captured(1).toInt(), m.captured(2).toInt(),
                     m.captured(1) + u':' + m.captured(2) + u' ' + kind + u' ' + m.captured(4)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    QStringList out;
    for (const Row& row : rows)
        out << row.text;
    return out;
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

    // The live preview's browser engine is a library loaded when the preview is first
    // shown: a run with the preview hidden, a page open and typed in, never maps it.
    void aHiddenLivePreviewMapsNoBrowserEngine() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QStringLiteral("<p>a</p>"));
        QTest::keyClicks(form->Editor, QStringLiteral("b"));
        QTest::qWait(400);
        QVERIFY(FrameForm->LivePreviewDock->isHidden());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6WebEngine"));
        QVERIFY(!mapped.contains("libbrindle_previewengine"));
    }

    void checkPageListsTidysMessagesAtTheirLinesAndChangesNothing() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QString::fromUtf8(kFaultyPage));
        const QString before = form->Editor->Text();
        QVERIFY(FrameForm->PageCheckDock->isHidden());
        QVERIFY(ChooseMenu(QStringLiteral("T&ools"), QStringLiteral("&Check Page")));
        QVERIFY(!FrameForm->PageCheckDock->isHidden());
        QVERIFY(WaitForCheck());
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
        QVERIFY(Check(form));
        QCOMPARE(CheckRows(), QStringList());
        QCOMPARE(FrameForm->PageCheckPanel1->Summary(),
                 QStringLiteral("page.htm: no errors or warnings."));
    }

    // The list holds what the tidy program reports with -e, row for row, on pages of many
    // kinds of fault, with and without the accessibility checks.
    void checkPageListsWhatTidyReports() {
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (tidy.isEmpty())
            QSKIP("the tidy program is not installed (Debian package tidy): nothing to compare "
                  "with");
        const struct {
            const char* file;
            int accessibility;
        } pages[] = {
            {"attributes.html", 0},    {"html5-dropped.html", 0},   {"unclosed.html", 0},
            {"unknown.html", 0},       {"wide-characters.html", 0}, {"tables.html", 0},
            {"entities.html", 0},      {"html4.html", 0},           {"clean.html", 0},
            {"crlf-tab.html", 0},      {"forms-lists.html", 0},     {"accessibility.html", 3},
            {"accessibility.html", 1}, {"html4.html", 2},
        };
        TEditForm* form = NewDocument(QStringLiteral("page.htm"), QString());
        QComboBox* choice = FrameForm->PageCheckPanel1->findChild<QComboBox*>(
            QStringLiteral("PageCheckAccessibility"));
        QVERIFY(choice);
        for (const auto& page : pages) {
            const QString name = QString::fromLatin1(page.file);
            const QString text = Fixture(name);
            QVERIFY2(!text.isEmpty(), page.file);
            form->Editor->SetText(text);
            choice->setCurrentIndex(page.accessibility);
            QVERIFY(Check(form));
            const QStringList expected = TidyRows(
                tidy, QStringLiteral(BRINDLE_TESTDATA_DIR "/check/") + name, page.accessibility);
            QCOMPARE(CheckRows().join(u'\n'), expected.join(u'\n'));
            if (name != QLatin1String("clean.html"))
                QVERIFY2(!expected.isEmpty(), page.file);
            QCOMPARE(Lf(form->Editor->Text()), Lf(text));
        }
        QVERIFY(!form->Editor->Modified());
    }

    // Columns count characters; the editor counts a character beyond the BMP twice, and a
    // jump lands on the character the message names all the same.
    void columnsCountCharactersAndJumpsLandOnThem() {
        TEditForm* form = NewDocument(QStringLiteral("page.htm"),
                                      Fixture(QStringLiteral("wide-characters.html")));
        QVERIFY(Check(form));
        const QStringList rows = CheckRows();
        QVERIFY2(rows.contains(QStringLiteral("5:12 Error <foo> is not recognized!")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QStringLiteral("6:9 Warning <img> proprietary attribute \"scr\"")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains(QStringLiteral("7:7 Warning missing </b> before </p>")),
                 qPrintable(rows.join('\n')));
        QTreeWidget* list = FrameForm->PageCheckPanel1->List();
        const struct {
            const char* message;
            const char* at;
        } jumps[] = {{"<foo> is not recognized!", "<foo>"},
                     {"<img> proprietary attribute \"scr\"", "<img scr"},
                     {"missing </b> before </p>", "<b>bold"}};
        for (const auto& jump : jumps) {
            const auto found =
                list->findItems(QString::fromUtf8(jump.message), Qt::MatchExactly, 3);
            QCOMPARE(found.size(), 1);
            emit list->itemDoubleClicked(found.first(), 0);
            QVERIFY2(AtCaret(form).startsWith(QLatin1String(jump.at)), jump.message);
        }
    }

    // Tidy recurses once per level of nesting: a page with a long run of open tags crashes
    // it. The check says so, the editor and its documents go on, and the next check works.
    void aPageThatCrashesTidyIsAMessage() {
        TEditForm* other = NewDocument(QString(), QStringLiteral("unsaved work"));
        other->Editor->SetModified(true);
        QString page = QStringLiteral("<!DOCTYPE html><html><head><title>t</title></head><body>");
        page += QStringLiteral("<b>").repeated(200000) + QStringLiteral("x</body></html>");
        TEditForm* form = NewDocument(QStringLiteral("deep.htm"), page);
        QVERIFY(Check(form));
        QVERIFY2(FrameForm->PageCheckPanel1->Summary().contains(QLatin1String("crashed")),
                 qPrintable(FrameForm->PageCheckPanel1->Summary()));
        QCOMPARE(CheckRows(), QStringList());
        QCOMPARE(other->Editor->Text(), QStringLiteral("unsaved work"));
        form->Editor->SetText(QString::fromUtf8(kFaultyPage));
        QVERIFY(Check(form));
        QVERIFY(CheckRows().contains(QStringLiteral("6:1 Error <foo> is not recognized!")));
    }

    // The check runs beside the editor: keys typed meanwhile go into the text at once, the
    // panel shows the check busy with a way to stop it, and a check over its time is stopped.
    void theEditorTakesKeysWhileACheckRuns() {
        QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>"
                                      "</head><body>\n");
        for (int i = 0; i < 40000; ++i)
            page += QStringLiteral("<p align=\"left\">Line %1 with <b>bold <i>text</b></i></p>\n")
                        .arg(i);
        page += QStringLiteral("</body></html>\n");
        TEditForm* form = NewDocument(QStringLiteral("big.htm"), page);
        form->Editor->setFocus();
        form->Editor->moveCursor(QTextCursor::Start);
        form->CheckPage1Click(nullptr);
        TPageCheckPanel* panel = FrameForm->PageCheckPanel1;
        QVERIFY(panel->Busy());
        QVERIFY(panel->CancelButton()->isVisible());
        QTest::keyClicks(form->Editor, QStringLiteral("typed"));
        QCOMPARE(AtCaret(form), QStringLiteral("<!DOCTYPE html>"));
        QCOMPARE(form->Editor->Text().left(5), QStringLiteral("typed"));
        QVERIFY2(panel->Busy(), "the check ended before the keys were in: too quick to tell");
        QVERIFY(WaitForCheck());
        QVERIFY(panel->Summary().contains(QLatin1String(" warnings")));
        QVERIFY(!panel->CancelButton()->isVisible());

        // Cancelled by the button.
        form->CheckPage1Click(nullptr);
        QVERIFY(panel->Busy());
        QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
        QVERIFY(!panel->Busy());
        QCOMPARE(panel->Summary(), QStringLiteral("big.htm: The check was cancelled."));

        // Stopped at its time limit.
        TPageCheckRun::Of(form)->Settings.TimeLimitMs = 20;
        QVERIFY(Check(form));
        QVERIFY2(panel->Summary().contains(QLatin1String("took longer than 1 second")),
                 qPrintable(panel->Summary()));
        QCOMPARE(Lf(form->Editor->Text()).mid(5), page);
    }

    // A check of another document stops the one the panel waits for: the list is the last
    // asked for.
    void aNewCheckTakesThePanelFromARunningOne() {
        QString page = QStringLiteral("<p>x</p>\n").repeated(200000);
        TEditForm* big = NewDocument(QStringLiteral("big.htm"), page);
        TEditForm* small = NewDocument(QStringLiteral("page.htm"), QString::fromUtf8(kFaultyPage));
        big->CheckPage1Click(nullptr);
        QVERIFY(TPageCheckRun::Of(big)->Running());
        QVERIFY(Check(small));
        QVERIFY(!TPageCheckRun::Of(big)->Running());
        QVERIFY(
            FrameForm->PageCheckPanel1->Summary().startsWith(QStringLiteral("page.htm: 1 error")));
        QTest::qWait(50);
        QCOMPARE(FrameForm->PageCheckPanel1->Document(), small);
    }

    // The accessibility checks are off at first; the choice holds for every page and is
    // remembered.
    void accessibilityChecksAreAChoiceThatIsRemembered() {
        TPageCheckPanel* panel = FrameForm->PageCheckPanel1;
        QCOMPARE(panel->Accessibility(), 0);
        TEditForm* form =
            NewDocument(QStringLiteral("page.htm"), Fixture(QStringLiteral("accessibility.html")));
        QVERIFY(Check(form));
        QCOMPARE(CheckRows().filter(QStringLiteral(" Warning [")), QStringList());
        panel->SetAccessibility(2);
        QVERIFY(Check(form));
        QVERIFY(CheckRows().contains(
            QStringLiteral("5:22 Warning [1.1.1.1]: <img> missing 'alt' text.")));

        QCOMPARE(QSettings(TPreferences::FileName(), QSettings::IniFormat)
                     .value(QStringLiteral("Check/Accessibility"))
                     .toInt(),
                 2);

        form->Editor->SetModified(false);
        QVERIFY(EndProgram());
        StartProgram();
        QCOMPARE(FrameForm->PageCheckPanel1->Accessibility(), 2);
        TEditForm* again = NewDocument(QStringLiteral("page.htm"), QString());
        QCOMPARE(TPageCheckRun::Of(again)->Settings.Accessibility, 2);
        FrameForm->PageCheckPanel1->SetAccessibility(0);
    }

    void styleSheetsGetTheirOwnChecks() {
        TEditForm* form = NewDocument(QStringLiteral("site.css"),
                                      QStringLiteral("a { color: red }\n}\n/* open\n"));
        QVERIFY(Check(form));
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
        QVERIFY(Check(form));
        QCOMPARE(CheckRows(), QStringList());

        // Faults on a long first line and on the line below it: each at its own line, and a
        // jump lands on it.
        const QString body = QString(5000, u'z');
        form->Editor->SetText(head + body + QStringLiteral("<bar>b</bar>\n<foo>f</foo>") + tail);
        QVERIFY(form->Editor->document()->blockCount() > form->Editor->LineCount());
        QVERIFY(Check(form));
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
        QVERIFY(Check(page));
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
        QVERIFY(Check(form));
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

    // Style and script elements come with their selectors and functions under them, followed
    // as the script is typed in; a ".js" file gives its functions at the top.
    void outlineListsStylesAndScripts() {
        const QString s3 = QStringLiteral("   ");
        TEditForm* form =
            NewDocument(QStringLiteral("page.htm"),
                        QStringLiteral("<h1>T</h1>\n<style>\np { x: y }\n</style>\n<script>\n"
                                       "function f() {}\n</script>\n"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(),
                 QStringList({QStringLiteral("T"), s3 + QStringLiteral("<style>"),
                              s3 + s3 + QStringLiteral("p"), s3 + QStringLiteral("<script>"),
                              s3 + s3 + QStringLiteral("f()")}));
        QListView* list = FrameForm->OutlinePanel1->List();
        emit list->clicked(list->model()->index(4, 0));
        QCOMPARE(Caret(form), QStringLiteral("6:10"));
        form->Editor->moveCursor(QTextCursor::EndOfLine);
        QTest::keyClicks(form->Editor, QStringLiteral(" class C { m() {} }"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows().mid(4),
                 QStringList({s3 + s3 + QStringLiteral("f()"), s3 + s3 + QStringLiteral("class C"),
                              s3 + s3 + s3 + QStringLiteral("m()")}));
        NewDocument(QStringLiteral("app.js"), QStringLiteral("const a = () => 1;\nclass B {}\n"));
        QVERIFY(WaitForOutline());
        QCOMPARE(FrameForm->OutlinePanel1->Rows(),
                 QStringList({QStringLiteral("a()"), QStringLiteral("class B")}));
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
