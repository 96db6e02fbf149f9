// SPDX-License-Identifier: GPL-3.0-or-later
// The program's host for the tag-builder library: the library's dialogs, messages and file
// dialogs go through the program's dialog seam, and its active document is the document
// window a function given at creation names (the one whose command runs the library).
#pragma once

#include "taglib/TagHelperHost.h"

#include <functional>

namespace brindle {

class TEditForm;

class TagLibraryHost final : public TagHelperHost {
public:
    // activeForm names the document window the library works for; nullptr when none.
    explicit TagLibraryHost(std::function<TEditForm*()> activeForm);

    int ExecDialog(QDialog* dialog) override;
    int Message(QWidget* parent, const QString& text, MessageKind kind, int buttons) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    // The window's file name (empty while untitled) and its text.
    TagHelperDocument ActiveDocument() override;

private:
    std::function<TEditForm*()> FActiveForm;
};

} // namespace brindle
