// SPDX-License-Identifier: GPL-3.0-or-later
// Hands addresses and files to the desktop (the user's browser, the file's application).
#pragma once

class QUrl;

namespace brindle::ui {

// Opens url with the desktop's handler; returns whether the desktop accepted it.
bool OpenUrl(const QUrl& url);

} // namespace brindle::ui
