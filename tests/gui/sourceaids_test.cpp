// SPDX-License-Identifier: GPL-3.0-or-later
// Indentation, comments and matching tags with the keys of a document window, beside the
// typing aids.
#include "app_support.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceAids.h"
#include "editor/TypingAids.h"
#include "platform/RichEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;

namespace {

// Returns the text with a '|' inserted at SelStart, so a data row can show the caret's place in
// the expected string. Line breaks come back from Text() as "\r\n", which is why every expected
// row spells them that way.
QString WithCaret(const ui::TRichEdit& editor) {
    QString text = editor.Text();
    text.insert(editor.SelStart(), u'|');
    return text;
}

// The first '|' in marked is taken as the caret and removed before the text goes in. For example,
// "a|b" loads "ab" with the caret at 1. Each caller passes exactly one '|'.
void SetWithCaret(ui::TRichEdit& editor, const QString& marked) {
    QString text = marked;
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    editor.SetText(text);
    editor.SetSelStart(caret);
}

// Keys where a keyboard sends them: to the completion list while it is shown, else to the
// control. "\n" is Return.
void Type(ui::TRichEdit& editor, const QString& text) {
    // The popup is looked up again for every key, because a key may open or close the completion
    // list. A key typed while the list is shown must go to the list, as it would from a keyboard.
    for (const QChar ch : text) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = &editor;
        if (ch == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClick(target, ch.toLatin1());
    }
}

} // namespace

// Each test gets a new TEditForm from init() and loses it in cleanup(), so no text, undo history
// or popup carries over between tests.
class SourceAidsTest : public QObject {
    Q_OBJECT

    QTemporaryDir FConfig;
    // The form under test, shown and focused by init() and destroyed by cleanup().
    std::unique_ptr<TEditForm> FForm;

    ui::TRichEdit* Editor() { return FForm->Editor; }

private slots:
    // Runs before any form exists, so every settings read or write in the run lands in the
    // temporary directory. That directory lives as long as the test object.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    // Settings are shared instances, so they are reset here before the form is built. No typing
    // options are set, and indentation is {false, 2}, which is two spaces as the expected rows
    // show. The form must be exposed, active and focused, or the key clicks and the completion
    // popup would not reach the editor.
    void init() {
        TTypingSettings::Instance().SetOptions({});
        TIndentSettings::Instance().SetStyle({false, 2});
        FForm = std::make_unique<TEditForm>();
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        QApplication::setActiveWindow(FForm.get());
        Editor()->setFocus();
    }

    // The popup is hidden so the next test's Type() does not find it as the active popup. The
    // modified flag is cleared so the form is destroyed with no unsaved changes.
    void cleanup() {
        FForm->TypingAids->Completer->popup()->hide();
        Editor()->SetModified(false);
        FForm.reset();
    }

    // Typed as a writer types, with tags closed and lists opening as they do.
    void enterAndEndTagsIndentWithTheTypingAids_data() {
        // before and after mark the caret with '|'. typed is the keys sent, with "\n" standing for
        // Return.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Return after a typed "<div>" leaves the end tag put in by the typing aids on its own
        // line. The caret sits between, one level (two spaces) in.
        QTest::newRow("between a start tag and the end tag put in") << "|"
                                                                    << "<div>\n"
                                                                    << "<div>\r\n  |\r\n</div>";
        QTest::newRow("lines of the block keep its level") << "|"
                                                           << "<div>\ntext\n"
                                                           << "<div>\r\n  text\r\n  |\r\n</div>";
        QTest::newRow("a closed element opens nothing") << "<ul>\r\n  |\r\n</ul>"
                                                        << "<li>a</li>\n"
                                                        << "<ul>\r\n  <li>a</li>\r\n  |\r\n</ul>";
        // Only the two keys "</" are typed. The result is the whole end tag, moved back to the
        // outer level with the caret after it.
        QTest::newRow("an end tag typed on its own line comes back a level")
            << "<div>\r\n  <p>a</p>\r\n  |"
            << "</"
            << "<div>\r\n  <p>a</p>\r\n</div>|";
        // The new line starts with the line's own tab, then adds the two-space level. The end tag
        // for "<li>" follows the caret.
        QTest::newRow("the line's own indentation is kept") << "\t<ul>|"
                                                            << "\n<li>"
                                                            << "\t<ul>\r\n\t  <li>|</li>";
        QTest::newRow("a rule and its closing brace") << "<style>\r\n|"
                                                      << "p {\ncolor: red;\n}"
                                                      << "<style>\r\np {\r\n  color: red;\r\n}|";
        QTest::newRow("a slash in text is left alone") << "<div>\r\n  |"
                                                       << "a/b"
                                                       << "<div>\r\n  a/b|";
    }
    // before is loaded, typed is sent key by key through any popup, and the result is compared
    // with the caret marked.
    void enterAndEndTagsIndentWithTheTypingAids() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        SetWithCaret(*Editor(), before);
        Type(*Editor(), typed);
        QCOMPARE(WithCaret(*Editor()), after);
    }

    // Return between a start tag and its end tag puts in two line breaks and two indents. One Undo
    // must take all of it back, so the edit is a single step.
    void enterIsOneUndoStep() {
        SetWithCaret(*Editor(), "  <div>|</div>");
        QTest::keyClick(Editor(), Qt::Key_Return);
        QCOMPARE(WithCaret(*Editor()), QString("  <div>\r\n    |\r\n  </div>"));
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QString("  <div></div>"));
    }

    // Tab with a selection that spans a line break indents whole lines. Without one, Tab types a
    // tab.
    void tabAndShiftTabIndentTheSelectedLines() {
        Editor()->SetText("<ul>\r\n<li>a\r\n<li>b\r\n</ul>");
        // From the middle of the second line to the start of the fourth: lines 2 and 3.
        Editor()->SetSelection(8, 12);
        QTest::keyClick(Editor(), Qt::Key_Tab);
        QCOMPARE(Editor()->Text(), QString("<ul>\r\n  <li>a\r\n  <li>b\r\n</ul>"));
        QCOMPARE(Editor()->SelText(), QString("  <li>a\r\n  <li>b"));
        QTest::keyClick(Editor(), Qt::Key_Tab);
        // A second Tab makes four spaces, and Shift+Tab takes one level back off, giving two.
        QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Editor()->Text(), QString("<ul>\r\n  <li>a\r\n  <li>b\r\n</ul>"));
        // Each was one step.
        Editor()->Undo();
        // The first Undo reverses only Shift+Tab, leaving the four spaces of the two Tabs.
        QCOMPARE(Editor()->Text(), QString("<ul>\r\n    <li>a\r\n    <li>b\r\n</ul>"));
        Editor()->Undo();
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QString("<ul>\r\n<li>a\r\n<li>b\r\n</ul>"));
        // Without a line break selected, Tab types a tab as ever.
        SetWithCaret(*Editor(), "a|b");
        QTest::keyClick(Editor(), Qt::Key_Tab);
        QCOMPARE(WithCaret(*Editor()), QString("a\t|b"));
    }

    // The comment of the language the lines stand in.
    void toggleCommentRoundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("commented");
        // Rows that use this name expect page markup comments outside style and script elements.
        const QString page = TEditForm::Untitled;
        QTest::newRow("lines of a page") << page << "<p>a</p>\r\n  <p>b</p>\r\n<p>c</p>" << 3 << 10
                                         << "<!-- <p>a</p>\r\n  <p>b</p> -->\r\n<p>c</p>";
        QTest::newRow("the caret's line in a style element")
            << page << "<style>\r\n  p { }\r\n</style>" << 12 << 0
            << "<style>\r\n  /* p { } */\r\n</style>";
        QTest::newRow("a style element's lines in upper case")
            << "/site/a.html"
            << "<STYLE media=print>\r\np { }\r\na { }\r\n</STYLE>" << 22 << 10
            << "<STYLE media=print>\r\n/* p { }\r\na { } */\r\n</STYLE>";
        // A selection that holds the whole element, tags included, is markup, so it takes <!-- -->
        // and not a style comment.
        QTest::newRow("a whole style element") << page << "<style>\r\np { }\r\n</style>" << 0 << 24
                                               << "<!-- <style>\r\np { }\r\n</style> -->";
        QTest::newRow("lines of a script")
            << page << "<script>\r\n  if (a)\r\n    b();\r\n</script>" << 12 << 18
            << "<script>\r\n  // if (a)\r\n  //   b();\r\n</script>";
        // Position 24 is inside "  y();", which starts at 21. Only that line is commented, with //
        // placed after its indentation. The script code on the start tag's own line is left alone.
        QTest::newRow("a script's line after its start tag")
            << page << "<p>\r\n<script>x = 1;\r\n  y();\r\n</script>" << 24 << 0
            << "<p>\r\n<script>x = 1;\r\n  // y();\r\n</script>";
        // A script of type text/html is treated as markup, so its line takes <!-- -->.
        QTest::newRow("a template script holds markup")
            << page << "<script type=\"text/html\">\r\n<li>x</li>\r\n</script>" << 27 << 0
            << "<script type=\"text/html\">\r\n<!-- <li>x</li> -->\r\n</script>";
        QTest::newRow("a script file") << "/site/app.js"
                                       << "a();\r\n\r\nb();" << 0 << 9 << "// a();\r\n\r\n// b();";
        QTest::newRow("a style sheet") << "/site/site.css"
                                       << "a { }\r\nb { }" << 0 << 8 << "/* a { }\r\nb { } */";
        // Position 22 is inside "<p>x</p>", after the style element has closed, so page comments
        // apply again.
        QTest::newRow("after a style element") << page << "<style>p{}</style>\r\n<p>x</p>" << 22
                                               << 0 << "<style>p{}</style>\r\n<!-- <p>x</p> -->";
    }
    // Ctrl+/ twice puts the comment in and takes it out again. Each toggle is one undo step, which
    // the two Undo calls walk back.
    void toggleCommentRoundTrip() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, commented);
        FForm->FileName = name;
        Editor()->SetText(text);
        Editor()->SetSelection(from, length);
        QTest::keyClick(Editor(), Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(Editor()->Text(), commented);
        QTest::keyClick(Editor(), Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(Editor()->Text(), text);
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), commented);
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), text);
    }

    // UpdateMatchMarks is called directly so the marks are checked without waiting for the caret
    // to rest. The marks are extra selections only, so the text stays unmodified with nothing to
    // undo.
    void matchingTagIsMarkedAndReachedWithCtrlM() {
        const QString text = "<div>\r\n  <p>a<br></p>\r\n</div>";
        Editor()->SetText(text);
        Editor()->SetSelStart(2);
        TSourceAids* aids = FForm->SourceAids;
        aids->UpdateMatchMarks();
        const QList<QTextEdit::ExtraSelection> marks = Editor()->extraSelections();
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[1].cursor.selectedText(), QString("</div>"));
        QVERIFY(!Editor()->Modified());
        QVERIFY(!Editor()->CanUndo());
        const int end = int(text.indexOf("</div>"));
        QTest::keyClick(Editor(), Qt::Key_M, Qt::ControlModifier);
        // From offset 2 in "<div>", Ctrl+M lands one character into "</div>", at end + 1. The next
        // Ctrl+M returns to offset 1 in the start tag.
        QCOMPARE(Editor()->SelStart(), end + 1);
        QTest::keyClick(Editor(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(Editor()->SelStart(), 1);
        // Ctrl+Shift+M selects the whole element, which here is all the text.
        QTest::keyClick(Editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Editor()->SelText(), text);
        // A void element matches nothing, and the marks go.
        Editor()->SetSelStart(int(text.indexOf("<br>")) + 2);
        aids->UpdateMatchMarks();
        QVERIFY(Editor()->extraSelections().isEmpty());
        QTest::keyClick(Editor(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(Editor()->SelStart(), int(text.indexOf("<br>")) + 2);
        // The marks follow the caret by themselves once it rests.
        Editor()->SetSelStart(int(text.indexOf("<p>")) + 1);
        // QTRY_COMPARE polls, because here no call updates the marks: they follow the caret only
        // after it has rested.
        QTRY_COMPARE(Editor()->extraSelections().size(), 2);
        QVERIFY(!Editor()->Modified());
    }

    // The file's lines are indented with tabs, so opening it switches the form's style to tabs.
    void indentationIsTakenFromTheFileOpened() {
        QTemporaryDir dir;
        const QString name = dir.filePath("tabs.htm");
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<ul>\n\t<li>a\n\t<li>b\n</ul>\n");
        file.close();
        FForm->OpenFile(name);
        QVERIFY(FForm->SourceAids->Style().tabs);
        // The caret goes to the end of "\t<li>a". The new line made by Return must start with a
        // tab and not with spaces.
        Editor()->SetSelStart(Editor()->LineStart(1) + Editor()->LineLength(1));
        QTest::keyClick(Editor(), Qt::Key_Return);
        QCOMPARE(Editor()->Line(2), QString("\t"));
    }
};

QTEST_MAIN(SourceAidsTest)
#include "sourceaids_test.moc"
