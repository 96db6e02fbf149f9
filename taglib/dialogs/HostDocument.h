// The program's document the library is working for, found through the widgets: the
// library's functions take no document, but the link builder offers its anchors and writes
// files relative to its folder.
#pragma once

#include <QString>

namespace brindle::taglib {

struct HostDocument {
    QString fileName; // empty when the document has no file
    QString text;
};

// The document of the active window: its active MDI sub-window's file path (the window's
// windowFilePath, or that of the widget it holds) and the plain text of the first text
// editor in it. Empty when there is no such window.
HostDocument ActiveHostDocument();

} // namespace brindle::taglib
