// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace brindle::ui {

namespace {
DialogSeam gDefaultSeam;
DialogSeam* gSeam = &gDefaultSeam;
} // namespace

int DialogSeam::Message(QWidget* parent, const QString& text, MsgType type, int buttons) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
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

void SetDialogSeam(DialogSeam* seam) {
    gSeam = seam ? seam : &gDefaultSeam;
}

int MessageDlg(const QString& text, MsgType type, int buttons, QWidget* parent) {
    return Dialogs().Message(parent, text, type, buttons);
}

} // namespace brindle::ui
