// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFiles.h"

#include "platform/Testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brindle {

QStringList DataSearchPaths() {
    // A non-empty list set through testing replaces the whole search.
    if (!testing::DataSearchPaths().isEmpty())
        return testing::DataSearchPaths();
    const QString exeDir = QCoreApplication::applicationDirPath();
    QStringList paths{exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/brindle")),
                      QStringLiteral(BRINDLE_DATADIR)};
    // removeDuplicates keeps the first of any equal strings, so the search order stays as listed.
    paths.removeDuplicates();
    return paths;
}

QString FindDataPath(const QString& name) {
    for (const QString& dir : DataSearchPaths()) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return QFileInfo(path).absoluteFilePath();
    }
    return {};
}

} // namespace brindle
