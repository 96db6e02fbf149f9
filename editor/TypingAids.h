// SPDX-License-Identifier: GPL-3.0-or-later
// Help while typing markup in a document window: end tags put in as the start tags are
// typed, "</" completed, and a completion list of element names, attributes, their values
// and named character references, each switched on or off in the Edit menu.
#pragma once

#include "editor/Completion.h"

#include <QObject>
#include <QString>

class QAction;
class QCompleter;
class QMenu;
class QModelIndex;
class QStandardItemModel;

namespace brindle {

class TEditForm;
namespace ui {
class TRichEdit;
}

// Which aids are on; the same for every document window.
struct TTypingOptions {
    bool CloseTags = true;
    bool CompleteAfterLess = true;      // element names after "<"
    bool CompleteInTags = true;         // attributes after a space inside a start tag
    bool CompleteAfterAmpersand = true; // references after "&"
    bool operator==(const TTypingOptions&) const = default;
};

// The options of the whole program; the frame reads and remembers them.
class TTypingSettings : public QObject {
    Q_OBJECT
public:
    static TTypingSettings& Instance();
    const TTypingOptions& Options() const { return FOptions; }
    void SetOptions(const TTypingOptions& options);

signals:
    void Changed();

private:
    TTypingOptions FOptions;
};

class TTypingAids : public QObject {
    Q_OBJECT
public:
    // Adds the aids' items to the form's Edit menu and watches its control.
    explicit TTypingAids(TEditForm* form);

    QAction* CloseTags1;
    QAction* Complete1;
    QMenu* Completion1;
    QAction* CompleteAfterLess1;
    QAction* CompleteInTags1;
    QAction* CompleteAfterAmpersand1;
    QCompleter* Completer;

    // Edit > Complete (Ctrl+Space): the list for what is written at the caret.
    void Complete1Click(QObject* Sender);
    // Opens the list for what is written at the caret, or brings an open one up to date;
    // hides it and returns false when nothing can complete it.
    bool ShowCompletion();
    // The context the list was last made for.
    const TCompletionContext& Context() const { return FContext; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The case of the names put in: the one View > Tag case chose for the window.
    TagCase InsertCase() const;
    void OptionsChanged();
    void OptionClicked();
    // After the control took a typed character.
    void AfterTyped(QChar ch, bool listWasOpen);
    // Replaces the selection with text coloured as the paste route colours it, without the
    // clipboard, as one undo step; the caret ends caretBack characters before its end.
    void InsertColoured(const QString& text, int caretBack);
    void Choose(const QModelIndex& index);
    void HideList();

    TEditForm* FForm;
    ui::TRichEdit* FEditor;
    QStandardItemModel* FModel;
    TCompletionContext FContext;
    QString FModelKey; // what the model's items were made for
    // Whether a place before the caret lies in a comment, kept while the text before it stays.
    TCommentState FComment;
};

} // namespace brindle
