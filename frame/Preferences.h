// SPDX-License-Identifier: GPL-3.0-or-later
// The user's remembered preferences, in a small file of their own beside the recent-files
// settings file, whose format they leave alone.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QSettings>
#include <QString>

namespace brindle {

class TPreferences {
public:
    // Reads the file named by FileName().
    TPreferences();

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

    // Whether the documents are shown as tabs rather than windows.
    bool Tabbed() const;
    void SetTabbed(bool on);
    // The frame's geometry and tool-bar state as the frame saved them; empty the first time.
    QByteArray FrameGeometry() const;
    QByteArray FrameState() const;
    void SetFrame(const QByteArray& geometry, const QByteArray& state);

private:
    QSettings FSettings;
};

} // namespace brindle
