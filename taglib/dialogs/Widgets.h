// SPDX-License-Identifier: GPL-3.0-or-later
// Small field widgets the tag-builder dialogs share.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace brindle::taglib {

// A colour as text ("#336699", "navy") with a swatch button that opens the colour dialog.
class ColourEdit : public QWidget {
    Q_OBJECT
public:
    explicit ColourEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* Edit() const { return FEdit; }
    QToolButton* Button() const { return FButton; }

signals:
    void textChanged(const QString& text);

private:
    void ChooseColour();
    void ShowSwatch();

    QLineEdit* FEdit;
    QToolButton* FButton;
};

// A URL or file name as text with a button that picks a file through the open dialog and
// writes it relative to the document's folder (absolute as a "file:" URL without one).
class UrlEdit : public QWidget {
    Q_OBJECT
public:
    UrlEdit(const QString& caption, const QString& filter, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The folder relative paths are written from; empty when the document has none.
    void SetDocumentFolder(const QString& folder) { FFolder = folder; }
    QString DocumentFolder() const { return FFolder; }
    QLineEdit* Edit() const { return FEdit; }
    QPushButton* Button() const { return FButton; }

signals:
    void textChanged(const QString& text);

private:
    void Browse();

    QString FCaption;
    QString FFilter;
    QString FFolder;
    QLineEdit* FEdit;
    QPushButton* FButton;
};

// A grid of cells on which the mouse picks a number of rows and columns.
class GridPicker : public QWidget {
    Q_OBJECT
public:
    explicit GridPicker(QWidget* parent = nullptr);

    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;

    // Marks the size chosen in the fields.
    void SetSize(int rows, int columns);
    QSize sizeHint() const override;
    // The cell under a point, as the rows and columns picked by a click there (1-based);
    // an empty size outside the grid.
    QSize CellAt(QPoint point) const;

signals:
    void picked(int rows, int columns);
    // The size under the mouse; 0 by 0 when it leaves the grid.
    void hovered(int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int CellSize() const;

    QSize FChosen;  // rows × columns as height × width
    QSize FHovered; // empty when the mouse is not on the grid
};

} // namespace brindle::taglib
