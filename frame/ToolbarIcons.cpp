// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/ToolbarIcons.h"

#include <QFile>

// Outside any namespace, as the resource's initialiser is.
static void InitToolbarResource() {
    // Registers the compiled-in "toolbar" resource, so that paths under ":/toolbar/" can be found;
    // this has to run before the first lookup.
    Q_INIT_RESOURCE(toolbar);
}

namespace brindle {

QStringList ToolbarIconNames() {
    // Builds a fresh list on each call, in the order the header gives for the picture numbers.
    return {
        QStringLiteral("taghelper"),    QStringLiteral("taghelper2"),
        QStringLiteral("filemanager"),  QStringLiteral("linkhelper"),
        QStringLiteral("internallink"), QStringLiteral("target"),
        QStringLiteral("imagehelper"),  QStringLiteral("tablehelper"),
        QStringLiteral("fonthelper"),   QStringLiteral("listhelper"),
        QStringLiteral("metahelper"),   QStringLiteral("browser"),
        QStringLiteral("new"),          QStringLiteral("open"),
        QStringLiteral("save"),         QStringLiteral("print"),
        QStringLiteral("cut"),          QStringLiteral("copy"),
        QStringLiteral("paste"),        QStringLiteral("delete"),
        QStringLiteral("bold"),         QStringLiteral("italic"),
        QStringLiteral("underline"),    QStringLiteral("h1"),
        QStringLiteral("h2"),           QStringLiteral("h3"),
        QStringLiteral("h4"),           QStringLiteral("h5"),
        QStringLiteral("h6"),           QStringLiteral("center"),
        QStringLiteral("paragraph"),    QStringLiteral("linebreak"),
        QStringLiteral("rule"),
    };
}

QIcon ToolbarIcon(const QString& name) {
    // A function-local static is initialised once, and C++ makes that thread-safe, so the resource
    // is registered on the first call only.
    static const bool initialised = (InitToolbarResource(), true);
    (void)initialised;
    // For example, "bold" gives ":/toolbar/bold.svg".
    const QString path = QStringLiteral(":/toolbar/") + name + QStringLiteral(".svg");
    // An empty name, or a name with no file behind it, gets a default-constructed, null QIcon.
    if (name.isEmpty() || !QFile::exists(path))
        return {};
    return QIcon(path);
}

} // namespace brindle
