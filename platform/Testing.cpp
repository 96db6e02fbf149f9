// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Testing.h"

#include <QUrl>

#include <stdexcept>

namespace brindle::testing {

namespace {

// Each knob keeps its value in a file-level global, and every getter ignores that value unless
// unit-test mode is on, so a normal run always sees the defaults.
QStringList gDataSearchPaths;
SaveWriter gSaveWriter = nullptr;
UrlOpener gUrlOpener;
// Zero means unset, and RecoveryInterval falls back to kRecoveryInterval for zero and for any
// negative value.
int gRecoveryInterval = 0;
// Written well inside two seconds of a change, the writing of a large page included.
constexpr int kRecoveryInterval = 1200;
bool gSessionRestore = false;

// Every setter calls this first, so outside unit-test mode it throws std::logic_error before the
// stored value changes.
void RequireUnitTestMode() {
    if (!UnitTestMode())
        throw std::logic_error("testing knob used outside unit-test mode");
}

} // namespace

void SetDataSearchPaths(const QStringList& paths) {
    RequireUnitTestMode();
    gDataSearchPaths = paths;
}

QStringList DataSearchPaths() {
    return UnitTestMode() ? gDataSearchPaths : QStringList();
}

void SetSaveWriter(SaveWriter writer) {
    RequireUnitTestMode();
    gSaveWriter = writer;
}

SaveWriter CurrentSaveWriter() {
    return UnitTestMode() ? gSaveWriter : nullptr;
}

void SetUrlOpener(UrlOpener opener) {
    RequireUnitTestMode();
    gUrlOpener = std::move(opener);
}

const UrlOpener& CurrentUrlOpener() {
    // A reference is returned, so the empty opener handed out outside unit-test mode must outlive
    // the call, which the function-level static does.
    static const UrlOpener none;
    return UnitTestMode() ? gUrlOpener : none;
}

void SetRecoveryInterval(int milliseconds) {
    RequireUnitTestMode();
    gRecoveryInterval = milliseconds;
}

int RecoveryInterval() {
    return UnitTestMode() && gRecoveryInterval > 0 ? gRecoveryInterval : kRecoveryInterval;
}

void SetSessionRestore(bool on) {
    RequireUnitTestMode();
    gSessionRestore = on;
}

// Outside unit-test mode restoring is always on; in it, only after SetSessionRestore(true).
bool SessionRestore() {
    return !UnitTestMode() || gSessionRestore;
}

} // namespace brindle::testing
