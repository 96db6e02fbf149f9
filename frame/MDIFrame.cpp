/*
 * Builds the main window around an MDI area and defines the shared frame pointer, which starts
 * null.
 */
#include "frame/MDIFrame.h"

#include <QMdiArea>

namespace brindle {

TFrameForm* FrameForm = nullptr;

TFrameForm::TFrameForm(QWidget* parent) : QMainWindow(parent), FMdiArea(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("Brindle Html Editor"));
    setCentralWidget(FMdiArea);
    resize(800, 600);
}

} // namespace brindle
