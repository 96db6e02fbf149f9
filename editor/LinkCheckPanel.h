// SPDX-License-Identifier: GPL-3.0-or-later
// The link check of a site: the folder it covers, the run on a thread of its own, and the
// panel listing what it found, with a jump to each link and a fix for the links whose file
// is found under another case or in another folder.
#pragma once

#include "tools/SiteLinks.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class TEditForm;

// Asks for the site folder: the folder given (the active document's) or another one chosen.
class TSiteFolderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSiteFolderDlg(const QString& folder, QWidget* parent = nullptr);
    QString Folder() const;
    QLineEdit* FolderEdit;
    QPushButton* BrowseBtn;
};

class TLinkCheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLinkCheckPanel(QWidget* parent = nullptr);
    ~TLinkCheckPanel() override;

    // Checks the site below root on a thread of its own; openTexts holds the text of each
    // open document by its full path (read in place of the file). A run in progress is
    // cancelled first.
    void Start(const QString& root, std::map<std::string, std::string> openTexts);
    void Cancel();
    bool Busy() const { return FWorker != nullptr; }
    const TSiteReport& Report() const { return FReport; }
    QTreeWidget* List() const { return FList; }
    QString Summary() const;
    // The fix of the selected finding with its first candidate (the one the fix button
    // offers); false when it has none.
    bool FixSelected(int candidate = 0);

    // Puts link in place of oldLink at line and column of file, in the file's document
    // window; false when that place no longer holds oldLink.
    std::function<bool(const QString& file, int line, int column, const QString& oldLink,
                       const QString& link)>
        ApplyFix;

signals:
    void Finished();
    // Show the link at line and column (1-based, the column in UTF-16 units) of file.
    void JumpRequested(const QString& file, int line, int column);

private:
    void Done(std::shared_ptr<TSiteReport> report, double seconds);
    void Fill();
    void Jump(QTreeWidgetItem* item);
    void ShowMenu(const QPoint& pos);
    void UpdateFixButton();
    void StopWorker();

    QString FRoot;
    TSiteReport FReport;
    std::unique_ptr<std::thread> FWorker;
    std::shared_ptr<std::atomic<bool>> FCancel;
    QLabel* FSummary;
    QPushButton* FFix;
    QPushButton* FStop;
    QTreeWidget* FList;
};

} // namespace brindle
