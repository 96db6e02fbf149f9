// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's recovery file: its unsaved text, written a little after each
// change, so that it survives a crash of the program.
#include "editor/DocumentWindow.h"

#include "platform/Commands.h"
#include "platform/Dialogs.h"
#include "platform/RecoveryFiles.h"
#include "platform/Testing.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

#include <memory>

namespace brindle {

void TEditForm::StartRecoveryTimer() {
    if (!FRecoveryTimer) {
        FRecoveryTimer = new QTimer(this);
        FRecoveryTimer->setSingleShot(true);
        connect(FRecoveryTimer, &QTimer::timeout, this,
                [this] { Guarded([this] { QueueRecovery(); }); });
    }
    // A copy of the text that follows the edits lets a write take the text at once, however
    // large; it is built in slices while the first interval runs.
    Editor->KeepTextCopy(true);
    // Counted from the first change not yet written, so steady typing is written too.
    if (!FRecoveryTimer->isActive())
        FRecoveryTimer->start(testing::RecoveryInterval());
}

void TEditForm::QueueRecovery() {
    if (!Editor->Modified()) {
        WriteRecovery();
        return;
    }
    if (!Editor->TextCopyReady()) {
        // Still being built (a change of the whole text starts it again): try again shortly.
        Editor->KeepTextCopy(true);
        FRecoveryTimer->start(50);
        return;
    }
    // Only the copy of the text is taken here; encoding and writing it, which take long for
    // a large document, are done by the writer thread while the typing goes on.
    auto snapshot = std::make_shared<ui::TRichEdit::TTextSnapshot>(Editor->TextSnapshot());
    const QString name = FileName;
    const LineBreak lineBreak = Editor->LineBreakStyle();
    const qint64 savedAt = QDateTime::currentMSecsSinceEpoch();
    if (FRecoveryFile.isEmpty())
        FRecoveryFile = ui::recovery::NewFileName(FHandle);
    ui::recovery::WriteLater(
        FRecoveryFile,
        [snapshot, name, lineBreak, savedAt] {
            ui::recovery::Entry entry;
            entry.documentName = name;
            entry.bytes = ui::TRichEdit::EncodeSnapshot(*snapshot, &entry.encoding);
            entry.lineBreak = lineBreak;
            entry.savedAt = savedAt;
            return entry;
        },
        // The window waits for its file's writes before it goes, so it is there to be told.
        [this](const QString& failure) {
            if (!failure.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, failure] { SayRecoveryFailed(failure); }, Qt::QueuedConnection);
        });
}

void TEditForm::SayRecoveryFailed(const QString& failure) {
    // Said once a run in the bar above the text, which stays until it is closed and takes
    // no keys: the writer must know that a crash would lose the text.
    static bool said = false;
    if (!failure.isEmpty() && !said) {
        said = true;
        ShowNoticeMessage(tr("Unsaved text cannot be kept for recovery after a crash: the "
                             "recovery folder %1 cannot be written (%2). Save your documents "
                             "often.")
                              .arg(QDir::toNativeSeparators(ui::recovery::Folder()), failure));
    }
}

void TEditForm::WriteRecovery() {
    if (FRecoveryTimer)
        FRecoveryTimer->stop();
    if (!Editor->Modified()) {
        // Back at the saved text (texts a reload replaced stay until a save or close).
        Editor->KeepTextCopy(false);
        ui::recovery::Remove(FRecoveryFile);
        return;
    }
    ui::recovery::Entry entry;
    entry.documentName = FileName;
    entry.bytes = Editor->SavedBytes(&entry.encoding);
    entry.lineBreak = Editor->LineBreakStyle();
    entry.savedAt = QDateTime::currentMSecsSinceEpoch();
    if (FRecoveryFile.isEmpty())
        FRecoveryFile = ui::recovery::NewFileName(FHandle);
    SayRecoveryFailed(ui::recovery::Write(FRecoveryFile, entry));
}

void TEditForm::RemoveRecovery() {
    if (FRecoveryTimer)
        FRecoveryTimer->stop();
    Editor->KeepTextCopy(false);
    ui::recovery::Remove(FRecoveryFile);
    for (const QString& kept : std::as_const(FKeptRecovery))
        ui::recovery::Remove(kept);
    FKeptRecovery.clear();
}

void TEditForm::Restore(const QString& name, std::string bytes, TextEncoding encoding,
                        LineBreak lineBreak) {
    if (name != Untitled)
        NameFile(name);
    Editor->LoadFromBytes(std::move(bytes),
                          name == Untitled ? QStringLiteral("untitled.htm") : name, encoding);
    Editor->SetLineBreakStyle(lineBreak);
    Editor->SetSelStart(0);
    Editor->SetModified(true);
    // Compared from here on with the file as it is now: the recovered text is the change.
    RememberDiskFile(nullptr, {});
    WriteRecovery();
}

} // namespace brindle
