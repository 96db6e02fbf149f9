// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery files: the text of every modified document, written a little after each change
// to the user's state folder, so that a crash, a kill or a power cut loses nothing older.
// Each file is written whole under a temporary name and then renamed, and carries its
// length and checksum, so a reader never takes a torn file for a good one. A run holds a
// lock while it lives; files of runs that no longer hold theirs are left to be recovered.
#pragma once

#include "core/TextEncoding.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace brindle::ui::recovery {

struct Entry {
    QString documentName; // a full path, or "Untitled"
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreak lineBreak = LineBreak::Lf;
    qint64 savedAt = 0; // milliseconds since the epoch
    std::string bytes;  // the document as a save would write it
};

// $XDG_STATE_HOME/brindle/recovery (~/.local/state when the variable is unset), made on
// demand, private to the user.
QString Folder();

// A new file name in the folder for the window numbered handle of this run.
QString NewFileName(uint32_t handle);

// Writes entry to file atomically and durably. Returns an empty string, or why not.
QString Write(const QString& file, const Entry& entry);

// Reads and checks a recovery file; nullopt (and why, in *error) when it is not whole.
std::optional<Entry> Read(const QString& file, QString* error = nullptr);

void Remove(const QString& file);

// The recovery files that runs which have ended left behind, oldest first.
QStringList Leftovers();

} // namespace brindle::ui::recovery
