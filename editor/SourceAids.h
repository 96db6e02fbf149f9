// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of a source editor in a document window: Enter keeps the line's indentation and
// opens blocks, "</" and "}" at a line's start take a level off, Tab and Shift+Tab indent and
// outdent the selected lines, Edit > Toggle Comment, and the tag or bracket matching the one at
// the caret, marked on screen, with Edit > Go to Matching Tag and Select Element.
#pragma once

#include "colouring/EmbeddedColouring.h"
#include "tools/CodeEditing.h"

#include <QObject>

#include <optional>

class QAction;
class QTimer;

namespace brindle {

class TEditForm;
namespace ui {
class TRichEdit;
}

// The indentation new documents use, chosen in View > Indentation; the same for every window.
class TIndentSettings : public QObject {
    Q_OBJECT
public:
    static TIndentSettings& Instance();
    const TIndentStyle& Style() const { return FStyle; }
    void SetStyle(const TIndentStyle& style);

signals:
    void Changed();

private:
    TIndentStyle FStyle;
};

class TSourceAids : public QObject {
    Q_OBJECT
public:
    // Adds the Edit menu's items to the form and watches its control's keys and caret.
    explicit TSourceAids(TEditForm* form);

    QAction* ToggleComment1;
    QAction* MatchingTag1;
    QAction* SelectElement1;

    // The indentation of this document: the one its text shows when it was opened, else the
    // one chosen in View.
    const TIndentStyle& Style() const { return FStyle; }
    // After a file was loaded: takes the indentation its text shows.
    void DocumentLoaded();

    void ToggleComment1Click(QObject* Sender);
    void MatchingTag1Click(QObject* Sender);
    void SelectElement1Click(QObject* Sender);
    // The tag or bracket matching the one at the caret, searched now (the marks follow the
    // caret a moment later).
    std::optional<TMatch> MatchAtCaret() const;
    // Marks the match at the caret now rather than a moment after the caret moved.
    void UpdateMatchMarks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSourceKind Kind() const;
    // Applies edits made for the text from base on, as one undo step.
    void ApplyEdits(int base, const std::vector<TTextEdit>& edits);
    // The whole lines the selection touches (the caret's line without one): the first
    // line's start and the last line's end.
    std::pair<int, int> SelectedLines() const;
    bool Enter();
    bool Outdent(char16_t typed);
    // Tab (outdent false) or Shift+Tab: true when the key was taken.
    bool IndentSelection(bool outdent);

    TEditForm* FForm;
    ui::TRichEdit* FEditor;
    TIndentStyle FStyle;
    bool FDetected = false; // FStyle came from the text, not the View menu
    QTimer* FMatchTimer;
    // Where places lie among a page's markup, style sheets and scripts, for the comments.
    TEmbeddedPlaces FPlaces;
};

} // namespace brindle
