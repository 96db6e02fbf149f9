// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/Widgets.h"

#include "taglib/builders/Markup.h"
#include "taglib/dialogs/Host.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace brindle::taglib {

namespace {

// The folder the open dialogs start in, kept for the run of the program.
QString gLastFolder;

} // namespace

// The line edit gets the stretch factor 1, so it takes all spare width and the button keeps its
// own size; zero margins let the pair line up with plain fields in a form.
ColourEdit::ColourEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FButton);
    FEdit->setPlaceholderText(tr("#rrggbb or a colour name"));
    FEdit->setClearButtonEnabled(true);
    FButton->setToolTip(tr("Choose a colour"));
    FButton->setAccessibleName(tr("Choose a colour"));
    // ShowSwatch reads this size back for its pixmap, so it sets both the button's icon area and
    // the swatch drawn into it.
    FButton->setIconSize(QSize(28, 14));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focusable itself, so that a label's Alt key reaches the text through the proxy.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(FEdit);
    // Every change of the text repaints the swatch before the signal goes out, including changes
    // made by setText and by the colour dialog.
    connect(FEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        ShowSwatch();
        emit textChanged(text);
    });
    connect(FButton, &QToolButton::clicked, this, &ColourEdit::ChooseColour);
    // Called once here so the button has an icon before any text is typed; the text starts empty,
    // so it does not parse and the crossed-out box is shown.
    ShowSwatch();
}

// Trimmed, so " navy " parses as a colour in ChooseColour and ShowSwatch; the textChanged signal
// still carries the untrimmed text.
QString ColourEdit::text() const {
    return FEdit->text().trimmed();
}

void ColourEdit::setText(const QString& text) {
    FEdit->setText(text);
}

// The dialog opens on the current colour when the text parses, else on white. The text is written
// only on acceptance with a valid colour, as name() gives it in "#rrggbb" form, so a colour name
// such as "navy" is replaced by its hex form.
void ColourEdit::ChooseColour() {
    QColor initial = QColor::fromString(text());
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::white), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(tr("Colour"));
    if (ExecDialog(&dialog) == QDialog::Accepted && dialog.currentColor().isValid())
        setText(dialog.currentColor().name());
}

// The swatch is redrawn from the text on each call; its transparent fill lets the button show
// through, and the outline uses the window text colour so it stands out against the palette.
void ColourEdit::ShowSwatch() {
    const QSize size = FButton->iconSize();
    QPixmap swatch(size);
    const QColor colour = QColor::fromString(text());
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    if (colour.isValid()) {
        painter.setBrush(colour);
        // A one-pixel outline is drawn just past the rectangle's right and bottom edges, so the
        // rectangle is one pixel short to stay inside the pixmap: for 28 by 14 it spans 27 by 13
        // from the origin, and the outline covers columns 0 to 27.
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    } else {
        // No colour: an empty box crossed out.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
        // The diagonal runs from bottom left to top right, from (0, 13) to (27, 0) for a 28 by 14
        // icon.
        painter.drawLine(0, size.height() - 1, size.width() - 1, 0);
    }
    painter.end();
    FButton->setIcon(QIcon(swatch));
}

UrlEdit::UrlEdit(const QString& caption, const QString& filter, QWidget* parent)
    : QWidget(parent), FCaption(caption), FFilter(filter), FEdit(new QLineEdit(this)),
      FButton(new QPushButton(tr("&Browse..."), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FButton);
    FEdit->setClearButtonEnabled(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focusable itself, so that a label's Alt key reaches the text through the proxy.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(FEdit);
    // Forwarded as typed, without the trimming that text() applies.
    connect(FEdit, &QLineEdit::textChanged, this, &UrlEdit::textChanged);
    connect(FButton, &QPushButton::clicked, this, &UrlEdit::Browse);
}

QString UrlEdit::text() const {
    return FEdit->text().trimmed();
}

void UrlEdit::setText(const QString& text) {
    FEdit->setText(text);
}

// The open dialog starts at the file the current text names, if LocalFileOf finds one. Otherwise
// it starts at the folder of the last file chosen by any UrlEdit in this run, and otherwise at the
// document folder. A cancelled dialog leaves the text and gLastFolder unchanged.
void UrlEdit::Browse() {
    QString start = LocalFileOf(text(), FFolder);
    if (start.isEmpty())
        start = !gLastFolder.isEmpty() ? gLastFolder : FFolder;
    const QString file = OpenFileName(this, FCaption, start, FFilter);
    if (file.isEmpty())
        return;
    // Shared by every UrlEdit, so the next Browse on any field starts in the folder picked here.
    gLastFolder = QFileInfo(file).absolutePath();
    setText(FileUrl(file, FFolder));
}

// Mouse tracking delivers moves with no button pressed, which the hover preview needs.
GridPicker::GridPicker(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Click to choose the number of rows and columns"));
}

// The cell is the font's line height, with a floor of 14 pixels.
int GridPicker::CellSize() const {
    return std::max(14, fontMetrics().height());
}

QSize GridPicker::sizeHint() const {
    // Each cell plus a 2-pixel gap, plus 1 for the outer edge: with 14-pixel cells the step is 16
    // and the grid is 10 × 16 + 1 = 161 pixels square.
    const int step = CellSize() + 2;
    return {kColumns * step + 1, kRows * step + 1};
}

void GridPicker::SetSize(int rows, int columns) {
    FChosen = QSize(columns, rows);
    update();
}

// Negative coordinates are rejected first because integer division truncates toward zero, so x =
// -5 would otherwise give column 1. With a step of 16, the point (40, 5) gives column 40 / 16 + 1
// = 3 and row 1, returned as width 3 and height 1.
QSize GridPicker::CellAt(QPoint point) const {
    const int step = CellSize() + 2;
    if (point.x() < 0 || point.y() < 0)
        return {};
    const int column = point.x() / step + 1;
    const int row = point.y() / step + 1;
    if (column > kColumns || row > kRows)
        return {};
    return {column, row};
}

void GridPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int size = CellSize();
    const int step = size + 2;
    // While the mouse is on the grid its cell is previewed; otherwise the chosen size is shown.
    const QSize marked = FHovered.isEmpty() ? FChosen : FHovered;
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell(column * step + 1, row * step + 1, size, size);
            // Cells whose 0-based indices fall below the marked width and height are lit: a marked
            // width of 3 and height of 2 lights columns 0 to 2 of rows 0 and 1.
            const bool on = column < marked.width() && row < marked.height();
            painter.setPen(on ? highlight.darker(130) : palette().color(QPalette::Mid));
            // The hover preview is drawn paler than the chosen size (lighter by 120 against 150).
            painter.setBrush(on ? highlight.lighter(FHovered.isEmpty() ? 150 : 120)
                                : palette().color(QPalette::Base));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
}

// Signals go out only when the cell under the mouse changes. A point in the widget but past the
// grid gives an empty size, which emits hovered(0, 0).
void GridPicker::mouseMoveEvent(QMouseEvent* event) {
    const QSize cell = CellAt(event->position().toPoint());
    if (cell != FHovered) {
        FHovered = cell;
        update();
        emit hovered(cell.height(), cell.width());
    }
}

void GridPicker::mousePressEvent(QMouseEvent* event) {
    const QSize cell = CellAt(event->position().toPoint());
    // Only a left click on a cell picks a size; other buttons, and clicks past the grid, are
    // ignored.
    if (event->button() == Qt::LeftButton && !cell.isEmpty()) {
        FChosen = cell;
        update();
        emit picked(cell.height(), cell.width());
    }
}

// Clearing the hover brings back the chosen size on the next paint.
void GridPicker::leaveEvent(QEvent*) {
    FHovered = QSize();
    update();
    emit hovered(0, 0);
}

} // namespace brindle::taglib
