// SPDX-License-Identifier: GPL-3.0-or-later
// The user's remembered preferences, in a small file of their own beside the recent-files
// settings file, whose format they leave alone.
#pragma once

#include "editor/TypingAids.h"
#include "platform/RichEdit.h"
#include "tools/CodeEditing.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brindle {

// A document open when the program last ended, and where its caret was.
struct TSessionDocument {
    QString FileName;
    int Caret = 0;
};

class TPreferences {
public:
    // Reads the file named by FileName() when it is a regular file of a sensible size (or does
    // not exist yet). A FIFO, a device or a huge file there would block or flood the start: the
    // preferences then start from their defaults and live in a private file for this run,
    // leaving the odd file alone.
    TPreferences();
    ~TPreferences();

    // The preferences file in the user's settings folder.
    static QString FileName();

    // The font every document is shown and printed in; the system's fixed-width font until
    // the user chooses one.
    QFont EditorFont() const;
    void SetEditorFont(const QFont& font);
    // Whether the colouring gives the text its sizes, as the older look had it.
    bool ClassicFontSizes() const;
    void SetClassicFontSizes(bool on);
    // Whether the documents' colours follow every change of their text (on at first).
    bool LiveColouring() const;
    void SetLiveColouring(bool on);

    // The documents' colours: "automatic" (the default: dark on a dark desktop, else
    // classic), "classic" or "dark".
    QString Colours() const;
    void SetColours(const QString& choice);

    // The case of the tags the commands insert: "document" (the one the document uses, the
    // default), "lower" or "upper".
    QString TagCase() const;
    void SetTagCase(const QString& choice);
    // What the documents show besides their text: word wrap, line numbers, the current
    // line, change marks and folding on, white space off, until the user changes them.
    ui::TViewOptions ViewOptions() const;
    void SetViewOptions(const ui::TViewOptions& options);
    // Whether the outline dock is shown; it is until the user closes it.
    bool Outline() const;
    void SetOutline(bool on);
    // View > Check Spelling (off until chosen) and the language chosen for pages that name
    // none with a dictionary (empty: the first installed).
    bool CheckSpelling() const;
    void SetCheckSpelling(bool on);
    QString SpellingLanguage() const;
    void SetSpellingLanguage(const QString& language);

    // Whether the live preview may load from the network for pages in folder (a canonical
    // path); off until the author allows it there.
    bool PreviewRemote(const QString& folder) const;
    void SetPreviewRemote(const QString& folder, bool on);

    // The level of the page check's accessibility checks: 0 for none, else the highest
    // priority checked (1 to 3).
    int CheckAccessibility() const;
    void SetCheckAccessibility(int level);

    // Whether the documents are shown as tabs rather than windows.
    bool Tabbed() const;
    void SetTabbed(bool on);
    // The frame's geometry and tool-bar state as the frame saved them; empty the first time.
    QByteArray FrameGeometry() const;
    QByteArray FrameState() const;
    void SetFrame(const QByteArray& geometry, const QByteArray& state);

    // A level of indentation in documents whose text shows none: four spaces at first.
    TIndentStyle IndentStyle() const;
    void SetIndentStyle(const TIndentStyle& style);

    // Closing tags and completion while typing: all on until the user turns them off.
    TTypingOptions TypingOptions() const;
    void SetTypingOptions(const TTypingOptions& options);

    // The documents of the session as earlier versions kept it here, in the order they were
    // opened, and the index of the one that was active (-1: none). Read while the session
    // file of its own does not exist yet; forgotten once that is written.
    QList<TSessionDocument> Session(int* active) const;
    void ForgetSession();

    // True when the file was refused and this run keeps its preferences to itself.
    bool Refused() const { return FSpare != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> FSpare; // holds the private file of a refused one
    mutable QSettings FSettings;           // reading an array moves its position
};

} // namespace brindle
