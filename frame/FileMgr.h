// The file manager: a small window of drives, folders and files that stays above the
// program's other windows and makes links to files in the active document.
#pragma once

#include <QWidget>

namespace brindle {

class TFileMgrForm : public QWidget {
    Q_OBJECT
public:
    explicit TFileMgrForm(QWidget* parent = nullptr);
};

extern TFileMgrForm* FileMgrForm;

} // namespace brindle
