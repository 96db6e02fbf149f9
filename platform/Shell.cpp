// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shell.h"

#include "platform/Testing.h"

#include <QDesktopServices>
#include <QUrl>

namespace brindle::ui {

bool OpenUrl(const QUrl& url) {
    if (const auto& opener = testing::CurrentUrlOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

} // namespace brindle::ui
