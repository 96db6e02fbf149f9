// SPDX-License-Identifier: GPL-3.0-or-later
// What the tag-builder library asks of the program that loads it. The program implements
// this and hands it over with SetTagHelperHost (TagHelper.h) before calling the library;
// until then the library runs its dialogs, messages and file dialogs as plain interactive Qt
// and knows of no document.
//
// The library and the program share one Qt: the calls pass Qt objects as they are.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// The program's document the library works for.
struct TagHelperDocument {
    QString fileName; // full path; empty when the document has no file
    QString text;     // its plain text
};

class TagHelperHost {
public:
    enum MessageKind { Information, Question, Warning, Error };
    // Buttons of a message, to be or-ed; also the results of Message().
    enum MessageButton { Ok = 1, Yes = 2, No = 4, Cancel = 8 };

    virtual ~TagHelperHost() = default;

    // Runs one of the library's dialogs modally; returns QDialog::Accepted or
    // QDialog::Rejected.
    virtual int ExecDialog(QDialog* dialog) = 0;
    // Shows text in a message box of the kind with the buttons; returns the button pressed
    // (Cancel when the box was closed without one).
    virtual int Message(QWidget* parent, const QString& text, MessageKind kind, int buttons) = 0;
    // Asks for an existing file, starting in folder (or at the file it names); returns its
    // full path, or an empty string on Cancel. filter: "Pictures (*.png *.gif);;All (*)".
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // The document the program is working on; both fields empty when there is none.
    virtual TagHelperDocument ActiveDocument() = 0;
};
