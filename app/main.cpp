#include "frame/MDIFrame.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brindle Html Editor"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));

    brindle::FrameForm = new brindle::TFrameForm;
    brindle::FrameForm->show();
    const int rc = app.exec();
    delete brindle::FrameForm;
    return rc;
}
