/*
 * Builds the file manager as a tool window that stays above the program's other windows and holds
 * only a centred notice label; FileMgrForm is a global pointer that starts null.
 */
#include "frame/FileMgr.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brindle {

TFileMgrForm* FileMgrForm = nullptr;

TFileMgrForm::TFileMgrForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FileMgrForm"));
    setWindowTitle(QStringLiteral("File Manager"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("The file manager is not available yet."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    setGeometry(192, 107, 374, 277);
}

} // namespace brindle
