// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog seam for tests: message boxes, file dialogs and the program's own dialogs
// take their answers from queues the test fills, and every message shown is recorded.
#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

namespace brindle::test {

class ScriptedDialogs : public ui::DialogSeam {
public:
    ScriptedDialogs() { ui::SetDialogSeam(this); }
    ~ScriptedDialogs() override { ui::SetDialogSeam(nullptr); }

    // Answers given in order; a call with no answer left fails the test and returns Cancel.
    std::deque<int> messageAnswers;
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    // Each runs against the dialog about to be shown and returns Accepted or Rejected.
    std::deque<std::function<int(QDialog*)>> execAnswers;

    QStringList messages;     // texts of every message box shown
    QList<ui::MsgType> types; // and their types
    int unexpected = 0;       // dialogs shown with no answer queued

    int Message(QWidget*, const QString& text, ui::MsgType type, int) override;
    // Recorded with the messages; the answer (from messageAnswers) is the button's index.
    int Choice(QWidget*, const QString& text, ui::MsgType type, const QStringList& captions,
               int escapeIndex) override;
    QList<QStringList> choices; // the captions of every choice shown
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString*) override;
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString*) override;
    int Exec(QDialog* dialog) override;
};

} // namespace brindle::test
