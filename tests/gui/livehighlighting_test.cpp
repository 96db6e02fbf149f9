// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LiveHighlighting.h"
#include "platform/RichEdit.h"

#include <QRandomGenerator>
#include <QtTest>

using brindle::TTagSpan;
namespace ui = brindle::ui;

namespace {

// Fills the buffer with '?' first, so any character that Read leaves unwritten shows up as a
// mismatch in the comparison.
QString ReadAll(const brindle::TTextSource& source, int first, int count) {
    std::u16string out(static_cast<size_t>(count), u'?');
    source.Read(first, count, out.data());
    return QString::fromStdU16String(out);
}

// The colour the whole text is restyled to before highlighting; characters outside the span must
// still have it afterwards.
constexpr uint32_t kRed = 0xC00000;

} // namespace

class LiveHighlightingTest : public QObject {
    Q_OBJECT
private slots:
    void sourceReadsTheControlsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "<p>one</p>";
        QTest::newRow("empty") << "";
        QTest::newRow("lines, empty ones and a final break") << "a\r\n\r\n<b>x</b>\r\nlast\r\n";
        QTest::newRow("LF breaks read as CR LF") << "a\nbb\n\nccc";
        QTest::newRow("a line longer than is copied whole")
            << QString(5000, u'x') + "<i>\r\n" + QString(9000, u'y') + "\r\nz";
        QTest::newRow("beyond ASCII") << QStringLiteral("caf\u00e9 <b>\u0416</b>\r\n\u00e9");
    }
    // Compares against what the control gives back through Text(), not against the row's input, so
    // line-break conversion by the control is taken as the truth.
    void sourceReadsTheControlsText() {
        QFETCH(QString, text);
        ui::TRichEdit editor;
        editor.SetText(text);
        const QString expected = editor.Text();
        const brindle::TEditorTextSource source(editor);
        QCOMPARE(source.Length(), expected.size());
        if (expected.isEmpty())
            return;
        // Source positions start at 1: reading Length() characters from position 1 gives the whole
        // text, and position first matches index first - 1 of the control's text.
        QCOMPARE(ReadAll(source, 1, source.Length()), expected);
        // The fixed seed repeats the same 300 reads on every run.
        QRandomGenerator random(5);
        for (int i = 0; i < 300; ++i) {
            // first runs from 1 to Length(), and count from 1 to the characters left, so no read
            // passes the end; with Length() 10 and first 10, count is always 1.
            const int first = random.bounded(source.Length()) + 1;
            const int count = random.bounded(source.Length() - first + 1) + 1;
            QCOMPARE(ReadAll(source, first, std::min(count, 600)),
                     expected.mid(first - 1, std::min(count, 600)));
        }
    }

    void highlightStylesTheSpanAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("from"); // the span, in control positions
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<uint>("colour"); // kRed: the colour the text had
        // With the caret at 6 in "Hi <B> x", the span is "<B>" at 3, length 3: made bold, but its
        // colour stays kRed.
        QTest::newRow("tag: bold, colour kept")
            << "Hi <B> x" << 6 << 3 << 3 << true << false << uint(kRed);
        QTest::newRow("comment: italic navy")
            << "a <!-- c --> b" << 12 << 2 << 10 << false << true << uint(0x000080);
        QTest::newRow("<# tag: bold teal")
            << "<#x> y" << 4 << 0 << 4 << true << false << uint(0x008080);
        QTest::newRow("entity: plain green")
            << "x &amp; y" << 7 << 2 << 5 << false << false << uint(0x008000);
        QTest::newRow("numeric entity: plain green")
            << "&#169; x" << 6 << 0 << 6 << false << false << uint(0x008000);
    }
    void highlightStylesTheSpanAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(uint, colour);
        ui::TRichEdit editor;
        editor.SetText(text);
        // The starting format is the opposite of the expected italic and underlined, so each
        // checked attribute proves the span's format was replaced rather than merged.
        brindle::TextFormat red = editor.DefAttributes().Format();
        red.color = kRed;
        red.italic = !italic; // to see the style replaced
        red.underline = true;
        editor.RestyleRange(0, editor.TextLength(), red);
        editor.SetSelStart(caret);
        int changes = 0;
        // Connected only after the setup edits, so the counter sees only the signals raised by
        // HighlightAtCaret.
        QObject::connect(&editor, &ui::TRichEdit::OnChange, [&] { ++changes; });

        const TTagSpan span = brindle::HighlightAtCaret(editor);
        QCOMPARE(span.SelStart(), from);
        QCOMPARE(span.SelLength(), length);
        // Every character is checked: inside the span it has exactly the expected style and no
        // underline, outside it keeps the restyled format.
        for (int pos = 0; pos < editor.TextLength(); ++pos) {
            const brindle::TextFormat f = editor.FormatAt(pos);
            const bool inSpan = pos >= from && pos < from + length;
            QCOMPARE(f.bold, inSpan ? bold : false);
            QCOMPARE(f.italic, inSpan ? italic : !italic);
            QCOMPARE(f.underline, !inSpan);
            QCOMPARE(f.color, inSpan ? colour : kRed);
        }
        // No change event, no undo step, not modified, the caret where it was.
        QCOMPARE(changes, 0);
        QVERIFY(!editor.CanUndo());
        QVERIFY(!editor.Modified());
        QCOMPARE(editor.SelStart(), caret);
        QCOMPARE(editor.SelLength(), 0);
    }

    void typingAfterATagIsPlain() {
        ui::TRichEdit editor;
        editor.resize(400, 200);
        // Shown and exposed so that key clicks reach the control as typing.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Highlighting on each change, as live highlighting does while the user types.
        QObject::connect(&editor, &ui::TRichEdit::OnChange,
                         [&] { brindle::HighlightAtCaret(editor); });
        const brindle::TextFormat plain = editor.DefAttributes().Format();
        QTest::keyClicks(&editor, "<b>x &lt;");
        QCOMPARE(editor.Text(), QStringLiteral("<b>x &lt;"));
        const QString styles = [&] {
            QString s;
            for (int pos = 0; pos < editor.TextLength(); ++pos) {
                const brindle::TextFormat f = editor.FormatAt(pos);
                // Each character becomes '.' for the default format, 'B' for bold, 'G' for green,
                // or '?' for anything else.
                s += f == plain ? u'.' : f.bold ? u'B' : f.color == 0x008000 ? u'G' : u'?';
            }
            return s;
        }();
        // "<b>" bold, then "x" and the space plain, then "&lt;" green: typing after the tag is not
        // carried into the tag's style.
        QCOMPARE(styles, QStringLiteral("BBB..GGGG"));
    }

    void emptySpanChangesNothing() {
        ui::TRichEdit editor;
        editor.SetText(QStringLiteral("<b> <i>"));
        brindle::TextFormat red = editor.DefAttributes().Format();
        red.color = kRed;
        editor.RestyleRange(0, editor.TextLength(), red);
        // The caret is at 4, after the space and before "<i>"; the span is expected empty and the
        // text keeps kRed throughout.
        editor.SetSelection(4, 0);
        const TTagSpan span = brindle::HighlightAtCaret(editor);
        QVERIFY(span.Empty());
        for (int pos = 0; pos < editor.TextLength(); ++pos)
            QCOMPARE(editor.FormatAt(pos).color, kRed);
    }
};

QTEST_MAIN(LiveHighlightingTest)
#include "livehighlighting_test.moc"
