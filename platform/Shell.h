// SPDX-License-Identifier: GPL-3.0-or-later
// Hands addresses and files to the desktop (the user's browser, the file's application).
#pragma once

#include <functional>

class QObject;
class QUrl;

namespace brindle::ui {

// Opens url with the desktop's handler; returns false when the desktop refused it at once.
// Where the handler is the xdg-open launcher, which reports only through its exit status
// whether it found a program for the address, failed (if given) runs later when the launcher
// fails within a few seconds; never once context (if given) is gone. A launcher still running
// after that is taken to have started the program, which it may wait for.
bool OpenUrl(const QUrl& url, QObject* context = nullptr, std::function<void()> failed = {});

} // namespace brindle::ui
