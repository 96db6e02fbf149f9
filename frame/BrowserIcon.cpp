// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/BrowserIcon.h"

#include "frame/FrameWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace brindle {

namespace {

// Value of key in [section] of a desktop-style key file; empty when missing.
QString KeyFileValue(const QString& fileName, const QString& section, const QString& key) {
    // Lines are trimmed before they are tested, so indented headers, comments and keys still
    // match. The first matching key inside the section wins. For example, "[Default Applications]"
    // followed by "text/html=a.desktop;b.desktop;" gives "a.desktop;b.desktop;", which
    // FirstInstalled then splits. A file that cannot be opened reads as a missing key.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    bool inSection = false;
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each header switches the section on or off, so keys under any other section are
            // skipped. A section that appears twice is read in both places.
            inSection = line == header;
            continue;
        }
        if (!inSection || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The requirement eq > 0 skips lines that begin with "=", since they have no key. Spaces
        // around the "=" are allowed on both sides.
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QStringList ApplicationDirs() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString FindDesktopFile(const QString& desktopId) {
    // Only plain file names are searched for, and only directly inside each applications folder.
    // The first folder in QStandardPaths order that holds the file wins.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return {};
    for (const QString& dir : ApplicationDirs()) {
        const QString path = dir + QLatin1Char('/') + desktopId;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// The first installed entry of a ";"-separated list of desktop ids.
QString FirstInstalled(QString list) {
    QString field;
    while (!list.isEmpty()) {
        CutField(list, QStringLiteral(";"), field);
        field = field.trimmed();
        // Fields are tried in list order, and ids whose desktop file is not installed are passed
        // over. An empty field finds no file and is skipped the same way.
        if (!FindDesktopFile(field).isEmpty())
            return field;
    }
    return {};
}

QStringList MimeAppsLists() {
    QStringList desktops;
    for (const QString& d :
         QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':')))
        if (!d.isEmpty())
            desktops << d.toLower();
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs += ApplicationDirs();
    QStringList files;
    for (const QString& dir : dirs) {
        for (const QString& desktop : desktops)
            files << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    }
    return files;
}

} // namespace

QString DefaultDesktopEntry(const QString& mimeType) {
    const QStringList lists = MimeAppsLists();
    // The sections are searched in order. Every list is searched for a default before any list is
    // searched for an added association, so a default in a later file still beats an association
    // in an earlier one.
    for (const QString& section :
         {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
        for (const QString& file : lists) {
            const QString id = FirstInstalled(KeyFileValue(file, section, mimeType));
            if (!id.isEmpty())
                return id;
        }
    }
    // The cache of the installed applications is consulted only when no list names an installed
    // handler.
    for (const QString& dir : ApplicationDirs()) {
        const QString id = FirstInstalled(KeyFileValue(dir + QStringLiteral("/mimeinfo.cache"),
                                                       QStringLiteral("MIME Cache"), mimeType));
        if (!id.isEmpty())
            return id;
    }
    return {};
}

QString DesktopEntryIcon(const QString& desktopId) {
    const QString file = FindDesktopFile(desktopId);
    if (file.isEmpty())
        return {};
    return KeyFileValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Icon"));
}

QIcon IconFromDesktopValue(const QString& value) {
    if (value.isEmpty())
        return {};
    if (QDir::isAbsolutePath(value)) {
        if (!QFileInfo(value).isFile())
            return {};
        QIcon icon(value);
        // A file that exists but that Qt cannot read as an image has neither listed sizes nor a
        // pixmap, so it counts as no icon.
        return icon.availableSizes().isEmpty() && icon.pixmap(30, 30).isNull() ? QIcon() : icon;
    }
    QIcon icon = QIcon::fromTheme(value);
    if (!icon.isNull())
        return icon;
    // Icons outside any theme lie in the pixmaps folders of the data folders.
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Extensions are tried in this order within each data folder, and the folders are tried
        // before moving on to the next one.
        for (const char* ext : {".png", ".svg", ".xpm"}) {
            const QString path =
                dir + QStringLiteral("/pixmaps/") + value + QString::fromLatin1(ext);
            if (QFileInfo(path).isFile())
                return QIcon(path);
        }
    }
    return {};
}

QIcon DefaultBrowserIcon() {
    // An empty result at any step passes down the chain and ends as a null icon.
    return IconFromDesktopValue(DesktopEntryIcon(DefaultDesktopEntry(QStringLiteral("text/html"))));
}

} // namespace brindle
