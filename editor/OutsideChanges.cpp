// SPDX-License-Identifier: GPL-3.0-or-later
// The document window and its file on disk: noticing that another program changed, replaced
// or deleted the file, telling the writer in a bar above the text that never takes a key
// meant for the text, and never saving over such a change without asking.
#include "editor/DocumentWindow.h"

#include "core/RegularFile.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"
#include "platform/RecoveryFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace brindle {

bool TEditForm::DiskState::operator==(const DiskState& o) const {
    return known == o.known && exists == o.exists && link == o.link && device == o.device &&
           inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
}

namespace {

// The largest file a document holds, as loading reads it.
constexpr size_t kReadLimit = INT32_MAX / 2 - 1;

// Reads the file named name whole; false (and why in *why) when it cannot.
bool ReadWhole(const QString& name, std::string& bytes, struct stat* seen, QString* why) {
    int error = 0;
    const ReadFailure failure =
        ReadRegularFile(QFile::encodeName(name).toStdString(), bytes, kReadLimit, error, seen);
    if (failure == ReadFailure::None)
        return true;
    if (why)
        *why = failure == ReadFailure::NotRegular ? TEditForm::tr("It is not a regular file.")
               : failure == ReadFailure::TooLarge || failure == ReadFailure::Grew
                   ? TEditForm::tr("It is too large to edit.")
                   : QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// Said once a run, whichever window meets it first.
bool gWatchLimitSaid = false;

} // namespace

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
    state.changed = st.st_ctim;
    return state;
}

bool TEditForm::DiskContentDiffers(const DiskState& now) const {
    if (FDiskDigest.isEmpty() || now.size != FDisk.size)
        return true;
    std::string bytes;
    if (!ReadWhole(FileName, bytes, nullptr, nullptr))
        return true;
    return ui::TRichEdit::ContentDigest(bytes) != FDiskDigest;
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

void TEditForm::RememberDiskFile(const struct stat* loaded, const QByteArray& digest) {
    FDisk = ReadDiskState();
    // What the load read, even when the file changed again since.
    if (loaded && FDisk.exists) {
        FDisk.device = loaded->st_dev;
        FDisk.inode = loaded->st_ino;
        FDisk.size = loaded->st_size;
        FDisk.modified = loaded->st_mtim;
        FDisk.changed = loaded->st_ctim;
    }
    FDiskDigest = digest;
    if (FDiskDigest.isEmpty() && FDisk.exists) {
        std::string bytes;
        if (ReadWhole(FileName, bytes, nullptr, nullptr))
            FDiskDigest = ui::TRichEdit::ContentDigest(bytes);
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
        bool watched = true;
        if (FDisk.exists)
            watched = FWatcher->addPath(FileName);
        if (info.absoluteDir().exists())
            watched = FWatcher->addPath(info.absolutePath()) && watched;
        // Without a watch (the system's limit is reached) the file is still compared when
        // the window gets the focus and before each save.
        if (!watched && !gWatchLimitSaid) {
            gWatchLimitSaid = true;
            ShowStatus(tr("The system watches no more files for this program: changes other "
                          "programs make are looked for when a window gets the focus and "
                          "before saving."));
        }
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
    // A new status over the same bytes (touched, copied back, permissions) is no change.
    if (!DiskContentDiffers(now)) {
        FDisk = now;
        FNoted = now;
        return;
    }
    FNoted = now;
    if (!Editor->Modified()) {
        // A file that cannot be read back (no longer text, too large) is said in the bar,
        // not in a message box that the next key would answer.
        try {
            ReloadFromDisk();
        } catch (const std::exception& e) {
            ShowNoticeMessage(QString::fromUtf8(e.what()));
            return;
        }
        ShowStatus(tr("%1 was changed by another program and has been reloaded.").arg(shown));
        return;
    }
    // The writer may be typing: the bar above the text tells, and the keys stay in the text.
    ShowOutsideChangeBar(
        tr("%1 was changed by another program.").arg(QFileInfo(FileName).fileName()));
    FNoticeText->setToolTip(shown);
}

void TEditForm::MakeNoticeBar() {
    if (FNoticeBar)
        return;
    FNoticeBar = new QFrame(this);
    FNoticeBar->setObjectName(QStringLiteral("NoticeBar"));
    FNoticeBar->setFrameShape(QFrame::StyledPanel);
    FNoticeBar->setAutoFillBackground(true);
    QPalette palette = FNoticeBar->palette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce));
    palette.setColor(QPalette::WindowText, Qt::black);
    FNoticeBar->setPalette(palette);
    // The text above, the buttons below on the right: a narrow window shows both whole.
    auto* column = new QVBoxLayout(FNoticeBar);
    column->setContentsMargins(6, 3, 6, 3);
    column->setSpacing(3);
    FNoticeText = new QLabel(FNoticeBar);
    FNoticeText->setObjectName(QStringLiteral("NoticeText"));
    FNoticeText->setWordWrap(true);
    FNoticeText->setTextFormat(Qt::PlainText);
    column->addWidget(FNoticeText);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    column->addLayout(row);
    FNoticeBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The buttons take no focus from a click, and Tab in the text is a tab character: the
    // text keeps every key until the writer clicks a button or moves to the bar with F6.
    auto button = [this, row](const char* name, const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, FNoticeBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] {
            Guarded([handler] { handler(); });
            Editor->setFocus();
        });
        return b;
    };
    FReloadButton = button("ReloadButton", tr("Reload"), [this] { ReloadFromDisk(); });
    FReloadButton->setToolTip(tr("Take the file's text; Undo brings yours back."));
    FKeepButton = button("KeepOursButton", tr("Keep Ours"), [this] { KeepOurs(); });
    FKeepButton->setToolTip(tr("Keep your text; the next save overwrites the file."));
    FSaveAsButton = button("SaveAsButton", tr("Save As..."), [this] {
        Saveas1Click(this);
        if (!Editor->Modified())
            HideNoticeBar();
    });
    FDismissButton = button("DismissButton", tr("Close"), [this] { FNoticeBar->hide(); });
    auto* toBar = new QShortcut(QKeySequence(Qt::Key_F6), this);
    toBar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toBar, &QShortcut::activated, this, [this] {
        if (!FNoticeBar->isVisible())
            return;
        for (QPushButton* b : {FReloadButton, FDismissButton})
            if (b->isVisible()) {
                b->setFocus(Qt::ShortcutFocusReason);
                return;
            }
    });
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), FNoticeBar);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { Editor->setFocus(); });
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, FNoticeBar);
    FNoticeBar->hide();
}

void TEditForm::ShowOutsideChangeBar(const QString& text) {
    MakeNoticeBar();
    FNoticeText->setText(text);
    for (QPushButton* b : {FReloadButton, FKeepButton, FSaveAsButton})
        b->show();
    FDismissButton->hide();
    FNoticeBar->show();
}

void TEditForm::ShowNoticeMessage(const QString& text) {
    MakeNoticeBar();
    FNoticeText->setText(text);
    FNoticeText->setToolTip(QString());
    for (QPushButton* b : {FReloadButton, FKeepButton, FSaveAsButton})
        b->hide();
    FDismissButton->show();
    FNoticeBar->show();
}

void TEditForm::HideNoticeBar() {
    // Only an outside change is settled here; a message waits for its Close.
    if (FNoticeBar && FReloadButton->isVisibleTo(FNoticeBar))
        FNoticeBar->hide();
}

void TEditForm::KeepOurs() {
    // The file as it is now is the one the next save overwrites without asking again.
    const DiskState now = ReadDiskState();
    std::string bytes;
    if (now.exists && ReadWhole(FileName, bytes, nullptr, nullptr)) {
        FDisk = now;
        FDiskDigest = ui::TRichEdit::ContentDigest(bytes);
    }
    FNoted = now;
    HideNoticeBar();
}

void TEditForm::ReloadFromDisk() {
    const int line = Editor->LineFromChar(Editor->SelStart());
    const int column = Editor->SelStart() - Editor->LineStart(line);
    std::string bytes;
    struct stat read {};
    QString why;
    if (!ReadWhole(FileName, bytes, &read, &why))
        throw std::runtime_error(tr("%1 cannot be reloaded. %2")
                                     .arg(QDir::toNativeSeparators(FileName), why)
                                     .toStdString());
    const TextEncoding encoding = DetectEncoding(bytes);
    const std::u16string units =
        DecodeText(std::string_view(bytes).substr(EncodingPrefixLength(encoding)), encoding);
    if (units.find(u'\0') != std::u16string::npos)
        throw std::runtime_error(tr("%1 now contains NUL bytes and cannot be reloaded as text.")
                                     .arg(QDir::toNativeSeparators(FileName))
                                     .toStdString());
    const QString text = QString::fromStdU16String(units);
    // The text the reload replaces stays in a recovery file of its own until the document
    // is saved or closed: undoing the reload brings it back, and so does the next start
    // after a crash.
    if (Editor->Modified()) {
        WriteRecovery();
        if (!FRecoveryFile.isEmpty() && QFile::exists(FRecoveryFile)) {
            FKeptRecovery << FRecoveryFile;
            FRecoveryFile = ui::recovery::NewFileName(FHandle, int(FKeptRecovery.size()));
        }
    }
    // One undoable change, coloured as a paste is.
    Editor->ReplaceAllText(text, ColouredRtf(text));
    Editor->SetEncoding(encoding);
    const qsizetype lf = text.indexOf(u'\n'), cr = text.indexOf(u'\r');
    Editor->SetLineBreakStyle(cr < 0 && lf < 0                 ? Editor->LineBreakStyle()
                              : cr < 0 || (lf >= 0 && lf < cr) ? LineBreak::Lf
                              : cr + 1 == lf                   ? LineBreak::CrLf
                                                               : LineBreak::Cr);
    const int lines = Editor->LineCount();
    const int keep = std::clamp(line, 0, std::max(lines - 1, 0));
    Editor->SetSelStart(Editor->LineStart(keep) + std::min(column, Editor->LineLength(keep)));
    Editor->ensureCursorVisible();
    Editor->SetModified(false);
    RememberDiskFile(&read, ui::TRichEdit::ContentDigest(bytes));
    HideNoticeBar();
}

bool TEditForm::MaySaveOverDiskFile(QObject* Sender) {
    const DiskState now = ReadDiskState();
    const DiskChange change = CompareDisk(now);
    if (change == DiskChange::None || change == DiskChange::Deleted)
        return true;
    if (change == DiskChange::Changed && !DiskContentDiffers(now)) {
        FDisk = now;
        FNoted = now;
        return true;
    }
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
