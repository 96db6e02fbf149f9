// SPDX-License-Identifier: GPL-3.0-or-later
// The one question the program asks at exit when several documents have unsaved changes:
// the documents listed, each with a check box, and Save All (Save Selected once a box is
// cleared), Discard All or Cancel.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace brindle {

class TSaveChangesDlg : public QDialog {
    Q_OBJECT
public:
    // The results of exec(), besides Rejected (Cancel, Escape, the close box).
    enum Result { SaveChecked = 2, DiscardAll = 3 };

    // names: how each document is shown, in order; all start checked.
    TSaveChangesDlg(const QStringList& names, QWidget* parent);

    QListWidget* Documents;
    QPushButton* SaveButton;
    QPushButton* DiscardButton;
    QPushButton* CancelButton;

    // Whether each document's box is checked, in the order given.
    QList<bool> Checked() const;

private:
    // The save button's caption and state follow the boxes.
    void UpdateSaveButton();
};

} // namespace brindle
