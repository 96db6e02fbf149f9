// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brindle::ui {

namespace {
// The interactive seam, in force until SetDialogSeam installs another; since SetDialogSeam falls
// back to it on nullptr, gSeam is never null.
DialogSeam gDefaultSeam;
DialogSeam* gSeam = &gDefaultSeam;
} // namespace

QString ProgramName() {
    return QCoreApplication::translate("brindle::ui", "Brindle Html Editor");
}

namespace {

// Confirmation is shown with the question icon; the other types map to the icons of the same name.
void SetIcon(QMessageBox& box, MsgType type) {
    switch (type) {
    case MsgType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
}

} // namespace

// The mb flags map one to one onto Qt's standard buttons, so mbYes|mbNo (6) shows Yes and No. A
// result outside the four, as when the box is shut some other way, comes back as mbCancel.
int DialogSeam::Message(QWidget* parent, const QString& text, MsgType type, int buttons) {
    // With no parent the box goes over the active window, so it stays modal to what the user is
    // working in.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(ProgramName());
    box.setText(text);
    SetIcon(box, type);
    QMessageBox::StandardButtons qb;
    if (buttons & mbOK)
        qb |= QMessageBox::Ok;
    if (buttons & mbYes)
        qb |= QMessageBox::Yes;
    if (buttons & mbNo)
        qb |= QMessageBox::No;
    if (buttons & mbCancel)
        qb |= QMessageBox::Cancel;
    box.setStandardButtons(qb);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return mbOK;
    case QMessageBox::Yes:
        return mbYes;
    case QMessageBox::No:
        return mbNo;
    default:
        return mbCancel;
    }
}

int DialogSeam::Choice(QWidget* parent, const QString& text, MsgType type,
                       const QStringList& captions, int escapeIndex) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(ProgramName());
    box.setText(text);
    SetIcon(box, type);
    QList<QPushButton*> buttons;
    // Only the caption at escapeIndex takes the reject role. For example, with {"Save", "Discard",
    // "Cancel"} and escapeIndex 2, Escape answers 2.
    for (int i = 0; i < captions.size(); ++i)
        buttons << box.addButton(captions[i], i == escapeIndex ? QMessageBox::RejectRole
                                                               : QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.front());
    if (escapeIndex >= 0 && escapeIndex < buttons.size())
        box.setEscapeButton(buttons[escapeIndex]);
    box.exec();
    // clickedButton is null when no caption was pressed; indexOf then gives -1, and the result is
    // escapeIndex, which may itself be out of range, such as -1.
    const int pressed = int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return pressed < 0 ? escapeIndex : pressed;
}

QString DialogSeam::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString DialogSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

int DialogSeam::Exec(QDialog* dialog) {
    return dialog->exec();
}

DialogSeam& Dialogs() {
    return *gSeam;
}

// The seam is not owned, so the caller must keep it alive while it is installed.
void SetDialogSeam(DialogSeam* seam) {
    gSeam = seam ? seam : &gDefaultSeam;
}

int MessageDlg(const QString& text, MsgType type, int buttons, QWidget* parent) {
    return Dialogs().Message(parent, text, type, buttons);
}

} // namespace brindle::ui
