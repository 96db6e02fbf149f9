// SPDX-License-Identifier: GPL-3.0-or-later
// The user's remembered preferences, in a small file of their own beside the recent-files
// settings file, whose format they leave alone.
#pragma once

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

private:
    QSettings FSettings;
};

} // namespace brindle
