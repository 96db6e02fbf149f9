// SPDX-License-Identifier: GPL-3.0-or-later
// The target dialog: asks for the name of a new target (a named anchor). Created once at
// start-up and shared by every document window; the name box keeps its text between uses.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindle {

class TTargetDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTargetDlg(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1; // the target name
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TTargetDlg* TargetDlg;

// Moves a dialog about to be shown to the middle of its screen.
void CentreOnScreen(QWidget* dialog);

// Gives edit the focus with its whole text selected.
void FocusAndSelectAll(QLineEdit* edit);

} // namespace brindle
