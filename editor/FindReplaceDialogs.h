// SPDX-License-Identifier: GPL-3.0-or-later
// The find and replace dialogs: modeless windows that stay open while the user works and
// tell their owner through signals which button was pressed. TSearchDialogs shares one of
// each among the documents of a frame, acting on the active one. The searching itself is
// tools/FindReplace.h; TEditorSearch lets it work on a rich-text control.
#pragma once

#include "tools/FindReplace.h"

#include <QDialog>
#include <QMetaObject>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brindle {

class TEditForm;

namespace ui {
class TRichEdit;
}

// What the find and the replace dialog have in common: the find text, the whole-word and
// match-case boxes, Find Next and Cancel. Cancel and Escape hide the dialog; the texts and
// boxes keep their values from one use to the next.
class TSearchDialog : public QDialog {
    Q_OBJECT
public:
    QString FindText() const;
    void SetFindText(const QString& text);
    // foWholeWord and foMatchCase as ticked.
    TFindOptions Options() const;
    void SetOptions(TFindOptions options);

    // Shows the dialog, or brings it to the front when it is shown already, with the find
    // text selected.
    void Execute();

    // Names the document the dialog acts on in its title ("Replace in index.html"). A null
    // name: there is no document to search, and the search buttons are off.
    void SetDocumentName(const QString& name);

    QLineEdit* FindEdit = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

signals:
    // Find Next was pressed (or Enter, with a find text).
    void OnFind();

protected:
    TSearchDialog(const QString& caption, QWidget* parent);
    // Adds a button to the column, before Cancel. A search button needs a find text and is
    // enabled only while there is one.
    QPushButton* AddButton(const QString& text, const char* name, bool search);

    QGridLayout* FFields = nullptr; // the labelled text boxes

private:
    void UpdateButtons();

    QString FCaption;
    bool FNoDocument = false;
    QVBoxLayout* FButtons = nullptr;
    QList<QPushButton*> FSearchButtons;
};

// Find: searches down; no direction choice.
class TFindDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);
};

// Replace: the find text, the replacement text, the two boxes and the buttons Find Next,
// Replace, Replace All and Cancel.
class TReplaceDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString ReplaceText() const;
    void SetReplaceText(const QString& text);

    QLineEdit* ReplaceEdit = nullptr;
    QPushButton* ReplaceBtn = nullptr;
    QPushButton* ReplaceAllBtn = nullptr;

signals:
    void OnReplace();
    void OnReplaceAll();
};

// One find and one replace dialog for the documents of a frame. Their buttons act on the
// document set with SetDocument (the frame sets the active one), which they name in their
// titles; the texts and boxes stay as they are when another document comes in front. When
// that document closes, the dialogs have none until the next is set.
class TSearchDialogs : public QObject {
    Q_OBJECT
public:
    // The dialogs are windows of parent.
    explicit TSearchDialogs(QWidget* parent);

    TFindDialog* FindDialog1;
    TReplaceDialog* ReplaceDialog1;

    void SetDocument(TEditForm* form);
    TEditForm* Document() const { return FDocument; }

private:
    void ShowDocumentName();

    TEditForm* FDocument = nullptr;
    QMetaObject::Connection FTitleWatch;
    QMetaObject::Connection FEndWatch;
};

// "Could not find "<text>" in <document>."
QString NotFoundMessage(const QString& findText, const QString& document);
// Shows NotFoundMessage in an error box with OK, through the dialog seam.
void ShowNotFound(const QString& findText, const QString& document, QWidget* parent = nullptr);
// "Replaced <count> occurrence(s)." for Replace All.
QString ReplacedMessage(int count);
// Shows ReplacedMessage in an information box, through the dialog seam.
void ShowReplaced(int count, QWidget* parent = nullptr);

// The search interface over a rich-text control. Finding every match reads the text once;
// Replace All replaces the matches as one edit, one undo step, in which the text between
// them keeps its formats and each replacement comes in plain, as typed text does.
class TEditorSearch : public TSearchTarget {
public:
    explicit TEditorSearch(ui::TRichEdit& editor) : FEditor(editor) {}

    int32_t TextLength() const override;
    int32_t SelStart() const override;
    int32_t SelLength() const override;
    int32_t FindText(const std::u16string& text, int32_t start, int32_t length,
                     TFindOptions options) const override;
    void Select(int32_t start, int32_t length) override;
    void ReplaceSelection(const std::u16string& text) override;
    void Focus() override;
    std::vector<int32_t> FindAll(const std::u16string& text, TFindOptions options) const override;
    void ReplaceMatches(const std::vector<int32_t>& matches, int32_t findLength,
                        const std::u16string& replacement) override;

private:
    ui::TRichEdit& FEditor;
};

} // namespace brindle
