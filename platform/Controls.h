// SPDX-License-Identifier: GPL-3.0-or-later
// How commands present themselves to the user and to assistive technology: the hint of a
// button, and the keys of a command that the desktop has a standard key for.
#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QWidget;

namespace brindle::ui {

// Gives a control that shows only a picture its hint: in the status bar while the mouse is
// over it, as its tool tip, and as the name screen readers announce.
void SetHint(QWidget* control, const QString& hint);

// A caption as it reads: without the accelerator marks ("&&" is one "&") and the key text after
// a tab.
QString PlainCaption(const QString& caption);

// Names, for screen readers, the menus under window that have no name yet after their
// captions, the menu bar, and the buttons with which tool bars show what they have no room
// for.
void NameMenusAndBars(QWidget* window);

// Shows key beside action's caption in its menu, as its shortcut, while the key never runs it:
// the key belongs to another command.
void ShowKeyOnly(QAction* action, const QKeySequence& key);

// The keys of a command with a standard key on this desktop: own first, in order (the first is
// the one its menu item shows), then the desktop's standard keys for standard that are not
// already there and not in taken, the keys the program gives to other commands.
QList<QKeySequence> CommandKeys(const QList<QKeySequence>& own, QKeySequence::StandardKey standard,
                                const QList<QKeySequence>& taken);

// The colour for marked text in the desktop's lists and panels: onLight where their base is
// light, onDark where the desktop runs dark, so that the mark stays readable on either.
QColor ReadableMark(const QColor& onLight, const QColor& onDark);

} // namespace brindle::ui
