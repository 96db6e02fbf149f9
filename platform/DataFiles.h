// SPDX-License-Identifier: GPL-3.0-or-later
// The program's data files (templates, help): looked for beside the program, in the data
// folder of an installation relative to it, and in the data folder it was built for.
#pragma once

#include <QString>
#include <QStringList>

namespace brindle {

// The folders searched, in order.
QStringList DataSearchPaths();
// The absolute path of the first existing dir/name, or "" when none exists.
QString FindDataPath(const QString& name);

} // namespace brindle
