// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "platform/Commands.h"
#include "platform/DataFiles.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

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

    // The catalogue of the user's language, when the program has one.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("brindle"), QStringLiteral("_"),
                        brindle::FindDataPath(QStringLiteral("translations"))))
        QApplication::installTranslator(&translator);

    QStringList files = QApplication::arguments();
    files.removeFirst();
    return brindle::TApplication::Run(files);
}
