// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "platform/Commands.h"

#include <QApplication>

namespace {

// Errors that escape an event handler are reported like those of a command, and the
// program goes on.
class TBrindleApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            brindle::HandleException(std::current_exception());
            return false;
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    TBrindleApplication app(argc, argv);
    brindle::TApplication::SetIdentity();

    QStringList files = QApplication::arguments();
    files.removeFirst();
    return brindle::TApplication::Run(files);
}
