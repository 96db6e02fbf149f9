// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every tag-builder dialog shares: its fields above, a live preview of the markup
// below them, and OK and Cancel.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace brindle::taglib {

class BuilderDialog : public QDialog {
    Q_OBJECT
public:
    ~BuilderDialog() override;

    // The markup the dialog makes from its fields as they are now.
    virtual QString Markup() const = 0;
    // Keeps the settings for the next time the dialog is shown in this run of the program.
    virtual void Remember() const = 0;

    QPlainTextEdit* Preview() const { return FPreview; }

public slots:
    // Shows Markup() in the preview; OK is enabled only when there is markup.
    void UpdatePreview();
    // Closes with Accepted when Validate() agrees.
    void accept() override;

protected:
    BuilderDialog(const QString& title, QWidget* parent);

    // Places the fields above the preview; stretch shares out the height the dialog gains
    // when it grows (the preview's share is 1).
    void SetFields(QWidget* fields, int stretch = 0);
    // Makes the dialog at least this many average characters wide, and lines high, on
    // first showing.
    void SetInitialSize(int characters, int lines = 0);
    // Refreshes the preview whenever any field of the dialog changes.
    void WatchFields();
    // Asked when OK is pressed; false keeps the dialog open.
    virtual bool Validate() { return true; }
    // The field that has the focus when the dialog opens, where it is visible and enabled;
    // without one, the first field in the Tab order that takes typing.
    void SetFirstField(QWidget* field) { FFirstField = field; }

    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go through TabStops(), so that fields made while the dialog is open
    // take their places too.
    bool focusNextPrevChild(bool next) override;

private:
    // The fields in the order their layouts show them, then the preview and the buttons: those
    // Tab can reach now (visible, enabled, and of a group of option buttons the one checked).
    QList<QWidget*> TabStops() const;
    void FocusFirstField();

    QWidget* FFields = nullptr;
    QWidget* FFirstField = nullptr;
    bool FShown = false;
    QVBoxLayout* FLayout;
    QPlainTextEdit* FPreview;
    QDialogButtonBox* FButtons;
};

// Gives a preview's markup the colours of the editor: tags bold, entities green, comments
// italic navy.
void HighlightMarkup(QPlainTextEdit* edit);

// A label for short guidance under a field: smaller and dimmer than the field labels.
QLabel* HintLabel(const QString& text, QWidget* parent = nullptr);
// A label for a warning about what the dialog will make: in a warm colour.
QLabel* WarningLabel(const QString& text, QWidget* parent = nullptr);

} // namespace brindle::taglib
