// SPDX-License-Identifier: GPL-3.0-or-later
// The control's view furniture: the gutter's numbers of file lines, change marks, the current
// line's background and folding, none of which is part of the text.
#include "colouring/ColourSchemes.h"
#include "platform/RichEdit.h"

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace brindle;
using namespace brindle::ui;

namespace {

TViewOptions AllOn() {
    TViewOptions o;
    o.lineNumbers = o.currentLine = o.changeMarks = o.folding = true;
    return o;
}

// The numbers the gutter shows, top to bottom, 0 for a block that continues a line.
QList<int> Numbers(const TRichEdit& e) {
    QList<int> numbers;
    for (const TRichEdit::TGutterRow& row : e.GutterRows(0, e.viewport()->height()))
        numbers << row.number;
    return numbers;
}

const TRichEdit::TGutterRow* RowOf(const std::vector<TRichEdit::TGutterRow>& rows, int number) {
    for (const TRichEdit::TGutterRow& row : rows)
        if (row.number == number)
            return &row;
    return nullptr;
}

} // namespace

class RichEditViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = FDir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static void Show(TRichEdit& e) {
        e.resize(500, 700);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
    }

private slots:
    // Wrapped rows and the pieces of a long line share their line's one number; the caret's
    // line is the current one wherever in it the caret is.
    void gutterNumbersFileLines() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        Show(e);
        QString wrapped;
        for (int i = 0; i < 60; ++i)
            wrapped += QStringLiteral("word ");
        const QString pieced = QString(7000, u'x');
        e.SetText(QStringLiteral("one\n") + wrapped + u'\n' + pieced + QStringLiteral("\nlast"));
        QVERIFY(e.document()->blockCount() > 4); // the long line is in pieces
        e.viewport()->repaint();
        QCOMPARE(e.document()->firstBlock().next().layout()->lineCount() > 1, true);
        QCOMPARE(Numbers(e).mid(0, 3), (QList<int>{1, 2, 3}));
        // Unwrapped, each piece is a row of its own: all the blocks are on screen.
        TViewOptions unwrapped = AllOn();
        unwrapped.wordWrap = false;
        e.SetViewOptions(unwrapped);
        e.viewport()->repaint();
        QList<int> expected{1, 2, 3};
        for (int i = 3; i < e.document()->blockCount() - 1; ++i)
            expected << 0;
        expected << 4;
        QCOMPARE(Numbers(e), expected);
        QVERIFY(e.Gutter()->width() > 0);
        QCOMPARE(e.viewport()->geometry().left(), e.Gutter()->geometry().right() + 1);

        // The caret in the last piece of line 3: that line is current, in all its pieces.
        e.SetSelStart(e.LineStart(2) + 6990);
        const auto rows = e.GutterRows(0, e.viewport()->height());
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i].current, i >= 2 && i + 1 < rows.size());

        // Numbers and the rest off: no gutter.
        e.SetViewOptions(TViewOptions{});
        QCOMPARE(e.Gutter()->width(), 0);
        QCOMPARE(e.viewport()->geometry().left(), e.contentsRect().left());
    }

    // Loading a page takes the gutter to the width of its line count before the text goes in:
    // the viewport keeps one width throughout, since a change of it with the document full
    // would lay out every block. Loading over a loaded page (fewer lines, then more) alike.
    void loadingKeepsTheViewportWidth() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        Show(e);
        // The document's block count at each resize of the viewport.
        struct Watch : QObject {
            TRichEdit* e = nullptr;
            QList<int> blocksAtResize;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Resize)
                    blocksAtResize << e->document()->blockCount();
                return false;
            }
        } watch;
        watch.e = &e;
        e.viewport()->installEventFilter(&watch);
        struct Case {
            int lines;
            bool cut; // one more line, long enough to be held in pieces
        };
        for (const Case c : {Case{20000, false}, Case{50, true}, Case{120000, false}}) {
            QByteArray page;
            for (int i = 0; i < c.lines; ++i)
                page += "<p>line " + QByteArray::number(i) + "</p>\n";
            if (c.cut)
                page += QByteArray(9000, 'x') + '\n';
            watch.blocksAtResize.clear();
            e.LoadFromFile(Write(QStringLiteral("lines.htm"), page));
            QCOMPARE(watch.blocksAtResize.size(), 1);
            QCOMPARE(watch.blocksAtResize.front(), 1);
            QCOMPARE(e.LineCount(), c.lines + (c.cut ? 2 : 1));
            // The gutter fits the largest number.
            const int digits = int(QString::number(e.LineCount()).size());
            QVERIFY(e.Gutter()->width() > e.fontMetrics().horizontalAdvance(QString(digits, u'9')));
            QCOMPARE(e.viewport()->geometry().left(), e.Gutter()->geometry().right() + 1);
        }
        e.viewport()->removeEventFilter(&watch);
    }

    // The current line's background is drawn, but is no format, no edit, no undo step.
    void currentLineIsOnlyPainted() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        Show(e);
        e.SetText(QStringLiteral("first\nsecond\nthird"));
        QSignalSpy changes(&e, &TRichEdit::OnChange);
        e.SetSelStart(e.LineStart(1) + 2);
        const QImage shot = e.viewport()->grab().toImage();
        const QRect line = e.cursorRect();
        const QColor want =
            QColor::fromRgb(SchemeOf(SchemeId::Classic).Of(ColourRole::CurrentLine).background);
        QCOMPARE(shot.pixelColor(e.viewport()->width() - 5, line.center().y()), want);
        QVERIFY(shot.pixelColor(e.viewport()->width() - 5, line.center().y() + line.height() * 2) !=
                want);
        QVERIFY(!e.Modified());
        QVERIFY(!e.CanUndo());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(e.RoleAt(e.LineStart(1) + 2), ColourRole::Text);

        // Scrolled out of view and back, the caret's line has its background again.
        QString many;
        for (int i = 0; i < 300; ++i)
            many += QStringLiteral("line %1\n").arg(i);
        e.SetText(many);
        e.SetSelStart(e.LineStart(1) + 2);
        e.verticalScrollBar()->setValue(e.verticalScrollBar()->maximum());
        e.viewport()->repaint();
        e.verticalScrollBar()->setValue(0);
        const QImage back = e.viewport()->grab().toImage();
        QCOMPARE(back.pixelColor(e.viewport()->width() - 5, e.cursorRect().center().y()), want);
        QVERIFY(back.pixelColor(e.viewport()->width() - 5,
                                e.cursorRect().center().y() + e.cursorRect().height() * 2) != want);
    }

    // Lines typed in or deleted from are marked until the document is saved, or until undo
    // takes it back to what was saved.
    void changeMarksLastUntilSaved() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        Show(e);
        const QString path = Write(QStringLiteral("marks.htm"), "a\nb\nc\nd\n");
        e.LoadFromFile(path);
        auto marked = [&e] {
            QList<int> lines;
            for (int i = 0; i < e.LineCount(); ++i)
                if (e.LineChanged(i))
                    lines << i;
            return lines;
        };
        QCOMPARE(marked(), QList<int>());
        e.SetSelStart(e.LineStart(1) + 1);
        QTest::keyClicks(&e, QStringLiteral("x"));
        e.SetSelection(e.LineStart(3), 1);
        QTest::keyClick(&e, Qt::Key_Delete);
        QCOMPARE(marked(), (QList<int>{1, 3}));
        const auto rows = e.GutterRows(0, e.viewport()->height());
        QVERIFY(RowOf(rows, 2)->changed && !RowOf(rows, 1)->changed);

        // Undo back to the saved text clears them; redo marks again.
        e.Undo();
        e.Undo();
        QVERIFY(!e.Modified());
        QCOMPARE(marked(), QList<int>());
        e.Redo();
        QCOMPARE(marked(), QList<int>{1});

        e.SaveToFile(path);
        e.SetModified(false);
        QCOMPARE(marked(), QList<int>());
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(marked(), (QList<int>{1, 2}));
    }

    // A folded region hides its lines on screen only: the text, its saved bytes, its colours
    // and its modified state stay; find reaches into it, and going there or editing there
    // unfolds it.
    void foldingHidesLinesOnScreenOnly() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        e.SetFoldLanguage(FoldLanguage::Html);
        Show(e);
        const QByteArray page = "<div class=\"a\">\r\n  <p>hidden</p>\r\n  <!--\r\n  x\r\n  -->\r\n"
                                "</div>\r\n<style>\r\np {\r\n  color: red;\r\n}\r\n</style>\r\n";
        e.LoadFromFile(Write(QStringLiteral("fold.htm"), page));
        // Loading finds the regions itself; a scan of the loaded text finds the same.
        const std::vector<FoldRegion> regions{{0, 5}, {2, 4}, {6, 10}, {7, 9}};
        QVERIFY(e.FoldRegionsCurrent());
        QCOMPARE(e.FoldRegions(), regions);
        QSignalSpy changes(&e, &TRichEdit::OnChange);
        e.UpdateFolds();
        QCOMPARE(e.FoldRegions(), regions);
        const ColourRole tagRole = e.RoleAt(e.LineStart(1) + 3);
        QVERIFY(e.Fold(2));
        QVERIFY(e.Fold(0));
        QVERIFY(!e.Fold(1));
        QVERIFY(e.IsFolded(0));
        for (int line : {1, 2, 3, 4})
            QVERIFY(e.LineHidden(line));
        QVERIFY(!e.LineHidden(0) && !e.LineHidden(5));
        QCOMPARE(Numbers(e).mid(0, 3), (QList<int>{1, 6, 7}));
        QCOMPARE(e.GutterRows(0, 100).front().fold, 2);
        QVERIFY(!e.Modified());
        QVERIFY(!e.CanUndo());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(e.RoleAt(e.LineStart(1) + 3), tagRole);
        QCOMPARE(QByteArray::fromStdString(e.SavedBytes()), page);

        // Unfolding the outer region shows the inner one still folded.
        QVERIFY(e.Unfold(0));
        QVERIFY(!e.LineHidden(1) && !e.LineHidden(2) && e.LineHidden(3));
        QVERIFY(e.Fold(0));

        // A line typed above moves the folds with their lines.
        e.SetSelStart(0);
        QTest::keyClick(&e, Qt::Key_Return);
        e.UpdateFolds();
        QVERIFY(e.IsFolded(1));
        QVERIFY(e.LineHidden(2) && !e.LineHidden(1));

        // Find reaches into the fold; selecting what it found unfolds.
        const int at = e.FindText(QStringLiteral("hidden"), 0, e.TextLength(), 0);
        QCOMPARE(at, e.LineStart(2) + 5);
        QVERIFY(e.LineHidden(2));
        e.SetSelection(at, 6);
        QVERIFY(!e.LineHidden(2));
        QVERIFY(!e.IsFolded(1));
        QVERIFY(e.IsFolded(3)); // the comment's region is not around the caret

        // Replacing inside a fold unfolds it too.
        QVERIFY(e.Fold(1));
        e.ReplaceMatches({e.LineStart(4) + 2}, 1, QStringLiteral("y"));
        QVERIFY(!e.LineHidden(4));
        QVERIFY(e.Text().contains(QStringLiteral("  y\r\n")));
    }

    // Folding and unfolding, nested either way and over a long line held in pieces, show and
    // hide just the lines the regions folded at the time want hidden; the bytes stay.
    void foldTogglesNestedRegions() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        e.SetFoldLanguage(FoldLanguage::Html);
        Show(e);
        const QByteArray page = "<div>\n<section>\n" + QByteArray(7000, 'x') +
                                "\n</section>\n<ul>\n<li>a</li>\n</ul>\n</div>\nend";
        e.LoadFromFile(Write(QStringLiteral("nested.htm"), page));
        e.UpdateFolds();
        QCOMPARE(e.FoldRegions(), (std::vector<FoldRegion>{{0, 7}, {1, 3}, {4, 6}}));
        const int pieces = e.document()->blockCount() - 8; // the blocks of line 2
        QVERIFY(pieces > 1);
        struct Step {
            bool fold;
            int line;
            QList<int> hidden;
        };
        const Step steps[] = {
            {true, 1, {2}},
            {true, 0, {1, 2, 3, 4, 5, 6}},
            {false, 1, {1, 2, 3, 4, 5, 6}}, // still inside the folded outer region
            {true, 4, {1, 2, 3, 4, 5, 6}},
            {false, 0, {5}},
            {false, 4, {}},
            {true, 4, {5}},
            {true, 1, {2, 5}},
        };
        for (const Step& step : steps) {
            QVERIFY(step.fold ? e.Fold(step.line) : e.Unfold(step.line));
            QList<int> hidden;
            int hiddenBlocks = 0;
            for (int line = 0; line < e.LineCount(); ++line)
                if (e.LineHidden(line)) {
                    hidden << line;
                    hiddenBlocks += line == 2 ? pieces : 1;
                }
            QCOMPARE(hidden, step.hidden);
            int invisible = 0;
            for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
                invisible += !b.isVisible();
            QCOMPARE(invisible, hiddenBlocks);
        }
        QVERIFY(e.IsFolded(1) && e.IsFolded(4) && !e.IsFolded(0));
        QCOMPARE(QByteArray::fromStdString(e.SavedBytes()), page);
        QVERIFY(!e.Modified());
    }

    // The scan that follows typing reads the text on another thread: keys typed while it runs
    // send it round again, and the regions taken are those of the text as it ends up.
    void foldScanFollowsKeysTypedWhileItRuns() {
        TRichEdit e;
        e.SetViewOptions(AllOn());
        e.SetFoldLanguage(FoldLanguage::Html);
        Show(e);
        QString page;
        for (int i = 0; i < 30000; ++i)
            page += QStringLiteral("<div>\n<p>text</p>\n</div>\n");
        e.SetText(page);
        QTRY_VERIFY_WITH_TIMEOUT(e.FoldRegionsCurrent(), 20000);
        QCOMPARE(e.FoldRegions().size(), size_t(30000));
        e.SetSelStart(e.LineStart(1));
        for (int wait : {380, 400, 405, 410, 420, 440}) {
            QTest::keyClicks(&e, QStringLiteral("<b>"));
            QTest::keyClick(&e, Qt::Key_Return);
            QVERIFY(!e.FoldRegionsCurrent());
            QTest::qWait(wait); // about when the scan starts
        }
        QTest::keyClicks(&e, QStringLiteral("</b>"));
        QTRY_VERIFY_WITH_TIMEOUT(e.FoldRegionsCurrent(), 20000);
        const QString text = e.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const std::vector<FoldRegion> expected =
            ScanFolds(FoldLanguage::Html,
                      std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                          static_cast<size_t>(text.size())));
        QCOMPARE(e.FoldRegions(), expected);
        QCOMPARE(e.FoldRegions().front(), (FoldRegion{0, 8}));
    }

    // Word wrap is the control's; white space shows tabs, the spaces that end a line and line
    // ends, drawn over the text: a space inside the text shows nothing.
    void wrapAndWhiteSpace() {
        TRichEdit e;
        QCOMPARE(e.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        TViewOptions o;
        o.wordWrap = false;
        e.SetViewOptions(o);
        QCOMPARE(e.lineWrapMode(), QPlainTextEdit::NoWrap);
        Show(e);
        e.SetText(QStringLiteral("ab cd\tef  \nlast"));
        e.SetSelStart(e.TextLength());
        const QImage plain = e.viewport()->grab().toImage();
        o.whiteSpace = true;
        e.SetViewOptions(o);
        const QImage shown = e.viewport()->grab().toImage();
        QVERIFY(!(e.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces));
        // Whether anything was drawn between the caret's places at from and to on the line.
        auto drawn = [&](int from, int to) {
            QTextCursor c(e.document());
            c.setPosition(from);
            const QRect a = e.cursorRect(c);
            c.setPosition(to);
            const QRect b = e.cursorRect(c);
            for (int x = a.center().x() + 1; x < b.center().x(); ++x)
                for (int y = a.top(); y <= a.bottom(); ++y)
                    if (plain.pixel(x, y) != shown.pixel(x, y))
                        return true;
            return false;
        };
        struct Case {
            int from, to;
            bool marked;
        };
        const Case cases[] = {
            {2, 3, false}, // the space between words
            {5, 6, true},  // the tab
            {8, 9, true},  // a space that ends the line
            {9, 10, true}, // and the next
            {0, 2, false}, // text
        };
        for (const Case& c : cases)
            QVERIFY2(drawn(c.from, c.to) == c.marked, qPrintable(QString::number(c.from)));
        // The line break after the first line has its mark; the last line has none.
        QTextCursor end(e.document());
        end.setPosition(10);
        const QRect atEnd = e.cursorRect(end);
        bool lineEnd = false;
        for (int x = atEnd.center().x() + 1; x < atEnd.center().x() + 30; ++x)
            for (int y = atEnd.top(); y <= atEnd.bottom(); ++y)
                lineEnd |= plain.pixel(x, y) != shown.pixel(x, y);
        QVERIFY(lineEnd);
        end.setPosition(e.document()->characterCount() - 1);
        const QRect atLast = e.cursorRect(end);
        for (int x = atLast.center().x() + 1; x < atLast.center().x() + 30; ++x)
            for (int y = atLast.top(); y <= atLast.bottom(); ++y)
                QCOMPARE(plain.pixel(x, y), shown.pixel(x, y));

        e.SetViewOptions(TViewOptions{});
        QCOMPARE(e.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // A folded region leaves a mark after the text of its first line, gone when it unfolds.
    void foldedLineHasAMark() {
        TRichEdit e;
        TViewOptions o;
        o.folding = true;
        e.SetViewOptions(o);
        e.SetFoldLanguage(FoldLanguage::Html);
        Show(e);
        e.SetText(QStringLiteral("<div>\n<p>a</p>\n<p>b</p>\n</div>\nend"));
        e.UpdateFolds();
        e.SetSelStart(e.TextLength());
        // Whether anything is drawn in the line's row past its text (the row of line 0).
        auto marked = [&e] {
            const QImage shot = e.viewport()->grab().toImage();
            QTextCursor c(e.document());
            c.setPosition(5);
            const QRect r = e.cursorRect(c);
            const QRgb page = shot.pixel(shot.width() - 2, r.center().y());
            for (int x = r.right() + 2; x < shot.width() - 2; ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (shot.pixel(x, y) != page)
                        return true;
            return false;
        };
        QVERIFY(!marked());
        QVERIFY(e.Fold(0));
        QVERIFY(marked());
        QVERIFY(e.Unfold(0));
        QVERIFY(!marked());
    }
};

QTEST_MAIN(RichEditViewTest)
#include "richedit_view_test.moc"
