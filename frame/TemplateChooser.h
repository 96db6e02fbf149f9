// SPDX-License-Identifier: GPL-3.0-or-later
// The template chooser: the modal dialog of New, listing the "*.tpl" files of the
// Templates folder.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace brindle {

class TTemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTemplateDialog(QWidget* parent = nullptr);

    QListWidget* FileListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Rebuilds the list from the Templates folder; runs each time the dialog is shown.
    void FormShow(QObject* Sender);
    // Closes the dialog with the OK result, wherever on the list the double-click landed.
    void FileListBox1DblClick(QObject* Sender);

    // Shows the dialog modally (through the dialog seam) after FormShow; returns the result.
    int Execute();

    // Full path of the selected template, or an empty string when no line is selected.
    QString FileName() const;
    // The folder the list shows.
    QString Directory() const { return FDirectory; }

    // The Templates folder: the first "Templates" folder of the program's data folders, or
    // an empty string when there is none.
    static QString TemplatesFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetDirectory(const QString& folder);
    void Update();

    QString FDirectory;
};

extern TTemplateDialog* TemplateDialog;

} // namespace brindle
