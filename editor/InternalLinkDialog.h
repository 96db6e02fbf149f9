// SPDX-License-Identifier: GPL-3.0-or-later
// The internal-link dialog: lists the targets a document names, so that a link to one of
// them can be made. Created once at start-up and shared by every document window.
#pragma once

#include "tools/EventParser.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace brindle {

class TInternalDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInternalDlg(QWidget* parent = nullptr);

    // Empties the list, then fills it with the name of every target in the HTML text the
    // stream holds (UTF-8) from its current position on, in document order, duplicates
    // and empty names included. Tokenizer errors pass on.
    void LoadTargets(TMemoryStream& stream);
    // The same over a document's text.
    void LoadTargets(const QString& text);

    // For each token: when its text, upper-cased, holds "A NAME=", lists the name it gives.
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
};

extern TInternalDlg* InternalDlg;

// The target name a token's text gives, or false when it names none: the text, upper-cased,
// must hold "A NAME="; the name is what stands between the text's first two double quotes.
// Without two double quotes, the value after "A NAME=" is taken, up to its closing quote
// when it opens with one, else up to a blank or the end.
bool TargetNameOf(const std::string& tokenText, std::string& name);

} // namespace brindle
