// SPDX-License-Identifier: GPL-3.0-or-later
// Spelling of a page's text through Enchant and the dictionaries installed for it: the words
// the spelling scan gives (text, alt and title values) that the dictionary does not know
// are underlined in the document's misspelling colour. The marks are extra selections, so
// they are no part of the text, its formats or its undo history. Only the lines on screen
// are checked, and after a change the scan reads on from the changed line.
#pragma once

#include "tools/SpellScan.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QTimer;

namespace brindle {

namespace ui {
class TRichEdit;
}

// The dictionaries, shared by every document; used on the UI thread only.
class TSpeller {
public:
    static TSpeller& Instance();
    ~TSpeller();
    // The languages dictionaries are installed for ("en_US"), sorted.
    QStringList Languages();
    bool HasLanguage(const QString& language);
    // Whether the dictionary of language knows word (true when there is no such dictionary).
    bool Check(const QString& language, const QString& word);
    QStringList Suggest(const QString& language, const QString& word);
    // Adds word to the writer's own word list for language, where Enchant keeps it.
    void Add(const QString& language, const QString& word);
    // Forgets the dictionaries and the broker, so that the next use looks again (the tests
    // change the folders Enchant reads).
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    Impl& Get();
};

class TSpellChecking : public QObject {
    Q_OBJECT
public:
    explicit TSpellChecking(ui::TRichEdit* editor);

    // On: the lines on screen are checked now and after every change or scroll. Off: the
    // marks go.
    void SetEnabled(bool on);
    bool Enabled() const { return FEnabled; }
    // The language used when the page names none that has a dictionary.
    void SetFallbackLanguage(const QString& language);
    // The language the document is checked in: its html lang when a dictionary exists for
    // it, else the fallback, else the first installed; empty when there is no dictionary.
    QString Language() const { return FLanguage; }
    // The marks as they stand: start and length of each misspelt word, in the control's
    // positions.
    QList<QPair<int, int>> Marks() const;
    // Whether the document is one to check at all (style sheets are not); unset: always.
    std::function<bool()> Applies;
    // Checks the lines on screen now (the timer does it after changes).
    void Refresh();
    // Before the context menu opens at pos (viewport coordinates): puts the suggestions for
    // the misspelt word there, and Add to dictionary, at the top of menu; takes away those of
    // the last time.
    void PrepareMenu(QMenu* menu, const QPoint& pos);

signals:
    // What the writer should know: no dictionary, or the language in use.
    void Status(const QString& text);

private:
    void Changed(int position, int removed, int added);
    void ChooseLanguage();
    bool Known(const QString& word);

    ui::TRichEdit* FEditor;
    QTimer* FTimer;
    bool FEnabled = false;
    QString FFallback;
    QString FLanguage;
    QString FReported;
    // The scan's state at the start of each block, valid for the first FValid blocks.
    std::vector<TSpellScan> FStates;
    int FValid = 0;
    QHash<QString, bool> FKnown; // words looked up in FLanguage
    QList<QAction*> FMenuActions;
};

} // namespace brindle
