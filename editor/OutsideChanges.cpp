// SPDX-License-Identifier: GPL-3.0-or-later
// The document window and its file on disk: noticing that another program changed, replaced
// or deleted the file, and never saving over such a change without asking.
#include "editor/DocumentWindow.h"

#include "platform/Commands.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <sys/stat.h>

namespace brindle {

bool TEditForm::DiskState::operator==(const DiskState& o) const {
    return known == o.known && exists == o.exists && link == o.link && device == o.device &&
           inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

TEditForm::DiskState TEditForm::ReadDiskState() const {
    DiskState state;
    if (FileName == Untitled)
        return state;
    state.known = true;
    const QByteArray name = QFile::encodeName(FileName);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return state;
    state.link = S_ISLNK(st.st_mode);
    if (state.link && ::stat(name.constData(), &st) != 0)
        return state; // a link to nothing
    state.exists = true;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified = st.st_mtim;
    return state;
}

TEditForm::DiskChange TEditForm::CompareDisk(const DiskState& now) const {
    if (!FDisk.known || !now.known || now == FDisk)
        return DiskChange::None;
    if (!now.exists)
        return FDisk.exists ? DiskChange::Deleted : DiskChange::None;
    if (now.link && !FDisk.link)
        return DiskChange::NewLink;
    return DiskChange::Changed;
}

void TEditForm::RememberDiskFile(const struct stat* loaded) {
    FDisk = ReadDiskState();
    // What the load read, even when the file changed again since.
    if (loaded && FDisk.exists) {
        FDisk.device = loaded->st_dev;
        FDisk.inode = loaded->st_ino;
        FDisk.size = loaded->st_size;
        FDisk.modified = loaded->st_mtim;
    }
    FNoted = FDisk;
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        FDiskCheckTimer = new QTimer(this);
        FDiskCheckTimer->setSingleShot(true);
        FDiskCheckTimer->setInterval(150);
        connect(FDiskCheckTimer, &QTimer::timeout, this,
                [this] { Guarded([this] { CheckDiskFile(); }); });
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this,
                [this] { FDiskCheckTimer->start(); });
        connect(FWatcher, &QFileSystemWatcher::directoryChanged, this,
                [this] { FDiskCheckTimer->start(); });
    }
    // The folder too: a file replaced by a rename or deleted drops out of the file's watch.
    const QStringList watched = FWatcher->files() + FWatcher->directories();
    if (!watched.isEmpty())
        FWatcher->removePaths(watched);
    if (FDisk.known) {
        const QFileInfo info(FileName);
        if (FDisk.exists)
            FWatcher->addPath(FileName);
        if (info.absoluteDir().exists())
            FWatcher->addPath(info.absolutePath());
    }
}

void TEditForm::CheckDiskFile() {
    if (FCheckingDisk || !FDisk.known)
        return;
    const DiskState now = ReadDiskState();
    if (now == FNoted)
        return;
    if (FWatcher && now.exists && !FWatcher->files().contains(FileName))
        FWatcher->addPath(FileName);
    const QString shown = QDir::toNativeSeparators(FileName);
    switch (CompareDisk(now)) {
    case DiskChange::None:
        FNoted = now;
        return;
    case DiskChange::Deleted:
        FNoted = now;
        Editor->SetModified(true);
        StartRecoveryTimer();
        ShowStatus(tr("%1 was deleted by another program. Save writes it again.").arg(shown));
        return;
    case DiskChange::NewLink:
        FNoted = now;
        ShowStatus(tr("%1 has been replaced by a symbolic link to %2. Save will ask first.")
                       .arg(shown, QDir::toNativeSeparators(QFileInfo(FileName).symLinkTarget())));
        return;
    case DiskChange::Changed:
        break;
    }
    if (!Editor->Modified()) {
        ReloadFromDisk();
        ShowStatus(tr("%1 was changed by another program and has been reloaded.").arg(shown));
        return;
    }
    // A question waits while another window is in front or a dialog is open; the window's
    // focus brings it back.
    if (QApplication::activeModalWidget() || !isActiveWindow())
        return;
    FCheckingDisk = true;
    FNoted = now;
    const int answer = ui::Dialogs().Choice(
        this,
        tr("%1 has been changed by another program.\n\nReload it from disk (your changes are "
           "lost), keep your version (the next save overwrites the file), or save your version "
           "under another name?")
            .arg(shown),
        ui::MsgType::Warning, {tr("&Reload"), tr("&Keep ours"), tr("Save &As...")}, 1);
    FCheckingDisk = false;
    if (answer == 0) {
        ReloadFromDisk();
    } else if (answer == 1) {
        FDisk = now; // the next save overwrites without asking again
    } else if (answer == 2) {
        Saveas1Click(this);
    }
}

void TEditForm::ReloadFromDisk() {
    const int line = Editor->LineFromChar(Editor->SelStart());
    const int column = Editor->SelStart() - Editor->LineStart(line);
    TextEncoding encoding = TextEncoding::Utf8;
    const LineBreak lineBreak = Editor->LineBreakStyle();
    std::string previous = Editor->SavedBytes(&encoding);
    const bool wasModified = Editor->Modified();
    try {
        Editor->LoadFromFile(FileName);
    } catch (...) {
        // The document keeps its text; it no longer matches the file.
        Editor->LoadFromBytes(std::move(previous), FileName, encoding);
        Editor->SetLineBreakStyle(lineBreak);
        Editor->SetModified(true);
        if (!wasModified)
            StartRecoveryTimer();
        FNoted = ReadDiskState();
        throw;
    }
    const int lines = Editor->LineCount();
    const int keep = std::clamp(line, 0, std::max(lines - 1, 0));
    Editor->SetSelStart(Editor->LineStart(keep) + std::min(column, Editor->LineLength(keep)));
    Editor->ensureCursorVisible();
    Editor->SetModified(false);
    RememberDiskFile(&Editor->LoadedStat());
    RemoveRecovery();
}

bool TEditForm::MaySaveOverDiskFile(QObject* Sender) {
    const DiskState now = ReadDiskState();
    const DiskChange change = CompareDisk(now);
    if (change == DiskChange::None || change == DiskChange::Deleted)
        return true;
    const QString shown = QDir::toNativeSeparators(FileName);
    const QString text =
        change == DiskChange::NewLink
            ? tr("%1 has been replaced by a symbolic link to %2 since it was opened. Saving "
                 "would write to %2.\n\nOverwrite it anyway, reload the file from disk (your "
                 "changes are lost), or save your version under another name?")
                  .arg(shown, QDir::toNativeSeparators(QFileInfo(FileName).symLinkTarget()))
            : tr("%1 has been changed by another program since it was opened or saved.\n\n"
                 "Overwrite it with your version, reload it from disk (your changes are lost), "
                 "or save your version under another name?")
                  .arg(shown);
    FCheckingDisk = true;
    const int answer =
        ui::Dialogs().Choice(this, text, ui::MsgType::Warning,
                             {tr("&Overwrite"), tr("&Reload"), tr("Save &As..."), tr("Cancel")}, 3);
    FCheckingDisk = false;
    FNoted = now;
    switch (answer) {
    case 0:
        return true;
    case 1:
        ReloadFromDisk();
        return false;
    case 2:
        Saveas1Click(Sender);
        return false;
    default:
        return false;
    }
}

} // namespace brindle
