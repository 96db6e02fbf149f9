// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TagLibraryHost.h"

#include "editor/DocumentWindow.h"
#include "platform/Dialogs.h"

#include <utility>

namespace brindle {

namespace {

// Question shows as a confirmation; Information, and any kind not listed, as plain information.
ui::MsgType MsgTypeOf(TagHelperHost::MessageKind kind) {
    switch (kind) {
    case TagHelperHost::Question:
        return ui::MsgType::Confirmation;
    case TagHelperHost::Warning:
        return ui::MsgType::Warning;
    case TagHelperHost::Error:
        return ui::MsgType::Error;
    case TagHelperHost::Information:
        break;
    }
    return ui::MsgType::Information;
}

// The seam's buttons from the library's, and back.
constexpr std::pair<int, int> kButtons[] = {
    {TagHelperHost::Ok, ui::mbOK},
    {TagHelperHost::Yes, ui::mbYes},
    {TagHelperHost::No, ui::mbNo},
    {TagHelperHost::Cancel, ui::mbCancel},
};

} // namespace

TagLibraryHost::TagLibraryHost(std::function<TEditForm*()> activeForm)
    : FActiveForm(std::move(activeForm)) {}

// Through the program's seam, so the library's dialogs are shown the same way as the program's
// own.
int TagLibraryHost::ExecDialog(QDialog* dialog) {
    return ui::Dialogs().Exec(dialog);
}

// Each library button asked for adds its dialog bit: Yes | No shows mbYes | mbNo. The pressed
// dialog button maps back by the same table; a result matching none returns Cancel.
int TagLibraryHost::Message(QWidget* parent, const QString& text, MessageKind kind, int buttons) {
    int shown = 0;
    for (const auto& [library, seam] : kButtons)
        if (buttons & library)
            shown |= seam;
    const int pressed = ui::MessageDlg(text, MsgTypeOf(kind), shown, parent);
    for (const auto& [library, seam] : kButtons)
        if (pressed == seam)
            return library;
    return Cancel;
}

QString TagLibraryHost::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter) {
    return ui::Dialogs().OpenFileName(parent, caption, folder, filter, nullptr);
}

TagHelperDocument TagLibraryHost::ActiveDocument() {
    // No function, or a function naming no window, gives an empty document.
    TEditForm* form = FActiveForm ? FActiveForm() : nullptr;
    if (!form)
        return {};
    // An untitled window reports an empty file name, so the library is never handed "Untitled" as
    // a file name.
    const bool untitled = form->FileName == QLatin1String("Untitled");
    return {untitled ? QString() : form->FileName, form->Editor->Text()};
}

} // namespace brindle
