// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Controls.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace brindle::ui {

namespace {

// Takes the shortcut events of the action it watches, so that they never trigger it.
class TKeyShownOnly final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Shortcut; }
};

} // namespace

void SetHint(QWidget* control, const QString& hint) {
    control->setStatusTip(hint);
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}

QString PlainCaption(const QString& caption) {
    const QString text = caption.section(QLatin1Char('\t'), 0, 0);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 == text.size())
                break;
            ++i; // "&x" reads "x", "&&" reads "&"
        }
        plain += text[i];
    }
    return plain;
}

void NameMenusAndBars(QWidget* window) {
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->accessibleName().isEmpty() && !menu->title().isEmpty())
            menu->setAccessibleName(PlainCaption(menu->title()));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->accessibleName().isEmpty())
            bar->setAccessibleName(QCoreApplication::translate("Controls", "Menu bar"));
    // Qt's own button for the rest of a tool bar that is cut off.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QToolButton* more : bar->findChildren<QToolButton*>(
                 QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
            if (more->accessibleName().isEmpty())
                more->setAccessibleName(
                    QCoreApplication::translate("Controls", "More buttons of %1")
                        .arg(bar->windowTitle()));
}

void ShowKeyOnly(QAction* action, const QKeySequence& key) {
    action->setShortcut(key);
    // The narrowest context: the key matches only while a widget showing the action has the
    // focus (a menu bar in keyboard mode), never while a document has it.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->installEventFilter(new TKeyShownOnly(action));
}

QList<QKeySequence> CommandKeys(const QList<QKeySequence>& own, QKeySequence::StandardKey standard,
                                const QList<QKeySequence>& taken) {
    QList<QKeySequence> keys;
    for (const QKeySequence& k : own)
        if (!k.isEmpty() && !keys.contains(k))
            keys << k;
    for (const QKeySequence& k : QKeySequence::keyBindings(standard))
        if (!k.isEmpty() && !keys.contains(k) && !taken.contains(k))
            keys << k;
    return keys;
}

QColor ReadableMark(const QColor& onLight, const QColor& onDark) {
    return QGuiApplication::palette().color(QPalette::Base).lightness() < 128 ? onDark : onLight;
}

} // namespace brindle::ui
