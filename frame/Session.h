// SPDX-License-Identifier: GPL-3.0-or-later
// The session: the documents open in the frame, where their carets are, which one is active
// and how the windows are arranged. Kept in a small file of the user's state folder, written
// whole and atomically each time the set of windows changes, so that the next start finds
// the documents of a run that ended by a crash or a kill as well as of one that ended well.
#pragma once

#include "frame/Preferences.h"

#include <QList>
#include <QString>

#include <optional>

namespace brindle {

struct TSession {
    // How the document windows were last arranged by a command of the Window menu.
    enum class Arrangement { None, Tiled, Cascaded };

    QList<TSessionDocument> Documents; // in the order they were opened
    int Active = -1;                   // index of the active one; -1: none
    bool Maximised = false;            // the windows were shown maximised
    Arrangement Arranged = Arrangement::None;

    // The session's file: "session" in the user's state folder.
    static QString FileName();
    // The session in the file; nullopt when there is no file to read (missing, not a regular
    // file, too large). Lines it does not know are passed over.
    static std::optional<TSession> Read();
    // Writes the session to the file atomically. Returns an empty string, or why not.
    QString Write() const;

    // The file's text, and the session read from one.
    QByteArray Format() const;
    static TSession Parse(const QByteArray& text);
};

} // namespace brindle
