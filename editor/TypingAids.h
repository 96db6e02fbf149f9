// SPDX-License-Identifier: GPL-3.0-or-later
// Help while typing markup in a document window: end tags put in as the start tags are
// typed, "</" completed, and a completion list of element names, attributes, their values
// and named character references, each switched on or off in the Edit menu.
#pragma once

#include "editor/Completion.h"

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <vector>

class QAction;
class QKeyEvent;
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
    bool CompleteCss = true; // style sheet properties and values as their first letter is typed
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
    QAction* CompleteCss1;
    QCompleter* Completer;

    // Edit > Complete (Ctrl+Space): the list for what is written at the caret.
    void Complete1Click(QObject* Sender);
    // Opens the list for what is written at the caret, or brings an open one up to date;
    // hides it and returns false when nothing can complete it. A list the writer asked for
    // has its first name chosen; one that opened by itself has none until the writer moves
    // into it with Up or Down.
    bool ShowCompletion(bool asked = true);
    // Whether a name of the open list is chosen, so that Enter or Tab puts it in.
    bool ItemChosen() const { return FChosen; }
    // Whether the document is a page, whose markup the aids help with: by the name's
    // extension, and for new documents and templates by what the text opens with.
    bool IsPage() const;
    // The language the aids read the document in: Page for pages, Sheet for style sheets
    // (".css"), None for other files, where they do nothing.
    LiveLanguage AidLanguage() const;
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
    // A key pressed while the list is shown; true when it was taken.
    bool ListKey(QKeyEvent* key);
    // Remembers an end tag just put in, which the writer may type over.
    void OfferTypeOver(const QString& inserted, bool ahead);
    // A character typed where an end tag put in may be typed over: true when it was taken.
    bool TypeOver(QChar ch);
    // Backspace right after characters typed over: true when it was taken.
    bool UntypeOver();
    // An end tag finished by hand just above the same one put in for the writer, which a line
    // break pushed down a line: the one put in goes, as if typed over.
    void DropMovedEndTag();
    // Types chars as keys of the writer's, aids and all.
    void Replay(const QString& chars);

    TEditForm* FForm;
    ui::TRichEdit* FEditor;
    QStandardItemModel* FModel;
    TCompletionContext FContext;
    QString FModelKey; // what the model's items were made for
    // The reading of the page up to places asked about, kept while the text before them stays.
    TMarkupScanCache FScan;
    // Where places lie among the page's markup, style sheets and scripts, read as the colouring
    // reads them, kept the same way.
    TEmbeddedPlaces FPlaces;
    // Where a place lies, read in the document's language.
    EmbeddedWhere PlaceAt(int caret);
    // The character before the caret, 0 at the text's start.
    char16_t CharBeforeCaret() const;
    bool FChosen = false;
    // End tags put in, the last innermost, while the writer may type over them: after the caret
    // (ahead, put in for a ">"; the caret stands after the characters typed over so far) or
    // before it (the rest of an end tag put in for "</"; the characters typed over are taken
    // without moving).
    struct TTypeOver {
        QTextCursor span; // selects the tag put in
        QString text;     // what was put in
        bool ahead = true;
        int typed = 0; // characters of it typed over
    };
    std::vector<TTypeOver> FOvers;
    bool FReplaying = false;
    // The end tag the caret stands at, dropping those edited since and those inside it.
    TTypeOver* OverAtCaret();
    // Where the caret stood after a "&" typed in text, while the next key may open the list.
    int FAmpersandAt = -1;
};

} // namespace brindle
