// SPDX-License-Identifier: GPL-3.0-or-later
// The page check's run and panel. A page is checked by HTML Tidy in a process of its own
// (brindle-pagecheck), with a time limit, so that the editor stays responsive meanwhile and a
// page that makes Tidy crash costs only that process; the panel lists the errors and warnings
// of the last check of a document, by line and column, and a double click puts the caret on
// the place.
#pragma once

#include "tools/PageCheck.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QProcess;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class TEditForm;

// How pages are checked.
struct TPageCheckSettings {
    int Accessibility = 0;   // Tidy's accessibility checks: 0 none, 1 to 3 up to that priority
    int TimeLimitMs = 30000; // a check that takes longer is stopped
};

// The checker program: beside the program (the build tree), else in ../libexec/brindle/
// from it (an installation). Empty when there is none.
QString PageCheckerProgram();

// The checks of one document, one at a time: a page's in the checker process, a style
// sheet's at once. Every Start is followed by Started and then Finished or Failed, unless
// another Start or the object's end comes first.
class TPageCheckRun : public QObject {
    Q_OBJECT
public:
    explicit TPageCheckRun(QObject* parent = nullptr);
    ~TPageCheckRun() override;
    // The run of form's checks, made on first asking.
    static TPageCheckRun* Of(TEditForm* form);

    // Checks text (UTF-8) as a style sheet or as a page, stopping a check still running
    // without a word.
    void Start(const QByteArray& text, bool styleSheet);
    // Stops a running check; Failed says it was cancelled.
    void Cancel();
    bool Running() const { return FProcess != nullptr; }

    TPageCheckSettings Settings;

signals:
    void Started();
    void Finished(const std::vector<brindle::TCheckMessage>& messages);
    void Failed(const QString& reason);

private:
    // Ends the process (if any) and forgets it, with no signal.
    void Stop();
    void Done();

    QProcess* FProcess = nullptr;
    QTimer* FTimer;
    int FTimeLimitMs = 0;
};

// "n errors, n warnings" of messages.
QString CheckCounts(const std::vector<TCheckMessage>& messages);

// Puts form's caret at line and column (1-based; column in characters, code points), shows it
// and gives the document the focus. A line past the end goes to the last line.
void JumpToPlace(TEditForm* form, int line, int column);

class TPageCheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPageCheckPanel(QWidget* parent = nullptr);

    // A check of form has begun: the panel shows it is busy, and stops a check of another
    // document it was showing.
    void ShowBusy(TEditForm* form);
    // Shows the messages of a check of form, in place of what the panel showed.
    void ShowCheck(TEditForm* form, const std::vector<TCheckMessage>& messages);
    // The check of form ended without messages: reason says why.
    void ShowFailure(TEditForm* form, const QString& reason);
    // The document the messages are about; nullptr once it is closed.
    TEditForm* Document() const { return FForm; }
    QTreeWidget* List() const { return FList; }
    // The line above the list: the document and the counts.
    QString Summary() const;
    // Whether a check is running.
    bool Busy() const { return FBusy; }
    QPushButton* CancelButton() const { return FCancel; }

    // The accessibility checks chosen in the panel (0: none, 1 to 3).
    int Accessibility() const;
    void SetAccessibility(int level);

signals:
    void AccessibilityChanged(int level);

private:
    void Jump(QTreeWidgetItem* item);
    void SetBusy(bool on);
    // Whether news of form's check is for the panel: not while it waits for another's.
    bool Follows(TEditForm* form) const;
    void Follow(TEditForm* form);

    QPointer<TEditForm> FForm;
    bool FBusy = false;
    QLabel* FSummary;
    QProgressBar* FProgress;
    QPushButton* FCancel;
    QComboBox* FAccessibility;
    QTreeWidget* FList;
};

} // namespace brindle
