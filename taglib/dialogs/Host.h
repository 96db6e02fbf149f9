// SPDX-License-Identifier: GPL-3.0-or-later
// The library's side of its host: every dialog, message and file dialog of the library, and
// what it knows of the program's document, goes through here to the host the program set,
// or to plain interactive Qt and no document when it set none.
#pragma once

#include "taglib/TagHelperHost.h"

namespace brindle::taglib {

// The host in force; nullptr restores the interactive one.
void SetHost(TagHelperHost* host);

// Runs dialog modally; returns QDialog::Accepted or QDialog::Rejected.
int ExecDialog(QDialog* dialog);
// Shows a message box; returns the TagHelperHost::MessageButton pressed.
int Message(QWidget* parent, const QString& text, TagHelperHost::MessageKind kind, int buttons);
inline void ShowError(const QString& text, QWidget* parent = nullptr) {
    Message(parent, text, TagHelperHost::Error, TagHelperHost::Ok);
}
// Asks for an existing file; empty on Cancel.
QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                     const QString& filter);
// The program's active document; empty when there is none.
TagHelperDocument ActiveDocument();

} // namespace brindle::taglib
