// SPDX-License-Identifier: GPL-3.0-or-later
// Closing tags as they are typed and the completion list, on a document window.
#include "app_support.h"
#include "editor/DocumentWindow.h"
#include "editor/TypingAids.h"
#include "frame/Preferences.h"
#include "markup/HtmlElements.h"
#include "platform/RichEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTemporaryDir>
#include <QtTest>

using namespace brindle;

namespace {

// The text with "|" where the caret is.
QString WithCaret(const ui::TRichEdit& editor) {
    QString text = editor.Text();
    // Text() and SelStart() count in the same string, so the '|' lands at the caret. For example,
    // "ab" with the caret at 1 gives "a|b".
    text.insert(editor.SelStart(), u'|');
    return text;
}

// Puts text with "|" for the caret into the editor.
void SetWithCaret(ui::TRichEdit& editor, const QString& marked) {
    QString text = marked;
    // Only the first '|' is taken as the caret and removed. For "<p>|</p>", the editor gets
    // "<p></p>" and the caret goes to 3.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    editor.SetText(text);
    editor.SetSelStart(caret);
}

// The names the open list offers, in order.
QStringList Offered(QCompleter* completer) {
    QStringList names;
    // A hidden list reads as empty. This lets rows that expect no list compare against an empty
    // QStringList.
    if (!completer->popup()->isVisible())
        return names;
    QAbstractItemModel* model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(Qt::UserRole).toString();
    return names;
}

// Sends the keys where a keyboard sends them: to the list while it is shown, else to the
// control. A "\n" in text is Return, a "\t" Tab.
void Type(ui::TRichEdit& editor, const QString& text) {
    for (const QChar ch : text) {
        // Checked again before each character, because a key can open or close the list. While the
        // list is open, it receives the key, as it would from a real keyboard.
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = &editor;
        if (ch == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else if (ch == u'\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else
            QTest::keyClick(target, ch.toLatin1());
    }
}

} // namespace

class TypingAidsTest : public QObject {
    Q_OBJECT

    QTemporaryDir FConfig;
    // A fresh document window for each test function. It is made in init() and destroyed in
    // cleanup().
    std::unique_ptr<TEditForm> FForm;

    ui::TRichEdit* Editor() { return FForm->Editor; }
    TTypingAids* Aids() { return FForm->TypingAids; }

private slots:
    // Set once, before any window or preferences object exists, so that every settings read and
    // write in the run points into FConfig.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void init() {
        // The typing options are held by one shared instance, and several tests turn options off.
        // Resetting them to the defaults here keeps one test from changing the next.
        TTypingSettings::Instance().SetOptions({});
        FForm = std::make_unique<TEditForm>();
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        Editor()->setFocus();
    }

    void cleanup() {
        // The list is hidden and the document marked unmodified before the window is destroyed.
        Aids()->Completer->popup()->hide();
        Editor()->SetModified(false);
        FForm.reset();
    }

    // Across these rows, typing an opening tag puts its end tag right after the caret. Void
    // elements, self-closing tags, declarations and comments get none, and neither do script and
    // style content or attribute values. "</" is completed with the innermost open element. The
    // editor holds line breaks as "\r\n", so a "\n" set in before reads back as "\r\n".
    void closesTagsAsTheyAreTyped_data() {
        QTest::addColumn<QString>("before"); // "|" marks the caret
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("new document") << "|"
                                      << "<p>"
                                      << "<p>|</p>";
        QTest::newRow("with attributes") << "|"
                                         << "<a href=\"x.htm\">"
                                         << "<a href=\"x.htm\">|</a>";
        QTest::newRow("nested") << "<div>|</div>"
                                << "<p>"
                                << "<div><p>|</p></div>";
        // The end tag follows the case of the document's own tags, not of the tag just typed. In
        // an upper-case document, "<p>" gets "</P>".
        QTest::newRow("upper-case document") << "<HTML><BODY>|"
                                             << "<p>"
                                             << "<HTML><BODY><p>|</P>";
        QTest::newRow("lower-case document wins over the typed case") << "<html><body>|"
                                                                      << "<DIV>"
                                                                      << "<html><body><DIV>|</div>";
        QTest::newRow("void br") << "|"
                                 << "<br>"
                                 << "<br>|";
        QTest::newRow("void img with attributes") << "|"
                                                  << "<img src=\"a.png\">"
                                                  << "<img src=\"a.png\">|";
        QTest::newRow("void input, upper case") << "|"
                                                << "<INPUT type=\"text\">"
                                                << "<INPUT type=\"text\">|";
        QTest::newRow("void meta") << "|"
                                   << "<meta charset=\"utf-8\">"
                                   << "<meta charset=\"utf-8\">|";
        QTest::newRow("self-closing") << "|"
                                      << "<span/>"
                                      << "<span/>|";
        QTest::newRow("inside a comment") << "<!-- |"
                                          << "<p>"
                                          << "<!-- <p>|";
        QTest::newRow("after a closed comment") << "<!-- x -->|"
                                                << "<p>"
                                                << "<!-- x --><p>|</p>";
        QTest::newRow("doctype") << "|"
                                 << "<!DOCTYPE html>"
                                 << "<!DOCTYPE html>|";
        // When the same end tag already follows the caret, even after white space and a line
        // break, no second one is put in.
        QTest::newRow("end tag already follows") << "|</p>"
                                                 << "<p>"
                                                 << "<p>|</p>";
        QTest::newRow("end tag follows after white space") << "|\n  </li>"
                                                           << "<li>"
                                                           << "<li>|\r\n  </li>";
        QTest::newRow("a different end tag follows") << "<b>|</b>"
                                                     << "<i>"
                                                     << "<b><i>|</i></b>";
        // Inside a script, "<b>" is part of the script text, so no "</b>" follows it.
        QTest::newRow("inside a script") << "<script>|</script>"
                                         << "if (a<b>"
                                         << "<script>if (a<b>|</script>";
        // Script and style content is text up to its own end tag, as browsers read it.
        QTest::newRow("script: a tag in a string")
            << "<script>var d = \"<div>\";\r\n|</script>"
            << "var s = \"<p>hi"
            << "<script>var d = \"<div>\";\r\nvar s = \"<p>hi|</script>";
        QTest::newRow("script: a tag on a line of its own")
            << "<script>\r\nhtml += '<li>';\r\n|\r\n</script>"
            << " <div>"
            << "<script>\r\nhtml += '<li>';\r\n <div>|\r\n</script>";
        QTest::newRow("script: its end tag in a string ends it")
            << "<script>s = \"</script>|"
            << "<p>"
            << "<script>s = \"</script><p>|</p>";
        QTest::newRow("script: slash after a string's tag") << "<script>s = '<b>|"
                                                            << "</"
                                                            << "<script>s = '<b></|";
        QTest::newRow("after a script, its tags are not open")
            << "<div><script>s = \"<p>\";</script>|"
            << "</"
            << "<div><script>s = \"<p>\";</script></div>|";
        QTest::newRow("style") << "<style>|"
                               << "a > b { } <p>"
                               << "<style>a > b { } <p>|";
        // A tag typed inside a quoted attribute value is only value text, so it gets no end tag.
        QTest::newRow("style attribute: a tag in its value") << "<p style=\"|\">"
                                                             << "<div>"
                                                             << "<p style=\"<div>|\">";
        QTest::newRow("script of another type") << "<script type=\"text/html\">|</script>"
                                                << "<li>"
                                                << "<script type=\"text/html\"><li>|</script>";
        QTest::newRow("after a style") << "<style>p>a{}</style>|"
                                       << "<p>"
                                       << "<style>p>a{}</style><p>|</p>";
        // An unclosed quote keeps the '>' inside the value, so the tag is not finished and gets no
        // end tag. Once the quote closes, the tag ends at the next '>'.
        QTest::newRow("greater-than in a quoted value") << "|"
                                                        << "<a title=\"x>"
                                                        << "<a title=\"x>|";
        QTest::newRow("tag with a greater-than in a quoted value") << "|"
                                                                   << "<a title=\"x>y\">"
                                                                   << "<a title=\"x>y\">|</a>";
        QTest::newRow("inside a declaration") << "<!DOCTYPE html [|"
                                              << "<p>"
                                              << "<!DOCTYPE html [<p>|";
        QTest::newRow("greater-than in text") << "a |"
                                              << "> b"
                                              << "a > b|";
        // "</" is finished with the name of the element still open and its ">", and the caret goes
        // after it.
        QTest::newRow("slash completes the open element") << "<p>text|"
                                                          << "</"
                                                          << "<p>text</p>|";
        QTest::newRow("slash: innermost of nested") << "<div><p>a</p><em>b|"
                                                    << "</"
                                                    << "<div><p>a</p><em>b</em>|";
        QTest::newRow("slash: after a closed child") << "<div><p>a</p>|"
                                                     << "</"
                                                     << "<div><p>a</p></div>|";
        // The li elements are closed by "</ul>", so the next "</" closes the div.
        QTest::newRow("slash: elements closed by their parent's end tag")
            << "<div><ul><li>a<li>b</ul>|"
            << "</"
            << "<div><ul><li>a<li>b</ul></div>|";
        QTest::newRow("slash: void elements stay closed") << "<td>a<br><img src=x>|"
                                                          << "</"
                                                          << "<td>a<br><img src=x></td>|";
        // When the open element's end tag already follows, "</" stays exactly as typed.
        QTest::newRow("slash: its end tag already follows") << "<ul><li>Tea|</li></ul>"
                                                            << "</"
                                                            << "<ul><li>Tea</|</li></ul>";
        QTest::newRow("slash: nothing open") << "<p>a</p>|"
                                             << "</"
                                             << "<p>a</p></|";
        QTest::newRow("slash: inside a comment") << "<p><!-- |"
                                                 << "</"
                                                 << "<p><!-- </|";
        QTest::newRow("slash: comments are skipped") << "<b><!-- <i> -->|"
                                                     << "</"
                                                     << "<b><!-- <i> --></b>|";
        QTest::newRow("slash: upper-case document") << "<UL><LI>a|"
                                                    << "</"
                                                    << "<UL><LI>a</LI>|";
        // What the writer typed survives: an end tag typed where one was put in types over it.
        QTest::newRow("typed over") << "|"
                                    << "<p>Hello</p>"
                                    << "<p>Hello</p>|";
        // Enter puts the end tag on a line of its own below the caret's; finished by hand on
        // the line above, it counts as typed over.
        QTest::newRow("Enter moves the end tag down") << "|"
                                                      << "<ul>\n<li>a</li>"
                                                      << "<ul>\r\n    <li>a</li>|\r\n</ul>";
        QTest::newRow("typed over, nested, on new lines") << "|"
                                                          << "<ul>\n<li>a</li>\n</ul>"
                                                          << "<ul>\r\n    <li>a</li>\r\n</ul>|";
        // The text after the caret, here "more", stays after the end tag the writer typed.
        QTest::newRow("typed over a line early, text after it kept") << "|\nmore"
                                                                     << "<div>\n</div>"
                                                                     << "<div>\r\n</div>|\r\nmore";
        QTest::newRow("typed over in another case") << "|"
                                                    << "<b>x</B>"
                                                    << "<b>x</b>|";
        QTest::newRow("slash, then the name typed over") << "<p>x|"
                                                         << "</p>"
                                                         << "<p>x</p>|";
        // A different name typed after "</" replaces the one that was offered. Here "div" replaces
        // "em".
        QTest::newRow("slash, then another name") << "<div><p>x</p><em>y|"
                                                  << "</div>"
                                                  << "<div><p>x</p><em>y</div>|";
        // A name longer than the one offered grows past it. Typing "</bdi>" where "</b>" was
        // offered leaves "</bdi>".
        QTest::newRow("slash, then a longer name") << "<p><b>x|"
                                                   << "</bdi>"
                                                   << "<p><b>x</bdi>|";
        QTest::newRow("a tag typed before the end tag put in") << "|"
                                                               << "<p>a<br>b"
                                                               << "<p>a<br>b|</p>";
        QTest::newRow("a tag typed before the end tag, closed") << "|"
                                                                << "<p>a<em>b</em>c"
                                                                << "<p>a<em>b</em>c|</p>";
        // A lone "<" that starts no tag leaves the end tag that was put in where it is, after the
        // caret.
        QTest::newRow("a less-than sign typed before the end tag") << "|"
                                                                   << "<td>a < b"
                                                                   << "<td>a < b|</td>";
    }
    void closesTagsAsTheyAreTyped() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        SetWithCaret(*Editor(), before);
        // Typed key by key through Type(), so an automatic list that opens on the way receives the
        // keys a real keyboard would send it.
        Type(*Editor(), typed);
        QCOMPARE(WithCaret(*Editor()), after);
    }

    // Typing over the end tag that was put in adds no undo step of its own. The first Undo takes
    // back only "Hello", and the second takes back the end tag that was put in.
    void typingOverKeepsTheUndoSteps() {
        Type(*Editor(), "<p>Hello</p>");
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>Hello</p>"));
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<p></p>"));
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>"));
        // Backspace after a "<" typed over takes it back, and the tag stays whole.
        Editor()->Clear();
        // This "<" types over the first character of "</h2>". Backspace takes only that back, so
        // "ext" continues the heading and the end tag stays whole.
        Type(*Editor(), "<h2>T<");
        QTest::keyClick(Editor(), Qt::Key_Backspace);
        Type(*Editor(), "ext");
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<h2>Text|</h2>"));
    }

    void namesTakeTheTagCaseChosen() {
        // The chosen tag case overrides both the document and the typed case. A lower-case "<b>"
        // gets "</B>", and the list offers "IMG". With Lower chosen, "</" in an upper-case
        // document gives "</p>".
        FForm->SetTagCaseChoice(TEditForm::TagCaseChoice::Upper);
        SetWithCaret(*Editor(), "<p>x</p>|");
        QTest::keyClicks(Editor(), "<b>");
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<p>x</p><b>|</B>"));
        SetWithCaret(*Editor(), "<p>x</p><im|");
        QVERIFY(Aids()->ShowCompletion());
        QCOMPARE(Offered(Aids()->Completer), QStringList{"IMG"});
        FForm->SetTagCaseChoice(TEditForm::TagCaseChoice::Lower);
        SetWithCaret(*Editor(), "<P>X|");
        QTest::keyClicks(Editor(), "</");
        QCOMPARE(Editor()->Text(), QStringLiteral("<P>X</p>"));
    }

    // The end tag that was put in is an undo step of its own. Undo removes just "</h1>", and Redo
    // puts it back.
    void oneUndoTakesTheEndTagAlone() {
        QTest::keyClicks(Editor(), "<h1>");
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<h1>|</h1>"));
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<h1>"));
        Editor()->Redo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<h1></h1>"));
        // Typing on between the tags and undoing that leaves both tags.
        Editor()->SetSelStart(4);
        QTest::keyClicks(Editor(), "Title");
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<h1></h1>"));

        SetWithCaret(*Editor(), "<p>x|");
        QTest::keyClicks(Editor(), "</");
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>x</p>"));
        // Undo after a completed "</" leaves the "</" the writer typed.
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>x</"));
    }

    // A long line is kept in pieces: an edit after it forgets what was read of the page from
    // the edit on, however the pieces count.
    void pageIsReadAgainAfterAnEditBelowALongLine() {
        // The first line is 40,000 characters long, and the y line starts at offset 40,002.
        Editor()->SetText(QStringLiteral("x ").repeated(20000) + QStringLiteral("\r\n") +
                          QStringLiteral("y").repeated(20000));
        Editor()->SetSelStart(Editor()->TextLength());
        Type(*Editor(), "<i>");
        QVERIFY(Editor()->Text().endsWith(QStringLiteral("<i></i>")));
        // Just before the page was read to (every 16,384 characters).
        Editor()->SetSelStart(3 * 16384 - 10);
        Type(*Editor(), "<!--");
        Editor()->SetSelStart(Editor()->TextLength());
        Type(*Editor(), "<b>");
        QVERIFY(Editor()->Text().endsWith(QStringLiteral("<i></i><b>")));
    }

    void insertedEndTagIsColoured() {
        QTest::keyClicks(Editor(), "<b>");
        // Offsets 4 and 6 are the "/" and ">" of the "</b>" that was put in, in the text
        // "<b></b>". Both must be bold.
        QVERIFY(Editor()->FormatAt(4).bold);
        QVERIFY(Editor()->FormatAt(6).bold);
    }

    void chosenReferenceIsColoured() {
        SetWithCaret(*Editor(), "x &nbs|");
        QVERIFY(Aids()->ShowCompletion());
        // Return chooses the one offered name and completes it to "&nbsp;". Offsets 2 and 7 are
        // its "&" and ";", and both must have the colour checked.
        QTest::keyClick(Aids()->Completer->popup(), Qt::Key_Return);
        QCOMPARE(Editor()->Text(), QStringLiteral("x &nbsp;"));
        for (int pos : {2, 7})
            QCOMPARE(Editor()->FormatAt(pos).color, 0x008000u);
    }

    void offLeavesTheTypingAlone() {
        // trigger() flips the checked action and turns the shared option off. After that, "</"
        // stays as typed.
        Aids()->CloseTags1->trigger();
        QVERIFY(!TTypingSettings::Instance().Options().CloseTags);
        QTest::keyClicks(Editor(), "<p>x</");
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>x</"));
    }

    // A list that opened by itself takes no key the writer meant for the text.
    void keysKeepTheirMeaningUntilANameIsChosen_data() {
        QTest::addColumn<QString>("before"); // "|" marks the caret
        QTest::addColumn<QString>("typed");  // "\n" Return, "\t" Tab
        QTest::addColumn<bool>("listShown"); // before the last key
        QTest::addColumn<QString>("after");
        // "&T" opens the reference list, yet Return still breaks the line instead of completing a
        // reference.
        QTest::newRow("AT&T Return") << "|"
                                     << "AT&T\n"
                                     << true << "AT&T\r\n|";
        QTest::newRow("query string Tab") << "|"
                                          << "x?a=1&b\t" << true << "x?a=1&b\t|";
        QTest::newRow("if a<b Return") << "|"
                                       << "if a<b\n"
                                       << true << "if a<b\r\n|";
        QTest::newRow("element list, Tab") << "<p>|"
                                           << "<d\t" << true << "<p><d\t|";
        QTest::newRow("attribute list, Return") << "|"
                                                << "<a \n"
                                                << true << "<a \r\n|";
        // Inside a script, "<" opens no list. The last key is then typed with no list open at all.
        QTest::newRow("less-than inside a script, Return")
            << "<script>|</script>"
            << "if (i<n\n"
            << false << "<script>if (i<n\r\n|</script>";
        QTest::newRow("for loop inside a script, Return")
            << "<script>|</script>"
            << "for (i = 0; i <\n"
            << false << "<script>for (i = 0; i <\r\n|</script>";
        QTest::newRow("ampersand in an attribute value, Tab")
            << "<a href=\"|\">"
            << "x?a=1&b\t" << false << "<a href=\"x?a=1&b\t|\">";
        QTest::newRow("ampersand alone") << "|"
                                         << "a & b\n"
                                         << false << "a & b\r\n|";
        QTest::newRow("space closes the references") << "|"
                                                     << "&c d" << false << "&c d|";
        QTest::newRow("inside a comment") << "<!-- |"
                                          << "a<b &c\n"
                                          << false << "<!-- a<b &c\r\n|";
        QTest::newRow("inside a style") << "<style>|"
                                        << "a < b\t" << false << "<style>a < b\t|";
    }
    void keysKeepTheirMeaningUntilANameIsChosen() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, listShown);
        QFETCH(QString, after);
        SetWithCaret(*Editor(), before);
        // All but the last key are typed first. The list's state is checked there, and then the
        // last key is typed.
        Type(*Editor(), typed.chopped(1));
        QCOMPARE(Aids()->Completer->popup()->isVisible(), listShown);
        QVERIFY(!Aids()->ItemChosen());
        Type(*Editor(), typed.right(1));
        QCOMPARE(WithCaret(*Editor()), after);
        QVERIFY(!Aids()->Completer->popup()->isVisible());
    }

    void movingIntoTheListChooses() {
        // An automatic list opens with no current row. Down makes the first row current, which
        // counts as choosing, so Return then inserts "table" instead of a line break.
        QAbstractItemView* popup = Aids()->Completer->popup();
        Type(*Editor(), "<ta");
        QVERIFY(popup->isVisible());
        QVERIFY(!popup->currentIndex().isValid());
        QTest::keyClick(popup, Qt::Key_Down);
        QVERIFY(Aids()->ItemChosen());
        Type(*Editor(), "\n");
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<table|"));
        // Up from nothing chosen takes the last name; Tab puts it in. Shift on the way to a
        // capital leaves the list open.
        Type(*Editor(), ">x &A");
        QTest::keyClick(popup, Qt::Key_Shift);
        QVERIFY(popup->isVisible());
        Type(*Editor(), "acu");
        QVERIFY(popup->isVisible());
        // Up from no current row goes to the last row. Tab then inserts that name and closes the
        // reference.
        QTest::keyClick(popup, Qt::Key_Up);
        Type(*Editor(), "\t");
        QCOMPARE(Editor()->Text(), QStringLiteral("<table>x &Aacute;</table>"));
        // Ctrl+Space chooses the first name at once.
        SetWithCaret(*Editor(), "<p>&eac|");
        // Ctrl+Space opens the list with the first name already chosen, so Return inserts it.
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(Aids()->ItemChosen());
        Type(*Editor(), "\n");
        QCOMPARE(Editor()->Text(), QStringLiteral("<p>&eacute;"));
    }

    // Pages only: other files, and new documents or templates that hold a style sheet, are
    // typed as they are.
    void aidsFollowTheKindOfDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after"); // empty: typed as it is, no list
        // FileName decides the kind of document. The extension is matched in any case (".CSS"). A
        // ".tpl" or untitled document is judged by its text, and a ".txt" that starts with a
        // doctype counts as a page.
        QTest::newRow("text file") << "/site/notes.txt"
                                   << "|"
                                   << "<p>a<b &amp"
                                   << "";
        QTest::newRow("script file") << "/site/app.js"
                                     << "|"
                                     << "if (a<b>c)"
                                     << "";
        QTest::newRow("table") << "/site/data.csv"
                               << "|"
                               << "a,<b>,&c"
                               << "";
        QTest::newRow("style sheet") << "/site/site.CSS"
                                     << "|"
                                     << "ul > li { } <p> &a"
                                     << "";
        QTest::newRow("new style sheet") << TEditForm::Untitled << "/* sheet */\r\n|"
                                         << "ul > li <p>"
                                         << "";
        QTest::newRow("style sheet template") << "/t/Sheet.tpl"
                                              << "body { }\r\n|"
                                              << "a > b <p>"
                                              << "";
        QTest::newRow("page template") << "/t/Page.tpl"
                                       << "<html>|"
                                       << "<p>"
                                       << "<html><p>|</p>";
        QTest::newRow("new page") << TEditForm::Untitled << "|"
                                  << "<p>"
                                  << "<p>|</p>";
        QTest::newRow("server page") << "/site/index.php"
                                     << "|"
                                     << "<b>"
                                     << "<b>|</b>";
        QTest::newRow("text file that says it is a page") << "/site/page.txt"
                                                          << "<!DOCTYPE html>\r\n|"
                                                          << "<b>"
                                                          << "<!DOCTYPE html>\r\n<b>|</b>";
    }
    void aidsFollowTheKindOfDocument() {
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        FForm->FileName = name;
        SetWithCaret(*Editor(), before);
        // One character at a time, so that in the plain rows the list is checked to stay closed
        // after every key.
        for (const QChar ch : typed) {
            Type(*Editor(), QString(ch));
            if (after.isEmpty())
                QVERIFY(!Aids()->Completer->popup()->isVisible());
        }
        if (after.isEmpty()) {
            // The typed text must sit at the caret unchanged, and even Ctrl+Space must open no
            // list.
            QCOMPARE(WithCaret(*Editor()), QString(before).replace(u'|', typed + u'|'));
            QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
            QVERIFY(!Aids()->Completer->popup()->isVisible());
        } else {
            QCOMPARE(WithCaret(*Editor()), after);
        }
    }

    // count is how many names the list offers in all. first lists only the leading ones.
    // Attributes come with the element's own names first, then the global ones. An element the
    // list does not know still gets the global attributes.
    void listsWhatCanCompleteTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("first"); // the first names offered
        QTest::addColumn<int>("count");
        QTest::newRow("element names")
            << "<|" << QStringList{"a", "abbr", "address"} << int(markup::Elements().size());
        QTest::newRow("element names by prefix") << "x <ta|" << QStringList{"table"} << 1;
        QTest::newRow("end tag names") << "<p></st|" << QStringList{"strong", "style"} << 2;
        QTest::newRow("upper-case document") << "<HTML><TI|" << QStringList{"TIME", "TITLE"} << 2;
        QTest::newRow("attributes: own, then global")
            << "<input |" << QStringList{"type", "name", "value"} << 16 + 8;
        QTest::newRow("attributes by prefix") << "<a hr|" << QStringList{"href", "hreflang"} << 2;
        QTest::newRow("attributes of an unknown element")
            << "<blink |" << QStringList{"id", "class", "style"} << 8;
        QTest::newRow("attributes after others")
            << "<img src=\"a.png\" alt='x' width=3 l|" << QStringList{"loading", "lang"} << 2;
        QTest::newRow("values of input type")
            << "<input type=\"|" << QStringList{"text", "password", "email"} << 22;
        QTest::newRow("values by prefix") << "<a target=\"_b|" << QStringList{"_blank"} << 1;
        QTest::newRow("values after =") << "<link rel=|" << QStringList{"stylesheet", "icon"} << 9;
        QTest::newRow("values of a global attribute")
            << "<p dir=\"|" << QStringList{"ltr", "rtl", "auto"} << 3;
        QTest::newRow("references") << "caf&eac|" << QStringList{"eacute;"} << 1;
        QTest::newRow("references in the case typed") << "&Aacu|" << QStringList{"Aacute;"} << 1;
        QTest::newRow("no enumerated values") << "<p class=\"|" << QStringList{} << 0;
        QTest::newRow("plain text") << "hello|" << QStringList{} << 0;
        QTest::newRow("after a closed tag") << "<p>|" << QStringList{} << 0;
        QTest::newRow("inside an unquoted value") << "<td width=3|" << QStringList{} << 0;
    }
    void listsWhatCanCompleteTheCaret() {
        QFETCH(QString, text);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        SetWithCaret(*Editor(), text);
        // Ctrl+Space opens the list without changing the text, which the last check confirms.
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
        const QStringList offered = Offered(Aids()->Completer);
        QCOMPARE(offered.size(), count);
        // Only the leading names are compared, so the order of the rest is left open.
        QCOMPARE(offered.mid(0, first.size()), first);
        QCOMPARE(Editor()->Text(), QString(text).remove(u'|'));
    }

    // Properties and values in style elements, style attributes and style sheets.
    void cssListsWhatCanCompleteTheCaret_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("first"); // the first names offered
        QTest::addColumn<int>("count");
        const QString page = TEditForm::Untitled;
        QTest::newRow("properties")
            << page << "<style>p { col|" << QStringList{"color", "column-count"} << 6;
        QTest::newRow("properties after a semicolon")
            << page << "<style>\r\np {\r\n  margin: 0;\r\n  paddi|"
            << QStringList{"padding", "padding-bottom"} << 5;
        QTest::newRow("colour names")
            << page << "<style>p { color: rebecca|" << QStringList{"rebeccapurple"} << 1;
        QTest::newRow("values in a style attribute")
            << page << "<p style=\"display: fl|" << QStringList{"flex", "flow-root"} << 2;
        QTest::newRow("properties in a style attribute")
            << page << "<p style='margin: 0; text-al|" << QStringList{"text-align"} << 1;
        // In a style sheet, after "border: 1px ", the prefix "da" offers the shorthand's styles
        // before the colour names.
        QTest::newRow("style sheet: a shorthand's styles, then colours")
            << "/site/site.css"
            << "a {\r\n  border: 1px da|" << QStringList{"dashed", "darkblue"} << 20;
        QTest::newRow("style sheet in upper case")
            << "/site/SITE.CSS"
            << "a { FLOAT: |" << QStringList{"none", "left", "right"} << 7;
        // Selectors, a script's object literal, a script file and page text all offer nothing.
        QTest::newRow("selectors") << page << "<style>p, li|" << QStringList{} << 0;
        QTest::newRow("a script's object") << page << "<script>o = { col|" << QStringList{} << 0;
        QTest::newRow("script file") << "/site/app.js"
                                     << "o = { col|" << QStringList{} << 0;
        QTest::newRow("page text") << page << "<p>color: re|" << QStringList{} << 0;
    }
    void cssListsWhatCanCompleteTheCaret() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        FForm->FileName = name;
        SetWithCaret(*Editor(), text);
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
        const QStringList offered = Offered(Aids()->Completer);
        QCOMPARE(offered.size(), count);
        QCOMPARE(offered.mid(0, first.size()), first);
        QCOMPARE(Editor()->Text(), QString(text).remove(u'|'));
    }

    // Keys typed into a style sheet with the list opening by itself: what the writer typed is
    // what the text holds, whatever the list offered on the way.
    void cssKeysKeepTheirMeaning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before"); // "|" marks the caret
        QTest::addColumn<QString>("typed");  // "\n" Return, "\t" Tab
        QTest::addColumn<QString>("shown");  // the first name the list showed before the last key
        QTest::addColumn<QString>("after");
        const QString page = TEditForm::Untitled;
        QTest::newRow("property then Return") << page << "<style>\r\np {|\r\n</style>"
                                              << " colo\n"
                                              << "color"
                                              << "<style>\r\np { colo\r\n|\r\n</style>";
        QTest::newRow("a whole declaration, then Return")
            << page << "<style>\r\np {|\r\n</style>"
            << " color: red;\n"
            << ""
            << "<style>\r\np { color: red;\r\n|\r\n</style>";
        QTest::newRow("value then Tab") << page << "<p style=\"|\">"
                                        << "color:\t"
                                        << "transparent"
                                        << "<p style=\"color:\t|\">";
        QTest::newRow("value then space") << page << "<style>a{|}</style>"
                                          << "float: le "
                                          << "left"
                                          << "<style>a{float: le |}</style>";
        QTest::newRow("style sheet, value then Return") << "/site/site.css"
                                                        << "p {\r\n  |\r\n}"
                                                        << "color: bl\n"
                                                        << "black"
                                                        << "p {\r\n  color: bl\r\n  |\r\n}";
        QTest::newRow("style sheet, selector") << "/site/site.css"
                                               << "|"
                                               << "table td\n"
                                               << ""
                                               << "table td\r\n|";
        QTest::newRow("script, object literal") << page << "<script>|</script>"
                                                << "var o = { color: red };\n"
                                                << ""
                                                << "<script>var o = { color: red };\r\n|</script>";
    }
    void cssKeysKeepTheirMeaning() {
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        FForm->FileName = name;
        SetWithCaret(*Editor(), before);
        Type(*Editor(), typed.chopped(1));
        const QStringList offered = Offered(Aids()->Completer);
        // An empty shown means the list was closed before the last key. value(0) on an empty list
        // gives an empty string.
        QCOMPARE(offered.value(0), shown);
        QVERIFY(!Aids()->ItemChosen());
        Type(*Editor(), typed.right(1));
        QCOMPARE(WithCaret(*Editor()), after);
        // After the last key, still nothing may be chosen, so the text holds exactly what was
        // typed.
        QVERIFY(!Aids()->ItemChosen());
    }

    void cssChoosingInsertsTheName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("down"); // rows down from the first
        QTest::addColumn<QString>("after");
        // A chosen property gets ": " after it, unless a colon already follows the caret. A
        // function gets its brackets, with the caret between them.
        QTest::newRow("property with its colon") << "<style>p { col|" << 0 << "<style>p { color: |";
        QTest::newRow("property before its colon")
            << "<style>p { background-co|: red }" << 0 << "<style>p { background-color|: red }";
        QTest::newRow("value") << "<p style=\"text-align: c|\">" << 0
                               << "<p style=\"text-align: center|\">";
        QTest::newRow("function") << "<style>p { background-image: ur|" << 0
                                  << "<style>p { background-image: url(|)";
    }
    void cssChoosingInsertsTheName() {
        QFETCH(QString, text);
        QFETCH(int, down);
        QFETCH(QString, after);
        SetWithCaret(*Editor(), text);
        QVERIFY(Aids()->ShowCompletion());
        QAbstractItemView* popup = Aids()->Completer->popup();
        for (int i = 0; i < down; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(WithCaret(*Editor()), after);
    }

    void propertyChosenOpensItsValues() {
        QAbstractItemView* popup = Aids()->Completer->popup();
        // "disp" offers "display" first. Down then Return inserts it with ": " and opens its
        // values at once, with nothing chosen.
        Type(*Editor(), "<style>p { disp");
        QVERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<style>p { display: |"));
        // The values follow with nothing chosen: the writer's own value goes in as typed.
        QVERIFY(popup->isVisible());
        QVERIFY(!Aids()->ItemChosen());
        QCOMPARE(Offered(Aids()->Completer).value(0), QStringLiteral("none"));
        // The writer's own value goes in as typed, and the Return after it is a line break.
        Type(*Editor(), "grid;\n");
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<style>p { display: grid;\r\n|"));
        // Off in the menu: no list opens by itself, Ctrl+Space still completes.
        Aids()->CompleteCss1->trigger();
        QVERIFY(!TTypingSettings::Instance().Options().CompleteCss);
        Type(*Editor(), "colo");
        QVERIFY(!popup->isVisible());
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(Offered(Aids()->Completer), QStringList{"color"});
    }

    void referencesShowTheirCharacter() {
        SetWithCaret(*Editor(), "&copy|");
        QVERIFY(Aids()->ShowCompletion());
        // The shown text of the first row must hold both the reference "&copy;" and the character
        // 0xA9. Offered() reads only the name.
        const QString shown = Aids()->Completer->completionModel()->index(0, 0).data().toString();
        QVERIFY2(shown.contains(QStringLiteral("&copy;")) && shown.contains(QChar(0xA9)),
                 qPrintable(shown));
    }

    void choosingInsertsTheName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("down"); // rows down from the first
        QTest::addColumn<QString>("after");
        // down is how many times Down is pressed before Return. Attributes that take a value get
        // "=\"\"" with the caret inside. Boolean ones get no "=". A value after a bare "=" gets
        // quotes. A reference is inserted with its ";" before the text that follows.
        QTest::newRow("element") << "<ta|" << 0 << "<table|";
        QTest::newRow("element, upper-case document") << "<P>x</P><di|" << 1 << "<P>x</P><DIV|";
        QTest::newRow("attribute with quotes") << "<a hr|" << 0 << "<a href=\"|\"";
        QTest::newRow("boolean attribute") << "<input disa|" << 0 << "<input disabled|";
        QTest::newRow("value inside quotes")
            << "<input type=\"ch|\">" << 0 << "<input type=\"checkbox|\">";
        QTest::newRow("value after =") << "<form method=|" << 1 << "<form method=\"post\"|";
        QTest::newRow("reference") << "caf&eac| au lait" << 0 << "caf&eacute;| au lait";
    }
    void choosingInsertsTheName() {
        QFETCH(QString, text);
        QFETCH(int, down);
        QFETCH(QString, after);
        SetWithCaret(*Editor(), text);
        QVERIFY(Aids()->ShowCompletion());
        QAbstractItemView* popup = Aids()->Completer->popup();
        for (int i = 0; i < down; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(WithCaret(*Editor()), after);
        // One undo step takes the choice back.
        Editor()->Undo();
        QCOMPARE(Editor()->Text(), QString(text).remove(u'|'));
    }

    void listOpensWhileTyping() {
        QAbstractItemView* popup = Aids()->Completer->popup();
        // "<" alone opens the element list, and "inp" narrows it to "input". Choosing it and then
        // typing a space opens the attribute list, with "type" and "name" first.
        QTest::keyClicks(Editor(), "<");
        QVERIFY(popup->isVisible());
        QTest::keyClicks(Editor(), "inp");
        QCOMPARE(Offered(Aids()->Completer), QStringList{"input"});
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTest::keyClicks(Editor(), " ");
        QCOMPARE(Offered(Aids()->Completer).mid(0, 2), (QStringList{"type", "name"}));
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        // Choosing "type" puts in "type=\"\"", with the caret inside the quotes, and opens its
        // values.
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<input type=\"|\""));
        // The attribute's values follow by themselves.
        QVERIFY(popup->isVisible());
        QVERIFY(Offered(Aids()->Completer).contains(QStringLiteral("checkbox")));
        // Keys typed while the list is open go to the document and narrow the list.
        QTest::keyClicks(popup, "ra");
        QCOMPARE(Offered(Aids()->Completer), (QStringList{"range", "radio"}));
        QTest::keyClick(popup, Qt::Key_Backspace);
        QCOMPARE(Offered(Aids()->Completer).size(), 3); // range, radio, reset
        // Escape closes the list but keeps the "r" already typed.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QCOMPARE(WithCaret(*Editor()), QStringLiteral("<input type=\"r|\""));

        Editor()->SetSelStart(Editor()->TextLength());
        // "&" alone opens no list: a letter must follow it. The ";" ends the reference and closes
        // the list.
        QTest::keyClicks(Editor(), ">x &");
        QVERIFY(!popup->isVisible()); // a letter must follow
        QTest::keyClicks(Editor(), "n");
        QVERIFY(popup->isVisible());
        QTest::keyClicks(Editor(), "bsp;");
        QVERIFY(!popup->isVisible()); // ";" ends the reference
        QCOMPARE(Editor()->Text(), QStringLiteral("<input type=\"r\">x &nbsp;"));
    }

    void eachAutomaticListCanBeTurnedOff() {
        QAbstractItemView* popup = Aids()->Completer->popup();
        // Each automatic trigger has its own option. With "after <" off, "<" opens nothing, but
        // the space after "<p" still opens the attributes, because "in tags" is still on.
        Aids()->CompleteAfterLess1->trigger();
        QTest::keyClicks(Editor(), "<");
        QVERIFY(!popup->isVisible());
        QTest::keyClicks(Editor(), "p ");
        QVERIFY(popup->isVisible());
        popup->hide();
        // With the "in tags" and "after &" options also off, no key opens a list by itself.
        Aids()->CompleteInTags1->trigger();
        Aids()->CompleteAfterAmpersand1->trigger();
        QTest::keyClicks(Editor(), "x>a &");
        QVERIFY(!popup->isVisible());
        QTest::keyClicks(Editor(), "<b ");
        QVERIFY(!popup->isVisible());
        // Ctrl+Space still completes.
        QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(popup->isVisible());
    }

    void optionsAreRememberedAndShared() {
        // The options are shared: a second window's actions show the change at once, and options
        // left alone stay checked.
        TEditForm other;
        Aids()->CloseTags1->trigger();
        Aids()->CompleteInTags1->trigger();
        QVERIFY(!other.TypingAids->CloseTags1->isChecked());
        QVERIFY(!other.TypingAids->CompleteInTags1->isChecked());
        QVERIFY(other.TypingAids->CompleteAfterLess1->isChecked());

        // A fresh TPreferences reads the default options until SetTypingOptions writes them. A
        // second TPreferences then reads back what was written.
        TPreferences preferences;
        QVERIFY(preferences.TypingOptions() == TTypingOptions{});
        preferences.SetTypingOptions(TTypingSettings::Instance().Options());
        const TTypingOptions read = TPreferences().TypingOptions();
        QVERIFY(!read.CloseTags && !read.CompleteInTags);
        QVERIFY(read.CompleteAfterLess && read.CompleteAfterAmpersand);
    }

    void programRemembersTheChoice() {
        // The options are set while the program runs and must be saved when it ends. They are
        // reset to the defaults before the restart, so the values read after it can only come from
        // the saved settings.
        test::StartProgram();
        TTypingSettings::Instance().SetOptions({false, true, true, false});
        QVERIFY(test::EndProgram());
        TTypingSettings::Instance().SetOptions({});
        test::StartProgram();
        QVERIFY(TTypingSettings::Instance().Options() ==
                (TTypingOptions{false, true, true, false}));
        // The defaults are restored before the second ending, so later test functions start from
        // them.
        TTypingSettings::Instance().SetOptions({});
        QVERIFY(test::EndProgram());
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot, calling init and cleanup around
// every one.
QTEST_MAIN(TypingAidsTest)
#include "typingaids_test.moc"
