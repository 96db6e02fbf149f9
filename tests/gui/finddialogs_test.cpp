// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FindReplaceDialogs.h"
#include "platform/RichEdit.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using brindle::TEditorSearch;
using brindle::TFindDialog;
using brindle::TReplaceDialog;
namespace ui = brindle::ui;

namespace {

// A bold format with a colour that differs from the default, laid on the "<B>" range so the
// Replace All test can check that this format survives.
brindle::TextFormat Red() {
    brindle::TextFormat f;
    f.bold = true;
    f.color = 0xC00000;
    return f;
}

} // namespace

class FindDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The widgets are found by object name, so renaming an object name fails this test even if the
    // dialog looks the same.
    void replaceDialogLayout() {
        TReplaceDialog dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Replace"));
        QVERIFY(!dlg.isModal());
        for (const char* name : {"FindText", "ReplaceText"})
            QVERIFY(dlg.findChild<QLineEdit*>(QLatin1String(name)));
        for (const char* name : {"WholeWord", "MatchCase"})
            QVERIFY(dlg.findChild<QCheckBox*>(QLatin1String(name)));
        QStringList buttons;
        for (const char* name : {"FindNext", "Replace", "ReplaceAll", "Cancel"}) {
            auto* button = dlg.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(button);
            buttons << button->text();
        }
        // The ampersands mark the mnemonic letters, and the list order follows the lookup order
        // above.
        QCOMPARE(buttons, (QStringList{"&Find Next", "&Replace", "Replace &All", "Cancel"}));

        TFindDialog find;
        QCOMPARE(find.windowTitle(), QStringLiteral("Find"));
        // The Find dialog has no replace text box and no Replace button.
        QVERIFY(!find.findChild<QLineEdit*>(QStringLiteral("ReplaceText")));
        QVERIFY(!find.findChild<QPushButton*>(QStringLiteral("Replace")));
    }

    void buttonsSignalTheirCommand() {
        TReplaceDialog dlg;
        dlg.Execute();
        // Waits until the dialog is on screen so that the key and mouse events below reach a shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy find(&dlg, &TReplaceDialog::OnFind);
        QSignalSpy replace(&dlg, &TReplaceDialog::OnReplace);
        QSignalSpy all(&dlg, &TReplaceDialog::OnReplaceAll);

        // Nothing to search for: the search buttons are off and Enter does nothing.
        QVERIFY(!dlg.FindNextBtn->isEnabled());
        QVERIFY(!dlg.ReplaceBtn->isEnabled());
        QVERIFY(!dlg.ReplaceAllBtn->isEnabled());
        // With an empty find text, Return in the find box emits nothing.
        QTest::keyClick(dlg.FindEdit, Qt::Key_Return);
        QCOMPARE(find.count(), 0);

        QTest::keyClicks(dlg.FindEdit, "cat");
        QTest::keyClick(dlg.FindEdit, Qt::Key_Return);
        QTest::mouseClick(dlg.FindNextBtn, Qt::LeftButton);
        QTest::mouseClick(dlg.ReplaceBtn, Qt::LeftButton);
        QTest::mouseClick(dlg.ReplaceAllBtn, Qt::LeftButton);
        // Return in the find box and the Find Next click each emit OnFind, which gives 2; the
        // Replace and Replace All buttons emit once each.
        QCOMPARE(find.count(), 2);
        QCOMPARE(replace.count(), 1);
        QCOMPARE(all.count(), 1);
        QVERIFY(dlg.isVisible()); // modeless: stays open

        dlg.ReplaceEdit->setText(QStringLiteral("dog"));
        dlg.WholeWordBox->setChecked(true);
        // Options builds its flags from the check boxes: Whole Word alone gives foWholeWord, and
        // adding Match Case ORs in foMatchCase.
        QCOMPARE(dlg.Options(), brindle::TFindOptions{brindle::foWholeWord});
        dlg.MatchCaseBox->setChecked(true);
        QCOMPARE(dlg.Options(), brindle::TFindOptions{brindle::foWholeWord | brindle::foMatchCase});

        // Cancel hides; the texts and boxes stay for the next use, the find text selected.
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        dlg.Execute();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.FindText(), QStringLiteral("cat"));
        QCOMPARE(dlg.ReplaceText(), QStringLiteral("dog"));
        // On reopening, the find text comes back selected, so typing replaces it.
        QCOMPARE(dlg.FindEdit->selectedText(), QStringLiteral("cat"));
        QVERIFY(dlg.WholeWordBox->isChecked() && dlg.MatchCaseBox->isChecked());
        // Escape hides the dialog just as Cancel does.
        QTest::keyClick(dlg.FindEdit, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }

    void notFoundMessage() {
        // The find text is quoted as it stands, with no escaping of "<B>".
        QCOMPARE(brindle::NotFoundMessage(QStringLiteral("<B>"), QStringLiteral("index.html")),
                 QStringLiteral("Could not find \"<B>\" in index.html."));
        brindle::test::ScriptedDialogs dialogs;
        // One answer is given for each of the two message boxes that the calls below show; the
        // boxes' texts and types are collected in order.
        dialogs.messageAnswers = {ui::mbOK, ui::mbOK};
        brindle::ShowNotFound(QStringLiteral("x y"), QStringLiteral("Untitled"));
        brindle::ShowReplaced(3);
        QCOMPARE(dialogs.messages,
                 (QStringList{"Could not find \"x y\" in Untitled.", "Replaced 3 occurrences."}));
        QCOMPARE(dialogs.types, (QList<ui::MsgType>{ui::MsgType::Error, ui::MsgType::Information}));
        // One occurrence takes the singular wording; 3 above took the plural.
        QCOMPARE(brindle::ReplacedMessage(1), QStringLiteral("Replaced 1 occurrence."));
    }

    // The search on a rich-text control: positions count line breaks as CR LF.
    void findOnTheControl() {
        ui::TRichEdit editor;
        // With CR LF counted as two positions, "cat" starts at 4, 12 (inside "concat"), 16 ("Cat")
        // and 21. Match Case drops 16, and Whole Word drops 12.
        editor.SetText(QStringLiteral("One cat\r\nconcat Cat\r\ncat"));
        TEditorSearch search(editor);
        editor.SetSelStart(12); // a caret with no selection: the search starts at the top
        const struct {
            brindle::TFindOptions options;
            QList<int> found;
        } cases[] = {
            {0, {4, 12, 16, 21}},
            {brindle::foMatchCase, {4, 12, 21}},
            {brindle::foWholeWord, {4, 16, 21}},
            {brindle::foWholeWord | brindle::foMatchCase, {4, 21}},
        };
        for (const auto& c : cases) {
            // Resets the caret for each case, because the previous loop leaves its last match
            // selected.
            editor.SetSelStart(12);
            QList<int> found;
            // The loop ends after the last match, so the search does not wrap back to the top.
            while (brindle::FindNext(search, u"cat", c.options)) {
                // Lowered because the case-insensitive rows select "Cat".
                QCOMPARE(editor.SelText().toLower(), QStringLiteral("cat"));
                found << editor.SelStart();
            }
            QCOMPARE(found, c.found);
        }
    }

    // Finding every match at once reads the text in one piece: it finds what searching match
    // by match finds, with line breaks as CR LF and word edges across them.
    void findAllAgreesWithTheSearchMatchByMatch() {
        ui::TRichEdit editor;
        // "cat" starts at 5, 10, 14, 19, 23, 28 and 34. Whole Word drops 10 and 14 (because of the
        // underscore), 19 (é before it) and 28 (é after it). "aa" matches at 0 and 2, without
        // overlap. "t\r\nc" at 7 is preceded by "a", so it is not a whole word.
        editor.SetText(QStringLiteral("aaaa cat\r\nCat_cat écat cat\r\ncaté\r\ncat"));
        TEditorSearch search(editor);
        const struct {
            const char16_t* find;
            brindle::TFindOptions options;
            std::vector<int32_t> found;
        } cases[] = {
            {u"cat", 0, {5, 10, 14, 19, 23, 28, 34}},
            {u"cat", brindle::foMatchCase, {5, 14, 19, 23, 28, 34}},
            {u"cat", brindle::foWholeWord, {5, 23, 34}},
            {u"CAT", brindle::foWholeWord | brindle::foMatchCase, {}},
            {u"aa", 0, {0, 2}},
            {u"t\r\nc", 0, {7, 25}},
            {u"t\r\nc", brindle::foWholeWord, {}},
        };
        for (const auto& c : cases) {
            const std::vector<int32_t> all = search.FindAll(c.find, c.options);
            QCOMPARE(all, c.found);
            // The qualified call runs the FindAll that TSearchTarget defines, not the one reached
            // through TEditorSearch.
            QCOMPARE(all, search.TSearchTarget::FindAll(c.find, c.options));
        }
    }

    void replaceAllKeepsFormatsAndUndoesInOneStep() {
        ui::TRichEdit editor;
        const QString text = QStringLiteral("cat <B>dog</B> cat\r\ncat's cat");
        editor.SetText(text);
        editor.RestyleRange(4, 3, Red()); // "<B>"
        TEditorSearch search(editor);
        int changes = 0;
        // Counts OnChange signals to show that the replacement reported a change.
        QObject::connect(&editor, &ui::TRichEdit::OnChange, [&] { ++changes; });

        // "cat's" still counts as a whole word, because the apostrophe ends the word; that gives
        // matches at 0, 15, 20 and 26.
        QCOMPARE(brindle::ReplaceAll(search, u"cat", u"a cat", brindle::foWholeWord), 4);
        QCOMPARE(editor.Text(), QStringLiteral("a cat <B>dog</B> a cat\r\na cat's a cat"));
        QCOMPARE(editor.SelStart(), 0); // where the caret was
        QCOMPARE(editor.SelLength(), 0);
        QVERIFY(changes > 0);
        // The styled "<" moves from 4 to 6, because the one replacement before it adds two
        // characters.
        QCOMPARE(editor.FormatAt(6).color, Red().color);
        QVERIFY(editor.FormatAt(6).bold);
        QVERIFY(editor.Modified());

        QVERIFY(editor.CanUndo());
        editor.Undo();
        QCOMPARE(editor.Text(), text);
        // A single Undo restores the whole Replace All, so nothing is left to undo.
        QVERIFY(!editor.CanUndo());
    }

    void replaceOnTheControl() {
        ui::TRichEdit editor;
        editor.SetText(QStringLiteral("Cat cat\r\ncat"));
        TEditorSearch search(editor);
        // Selects the "cat" at 4, so ReplaceNext replaces it first.
        editor.SetSelection(4, 3);
        brindle::TReplaceResult r =
            brindle::ReplaceNext(search, u"cat", u"cats", brindle::foMatchCase);
        QVERIFY(r.Replaced && r.Found);
        QCOMPARE(editor.Text(), QStringLiteral("Cat cats\r\ncat"));
        // After the replacement, the next match shifts from 9 to 10, because "cats" is one
        // character longer.
        QCOMPARE(editor.SelStart(), 10);
        QCOMPARE(editor.SelText(), QStringLiteral("cat"));
        r = brindle::ReplaceNext(search, u"cat", u"cats", brindle::foMatchCase);
        // The last "cat" is replaced, and Match Case skips "Cat" with no wrap, so no further match
        // is found; the caret ends at 14, after the new "cats".
        QVERIFY(r.Replaced && !r.Found);
        QCOMPARE(editor.Text(), QStringLiteral("Cat cats\r\ncats"));
        QCOMPARE(editor.SelStart(), 14);
        // Undo reverts only the latest ReplaceNext.
        editor.Undo();
        QCOMPARE(editor.Text(), QStringLiteral("Cat cats\r\ncat"));
    }
};

QTEST_MAIN(FindDialogsTest)
#include "finddialogs_test.moc"
