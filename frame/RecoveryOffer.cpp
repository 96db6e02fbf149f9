// SPDX-License-Identifier: GPL-3.0-or-later
// At the start: the unsaved texts that a crashed or killed run left in recovery files are
// offered back, all in one list.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "frame/RecoveryDialog.h"
#include "platform/Dialogs.h"
#include "platform/RecoveryFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace brindle {

void TFrameForm::OfferRecovery() {
    std::vector<TRecoveredText> texts;
    for (const QString& file : ui::recovery::Leftovers()) {
        TRecoveredText text;
        text.file = file;
        QString why;
        if (std::optional<ui::recovery::Entry> entry = ui::recovery::Read(file, &why)) {
            text.entry = std::move(*entry);
        } else {
            // What is left of a damaged file may be all there is of the writer's text: it
            // is offered like the others, as far as it can be read.
            text.damaged = true;
            text.why = why;
            if (std::optional<ui::recovery::Entry> part = ui::recovery::ReadReadablePart(file))
                text.entry = std::move(*part);
            else
                text.readable = false;
        }
        if (text.entry.savedAt == 0)
            text.entry.savedAt = QFileInfo(file).lastModified().toMSecsSinceEpoch();
        texts.push_back(std::move(text));
    }
    if (texts.empty())
        return;
    TRecoveryDialog dialog(this, texts);
    // Closed without an answer: every file stays for the next start.
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    for (size_t row = 0; row < texts.size(); ++row) {
        TRecoveredText& text = texts[row];
        switch (dialog.Choice(static_cast<int>(row))) {
        case TRecoveryChoice::Keep:
            break;
        case TRecoveryChoice::Discard:
            ui::recovery::Remove(text.file);
            break;
        case TRecoveryChoice::Restore: {
            if (!text.readable)
                break;
            if (text.damaged) {
                // The readable part is a new document: saving it never overwrites the file.
                CreateEditForm()->Restore(TEditForm::Untitled, std::move(text.entry.bytes),
                                          text.entry.encoding, text.entry.lineBreak);
                ui::recovery::Remove(text.file);
                break;
            }
            // A window the last session reopened on the same file, still unchanged, takes
            // the text; otherwise a new one.
            const ui::recovery::Entry& entry = text.entry;
            TEditForm* form = nullptr;
            for (TEditForm* open : MDIChildren())
                if (entry.documentName != TEditForm::Untitled &&
                    open->FileName == entry.documentName && !open->Editor->Modified())
                    form = open;
            if (!form)
                form = CreateEditForm();
            form->Restore(entry.documentName, std::move(text.entry.bytes), entry.encoding,
                          entry.lineBreak);
            ui::recovery::Remove(text.file);
            break;
        }
        }
    }
}

} // namespace brindle
