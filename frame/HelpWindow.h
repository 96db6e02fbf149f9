// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help viewer: a window that shows the HTML help document.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace brindle {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows helpFile at the topic whose anchor is topic; raises an error when the file is
    // missing.
    void ShowTopic(const QString& helpFile, const QString& topic);

    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser;
    QToolButton* FBack;
    QToolButton* FForward;
    QToolButton* FContents;
    QString FHelpFile;
};

// The help window of the program (created on first use, owned by parent).
THelpWindow* HelpWindow(QWidget* parent);

} // namespace brindle
