// The MDI frame window.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace brindle {

class TFrameForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrameForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return FMdiArea; }

private:
    QMdiArea* FMdiArea;
};

// Starts null, as MDIFrame.cpp defines it; code that reads it must allow for that.
extern TFrameForm* FrameForm;

} // namespace brindle
