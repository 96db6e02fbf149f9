// SPDX-License-Identifier: GPL-3.0-or-later
// The page check's panel: the errors and warnings of the last check of a document, by line
// and column; a double click puts the caret on the place.
#pragma once

#include "tools/PageCheck.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class TEditForm;

// Puts form's caret at line and column (1-based; column in characters), shows it and gives
// the document the focus. A line past the end goes to the last line.
void JumpToPlace(TEditForm* form, int line, int column);

class TPageCheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPageCheckPanel(QWidget* parent = nullptr);

    // Shows the messages of a check of form, in place of what the panel showed.
    void ShowCheck(TEditForm* form, const std::vector<TCheckMessage>& messages);
    // The document the messages are about; nullptr once it is closed.
    TEditForm* Document() const { return FForm; }
    QTreeWidget* List() const { return FList; }
    // The line above the list: the document and the counts.
    QString Summary() const;

private:
    void Jump(QTreeWidgetItem* item);

    QPointer<TEditForm> FForm;
    QLabel* FSummary;
    QTreeWidget* FList;
};

} // namespace brindle
