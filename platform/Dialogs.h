// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which the program shows message boxes, common file dialogs and
// its own modal dialogs. Tests install a scripted seam to give the answers.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace brindle::ui {

enum class MsgType { Information, Confirmation, Warning, Error };

// Buttons of a message box, to be or-ed; also the results of Message().
enum MsgButton : int {
    mbOK = 1,
    mbYes = 2,
    mbNo = 4,
    mbCancel = 8,
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Shows a message box with the icon of type and the buttons; returns the button pressed
    // (mbCancel when the box was closed without one).
    virtual int Message(QWidget* parent, const QString& text, MsgType type, int buttons);
    // Shows a message box with one button for each of captions, in order, the first the
    // default; returns the index of the button pressed (escapeIndex when the box was closed
    // without one, or by Escape).
    virtual int Choice(QWidget* parent, const QString& text, MsgType type,
                       const QStringList& captions, int escapeIndex);
    // Common open dialog; returns the chosen file or an empty string on Cancel.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter);
    // Common save dialog; returns the chosen file or an empty string on Cancel.
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter);
    // Runs one of the program's own dialogs modally; returns QDialog::Accepted or Rejected.
    virtual int Exec(QDialog* dialog);
};

// The seam in force.
DialogSeam& Dialogs();
// Replaces the seam (not owned); nullptr restores the interactive one.
void SetDialogSeam(DialogSeam* seam);

// The program's name as the writer knows it, the caption of its message boxes. (The
// application's display name stays unset: the platform would add it to every caption.)
QString ProgramName();

// Shorthands through the seam.
int MessageDlg(const QString& text, MsgType type, int buttons, QWidget* parent = nullptr);
inline void ShowMessage(const QString& text, QWidget* parent = nullptr) {
    MessageDlg(text, MsgType::Information, mbOK, parent);
}
inline void ShowError(const QString& text, QWidget* parent = nullptr) {
    MessageDlg(text, MsgType::Error, mbOK, parent);
}

} // namespace brindle::ui
