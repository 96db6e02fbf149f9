// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedDialogs.h"

namespace brindle::test {

// The text and type are recorded before any answer is taken, so messages and types stay
// index-aligned even when the queue is empty. An empty queue counts as unexpected and reads as
// Cancel.
int ScriptedDialogs::Message(QWidget*, const QString& text, ui::MsgType type, int) {
    messages << text;
    types << type;
    if (messageAnswers.empty()) {
        ++unexpected;
        return ui::mbCancel;
    }
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

// Takes its answer from messageAnswers, the same queue Message uses, so a test queues answers for
// both kinds in the order the program shows them. With none left, the escape index stands in as
// the pressed button.
int ScriptedDialogs::Choice(QWidget*, const QString& text, ui::MsgType type,
                            const QStringList& captions, int escapeIndex) {
    messages << text;
    types << type;
    choices << captions;
    if (messageAnswers.empty()) {
        ++unexpected;
        return escapeIndex;
    }
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString&, const QString&, const QString&,
                                      QString*) {
    // With no path queued, an empty string comes back, the same as a user cancelling the file
    // dialog.
    if (openAnswers.empty()) {
        ++unexpected;
        return {};
    }
    QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                                      QString*) {
    // Same as OpenFileName but draws on its own queue, so open and save answers never mix.
    if (saveAnswers.empty()) {
        ++unexpected;
        return {};
    }
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

int ScriptedDialogs::Exec(QDialog* dialog) {
    if (execAnswers.empty()) {
        ++unexpected;
        return QDialog::Rejected;
    }
    // The answer is moved out and popped before it runs. A callback that opens another dialog
    // through Exec therefore receives the next queued answer, not itself.
    auto answer = std::move(execAnswers.front());
    execAnswers.pop_front();
    return answer(dialog);
}

} // namespace brindle::test
