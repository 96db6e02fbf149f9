// SPDX-License-Identifier: GPL-3.0-or-later
// Knobs of the layer on Qt for the project's own tests, behind the same unit-test switch as
// the core's (core/Testing.h): each setter refuses to work before EnableUnitTestMode().
#pragma once

#include "core/Testing.h"

#include <QStringList>

#include <functional>

class QIODevice;
class QUrl;

namespace brindle::testing {

// Folders searched for the program's data files instead of the standard ones (empty: those).
void SetDataSearchPaths(const QStringList& paths);
QStringList DataSearchPaths();

// Writes one piece of a file being saved and returns the count written; tests put in one
// that fails or writes short. nullptr: the real write.
using SaveWriter = qint64 (*)(QIODevice& file, const char* data, qint64 size);
void SetSaveWriter(SaveWriter writer);
SaveWriter CurrentSaveWriter(); // nullptr: the real write

// Receives every address the program would hand to the desktop (the browser preview, the
// about box's link) instead of the desktop. nullptr: the desktop.
using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);
const UrlOpener& CurrentUrlOpener();

// Milliseconds from a document's change to the writing of its recovery file (0: the
// program's own interval).
void SetRecoveryInterval(int milliseconds);
int RecoveryInterval(); // the interval in force

// Whether the frame reopens the documents of the last session at start. Off in unit-test
// mode until a test turns it on, so that one test's documents do not open in the next.
void SetSessionRestore(bool on);
bool SessionRestore(); // true outside unit-test mode

} // namespace brindle::testing
