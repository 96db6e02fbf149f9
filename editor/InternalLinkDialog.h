// SPDX-License-Identifier: GPL-3.0-or-later
// The internal-link dialog: lists the targets a document names, so that a link to one of
// them can be made. Created once at start-up and shared by every document window.
#pragma once

#include "tools/EventParser.h"
#include "tools/SiteLinks.h"

#include <QDialog>

#include <string>
#include <unordered_set>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace brindle {

class TInternalDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInternalDlg(QWidget* parent = nullptr);

    // Empties the list, then fills it with the targets of the HTML text the stream holds
    // (UTF-8) from its current position on: the NAME of every A element and every id
    // attribute, in document order, each name once, and selects the first. Tokenizer errors
    // pass on, leaving the targets found before them.
    void LoadTargets(TMemoryStream& stream);
    // The same over a document's text.
    void LoadTargets(const QString& text);

    // For each start tag: lists the targets it names that are not listed yet.
    void yfsParser1Parse(TCustomParser* Sender, uint8_t Token, bool& Abort);

    // The selected item's index (0-based), -1 when none is selected.
    int ItemIndex() const;

    QLabel* Label1;
    QListWidget* ListBox1; // the target names
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TyfsParser yfsParser1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unordered_set<std::string> FListed;
};

extern TInternalDlg* InternalDlg;

} // namespace brindle
