// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the recovery offer at the start: the list of the unsaved texts a crashed
// run left behind, with a choice for each, and the differences between one of them and the
// file on disk.
#pragma once

#include "platform/RecoveryFiles.h"
#include "tools/LineDiff.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace brindle {

// How a line of one side differs from the other side.
enum class TDiffMark : uint8_t { None, Removed, Added, Changed };

// A read-only text with its differing lines marked: a tinted background and, in a strip on
// the left, a sign for each kind (- removed, + added, ~ changed), so that the marks do not
// rest on colour alone. A thin rule shows where the other side has lines this one lacks.
class TDiffPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDiffPane(QWidget* parent = nullptr);

    // The lines of the text as the view shows them.
    std::vector<QString> Lines() const;
    // Marks the lines of the text (marks[i] for line i); gaps are the lines before which the
    // other side has lines of its own (the line count for after the last).
    void SetMarks(std::vector<TDiffMark> marks, std::vector<int> gaps);
    TDiffMark Mark(int line) const;
    // Selects lines [first, first + count) (or puts the caret before first when count is
    // 0) and scrolls them to the middle of the view.
    void ShowLines(int first, int count);
    // The sign a kind of line is marked with.
    static QString Sign(TDiffMark mark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int StripWidth() const;
    void PaintStrip(QPaintEvent* event);
    bool GapBefore(int line) const;

    QWidget* FStrip;
    std::vector<TDiffMark> FMarks;
    std::vector<int> FGaps;
};

// The file on disk and a recovered text side by side, the differing lines marked, with
// buttons that go to the next and the previous change in both.
class TDifferencesDialog : public QDialog {
    Q_OBJECT
public:
    // onDisk is the file's text, or nothing when there is no file.
    TDifferencesDialog(QWidget* parent, const std::optional<QString>& onDisk,
                       const QString& recovered, const QString& documentName);

    TDiffPane* OnDisk;
    TDiffPane* Recovered;
    QPushButton* NextButton;
    QPushButton* PreviousButton;

    const std::vector<TLineChange>& Changes() const { return FChanges; }
    int CurrentChange() const { return FCurrent; }
    void GoToChange(int index);

protected:
    // Shows the current change again once the panes have their size.
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();

    QLabel* FSummary;
    std::vector<TLineChange> FChanges;
    int FCurrent = -1;
};

// What becomes of a recovered text.
enum class TRecoveryChoice { Restore, Discard, Keep };

// One recovery file offered at the start.
struct TRecoveredText {
    QString file;              // the recovery file
    ui::recovery::Entry entry; // its text; for a damaged file the part that can be read
    bool damaged = false;
    bool readable = true; // false: a damaged file that cannot even be opened
    QString why;          // what is wrong with a damaged file
};

// The list of recovered texts, a row each (document, folder, time, choice), with View
// Differences for the selected row. Restore All and Discard All (after a question) choose
// for every row and close the dialog; Apply Choices closes it with the rows' choices; closing
// it any other way leaves every recovery file for the next start.
class TRecoveryDialog : public QDialog {
    Q_OBJECT
public:
    TRecoveryDialog(QWidget* parent, const std::vector<TRecoveredText>& texts);

    QTreeWidget* List;
    QPushButton* ViewDifferencesButton;
    QPushButton* RestoreAllButton;
    QPushButton* DiscardAllButton;
    QPushButton* ApplyButton;
    QPushButton* LaterButton;

    TRecoveryChoice Choice(int row) const;
    void SetChoice(int row, TRecoveryChoice choice);
    // Shows the differences of the selected row.
    void ViewDifferences();

private:
    void RestoreAll();
    void DiscardAll();
    QComboBox* ChoiceBox(int row) const;

    const std::vector<TRecoveredText>& FTexts;
};

} // namespace brindle
