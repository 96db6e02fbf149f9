// SPDX-License-Identifier: GPL-3.0-or-later
// The file manager: a small window of drives, folders and files that stays above the
// program's other windows and makes links to files in the active document. Its four file
// components work together once linked: the drive chooser moves the folder list, the folder
// list moves the file list, the file-type chooser sets the file list's mask, and the file
// list writes the chosen name (or its mask) into its file-name box.
#pragma once

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindle {

class TDirectoryListBox;
class TFileListBox;

// The drives: on this system the mounted volumes, each shown by its mount point.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The folder list this chooser moves.
    TDirectoryListBox* DirList = nullptr;

    // Mount point of the volume shown.
    QString Drive() const;
    // Moves the folder list to the folder last shown on the volume mounted at root (its
    // root the first time).
    void SetDrive(const QString& root);
    // Shows the volume that holds folder, without moving the folder list.
    void ShowDriveOf(const QString& folder);
    // Re-reads the mounted volumes.
    void Refresh();

    // Mount point of the volume holding path.
    static QString VolumeOf(const QString& path);

private:
    QHash<QString, QString> FLastFolder; // mount point -> folder shown last on it
    bool FUpdating = false;
};

// The folder list: the folders from the root down to the current one, each a line, then the
// folders in the current one. Opening a line (double click or Enter) makes it current.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The file list that follows this list, and the drive chooser that shows its volume.
    TFileListBox* FileList = nullptr;
    TDriveComboBox* DriveCombo = nullptr;

    // The current folder: absolute, without a trailing separator except for the root.
    QString Directory() const { return FDirectory; }
    // Moves to folder (the nearest existing folder above it when it is gone); the file list
    // follows. The process's current folder stays where the program was started.
    void SetDirectory(const QString& folder);
    // Re-reads the current folder (the nearest existing one above it when it is gone).
    void Update();

    // The folder a line stands for.
    QString FolderAt(int row) const;

signals:
    void DirectoryChanged(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveTo(const QString& folder);
    void Fill();

    QString FDirectory;
};

// The files of a folder that match a mask; the selected file's name, or the mask when none
// is selected, goes into FileEdit.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QLineEdit* FileEdit = nullptr;

    QString Directory() const { return FDirectory; }
    void SetDirectory(const QString& folder);
    // Patterns parted by ";" ("*.gif;*.jpg"); "*.*" stands for every file. Case is ignored.
    QString Mask() const { return FMask; }
    void SetMask(const QString& mask);
    // Re-reads the folder, keeping the selected file when it is still there, and writes
    // the file name or the mask into FileEdit.
    void Update();
    // Re-reads the folder; FileEdit keeps its text unless the selected file is gone.
    void Refresh();
    // Name of the selected file without its folder; empty when none is selected.
    QString FileName() const;
    // Selects the file called name; false when the list has none.
    bool SelectFile(const QString& name);

private:
    void Read();
    void UpdateFileEdit();

    QString FDirectory;
    QString FMask = QStringLiteral("*.*");
};

// The file types: a filter of pairs, description then patterns, parted by "|".
class TFilterComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TFilterComboBox(QWidget* parent = nullptr);

    TFileListBox* FileList = nullptr;

    void SetFilter(const QString& filter);
    // The patterns of the chosen type.
    QString Mask() const;
};

class TFileMgrForm : public QWidget {
    Q_OBJECT
public:
    explicit TFileMgrForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1; // the file name handed to Make Link
    QLabel* Label2;
    TDirectoryListBox* DirectoryListBox1;
    QLabel* Label3;
    TFileListBox* FileListBox1;
    QLabel* Label4;
    TDriveComboBox* DriveComboBox1;
    QLabel* Label5;
    TFilterComboBox* FilterComboBox1;
    QPushButton* BitBtn1; // Make Link
    QPushButton* BitBtn2; // Close

    // Make Link: a link in the active document window to the file named by the folder
    // list and the file-name box; nothing without a document window.
    void BitBtn1Click(QObject* Sender);
    // Close: hides the window, which keeps its folder, file type and selection.
    void BitBtn2Click(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFileMgrForm* FileMgrForm;

} // namespace brindle
