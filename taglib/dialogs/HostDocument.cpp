/*
 * Finds the program's current document through its widgets. It climbs from the active window to
 * the outermost window, finds an MDI area there, and takes its active or current sub-window. From
 * that sub-window it reads a file path and the text of a text editor inside it. Any step that
 * finds nothing gives an empty document.
 */
#include "taglib/dialogs/HostDocument.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace brindle::taglib {

HostDocument ActiveHostDocument() {
    HostDocument document;
    QWidget* window = QApplication::activeWindow();
    // Climbs from a dialog or other child window to the outermost window, where the MDI area is
    // looked for.
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    auto* area = window ? window->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    // When the area has no active sub-window but does have sub-windows, the current one is used.
    if (!sub && area && !area->subWindowList().isEmpty())
        sub = area->currentSubWindow();
    if (!sub)
        return document;
    QWidget* form = sub->widget();
    document.fileName = sub->windowFilePath();
    if (document.fileName.isEmpty() && form)
        document.fileName = form->windowFilePath();
    // A QTextEdit is looked for first, then a QPlainTextEdit; whichever is found first inside the
    // sub-window supplies the text.
    if (auto* edit = sub->findChild<QTextEdit*>())
        document.text = edit->toPlainText();
    else if (auto* plain = sub->findChild<QPlainTextEdit*>())
        document.text = plain->toPlainText();
    return document;
}

} // namespace brindle::taglib
