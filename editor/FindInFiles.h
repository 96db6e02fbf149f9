// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Files and Replace in Files: the dialog that asks what to find where, and the
// results panel that searches on a thread of its own, lists the matches by file, goes to
// one, and carries out the replacements the user keeps ticked. The walking and reading is
// tools/FileSearch.h; the matching platform/TextMatcher.h.
#pragma once

#include "tools/FileSearch.h"
#include "tools/FindReplace.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class TEditForm;

// What to search for, where, and with what to replace it.
struct TFindInFilesRequest {
    QString find;
    QString replacement;
    QString folder;
    QString patterns = QStringLiteral("*.html;*.htm;*.css");
    TFindOptions options = 0;
    bool regularExpression = false;
    bool replace = false; // list the changes for Replace in Files
};

// The dialog: find text, replacement (Replace in Files only), folder with Browse, file
// patterns, match case, whole word, regular expression. The texts and boxes keep their values
// from one use to the next. Find (or Replace) checks the request and says in the dialog what
// is wrong with it (an empty find text, a folder that is not there, a regular expression's
// mistake); a sound one hides the dialog and is handed on by Accepted.
class TFindInFilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindInFilesDialog(QWidget* parent = nullptr);

    // Shows the dialog for a search or a replacement, with folder when the folder box is
    // empty or the user has not typed in it since.
    void Execute(bool replace, const QString& folder);
    TFindInFilesRequest Request() const;

    QLineEdit* FindEdit;
    QLabel* ReplaceLabel;
    QLineEdit* ReplaceEdit;
    QLineEdit* FolderEdit;
    QPushButton* BrowseBtn;
    QLineEdit* PatternsEdit;
    QCheckBox* MatchCaseBox;
    QCheckBox* WholeWordBox;
    QCheckBox* RegexBox;
    QLabel* ErrorLabel;
    QPushButton* FindBtn;
    QPushButton* CancelBtn;

signals:
    void Accepted(const TFindInFilesRequest& request);

private:
    void Submit();
    bool FReplace = false;
};

// The results: a line with the counts, a progress bar and Cancel while the search runs, the
// matches under their files (line, column in characters, the line's text, and for a
// replacement the line after it, each ticked), and Replace for the ticked ones. Enter or a
// double click on a match opens its file and selects the match.
class TFindInFilesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFindInFilesPanel(QWidget* parent = nullptr);
    ~TFindInFilesPanel() override;

    // The documents open in the editor: those with a file under the folder are searched in
    // their text, and replaced in their windows.
    std::function<QList<TEditForm*>()> OpenDocuments;
    // Opens a file (or finds its window), brings it to the front and returns it; nullptr
    // when it cannot be opened.
    std::function<TEditForm*(const QString& fileName)> OpenFile;

    // Starts a search, stopping one that runs. A request the matcher refuses does nothing
    // and returns false.
    bool Start(const TFindInFilesRequest& request);
    // Stops the search; what was found so far is not shown.
    void Cancel();
    bool Busy() const { return FJob != nullptr; }
    // Waits (handling events) until the search ends or msecs pass; true when it ended.
    bool WaitForSearch(int msecs);

    // Replaces the ticked matches: a document open in the editor is changed in its window
    // as one undoable step; any other file is written as Save writes it (its encoding, line
    // breaks, owner and mode kept). A file changed since the search, read-only or unable to
    // hold the new text in its encoding is left as it is and named in the summary. Returns
    // the number of matches replaced.
    int ApplyReplacements();

    QString Summary() const;
    QTreeWidget* List() const { return FList; }
    QProgressBar* Progress() const { return FProgress; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* ReplaceButton() const { return FReplace; }
    const TFolderSearch& Results() const { return FResults; }
    // The files the last ApplyReplacements left alone, each with the reason.
    const QStringList& Failures() const { return FFailures; }

signals:
    // A search ended (also when cancelled) and its results are shown.
    void SearchFinished();

private:
    struct Job;
    void Finish(std::shared_ptr<Job> job);
    void Show();
    void Jump(QTreeWidgetItem* item);
    void SetBusy(bool on);
    QString Relative(const std::string& path) const;

    QLabel* FSummary;
    QProgressBar* FProgress;
    QPushButton* FCancel;
    QPushButton* FReplace;
    QTreeWidget* FList;

    TFindInFilesRequest FRequest;
    std::shared_ptr<Job> FJob;
    TFolderSearch FResults;
    QStringList FFailures;
    QString FSummaryText;
};

} // namespace brindle
