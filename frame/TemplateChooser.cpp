// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/TemplateChooser.h"

#include "platform/Commands.h"
#include "platform/DataFiles.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace brindle {

// Starts as null.
TTemplateDialog* TemplateDialog = nullptr;

TTemplateDialog::TTemplateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TemplateDialog"));
    setWindowTitle(QCoreApplication::translate("TemplateChooser", "Choose a template"));
    // A fixed-size dialog with only a title and a close button, so it has no minimise, maximise or
    // help buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox1->setMinimumSize(289, 161);
    // Mouse events reach the list's viewport, not the list itself, so the filter is installed
    // there.
    FileListBox1->viewport()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QCoreApplication::translate("TemplateChooser", "Cancel"),
                                   QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(FileListBox1);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized. The list's minimum of 289 by
    // 161 sets the smallest size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The list starts in the folder that is current at creation.
    SetDirectory(QDir::currentPath());
    // If the current folder is not a directory, SetDirectory throws, and the exception leaves the
    // constructor before the list is filled.
    Update();
}

QString TTemplateDialog::TemplatesFolder() {
    return FindDataPath(QStringLiteral("Templates"));
}

// Stores the folder as an absolute path. On an empty or missing folder it throws before the
// assignment, so FDirectory keeps its old value, and the message lists every data search path.
void TTemplateDialog::SetDirectory(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw std::runtime_error(tr("The Templates folder was not found (looked in: %1)")
                                     .arg(DataSearchPaths().join(QStringLiteral(", ")))
                                     .toStdString());
    FDirectory = QDir(folder).absolutePath();
}

// Only regular files matching *.tpl are listed, sorted by name without regard to case. "b.tpl" and
// "A.tpl" are listed as A.tpl, then b.tpl.
void TTemplateDialog::Update() {
    FileListBox1->clear();
    QDir dir(FDirectory);
    const QStringList names = dir.entryList({QStringLiteral("*.tpl")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    FileListBox1->addItems(names);
    FileListBox1->clearSelection();
    // The first template is chosen, so that Enter makes a page at once.
    FileListBox1->setCurrentRow(names.isEmpty() ? -1 : 0);
}

// The Templates folder is looked up again each time. If SetDirectory throws, Update is skipped and
// the list keeps its old contents.
void TTemplateDialog::FormShow(QObject*) {
    SetDirectory(TemplatesFolder());
    Update();
}

void TTemplateDialog::FileListBox1DblClick(QObject*) {
    accept();
}

int TTemplateDialog::Execute() {
    // A missing Templates folder is reported; the dialog still opens with its old list.
    Guarded([this] { FormShow(this); });
    return ui::Dialogs().Exec(this);
}

// With no selected item the name is empty. Otherwise the folder and the item's text are joined, so
// "/data/Templates" and "letter.tpl" give "/data/Templates/letter.tpl".
QString TTemplateDialog::FileName() const {
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    if (selected.isEmpty())
        return {};
    return FDirectory + QLatin1Char('/') + selected.first()->text();
}

bool TTemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // A double click anywhere on the viewport accepts the dialog. Returning true keeps the list
    // from handling the click itself.
    if (watched == FileListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        FileListBox1DblClick(FileListBox1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base showEvent, so the dialog's size is known. It centres the dialog on the
    // available area of its own screen, or of the primary screen when it has none; that area
    // leaves out taskbars and docks.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace brindle
