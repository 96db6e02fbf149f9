// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's editing: the coloured paste and the Edit menu, the restyling of the
// tag at the caret after each change, and find and replace.
#include "app_support.h"

#include "editor/FindReplaceDialogs.h"
#include "editor/TypingAids.h"
#include "platform/Clipboard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace brindle;
using namespace brindle::test;

namespace {

// Colours as 0xRRGGBB values, compared directly with TextFormat::color; kGreen and kNavy match the
// QColor(0, 128, 0) and QColor(0, 0, 128) that copyOffersColouredHtml reads back from the HTML.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kTeal = 0x008080;
constexpr uint32_t kGreen = 0x008000;

// A format that sets only the colour, so RestyleRange with ui::fpColor or ui::fpAll paints text
// red and the cases can tell restyled characters from untouched ones.
TextFormat Red() {
    TextFormat f;
    f.color = kRed;
    return f;
}

// QClipboard::setMimeData takes ownership of the QMimeData, so the new object is not deleted here;
// each key becomes one MIME format, letting a case offer several formats or none that carry text.
void SetClipboard(const QMap<QString, QByteArray>& formats) {
    auto* data = new QMimeData;
    for (auto it = formats.begin(); it != formats.end(); ++it)
        data->setData(it.key(), it.value());
    QGuiApplication::clipboard()->setMimeData(data);
}

// Returns an empty list when the clipboard holds no MIME data at all, so a comparison fails
// cleanly instead of dereferencing null.
QStringList ClipboardFormats() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

// Object names of the enabled, non-separator actions, in the menu's own order; the expected lists
// in the Edit menu cases must therefore follow the menu's order as well.
QStringList EnabledItems(const QMenu* menu) {
    QStringList enabled;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled << a->objectName();
    return enabled;
}

} // namespace

// Each slot runs between init and cleanup, so every case gets a freshly started program with one
// new document window in FForm.
class AppEditTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    // The document window made in init; cleanup resets it, and any case that closes it sets it to
    // null itself.
    TEditForm* FForm = nullptr;

    // The document window, holding text with selection [start, start + length).
    // These cases show the colouring without live colouring, as the paste route and the
    // live highlighting give it.
    ui::TRichEdit* Document(const QString& text, int start = 0, int length = 0) {
        // Live colouring is switched off before the text goes in, so SetText leaves the text in
        // its plain formats and only what the case does afterwards restyles it.
        FForm->SetLiveColouring(false);
        FForm->Editor->SetText(text);
        FForm->Editor->SetSelection(start, length);
        // Selection is set after the text; with the default length 0 the start is simply the
        // caret.
        return FForm->Editor;
    }

private slots:
    // Points the XDG config location at a temporary directory that lives as long as the object, so
    // settings the program reads or writes during the run stay out of the user's real
    // configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path())); }

    void init() {
        StartProgram();
        FForm = FrameForm->CreateEditForm();
    }

    // Every open window, not only FForm, is marked unmodified before EndProgram, because several
    // cases open more documents and leave edits in them.
    void cleanup() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        FForm = nullptr;
    }

    // --- Paste ------------------------------------------------------------------------------

    void pasteReplacesTheSelectionWithTheClipboardText_data() {
        // Each row gives the document, the selection to replace, the clipboard text, the document
        // expected afterwards and the caret, which lands just past the pasted text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // "there" spans 6..11 and is replaced by the 12 characters of "<B>there</B>", so the caret
        // ends at 6 + 12 = 18.
        QTest::newRow("selection") << "Hello world" << 6 << 5 << "<B>there</B>"
                                   << "Hello <B>there</B>" << 18;
        // Nothing is selected, so the nine characters of " <I>x</I>" go in at 5 and the caret ends
        // at 14.
        QTest::newRow("caret") << "Hello" << 5 << 0 << " <I>x</I>"
                               << "Hello <I>x</I>" << 14;
        // In C++ the literal holds 16 characters of RTF-looking control words and braces; they
        // must arrive as plain text, uninterpreted, with the caret at 16.
        QTest::newRow("backslashes and braces") << "" << 0 << 0 << "a\\b{c}\\par \\'41}"
                                                << "a\\b{c}\\par \\'41}" << 16;
        // The newline is stored as CR LF: "<P>\r\nx" is six characters inserted at 1, so the caret
        // ends at 7.
        QTest::newRow("line breaks") << "ab" << 1 << 0 << "<P>\nx"
                                     << "a<P>\r\nxb" << 7;
        // Non-ASCII letters count as one character each: é, €, the blank, "<B>", ü and "</B>" make
        // 11.
        QTest::newRow("letters above ASCII") << "" << 0 << 0 << "é€ <B>ü</B>"
                                             << "é€ <B>ü</B>" << 11;
    }

    void pasteReplacesTheSelectionWithTheClipboardText() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, clip);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        ui::TRichEdit* editor = Document(text, start, length);
        // An extra format the program did not write is put on the clipboard, so the checks below
        // can show that Paste replaces the whole clipboard content.
        SetClipboard({{QStringLiteral("text/plain"), clip.toUtf8()},
                      {QStringLiteral("application/x-earlier"), "old"}});
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
        QCOMPARE(editor->Text(), expected);
        QCOMPARE(editor->SelStart(), caret);
        QCOMPARE(editor->SelLength(), 0);
        // A paste counts as an edit, so the document must be flagged modified.
        QVERIFY(editor->Modified());
        // The clipboard holds the text and its RTF, and nothing it held before.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // After Paste the clipboard holds the same plain text plus an RTF rendering of it, checked
        // by its "{\rtf1" header, while the earlier private format is gone.
        QCOMPARE(data->text(), clip);
        QVERIFY(ui::MimeRtf(*data).startsWith("{\\rtf1"));
        QVERIFY(!data->hasFormat(QStringLiteral("application/x-earlier")));
    }

    void pasteColoursTheTextAsTheHtmlFilterDoes() {
        ui::TRichEdit* editor = Document(QString());
        // Tag, entity and comment each sit in one clipboard text, so one paste shows every filter
        // style side by side.
        QGuiApplication::clipboard()->setText(QStringLiteral("<B>x</B> &amp; <!-- c -->"));
        FForm->Paste1Click(nullptr);
        const QString text = editor->Text();
        // indexOf finds the first occurrence, so "x" resolves to index 3, the text between the
        // tags, not the x of some later part.
        auto at = [&](const QString& what) { return editor->FormatAt(int(text.indexOf(what))); };
        QVERIFY(at(QStringLiteral("<B>")).bold);
        QVERIFY(at(QStringLiteral("</B>")).bold);
        QVERIFY(!at(QStringLiteral("x")).bold);
        QCOMPARE(at(QStringLiteral("&amp;")).color, kGreen);
        QVERIFY(at(QStringLiteral("<!--")).italic);
        QCOMPARE(at(QStringLiteral("<!--")).color, kNavy);

        // A copy of coloured text pasted again takes the filter's colours from its plain
        // text, not the colours it had.
        editor->RestyleRange(0, 3, Red(), ui::fpColor);
        editor->SetSelection(0, 3);
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Copy")));
        QVERIFY(ui::MimeRtf(*QGuiApplication::clipboard()->mimeData()).contains("\\red255"));
        // The caret moves to the end, so the pasted "<B>" occupies the last three characters and
        // its first one is read at TextLength() - 3.
        editor->SetSelStart(editor->TextLength());
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
        const TextFormat pasted = editor->FormatAt(editor->TextLength() - 3);
        QVERIFY(pasted.bold);
        // The pasted copy is bold again but has colour 0 rather than red: the filter worked from
        // the plain text and dropped the copied colour.
        QCOMPARE(pasted.color, 0u);
    }

    void shiftInsertPastesColouredToo() {
        ui::TRichEdit* editor = Document(QStringLiteral("ab"), 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("<B>x</B>"));
        // Shift+Insert goes the same way as Paste: "<B>x</B>" lands at the caret between a and b,
        // comes out bold, and the clipboard is rewritten with RTF.
        QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(editor->Text(), QStringLiteral("a<B>x</B>b"));
        QVERIFY(editor->FormatAt(1).bold);
        QVERIFY(ui::HasMimeRtf(*QGuiApplication::clipboard()->mimeData()));
    }

    void pasteOfALongLineGoesInColoured() {
        // The caret starts at the end of "<P>", so the pasted "<B>" begins at index 3, the 5000
        // a's run from 6 to 5005, and "</B>" begins at 5006.
        ui::TRichEdit* editor = Document(QStringLiteral("<P>"), 3);
        const QString clip =
            QStringLiteral("<B>") + QString(5000, QLatin1Char('a')) + QStringLiteral("</B>\n{\\}");
        QGuiApplication::clipboard()->setText(clip);
        // ToolButton17 is the toolbar button that runs the paste, as
        // pasteWithoutTextOnTheClipboardChangesNothing also relies on.
        ClickTool(QStringLiteral("ToolButton17"));
        // clip is const, so a copy is made before its newline is turned into the CR LF the
        // document stores.
        QCOMPARE(editor->Text(), QStringLiteral("<P>") + QString(clip).replace("\n", "\r\n"));
        QCOMPARE(editor->SelStart(), editor->TextLength());
        QVERIFY(editor->FormatAt(3).bold);
        QVERIFY(!editor->FormatAt(6).bold);
        // Both tags at the ends of the 5000-character run are bold while the text between them is
        // not, so colouring reaches past the long stretch.
        QVERIFY(editor->FormatAt(5006).bold);
    }

    // Drops (and the middle button's paste of the primary selection, which takes the same way
    // into the control) colour text from elsewhere as Paste does and leave the clipboard alone;
    // data without text is refused.
    void dropsGoInColouredAsPastes() {
        // Two blanks with the caret between them, all red, so the drop point is 2 and the dropped
        // text can be told from the red text around it.
        ui::TRichEdit* editor = Document(QStringLiteral("a  b"), 2);
        editor->RestyleRange(0, 4, Red());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // The test owns each QMimeData, since drag and drop events do not take ownership, so the
        // lambda deletes it after the three events.
        auto drop = [&](QMimeData* data) {
            // The drop point is the centre of the caret's rectangle, so the text goes in at the
            // caret position 2.
            const QPoint at = editor->cursorRect(editor->textCursor()).center();
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            // Enter, move and drop are sent in that order to the viewport, as a real drag delivers
            // them; a widget accepts a drop only after the drag has entered and moved over it.
            QCoreApplication::sendEvent(editor->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editor->viewport(), &move);
            QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editor->viewport(), &event);
            delete data;
        };
        auto* text = new QMimeData;
        text->setText(QStringLiteral("<B>x</B>"));
        drop(text);
        QCOMPARE(editor->Text(), QStringLiteral("a <B>x</B> b"));
        QVERIFY(editor->FormatAt(2).bold);
        // The dropped text gets the filter's colour 0, not the red of its neighbours, while the
        // red before it stays.
        QCOMPARE(editor->FormatAt(2).color, 0u);
        QCOMPARE(editor->FormatAt(0).color, kRed);
        // The clipboard text set beforehand must still be there: a drop, unlike Paste, leaves the
        // clipboard alone.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

        // Data offering only RTF and no plain text is refused, so the document stays as the first
        // drop left it.
        auto* rtfOnly = new QMimeData;
        rtfOnly->setData(QStringLiteral("text/rtf"), "{\\rtf1 z}");
        drop(rtfOnly);
        QCOMPARE(editor->Text(), QStringLiteral("a <B>x</B> b"));
    }

    void pasteWithoutTextOnTheClipboardChangesNothing() {
        // The whole word is selected, so a paste that went wrong would show as a changed text or a
        // lost selection.
        ui::TRichEdit* editor = Document(QStringLiteral("Hello"), 0, 5);
        SetClipboard({{QStringLiteral("image/png"), "picture"}});
        // With only an image on the clipboard the Paste menu item is not to be chosen.
        QVERIFY(!ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
        // aboutToShow is emitted by hand so the popup menu sets its items' state without being
        // shown on screen.
        emit FForm->PopupMenu1->aboutToShow();
        QVERIFY(!FForm->Paste2->isEnabled());
        // The tool button runs the paste all the same: no text, so nothing is pasted and
        // the picture stays on the clipboard.
        ClickTool(QStringLiteral("ToolButton17"));
        QCOMPARE(editor->Text(), QStringLiteral("Hello"));
        QCOMPARE(editor->SelLength(), 5);
        // The clipboard is not rewritten: it still offers the picture's format and nothing else.
        QCOMPARE(ClipboardFormats(), QStringList({"image/png"}));
    }

    // Another program may offer its text only as RTF or only as HTML: Paste takes the text
    // out of it and colours it as any pasted text.
    void pasteTakesTheTextOfRtfOrHtmlAlone_data() {
        // Each row puts one format, and no plain text, on the clipboard and gives the text Paste
        // must take out of it.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rtf") << "text/rtf"
                             << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364 ?"
                                           "<B>x</B>\\par y}")
                             << QStringLiteral("caf\u00E9 \u20AC<B>x</B>\r\ny");
        // The format name here is another clipboard name for RTF, and the byte escape is decoded
        // with the code page the RTF header names.
        QTest::newRow("rtf in another code page")
            << "Rich Text Format" << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf <B>x</B>}")
            << QStringLiteral("\u041F <B>x</B>");
        // Entities in the HTML are turned into characters, so the escaped tag becomes a real "<B>"
        // that the filter then makes bold.
        QTest::newRow("html") << "text/html"
                              << QByteArray("<p>caf&eacute; &lt;B&gt;x&lt;/B&gt;</p>")
                              << QStringLiteral("caf\u00E9 <B>x</B>");
    }

    void pasteTakesTheTextOfRtfOrHtmlAlone() {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        ui::TRichEdit* editor = Document(QString());
        SetClipboard({{format, data}});
        // Guards the setup: the clipboard must truly offer no plain text, or the RTF and HTML path
        // would not be the one tested.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Paste")));
        QCOMPARE(editor->Text(), expected);
        QVERIFY(editor->FormatAt(int(expected.indexOf(QStringLiteral("<B>")))).bold);
        QVERIFY(!editor->FormatAt(int(expected.indexOf(QLatin1Char('x')))).bold);
    }

    // Copy offers the selection as HTML too, coloured: a <pre> in the document's font whose
    // spans carry the colours and styles, which reads back as the same text and formats.
    void copyOffersColouredHtml() {
        ui::TRichEdit* editor = Document(QString());
        // A newline inside the comment checks that a style carries across lines, and é and the
        // quotes check escaping in the HTML.
        const QString clip = QStringLiteral("<B>x</B> &amp; <!-- c\n\u00E9 -->\n\"q\"");
        QGuiApplication::clipboard()->setText(clip);
        // The paste stores each "\n" as CR LF, yet the copied plain text below must equal clip
        // again with its bare newlines.
        FForm->Paste1Click(nullptr);
        editor->SelectAll();
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Copy")));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasHtml());
        QVERIFY(ui::HasMimeRtf(*data));
        QCOMPARE(data->text(), clip);
        const QString html = data->html();
        // The HTML is one <pre> whose font-family is the editor's font, so the copy keeps the
        // document's look.
        QVERIFY(html.contains(QStringLiteral("<pre style=\"font-family: '") +
                              editor->font().family() + QLatin1Char('\'')));
        // The angle brackets of the document's tags are escaped in the HTML, so they come back as
        // text and not as markup.
        QVERIFY(html.contains(QStringLiteral("&lt;B&gt;")));
        // The copied HTML is loaded into a QTextDocument to show that it reads back as the same
        // plain text and formats.
        QTextDocument doc;
        doc.setHtml(html);
        QCOMPARE(doc.toPlainText(), clip);
        auto format = [&](const QString& what) {
            QTextCursor c(&doc);
            // QTextCursor::charFormat gives the format of the character before the cursor, hence
            // the +1 to read the first character of each piece.
            c.setPosition(int(clip.indexOf(what)) + 1);
            return c.charFormat();
        };
        QCOMPARE(format(QStringLiteral("<B>")).fontWeight(), int(QFont::Bold));
        QCOMPARE(format(QStringLiteral("x<")).fontWeight(), int(QFont::Normal));
        QCOMPARE(format(QStringLiteral("&amp;")).foreground().color(), QColor(0, 128, 0));
        QVERIFY(format(QStringLiteral("<!--")).fontItalic());
        QCOMPARE(format(QStringLiteral("<!--")).foreground().color(), QColor(0, 0, 128));
    }

    // --- The Edit menu ------------------------------------------------------------------------

    void editMenusEnableTheirItemsByTheSelectionClipboardAndUndo_data() {
        // Each row says whether there is a selection, clipboard text and an undoable key, and
        // lists the items expected enabled in the Edit menu and in the popup menu.
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipText");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("edit");
        QTest::addColumn<QStringList>("popup");
        // Items that never depend on the selection, the clipboard or undo, enabled in every row.
        const QStringList always{
            "Selectall1",   "Find1",           "FindNext1",    "FindPrevious1", "Replace1",
            "FindInFiles1", "ReplaceInFiles1", "GotoLine1",    "CloseTags1",    "Complete1",
            "Completion1",  "ToggleComment1",  "MatchingTag1", "SelectElement1"};
        // Items of the popup menu that are always enabled.
        const QStringList tags{"P2", "BR2", "HR2"};
        QTest::newRow("nothing") << false << false << false << always << tags;
        QTest::newRow("selection")
            << true << false << false << QStringList({"Cut1", "Copy1", "Delete1"}) + always
            << QStringList({"Cut2", "Copy2", "Delete2"}) + tags;
        QTest::newRow("clipboard text")
            << false << true << false << QStringList({"Paste1"}) + always
            << QStringList({"Paste2"}) + tags;
        // Undo is enabled only here, the one row that types a key; SetText alone leaves nothing to
        // undo.
        QTest::newRow("everything")
            << true << true << true
            << QStringList({"Undo1", "Cut1", "Copy1", "Paste1", "Delete1"}) + always
            << QStringList({"Cut2", "Copy2", "Paste2", "Delete2"}) + tags;
    }

    void editMenusEnableTheirItemsByTheSelectionClipboardAndUndo() {
        QFETCH(bool, selection);
        QFETCH(bool, clipText);
        QFETCH(bool, typed);
        QFETCH(QStringList, edit);
        QFETCH(QStringList, popup);
        // The caret at 5 is the end of "Hello", so a typed "!" gives one undoable step without a
        // selection.
        ui::TRichEdit* editor = Document(QStringLiteral("Hello"), 5);
        if (typed)
            QTest::keyClicks(editor, QStringLiteral("!"));
        if (selection)
            editor->SetSelection(0, 2);
        if (clipText)
            QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        else
            SetClipboard({{QStringLiteral("image/png"), "picture"}});
        QCOMPARE(EnabledItems(DropMenu(QStringLiteral("&Edit"))), edit);
        emit FForm->PopupMenu1->aboutToShow();
        QCOMPARE(EnabledItems(FForm->PopupMenu1), popup);
    }

    void cutCopyDeleteUndoAndSelectAllActOnTheSelection() {
        ui::TRichEdit* editor = Document(QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("<B>bold</B> text"));
        FForm->Paste1Click(nullptr);
        // Characters 0..10 are "<B>bold</B>", the eleven characters that Cut takes away.
        editor->SetSelection(0, 11);
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Cu&t")));
        QCOMPARE(editor->Text(), QStringLiteral(" text"));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("<B>bold</B>"));
        // The cut text is on the clipboard as text and as RTF, which holds the bold control word.
        QVERIFY(ui::MimeRtf(*data).contains("\\b"));

        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Undo")));
        QCOMPARE(editor->Text(), QStringLiteral("<B>bold</B> text"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Select &all")));
        // Select all covers all 16 characters the undo brought back.
        QCOMPARE(editor->SelLength(), 16);
        emit FForm->PopupMenu1->aboutToShow();
        // Delete from the popup menu removes the selection and leaves the clipboard with what Cut
        // put there.
        FForm->Delete2->trigger();
        QCOMPARE(editor->Text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<B>bold</B>"));
    }

    void ctrlDDeletesTheSelection() {
        ui::TRichEdit* editor = Document(QStringLiteral("Hello world"), 5, 6);
        // Shortcuts fire only in an active window, so the case is skipped where the window system
        // will not activate the frame.
        QApplication::setActiveWindow(FrameForm);
        if (!QTest::qWaitForWindowActive(FrameForm))
            QSKIP("The window system does not activate the frame; shortcuts need it active.");
        editor->setFocus();
        // With " world" selected, Ctrl+D runs Delete and leaves "Hello".
        QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(editor->Text(), QStringLiteral("Hello"));
        // Document shows the key beside its caption, yet the key never runs it: not with
        // nothing selected (Delete disabled), nor with the Format menu open.
        QCOMPARE(FForm->Document1->text(), QStringLiteral("&Document"));
        QCOMPARE(FForm->Document1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        // The spy counts Document's triggers across both presses below; the expected count is 0.
        QSignalSpy document(FForm->Document1, &QAction::triggered);
        // Nothing is selected after the first delete, so this press is the disabled-Delete case.
        QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
        // The Format menu is popped up and the key sent to it, to check that Ctrl+D does not run
        // Document from there either.
        FForm->Format1->popup(QPoint(0, 0));
        QTest::keyClick(FForm->Format1, Qt::Key_D, Qt::ControlModifier);
        FForm->Format1->hide();
        QCOMPARE(document.count(), 0);
    }

    // --- Live tag highlighting ------------------------------------------------------------------

    void typingRestylesTheSpanAtTheCaret_data() {
        // A row gives the text, the caret, one key, the TagStart and TagEnd the form must report,
        // the span that must be restyled and the style it must get.
        QTest::addColumn<QString>("text"); // before the key
        QTest::addColumn<int>("caret");    // where the key is typed
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tagStart");
        QTest::addColumn<int>("tagEnd");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("style"); // tag, directive, entity, comment or default
        // Typing ">" after "Hi <B" closes the tag, so "<B>", starting at index 3, becomes the
        // tag-styled span.
        QTest::newRow("tag closed") << "Hi <B" << 5 << ">" << 4 << 11 << "<B>"
                                    << "tag";
        QTest::newRow("inside a tag") << "<CETER>abc" << 3 << "N" << 1 << 9 << "<CENTER>"
                                      << "tag";
        QTest::newRow("word after a tag") << "<B>hell" << 7 << "o" << 4 << 15 << "hello"
                                          << "default";
        // The w turns "to" into "two", and only that word, between "one" and "three", returns to
        // default formats.
        QTest::newRow("word before a tag") << "<P>one to three<BR>" << 8 << "w" << 8 << 11 << "two"
                                           << "default";
        QTest::newRow("entity") << "a &amp b" << 6 << ";" << 3 << 8 << "&amp;"
                                << "entity";
        QTest::newRow("numeric entity") << "&#65 x" << 4 << ";" << 1 << 6 << "&#65;"
                                        << "entity";
        QTest::newRow("comment") << "<!-- x --" << 9 << ">" << 1 << 19 << "<!-- x -->"
                                 << "comment";
        QTest::newRow("directive") << "<#include" << 9 << ">" << 1 << 19 << "<#include>"
                                   << "directive";
        // A lone "<" after "ab" does not start a tag, so the span "b<" is restored to default
        // formats.
        QTest::newRow("opening typed") << "ab" << 2 << "<" << 2 << 5 << "b<"
                                       << "default";
        // In the early row the N is typed before the closing ">", so "<CENTE" is not yet a tag and
        // gets the default style.
        QTest::newRow("tag at the end, early") << "<CETER>" << 3 << "N" << 1 << 7 << "<CENTE"
                                               << "default";
        // Typing R right before the ">" finishes the name, so "<CENTER>" becomes the tag-styled
        // span.
        QTest::newRow("tag at the end, late") << "<CENTE>" << 6 << "R" << 1 << 13 << "<CENTER>"
                                              << "tag";
        // é ends the word, so after y is typed only "y" at index 5 is restyled.
        QTest::newRow("letters above ASCII end a word") << "<B>xé" << 5 << "y" << 6 << 11 << "y"
                                                        << "default";
    }

    void typingRestylesTheSpanAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, key);
        QFETCH(int, tagStart);
        QFETCH(int, tagEnd);
        QFETCH(QString, span);
        QFETCH(QString, style);
        // Only the live highlighting: no end tag or list follows the keys.
        TTypingSettings::Instance().SetOptions({false, false, false, false});
        // The scope guard puts the typing aids back to their defaults even when a failed check
        // returns early from the slot.
        const auto aids = qScopeGuard([] { TTypingSettings::Instance().SetOptions({}); });
        ui::TRichEdit* editor = Document(text, caret);
        // Everything red, so that what is restyled shows.
        editor->RestyleRange(0, editor->TextLength(), Red(), ui::fpAll);
        QSignalSpy changes(editor, &ui::TRichEdit::OnChange);
        QTest::keyClicks(editor, key);
        // Exactly one change signal for the key: the restyle sends none of its own.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(FForm->TagStart, tagStart);
        QCOMPARE(FForm->TagEnd, tagEnd);
        // The restyle must not move the caret; it stays right after the typed character.
        QCOMPARE(editor->SelStart(), caret + 1);
        QCOMPARE(editor->SelLength(), 0);

        const QString now = editor->Text();
        const int from = int(now.indexOf(span));
        QVERIFY(from >= 0);
        const TextFormat defaults = editor->DefAttributes().Format();
        for (int pos = 0; pos < now.size(); ++pos) {
            const TextFormat f = editor->FormatAt(pos);
            const QByteArray where = QByteArray::number(pos);
            // Characters outside the span keep the red paint and no bold or italic.
            if (pos < from || pos >= from + span.size()) {
                QVERIFY2(f.color == kRed && !f.bold && !f.italic, where);
            } else if (style == "default") {
                // Default style means exactly the editor's default attributes, compared as a whole
                // format.
                QVERIFY2(f == defaults, where);
            } else if (style == "tag") {
                // The typed character came in plain; the restyle keeps its colour.
                QVERIFY2(f.bold && !f.italic && f.color == (pos == caret ? defaults.color : kRed),
                         where);
            } else if (style == "directive") {
                // A directive is bold teal regardless of the red paint it had.
                QVERIFY2(f.bold && !f.italic && f.color == kTeal, where);
            } else if (style == "entity") {
                QVERIFY2(!f.bold && !f.italic && !f.underline && f.color == kGreen, where);
            } else if (style == "comment") {
                QVERIFY2(!f.bold && f.italic && f.color == kNavy, where);
            }
        }
        // FindTagAtCaret must return the same span the restyle used.
        QCOMPARE(FForm->FindTagAtCaret(), span);

        // The restyle is no step of its own: one undo takes back the key, and the document
        // is as it was, not modified.
        FForm->Undo1Click(nullptr);
        QCOMPARE(editor->Text(), text);
        // SetText left no undo step, so after one undo nothing is left to undo.
        QVERIFY(!editor->CanUndo());
        QVERIFY(!editor->Modified());
    }

    void anEmptySpanChangesNothing() {
        // After the blank between two tags the span ends before it starts.
        ui::TRichEdit* editor = Document(QStringLiteral("<B> <I>"), 4);
        // Red paint on everything, so any restyle would show as a change of colour.
        editor->RestyleRange(0, 7, Red(), ui::fpAll);
        QCOMPARE(FForm->FindTagAtCaret(), QString());
        QCOMPARE(FForm->TagStart, 5);
        QCOMPARE(FForm->TagEnd, 4);
        // The change handler is called directly, with no edit; an empty span must recolour nothing
        // and leave the caret at 4.
        FForm->EditorChange(editor);
        for (int pos = 0; pos < 7; ++pos)
            QCOMPARE(editor->FormatAt(pos).color, kRed);
        QCOMPARE(editor->SelStart(), 4);
    }

    // --- Find and replace -----------------------------------------------------------------------

    void findNextSearchesFromTheSelectionWithTheBoxes_data() {
        // Each row gives the two check boxes, the starting selection and the match starts one
        // press after another.
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QList<int>>("found"); // starts of the matches, press by press
        // "The cat scattered Cats"; found: the matches press by press, beginning at the caret
        // (or after the selection) and wrapping round once past the end.
        QTest::newRow("no boxes, caret at the end")
            << false << false << 22 << 0 << QList<int>{4, 9, 18};
        // From the caret at 8 the search starts after the c at 4, finds 9 in "scattered", then 18
        // in "Cats", and goes round to 4.
        QTest::newRow("caret in the middle") << false << false << 8 << 0 << QList<int>{9, 18, 4};
        // "cat" inside "scattered" and the start of "Cats" are not whole words, so only 4 matches.
        QTest::newRow("whole word") << true << false << 22 << 0 << QList<int>{4};
        // Matching case drops "Cats", leaving 4 and 9.
        QTest::newRow("match case") << false << true << 22 << 0 << QList<int>{4, 9};
        QTest::newRow("both") << true << true << 22 << 0 << QList<int>{4};
        // The selection 0..7 is skipped: the search starts at its end, 7, so the first match is 9.
        QTest::newRow("after a selection") << false << false << 0 << 7 << QList<int>{9, 18, 4};
    }

    void findNextSearchesFromTheSelectionWithTheBoxes() {
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QList<int>, found);
        ScriptedDialogs dialogs;
        ui::TRichEdit* editor =
            Document(QStringLiteral("The cat scattered Cats"), selStart, selLength);
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Find")));
        TFindDialog* find = FForm->FindDialog1;
        QVERIFY(find->isVisible());
        // The Find dialog is not modal, so the document stays usable while it is open.
        QVERIFY(!find->isModal());
        find->FindEdit->setText(QStringLiteral("cat"));
        find->WholeWordBox->setChecked(wholeWord);
        find->MatchCaseBox->setChecked(matchCase);
        // Past the last match the search goes on from the top once, and the status bar says so
        // until a search that does not go round.
        QStatusBar* status = FrameForm->statusBar();
        // One extra press is added after the list, expecting the first match again, so going round
        // the end is checked twice in most rows.
        for (int start : found + QList<int>{found.first()}) {
            // The search starts after the current selection; a match found before that point means
            // it went round past the end.
            const int from = editor->SelStart() + editor->SelLength();
            find->FindNextBtn->click();
            QCOMPARE(editor->SelStart(), start);
            QCOMPARE(editor->SelLength(), 3);
            // The wrap message shows only on a press that went round and is cleared on the next
            // press that does not; in "whole word" every press goes round, so it shows each time.
            QCOMPARE(status->currentMessage(),
                     start < from ? QStringLiteral("Passed the end of Untitled 1; searched on from "
                                                   "the top.")
                                  : QString());
        }
        QVERIFY(dialogs.messages.isEmpty());
        // A text that is nowhere: the message names the document, the selection stays.
        find->FindEdit->setText(QStringLiteral("bird"));
        // Queues the answer for the one message box this press should raise.
        dialogs.messageAnswers.push_back(ui::mbOK);
        find->FindNextBtn->click();
        QCOMPARE(dialogs.messages, QStringList({"Could not find \"bird\" in Untitled 1."}));
        QCOMPARE(dialogs.types, QList<ui::MsgType>({ui::MsgType::Error}));
        // After the failed search the previous match stays selected.
        QCOMPARE(editor->SelStart(), found.first());
        QCOMPARE(editor->SelLength(), 3);
        // "cat" is put back so the reopened dialog can be checked for keeping the last text.
        find->FindEdit->setText(QStringLiteral("cat"));
        // The dialog keeps its text for the next use.
        find->CancelBtn->click();
        QVERIFY(!find->isVisible());
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Find")));
        QCOMPARE(find->FindText(), QStringLiteral("cat"));
    }

    void replaceReplacesTheSelectedMatchAndSelectsTheNext_data() {
        // Each row gives the text, the search and replacement texts, and the two check boxes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        // After each press: the text and the selection "start,length".
        QTest::addColumn<QStringList>("presses");
        // Whether a further press finds nothing left.
        QTest::addColumn<bool>("exhausted");
        // The caret starts at the end: the first press only selects the match at 0, after going
        // round; the second replaces it and skips "Cat"; the third replaces the last and leaves
        // the caret at 11 with nothing selected.
        QTest::newRow("match case")
            << "cat Cat cat"
            << "cat"
            << "dog" << false << true
            << QStringList{"cat Cat cat|0,3", "dog Cat cat|8,3", "dog Cat dog|11,0"} << true;
        // Without case matching "CAT" finds both words, each one replaced in turn.
        QTest::newRow("any case") << "cat Cat"
                                  << "CAT"
                                  << "dog" << false << false
                                  << QStringList{"cat Cat|0,3", "dog Cat|4,3", "dog dog|7,0"}
                                  << true;
        // "concat" contains "cat" but not as a whole word, so the second match is at 11, after it.
        QTest::newRow("whole word")
            << "cat concat cat"
            << "cat"
            << "dog" << true << false
            << QStringList{"cat concat cat|0,3", "dog concat cat|11,3", "dog concat dog|14,0"}
            << true;
        // The search goes on after the replacement, never into it.
        QTest::newRow("replacement holds the text")
            << "a b a"
            << "a"
            << "aa" << false << false << QStringList{"a b a|0,1", "aa b a|5,1", "aa b aa|7,0"}
            << false;
    }

    void replaceReplacesTheSelectedMatchAndSelectsTheNext() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, presses);
        QFETCH(bool, exhausted);
        ScriptedDialogs dialogs;
        // Caret at the end of the text, so no match is selected when the first Replace press
        // comes.
        ui::TRichEdit* editor = Document(text, int(text.size()));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("R&eplace")));
        TReplaceDialog* replace = FForm->ReplaceDialog1;
        QVERIFY(replace->isVisible());
        replace->FindEdit->setText(find);
        replace->ReplaceEdit->setText(replacement);
        replace->WholeWordBox->setChecked(wholeWord);
        replace->MatchCaseBox->setChecked(matchCase);
        for (const QString& press : presses) {
            replace->ReplaceBtn->click();
            // Each entry reads "text|start,length": the part before | is the whole text, the part
            // after it the expected selection.
            const QStringList sel = press.section(QLatin1Char('|'), 1).split(QLatin1Char(','));
            QCOMPARE(editor->Text(), press.section(QLatin1Char('|'), 0, 0));
            QCOMPARE(editor->SelStart(), sel[0].toInt());
            QCOMPARE(editor->SelLength(), sel[1].toInt());
        }
        // No message box came during any press, including the one that replaced the last match.
        QVERIFY(dialogs.messages.isEmpty());
        if (!exhausted)
            return;
        // Nothing left: the message, and the text stays.
        dialogs.messageAnswers.push_back(ui::mbOK);
        replace->ReplaceBtn->click();
        // A further press finds nothing: the message names the search text and the document, and
        // the text is left as the last press made it.
        QCOMPARE(dialogs.messages, QStringList({"Could not find \"" + find + "\" in Untitled 1."}));
        QCOMPARE(editor->Text(), presses.last().section(QLatin1Char('|'), 0, 0));
    }

    void replaceDialogFindNextFindsTheNextMatch() {
        ScriptedDialogs dialogs;
        // "one" at 0 is selected, so the dialog's Find Next must move on to 8 without replacing
        // anything.
        ui::TRichEdit* editor = Document(QStringLiteral("one two one"), 0, 3);
        FForm->Replace1Click(nullptr);
        FForm->ReplaceDialog1->FindEdit->setText(QStringLiteral("one"));
        FForm->ReplaceDialog1->FindNextBtn->click();
        QCOMPARE(editor->SelStart(), 8);
        QCOMPARE(editor->Text(), QStringLiteral("one two one"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        FForm->ReplaceDialog1->FindNextBtn->click();
        // After the match at 8 the next press expects the not-found message rather than going back
        // round to 0.
        QCOMPARE(dialogs.messages, QStringList({"Could not find \"one\" in Untitled 1."}));
    }

    void replaceAllReplacesEveryMatchAsOneUndoStep() {
        ScriptedDialogs dialogs;
        // Whole word: "cat", "Cat" and the "cat" between the tags count, but not the end of
        // "concat", so three replacements.
        ui::TRichEdit* editor = Document(QStringLiteral("cat Cat <B>cat</B> concat"), 0);
        FForm->Replace1Click(nullptr);
        TReplaceDialog* replace = FForm->ReplaceDialog1;
        replace->FindEdit->setText(QStringLiteral("cat"));
        // The replacement contains the search text, and the result shows the new "cat"s are not
        // replaced again.
        replace->ReplaceEdit->setText(QStringLiteral("a cat"));
        replace->WholeWordBox->setChecked(true);
        dialogs.messageAnswers.push_back(ui::mbOK);
        replace->ReplaceAllBtn->click();
        QCOMPARE(editor->Text(), QStringLiteral("a cat a cat <B>a cat</B> concat"));
        // The message counts the replacements; one undo then takes all three back together.
        QCOMPARE(dialogs.messages, QStringList({"Replaced 3 occurrences."}));
        FForm->Undo1Click(nullptr);
        QCOMPARE(editor->Text(), QStringLiteral("cat Cat <B>cat</B> concat"));

        replace->FindEdit->setText(QStringLiteral("dog"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        // With nothing to replace the message says so and the text is not touched.
        replace->ReplaceAllBtn->click();
        QCOMPARE(dialogs.messages.last(), QStringLiteral("Could not find \"dog\" in Untitled 1."));
        QCOMPARE(editor->Text(), QStringLiteral("cat Cat <B>cat</B> concat"));
    }
    // One find and one replace dialog for the frame: their buttons act on the document in
    // front, which their titles name, whatever document they were opened from; their texts
    // stay from document to document; closing the document in front leaves them working.
    void searchDialogsActOnTheDocumentInFront() {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("index.html"));
        // A file on disk gives a second document with a name of its own, so the titles can tell
        // the two apart.
        QVERIFY(WriteBytes(path, "<P>cat</P>"));
        ui::TRichEdit* untitled = Document(QStringLiteral("cat cat"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("R&eplace")));
        TReplaceDialog* replace = FForm->ReplaceDialog1;
        QCOMPARE(replace->windowTitle(), QStringLiteral("Replace in Untitled 1"));
        replace->FindEdit->setText(QStringLiteral("cat"));
        replace->ReplaceEdit->setText(QStringLiteral("dog"));

        // Another document comes in front while the dialog stays open.
        TEditForm* page = FrameForm->CreateEditForm();
        page->OpenFile(path);
        QCOMPARE(FrameForm->ActiveMDIChild(), page);
        // Both windows share the same dialog objects, the Find dialog as well as the Replace
        // dialog.
        QCOMPARE(page->ReplaceDialog1, replace);
        QCOMPARE(page->FindDialog1, FForm->FindDialog1);
        QVERIFY(replace->isVisible());
        // The title follows the document now in front, though the dialog was opened from Untitled
        // 1.
        QCOMPARE(replace->windowTitle(), QStringLiteral("Replace in index.html"));
        QCOMPARE(page->FindDialog1->windowTitle(), QStringLiteral("Find in index.html"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        // Replace All acts on index.html only: its one "cat" becomes "dog" while Untitled 1 keeps
        // its two.
        replace->ReplaceAllBtn->click();
        QCOMPARE(page->Editor->Text(), QStringLiteral("<P>dog</P>"));
        QCOMPARE(untitled->Text(), QStringLiteral("cat cat"));
        QCOMPARE(dialogs.messages, QStringList({"Replaced 1 occurrence."}));

        // Back to the first: the same texts, now for it; the Find dialog's text serves F3.
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(FForm->parentWidget()));
        QCOMPARE(FrameForm->ActiveMDIChild(), FForm);
        QCOMPARE(replace->windowTitle(), QStringLiteral("Replace in Untitled 1"));
        QCOMPARE(replace->FindText(), QStringLiteral("cat"));
        QCOMPARE(replace->ReplaceText(), QStringLiteral("dog"));
        // Untitled 1's caret is at 0 with nothing selected, so the first press selects the "cat"
        // at 0 and the second replaces it, giving "dog cat".
        replace->ReplaceBtn->click();
        replace->ReplaceBtn->click();
        QCOMPARE(untitled->Text(), QStringLiteral("dog cat"));
        QCOMPARE(page->Editor->Text(), QStringLiteral("<P>dog</P>"));
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("&Find")));
        // The Find dialog's text, now "dog", is what Find Next uses once the dialog is hidden.
        FForm->FindDialog1->FindEdit->setText(QStringLiteral("dog"));
        FForm->FindDialog1->hide();
        FrameForm->MdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(page->parentWidget()));
        page->Editor->SetSelStart(0);
        QVERIFY(ChooseMenu(QStringLiteral("&Edit"), QStringLiteral("Find &Next")));
        // Find Next from 0 in "<P>dog</P>" selects "dog" at 3 in index.html.
        QCOMPARE(page->Editor->SelStart(), 3);
        QCOMPARE(page->Editor->SelLength(), 3);

        // The document in front closes with the dialog open: the dialog goes over to the one
        // left, before and after the window is gone.
        page->Editor->SetModified(false);
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Close")));
        QCOMPARE(FrameForm->ActiveMDIChild(), FForm);
        QCOMPARE(replace->windowTitle(), QStringLiteral("Replace in Untitled 1"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        // The dialog already acts on Untitled 1 while the closed window still exists: "dog cat"
        // becomes "dog dog".
        replace->ReplaceAllBtn->click();
        QCOMPARE(untitled->Text(), QStringLiteral("dog dog"));
        // Runs the pending deferred deletions, so the closed window is really destroyed before the
        // next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FrameForm->MDIChildCount(), 1);
        replace->FindEdit->setText(QStringLiteral("dog"));
        replace->ReplaceEdit->setText(QStringLiteral("cat"));
        dialogs.messageAnswers.push_back(ui::mbOK);
        // Still working after the window is gone: both "dog"s become "cat", the third message of
        // the case.
        replace->ReplaceAllBtn->click();
        QCOMPARE(untitled->Text(), QStringLiteral("cat cat"));

        // With no document left there is nothing to search: the buttons are off, and a
        // press that comes all the same does nothing.
        FForm->Editor->SetModified(false);
        QVERIFY(ChooseMenu(QStringLiteral("&File"), QStringLiteral("&Close")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(FrameForm->MDIChildCount(), 0);
        // FForm is destroyed once its window closes, so it is cleared and cleanup does not use it.
        FForm = nullptr;
        QCOMPARE(replace->windowTitle(), QStringLiteral("Replace"));
        QVERIFY(!replace->ReplaceAllBtn->isEnabled());
        QVERIFY(!replace->FindNextBtn->isEnabled());
        // The signal is emitted directly to act as a press that comes despite the disabled button.
        emit replace->OnReplaceAll();
        // Still three messages and no answer left: the last press raised no message box.
        QCOMPARE(dialogs.messages.size(), 3);
        QVERIFY(dialogs.messageAnswers.empty());
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(AppEditTest)
#include "app_edit_test.moc"
