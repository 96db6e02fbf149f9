// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FileManager.h"

#include "editor/DocumentWindow.h"
#include "frame/FrameWindow.h"
#include "platform/Commands.h"
#include "platform/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace brindle {

// The single File Manager window, or null before it exists.
TFileMgrForm* FileMgrForm = nullptr;

namespace {

// Each line of the folder list stores the absolute folder it stands for under kFolderRole, and its
// depth under kLevelRole.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// The filter is made of alternating "description|patterns" pairs, which TFilterComboBox::SetFilter
// splits into four types.
const QString kFileTypes = QStringLiteral("All files (*.*)|*.*|Html files (*.htm)|*.htm|Graphic "
                                          "files|*.gif;*.jpg;*.xbm|Text files (*.txt)|*.txt");

// Draws each line of the folder list indented by its depth.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(Indent(option, index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += Indent(option, index);
        return size;
    }

private:
    static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
        // The text is moved right by two average character widths per level. For example, level 3
        // with 7-pixel characters gives 42 pixels. sizeHint adds the same amount so the moved text
        // is not cut off.
        return index.data(kLevelRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
    }
};

QString CleanFolder(const QString& folder) {
    // A relative name is resolved against the process's current folder, and "." and ".." parts are
    // removed.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// The folder above dir (a clean absolute path); the root is its own parent.
QString ParentFolder(const QString& dir) {
    const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
    // For example, "/usr/share" gives "/usr", and "/usr" gives "/" because its only slash is at 0.
    // "/" gives itself, which ends the upward loops in MoveTo and Fill.
    return slash <= 0 ? QStringLiteral("/") : dir.left(slash);
}

// The patterns of a mask for QDir: "*.*" (every file) becomes "*".
QStringList MaskPatterns(const QString& mask) {
    QStringList patterns;
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // QDir wildcards need a literal dot, so "*.*" would miss files without one. For example,
        // "*.htm; *.*" becomes "*.htm" and "*". A mask with no patterns lists every file.
        patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return patterns;
}

} // namespace

// --- Drives ----------------------------------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
    Refresh();
    // The activated signal carries a choice made in the list. FUpdating makes the handler ignore
    // it while the list is being rebuilt.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!FUpdating && index >= 0)
            SetDrive(itemData(index).toString());
    });
}

QString TDriveComboBox::VolumeOf(const QString& path) {
    const QStorageInfo info(path);
    // A path with no valid volume is treated as lying on "/".
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

QString TDriveComboBox::Drive() const {
    return currentData().toString();
}

// The list is rebuilt from the mounted volumes, and the drive that was shown stays selected by its
// root path.
void TDriveComboBox::Refresh() {
    const QString shown = Drive();
    QStringList roots;
    QHash<QString, QString> names;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Several mounts can report the same root path, and only the first is kept.
        if (roots.contains(root))
            continue;
        roots << root;
        names.insert(root, volume.name());
    }
    if (!roots.contains(QStringLiteral("/")))
        roots << QStringLiteral("/");
    // Every root begins with "/", so after sorting "/" comes first. It is therefore the fallback
    // at index 0 when the shown drive is gone.
    std::sort(roots.begin(), roots.end());

    FUpdating = true;
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& root : roots) {
        const QString name = names.value(root);
        addItem(icon, name.isEmpty() ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
    }
    const int index = findData(shown);
    setCurrentIndex(index >= 0 ? index : 0);
    FUpdating = false;
}

void TDriveComboBox::ShowDriveOf(const QString& folder) {
    const QString root = VolumeOf(folder);
    // The last folder seen on each volume is remembered, so choosing that drive again returns to
    // it rather than to its root.
    FLastFolder.insert(root, folder);
    int index = findData(root);
    // A root that is not in the list may have been mounted since the last rebuild, so the list is
    // read again first. Only if it is still missing is the root added by itself.
    if (index < 0) {
        Refresh();
        index = findData(root);
    }
    if (index < 0) {
        FUpdating = true;
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
        index = count() - 1;
        FUpdating = false;
    }
    FUpdating = true;
    setCurrentIndex(index);
    FUpdating = false;
}

void TDriveComboBox::SetDrive(const QString& root) {
    if (!DirList)
        return;
    // Without a linked folder list, a chosen drive changes nothing.
    DirList->SetDirectory(FLastFolder.value(root, root));
}

// --- Folders -----------------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SetDirectory(item->data(kFolderRole).toString()); });
}

QString TDirectoryListBox::FolderAt(int row) const {
    const QListWidgetItem* line = item(row);
    return line ? line->data(kFolderRole).toString() : QString();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        SetDirectory(currentItem()->data(kFolderRole).toString());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::SetDirectory(const QString& folder) {
    MoveTo(folder);
}

void TDirectoryListBox::MoveTo(const QString& folder) {
    // An empty name means the process's current folder. For example, if "/tmp/a/b" and "/tmp/a"
    // are both gone, the walk upward stops at "/tmp". It stops at the root even if the root is not
    // a folder.
    QString dir = CleanFolder(folder.isEmpty() ? QDir::currentPath() : folder);
    // A folder that is gone: the nearest one above it that is there.
    while (!QFileInfo(dir).isDir()) {
        const QString up = ParentFolder(dir);
        if (up == dir)
            break;
        dir = up;
    }
    // The file list and the drive list follow every move, each only when it is linked, and then
    // DirectoryChanged is emitted.
    FDirectory = dir;
    Fill();
    if (FileList)
        FileList->SetDirectory(dir);
    if (DriveCombo)
        DriveCombo->ShowDriveOf(dir);
    emit DirectoryChanged(dir);
}

void TDirectoryListBox::Update() {
    // Only re-reads: the process's current folder stays where it is.
    MoveTo(FDirectory);
}

void TDirectoryListBox::Fill() {
    clear();
    // The folders from the root down to the current one.
    QStringList chain;
    // The chain runs from the root down. For "/usr/share" it gives "/", "/usr" and "/usr/share" at
    // levels 0, 1 and 2. The root has no file name, so it is shown by its path.
    for (QString dir = FDirectory;;) {
        chain.prepend(dir);
        const QString up = ParentFolder(dir);
        if (up == dir)
            break;
        dir = up;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int level = 0;
    for (const QString& dir : chain) {
        const QString name = QFileInfo(dir).fileName();
        auto* line = new QListWidgetItem(open, name.isEmpty() ? dir : name, this);
        line->setData(kFolderRole, dir);
        line->setData(kLevelRole, level++);
    }
    // The last line of the chain is the current folder, and it becomes the selection. Its
    // subfolders follow one level deeper with the closed icon, so a double click or Enter moves
    // into them.
    QListWidgetItem* current = item(count() - 1);
    const QStringList subfolders =
        QDir(FDirectory)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                       QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subfolders) {
        auto* line = new QListWidgetItem(closed, name, this);
        line->setData(kFolderRole, CleanFolder(FDirectory + QLatin1Char('/') + name));
        line->setData(kLevelRole, level);
    }
    setCurrentItem(current);
    scrollToItem(current, QAbstractItemView::PositionAtTop);
}

// --- Files -------------------------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { UpdateFileEdit(); });
}

void TFileListBox::SetDirectory(const QString& folder) {
    // The same folder is only re-read, which keeps the selection and rewrites the file name box
    // only if the selection was lost.
    if (folder == FDirectory) {
        Refresh();
        return;
    }
    FDirectory = folder;
    // The list is cleared before Update so that Read finds no selected name to keep, and a file of
    // the old folder is not reselected in the new one.
    clear();
    Update();
}

void TFileListBox::SetMask(const QString& mask) {
    FMask = mask;
    // The list is read again with the new mask, and the file name box is always rewritten.
    Update();
}

QString TFileListBox::FileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

bool TFileListBox::SelectFile(const QString& name) {
    // Only a line whose text equals the name exactly is selected.
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}

void TFileListBox::Update() {
    Read();
    UpdateFileEdit();
}

void TFileListBox::Refresh() {
    const QString before = FileName();
    Read();
    if (FileName() != before)
        UpdateFileEdit();
}

void TFileListBox::Read() {
    const QString keep = FileName();
    {
        // Signals are blocked while the list is rebuilt, so clearing it and reselecting do not
        // each call UpdateFileEdit. Update and Refresh decide that afterwards.
        const QSignalBlocker quiet(this);
        clear();
        // Before any folder is set the list stays empty. This happens when SetFilter runs first in
        // the window's constructor.
        if (!FDirectory.isEmpty())
            addItems(QDir(FDirectory)
                         .entryList(MaskPatterns(FMask), QDir::Files,
                                    QDir::Name | QDir::IgnoreCase | QDir::LocaleAware));
        // The file that was selected stays selected by its name if it is still listed under the
        // current mask.
        if (!keep.isEmpty())
            SelectFile(keep);
    }
}

void TFileListBox::UpdateFileEdit() {
    if (!FileEdit)
        return;
    const QString name = FileName();
    // With no file selected, the box shows the mask instead. The whole text is selected so that
    // typing replaces it.
    FileEdit->setText(name.isEmpty() ? FMask : name);
    FileEdit->selectAll();
}

// --- File types --------------------------------------------------------------------------------

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {
    // A type chosen in the list reads the files again with its patterns.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (FileList)
            FileList->SetMask(Mask());
    });
}

void TFilterComboBox::SetFilter(const QString& filter) {
    // Signals are blocked so that clearing the list and adding items do not reread the files once
    // per item. SetMask is called once at the end instead.
    const QSignalBlocker quiet(this);
    clear();
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The parts are taken in pairs of text and patterns, and a last part without a partner is
    // dropped. An empty filter leaves no items.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        addItem(parts[i], parts[i + 1]);
    setCurrentIndex(count() > 0 ? 0 : -1);
    if (FileList)
        FileList->SetMask(Mask());
}

QString TFilterComboBox::Mask() const {
    // With no items, every file is listed.
    return currentIndex() >= 0 ? currentData().toString() : QStringLiteral("*.*");
}

// --- The window ------------------------------------------------------------------------------

TFileMgrForm::TFileMgrForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FileMgrForm"));
    setWindowTitle(QCoreApplication::translate("FileManager", "File Manager"));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QCoreApplication::translate("FileManager", "File Name"));
    Edit1 = new QLineEdit(QStringLiteral("*.*"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = label("Label2", QCoreApplication::translate("FileManager", "Directories"));
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    Label3 = label("Label3", QCoreApplication::translate("FileManager", "Files"));
    FileListBox1 = new TFileListBox(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    Label4 = label("Label4", QCoreApplication::translate("FileManager", "Drives"));
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    Label5 = label("Label5", QCoreApplication::translate("FileManager", "List Files of Type"));
    FilterComboBox1 = new TFilterComboBox(this);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    BitBtn1 = new QPushButton(QCoreApplication::translate("FileManager", "&Make Link"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QCoreApplication::translate("FileManager", "&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    Label1->setBuddy(Edit1);
    Label2->setBuddy(DirectoryListBox1);
    Label3->setBuddy(FileListBox1);
    Label4->setBuddy(DriveComboBox1);
    Label5->setBuddy(FilterComboBox1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(3);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(DirectoryListBox1, 3, 0);
    grid->addWidget(FileListBox1, 3, 1);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(Label5, 4, 1);
    grid->addWidget(DriveComboBox1, 5, 0);
    grid->addWidget(FilterComboBox1, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The two columns share the width equally, whatever their contents.
    for (QWidget* w : std::initializer_list<QWidget*>{DirectoryListBox1, FileListBox1,
                                                      DriveComboBox1, FilterComboBox1}) {
        // An ignored horizontal size policy makes the widths come only from the equal column
        // stretches, never from the contents.
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
        w->setMinimumWidth(120);
    }
    buttons->setContentsMargins(0, 8, 0, 0);

    // The links between the file components.
    FileListBox1->FileEdit = Edit1;
    DirectoryListBox1->FileList = FileListBox1;
    DirectoryListBox1->DriveCombo = DriveComboBox1;
    DriveComboBox1->DirList = DirectoryListBox1;
    FilterComboBox1->FileList = FileListBox1;

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn1Click(BitBtn1); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { Guarded([this] { BitBtn2Click(BitBtn2); }); });
    // A double click on a file does the same as Make Link.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { BitBtn1Click(FileListBox1); }); });

    // The mask is set first, while the file list has no folder yet. SetDirectory then reads the
    // current folder once, with that mask.
    FilterComboBox1->SetFilter(kFileTypes);
    DirectoryListBox1->SetDirectory(QDir::currentPath());

    // The window opens at a fixed place and size.
    setGeometry(192, 107, 374, 277);
}

void TFileMgrForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Files saved or removed while the window was hidden show; the folder and the
    // selection stay.
    if (!event->spontaneous())
        DirectoryListBox1->Update();
}

void TFileMgrForm::BitBtn1Click(QObject*) {
    // Nothing is done when no document window is open.
    if (!FrameForm || FrameForm->MDIChildCount() == 0)
        return;
    if (TEditForm* form = FrameForm->ActiveMDIChild())
        form->MakeFileLink(DirectoryListBox1->Directory(), Edit1->text());
}

void TFileMgrForm::BitBtn2Click(QObject*) {
    close();
}

} // namespace brindle
