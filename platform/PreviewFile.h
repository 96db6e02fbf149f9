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
    // otherwise creates a new file there. Throws std::runtime_error naming the system's
    // reason when the file cannot be made or written.
    Outcome Write(const QString& path, const QByteArray& bytes);
    // Deletes the file at path when it is still the copy this object made.
    void Remove(const QString& path);
    bool Owned() const { return FOwned; }

private:
    bool FOwned = false;
    dev_t FDev = 0;
    ino_t FIno = 0;
};

} // namespace brindle::ui
