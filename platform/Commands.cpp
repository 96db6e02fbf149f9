// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Commands.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QString>

namespace brindle {

// A null pointer shows nothing. Rethrowing is how the stored exception's message is reached. An
// exception that is not a std::exception, or one with an empty message, gets a fixed translated
// text instead.
void HandleException(std::exception_ptr ep) {
    if (!ep)
        return;
    QString message;
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QCoreApplication::translate("Commands", "An unknown error occurred.");
    }
    if (message.isEmpty())
        message = QCoreApplication::translate("Commands", "An error occurred.");
    ui::ShowError(message);
}

// Catches every exception, so none leaves this call; the caller learns of a failure only from the
// false result.
bool Guarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

} // namespace brindle
