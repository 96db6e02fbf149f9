// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the desktop's web browser: the icon of the program that opens HTML
// documents, found through the desktop's MIME associations and the icon theme.
#pragma once

#include <QIcon>
#include <QString>

namespace brindle {

// The desktop entry id ("firefox-esr.desktop") of the default handler of mimeType, looked up
// in the mimeapps.list files (the desktop-specific ones first), then in the associations
// cache of the installed applications. Empty when there is none.
QString DefaultDesktopEntry(const QString& mimeType);

// The Icon key of the installed desktop entry id; empty when the entry or the key is missing.
QString DesktopEntryIcon(const QString& desktopId);

// The icon named by an Icon value: an absolute file name, or a name of the icon theme (or of
// the fallback pixmap folders). A null icon when nothing is found.
QIcon IconFromDesktopValue(const QString& value);

// The icon of the default handler of text/html; a null icon when there is none.
QIcon DefaultBrowserIcon();

} // namespace brindle
