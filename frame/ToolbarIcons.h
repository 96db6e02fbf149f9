// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the tool buttons, drawn from SVG so they stay sharp at any screen scale.
//
// First tool bar (30 by 30), picture number: name
//   0 taghelper, 1 taghelper2, 2 filemanager, 3 linkhelper, 4 internallink, 5 target,
//   6 imagehelper, 7 tablehelper, 8 fonthelper, 9 listhelper, 10 metahelper, 11 browser
//   (browser stands in when the system has no picture for web pages)
// Second tool bar (16 by 16):
//   0 new, 1 open, 2 save, 3 print, 4 cut, 5 copy, 6 paste, 7 delete, 8 bold, 9 italic,
//   10 underline, 11 h1, 12 h2, 13 h3, 14 h4, 15 h5, 16 h6, 17 center, 18 paragraph,
//   19 linebreak, 20 rule
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace brindle {

// The picture called name; a null icon for a name there is none for.
QIcon ToolbarIcon(const QString& name);

// Every name, the first tool bar's pictures in order, then the second's.
QStringList ToolbarIconNames();

} // namespace brindle
