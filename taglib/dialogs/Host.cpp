// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/Host.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace brindle::taglib {

namespace {

// Stand-alone: the dialogs run as they are, and there is no document.
class InteractiveHost final : public TagHelperHost {
public:
    // Runs the dialog modally and returns its result code.
    int ExecDialog(QDialog* dialog) override { return dialog->exec(); }

    int Message(QWidget* parent, const QString& text, MessageKind kind, int buttons) override {
        // With no parent, the box is parented to the active window.
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setText(text);
        // Each MessageKind picks the matching QMessageBox icon.
        switch (kind) {
        case Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Error:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        QMessageBox::StandardButtons shown;
        // The host's button bits are turned into QMessageBox buttons one at a time, so
        // combinations such as Yes | No are shown together.
        if (buttons & Ok)
            shown |= QMessageBox::Ok;
        if (buttons & Yes)
            shown |= QMessageBox::Yes;
        if (buttons & No)
            shown |= QMessageBox::No;
        if (buttons & Cancel)
            shown |= QMessageBox::Cancel;
        box.setStandardButtons(shown);
        // The pressed button is mapped back to the host's values; any other result counts as
        // Cancel.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Ok;
        case QMessageBox::Yes:
            return Yes;
        case QMessageBox::No:
            return No;
        default:
            return Cancel;
        }
    }

    QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    // Stand-alone there is no document, so an empty TagHelperDocument is returned.
    TagHelperDocument ActiveDocument() override { return {}; }
};

// The interactive host lives as long as the program, so gHost always has a host to point at.
InteractiveHost gInteractive;
TagHelperHost* gHost = &gInteractive;

} // namespace

void SetHost(TagHelperHost* host) {
    // nullptr falls back to the interactive host, so gHost is never null and the forwarders below
    // need no check.
    gHost = host ? host : &gInteractive;
}

// Each forwarder uses whichever host is in force at the moment of the call.
int ExecDialog(QDialog* dialog) {
    return gHost->ExecDialog(dialog);
}

int Message(QWidget* parent, const QString& text, TagHelperHost::MessageKind kind, int buttons) {
    return gHost->Message(parent, text, kind, buttons);
}

QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter) {
    return gHost->OpenFileName(parent, caption, folder, filter);
}

TagHelperDocument ActiveDocument() {
    return gHost->ActiveDocument();
}

} // namespace brindle::taglib
