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
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace brindle::ui::recovery {

struct Entry {
    QString documentName; // a full path, or "Untitled"
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreak lineBreak = LineBreak::Lf;
    qint64 savedAt = 0; // milliseconds since the epoch
    std::string bytes;  // the document as a save would write it
};

// $XDG_STATE_HOME/brindle (~/.local/state/brindle when the variable is unset), made on
// demand, private to the user: the program's state between runs.
QString StateFolder();

// Writes the parts one after another to file atomically and durably: whole under a
// temporary name, synced, renamed over file, the folder synced. Returns an empty string, or
// why not (file is then as it was).
QString WriteAtomically(const QString& file, std::initializer_list<std::string_view> parts);

// $XDG_STATE_HOME/brindle/recovery (~/.local/state when the variable is unset), made on
// demand, private to the user.
QString Folder();

// A new file name in the folder for the window numbered handle of this run; a window that
// keeps an older text beside its current one numbers the further files with part.
QString NewFileName(uint32_t handle, int part = 0);

// Writes entry to file atomically and durably, after any write of it begun on the writer
// thread, in place of those not yet begun. Returns an empty string, or why not.
QString Write(const QString& file, const Entry& entry);

// Writes the entry that make() returns to file as Write does, on a writer thread shared by
// all documents, and then calls done with Write's answer on that thread. Work for one file
// is done in the order it was asked for; a write not yet begun is dropped when a newer
// one for the same file is asked for, or when the file is written at once or removed.
void WriteLater(const QString& file, std::function<Entry()> make,
                std::function<void(const QString&)> done);
// Waits until the writer has finished every write asked for file.
void Settle(const QString& file);

// Reads and checks a recovery file; nullopt (and why, in *error) when it is not whole.
std::optional<Entry> Read(const QString& file, QString* error = nullptr);

// What can still be read of a recovery file that Read refuses: the heading's fields that are
// there (Untitled and UTF-8 where they are missing) and the text after the heading, at most
// as long as the heading says. nullopt when the file cannot be opened.
std::optional<Entry> ReadReadablePart(const QString& file);

// Removes the file, after any write of it begun on the writer thread, in place of those not
// yet begun: no later write brings it back.
void Remove(const QString& file);

// Removes this run's lock at its ordinary end. Recovery files of the run that stay (texts
// kept for the next start) are then left over for the next run to offer. A later file name
// takes the lock again.
void ReleaseRunLock();

// The recovery files that runs which have ended left behind, oldest first.
QStringList Leftovers();

} // namespace brindle::ui::recovery
