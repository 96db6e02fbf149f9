// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/InternalLinkDialog.h"
#include "editor/TargetDialog.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using brindle::TInternalDlg;
using brindle::TTargetDlg;

namespace {

// Reads the row texts top to bottom into a QStringList, so a whole list box can be checked against
// the expected names in one QCOMPARE.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The five ways the tests end a dialog. The _data tables pair each one with the result the dialog
// must reach: the two accepting ways give Accepted, the three others Rejected.
enum class Close { Enter, OkButton, Escape, CancelButton, CloseBox };

// Shows the dialog as the scripted seam's Exec, lets act work on it, closes it the way
// given and returns the result the dialog reached.
int CloseWith(QDialog* d, Close how, QPushButton* ok, QPushButton* cancel) {
    // The scripted answers have already shown the dialog before they call this, so show() finds it
    // visible. If the window never becomes exposed, the answer is -1, which equals neither
    // Accepted nor Rejected, so the row fails.
    d->show();
    if (!QTest::qWaitForWindowExposed(d))
        return -1;
    switch (how) {
    case Close::Enter:
        // Return goes where a keyboard would send it, to the widget holding the focus. Only when
        // nothing has the focus does it go to the dialog itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                        Qt::Key_Return);
        break;
    case Close::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case Close::Escape:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                        Qt::Key_Escape);
        break;
    case Close::CancelButton:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case Close::CloseBox:
        // close() stands in for the title bar's close box. A QDialog closed this way ends as
        // Rejected.
        d->close();
        break;
    }
    // If the dialog is still showing, the key or click did not close it, and -1 is returned in
    // place of a result. Otherwise QDialog::result() tells whether it was accepted or rejected.
    return d->isVisible() ? -1 : d->result();
}

} // namespace

// Registers Close with the meta-type system, which QTest::addColumn<Close> and QFETCH need to
// carry it in a data column.
Q_DECLARE_METATYPE(Close)

class TargetDlgTest : public QObject {
    Q_OBJECT
private slots:
    // The name box starts empty, and OK is the default button, which is what lets Return accept
    // the dialog in the Enter rows.
    void targetDialogLooks() {
        TTargetDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Enter Target ID"));
        QCOMPARE(dlg.Label1->text(), QStringLiteral("Target Name:"));
        QCOMPARE(dlg.OKBtn->text(), QStringLiteral("OK"));
        QCOMPARE(dlg.CancelBtn->text(), QStringLiteral("Cancel"));
        QVERIFY(dlg.Edit1->text().isEmpty());
        QVERIFY(dlg.OKBtn->isDefault());
    }

    // The result column is an int because Exec hands back the dialog's int result. The enum values
    // are cast to int to match that.
    void targetDialogResults_data() {
        QTest::addColumn<Close>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << Close::Enter << int(QDialog::Accepted);
        QTest::newRow("OK") << Close::OkButton << int(QDialog::Accepted);
        QTest::newRow("Escape") << Close::Escape << int(QDialog::Rejected);
        QTest::newRow("Cancel") << Close::CancelButton << int(QDialog::Rejected);
        QTest::newRow("close box") << Close::CloseBox << int(QDialog::Rejected);
    }
    void targetDialogResults() {
        QFETCH(Close, how);
        QFETCH(int, result);
        TTargetDlg dlg;
        // While dialogs exists, Exec below does not wait for a user. It runs the answer pushed
        // into execAnswers and returns that answer's value.
        brindle::test::ScriptedDialogs dialogs;
        dialogs.execAnswers.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            // The name box has the focus: typing goes into it.
            QTest::keyClicks(QApplication::focusWidget(), "top");
            return CloseWith(d, how, dlg.OKBtn, dlg.CancelBtn);
        });
        // The typed name must still be in the box after every way of closing, including the
        // rejecting ones.
        QCOMPARE(brindle::ui::Dialogs().Exec(&dlg), result);
        QCOMPARE(dlg.Edit1->text(), QStringLiteral("top"));
        QVERIFY(!dlg.isVisible());
    }

    // The same dialog is used twice. The second use must open with the first use's name still in
    // the box and wholly selected, so typing replaces it rather than appending to it.
    void targetDialogOffersTheLastName() {
        TTargetDlg dlg;
        brindle::test::ScriptedDialogs dialogs;
        // The answers are taken in the order they were pushed: this one serves the first Exec
        // below, the next one serves the second.
        dialogs.execAnswers.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            QTest::keyClicks(dlg.Edit1, "chapter1");
            return CloseWith(d, Close::Enter, dlg.OKBtn, dlg.CancelBtn);
        });
        dialogs.execAnswers.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            // Offered again, selected, so typing replaces it.
            [&] { QCOMPARE(dlg.Edit1->selectedText(), QStringLiteral("chapter1")); }();
            QTest::keyClicks(QApplication::focusWidget(), "two");
            return CloseWith(d, Close::Enter, dlg.OKBtn, dlg.CancelBtn);
        });
        QCOMPARE(brindle::ui::Dialogs().Exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(brindle::ui::Dialogs().Exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.Edit1->text(), QStringLiteral("two"));
        // The count must still be zero after both Execs have used their answers.
        QCOMPARE(dialogs.unexpected, 0);
    }

    void internalDialogLooks() {
        TInternalDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Target ID"));
        QCOMPARE(dlg.Label1->text(), QStringLiteral("Hypertext Target ID"));
        QCOMPARE(dlg.OKBtn->text(), QStringLiteral("OK"));
        QCOMPARE(dlg.CancelBtn->text(), QStringLiteral("Cancel"));
        QCOMPARE(dlg.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
        // Besides the labels and buttons, the dialog's yfsParser1 must be set to ptHtml.
        QCOMPARE(dlg.yfsParser1.ParserType, brindle::ptHtml);
    }

    // Both dialogs are shown in turn. Equal minimum and maximum sizes mean neither can be resized.
    // Each must be at least 300 pixels wide and keep the close button, but offer no minimize,
    // maximize or context-help buttons.
    void dialogsHaveFixedBorders() {
        TTargetDlg target;
        TInternalDlg internal;
        for (QDialog* d : std::initializer_list<QDialog*>{&target, &internal}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QVERIFY(d->width() >= 300);
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                               Qt::WindowContextHelpButtonHint)));
            // Each dialog is hidden before the next one is shown.
            d->hide();
        }
    }

    // Across these rows, a target is the value of an A element's NAME or of any element's id.
    // Targets are listed in first-seen order, each once, and compared with case kept ("Intro" and
    // "intro" both stay). NAME on other elements, empty values, comments and end tags give no
    // target.
    void loadTargets_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("no targets")
            << "<HTML><BODY><A HREF=\"#x\">x</A></BODY></HTML>" << QStringList{};
        QTest::newRow("empty document") << "" << QStringList{};
        QTest::newRow("in document order, each once")
            << "<A NAME=\"top\">T</A><P>text</P>\n<A NAME=\"end\"></A>\r\n<A NAME=\"top\">"
            << QStringList{"top", "end"};
        QTest::newRow("mixed case, names keep theirs")
            << "<a name=\"Intro\">i</a> <A Name=\"CHAPTER_2\"> <a nAmE=\"x y\"> <a name=\"intro\">"
            << QStringList{"Intro", "CHAPTER_2", "x y", "intro"};
        QTest::newRow("names of other elements are no targets")
            << "<meta name=\"viewport\" content=\"width=device-width\">"
               "<META NAME=\"keywords\"><TEXTAREA NAME=\"notes\"></TEXTAREA><input name=q>"
            << QStringList{};
        // An anchor with both attributes gives its name and then its id. The second "intro" is
        // dropped as a repeat. data-id and xid are not id, so they give nothing.
        QTest::newRow("every id, anchors' names among them")
            << "<h2 id=\"intro\">I</h2><a name=\"old\" id=\"new\"></a><DIV ID='box'>"
               "<section class=\"c\" id=plain><a id=\"intro\"><p data-id=\"no\" xid=\"no\">"
            << QStringList{"intro", "old", "new", "box", "plain"};
        QTest::newRow("empty names are no targets")
            << "<A NAME=\"\">x</A><p id=''><p id=>" << QStringList{};
        QTest::newRow("attributes anywhere, blanks around the equals sign")
            << "<A  NAME=\"two-blanks\"><A HREF=\"#h\" NAME=\"second\"><A NAME = \"spaced\">"
               "<a\nhref=\"x\"\n  name=\"lines\">"
            << QStringList{"two-blanks", "second", "spaced", "lines"};
        // Only a real attribute counts. The text "name=no" inside a title value gives no target.
        QTest::newRow("only the attribute's own value")
            << "<A TITLE=\"t\" NAME=\"n\"><A NAME=top TITLE=\"t\"><a title=\"name=no\">"
            << QStringList{"n", "top"};
        // Values may be double-quoted, single-quoted or unquoted. A quote left open still yields
        // "open", the text before the closing bracket.
        QTest::newRow("quoting")
            << "<a name=top><a name='single quoted'><a name=\"has 'one'\"><a name=\"open>"
            << QStringList{"top", "single quoted", "has 'one'", "open"};
        QTest::newRow("comments and end tags are no targets")
            << "<!-- <A NAME=\"old\"> --></a id=\"x\">" << QStringList{};
        QTest::newRow("characters beyond ASCII")
            << QStringLiteral("<a name=\"caf\u00e9\">") << QStringList{QStringLiteral("caf\u00e9")};
    }
    // The document is loaded twice. The second load must give the same list, so loading replaces
    // the rows rather than adding to them.
    void loadTargets() {
        QFETCH(QString, document);
        QFETCH(QStringList, targets);
        TInternalDlg dlg;
        dlg.LoadTargets(document);
        QCOMPARE(Items(dlg.ListBox1), targets);
        // The first is selected, so that Enter picks it.
        QCOMPARE(dlg.ItemIndex(), targets.isEmpty() ? -1 : 0);
        // Loading again replaces the list.
        dlg.LoadTargets(document);
        QCOMPARE(Items(dlg.ListBox1), targets);
    }

    void loadTargetsReadsFromTheStreamPosition() {
        TInternalDlg dlg;
        brindle::TMemoryStream stream(std::string("<A NAME=\"a\"><A NAME=\"b\">"));
        // Position 12 is just past the first tag: "<A NAME=\"a\">" is 12 characters long. So only
        // the second tag is read, and only "b" is listed.
        stream.SetPosition(12);
        dlg.LoadTargets(stream);
        QCOMPARE(Items(dlg.ListBox1), QStringList{"b"});
    }

    // pick is the row made current before closing, or -1 to leave the offered first row. index is
    // the ItemIndex expected afterwards. The rejecting rows show that the picked row is still
    // reported after Escape, Cancel or the close box.
    void internalDialogResults_data() {
        QTest::addColumn<Close>("how");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("index");
        QTest::newRow("Enter on the second") << Close::Enter << 1 << int(QDialog::Accepted) << 1;
        QTest::newRow("OK on the first") << Close::OkButton << 0 << int(QDialog::Accepted) << 0;
        QTest::newRow("Enter as offered") << Close::Enter << -1 << int(QDialog::Accepted) << 0;
        QTest::newRow("Escape") << Close::Escape << 1 << int(QDialog::Rejected) << 1;
        QTest::newRow("Cancel") << Close::CancelButton << 1 << int(QDialog::Rejected) << 1;
        QTest::newRow("close box") << Close::CloseBox << 0 << int(QDialog::Rejected) << 0;
    }
    void internalDialogResults() {
        QFETCH(Close, how);
        QFETCH(int, pick);
        QFETCH(int, result);
        QFETCH(int, index);
        TInternalDlg dlg;
        brindle::test::ScriptedDialogs dialogs;
        // Two rounds run on the same dialog. Each round pushes its own answer before its own Exec,
        // so the answer consumed is always the one just pushed.
        for (int use = 0; use < 2; ++use) {
            // A previous use's choice is not kept: loading the targets selects the first.
            dlg.LoadTargets(QStringLiteral("<A NAME=\"top\"><A NAME=\"Bottom\">"));
            QCOMPARE(dlg.ItemIndex(), 0);
            dialogs.execAnswers.push_back([&](QDialog* d) {
                d->show();
                if (!QTest::qWaitForWindowExposed(d))
                    return -1;
                // With pick at -1, the row LoadTargets selected stays current, which gives index
                // 0.
                if (pick >= 0)
                    dlg.ListBox1->setCurrentRow(pick);
                return CloseWith(d, how, dlg.OKBtn, dlg.CancelBtn);
            });
            QCOMPARE(brindle::ui::Dialogs().Exec(&dlg), result);
            QCOMPARE(dlg.ItemIndex(), index);
        }
        QCOMPARE(dialogs.unexpected, 0);
    }

    void emptyListOffersNothing() {
        TInternalDlg dlg;
        dlg.LoadTargets(QStringLiteral("<P>no anchors</P>"));
        brindle::test::ScriptedDialogs dialogs;
        dialogs.execAnswers.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return -1;
            // With an empty list, Down has nothing to move to. Enter still accepts the dialog, and
            // ItemIndex stays at -1.
            QTest::keyClick(dlg.ListBox1, Qt::Key_Down);
            return CloseWith(d, Close::Enter, dlg.OKBtn, dlg.CancelBtn);
        });
        QCOMPARE(brindle::ui::Dialogs().Exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.ListBox1->count(), 0);
        QCOMPARE(dlg.ItemIndex(), -1);
    }
};

// QTEST_MAIN creates the QApplication these windows need, then runs every private slot as a test.
QTEST_MAIN(TargetDlgTest)
#include "targetdialogs_test.moc"
