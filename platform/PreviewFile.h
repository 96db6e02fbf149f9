// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary copy of a document written for the browser: created exclusively by this
// program, never through a symbolic link, and rewritten or removed only while the file at
// its name is still the one it created.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace brindle::ui {

class PreviewFile {
public:
    enum class Outcome {
        Written,   // the bytes are in the file at path, which this object now owns
        NameTaken, // something else is at path (a file, a link, a folder): try another name
    };

    // Writes bytes to path: rewrites the copy made before when path is still that file,
    // otherwise creates a new file there. The copy gets the permission bits of mode and
    // never more (0600 for a private document), without any execute bit. Throws
    // std::runtime_error naming the system's reason when the file cannot be made or written.
    Outcome Write(const QString& path, const QByteArray& bytes, mode_t mode = 0644);
    // Deletes the file at path when it is still the copy this object made.
    void Remove(const QString& path);
    bool Owned() const { return FOwned; }

    // Every copy made is listed in the user's cache folder until it is removed, so that the
    // copies of a run that crashed can go at the next start: RemoveLeftovers deletes each
    // listed file that is still the one made, unless the run that made it is still running.
    static QString ListFileName();
    static void RemoveLeftovers();

private:
    bool FOwned = false;
    dev_t FDev = 0;
    ino_t FIno = 0;
};

} // namespace brindle::ui
