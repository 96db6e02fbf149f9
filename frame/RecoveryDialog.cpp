// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/RecoveryDialog.h"

#include "core/RegularFile.h"
#include "editor/DocumentWindow.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brindle {

namespace {

// Tints laid over the view's own background, so that they suit light and dark schemes.
QColor Tint(TDiffMark mark) {
    switch (mark) {
    case TDiffMark::Removed:
        return QColor(220, 40, 40, 70);
    case TDiffMark::Added:
        return QColor(30, 170, 60, 70);
    case TDiffMark::Changed:
        return QColor(230, 160, 0, 80);
    case TDiffMark::None:
        break;
    }
    // None and anything else map to a fully transparent colour, so filling with it changes
    // nothing.
    return Qt::transparent;
}

// The bytes the encoding places in front of the text are skipped, so they do not decode into a
// character at the start of the first line.
QString Decoded(const std::string& bytes, TextEncoding encoding) {
    const std::u16string text =
        DecodeText(std::string_view(bytes).substr(EncodingPrefixLength(encoding)), encoding);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The views point into the strings' own buffers, so lines must outlive them and stay unchanged
// while they are used.
std::vector<std::u16string_view> Views(const std::vector<QString>& lines) {
    std::vector<std::u16string_view> views;
    views.reserve(lines.size());
    for (const QString& line : lines)
        views.emplace_back(reinterpret_cast<const char16_t*>(line.utf16()),
                           static_cast<size_t>(line.size()));
    return views;
}

} // namespace

// --- TDiffPane -------------------------------------------------------------------------

TDiffPane::TDiffPane(QWidget* parent) : QPlainTextEdit(parent), FStrip(new QWidget(this)) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FStrip->setObjectName(QStringLiteral("DiffSigns"));
    // The strip sits in the left viewport margin; its paint events are caught by eventFilter and
    // drawn by PaintStrip.
    FStrip->installEventFilter(this);
    setViewportMargins(StripWidth(), 0, 0, 0);
    // updateRequest fires on scrolling and redraws, so the signs move together with the text.
    connect(this, &QPlainTextEdit::updateRequest, FStrip, [this] { FStrip->update(); });
}

// One entry per text block, so an index here is the same number as a block number and a mark's
// line.
std::vector<QString> TDiffPane::Lines() const {
    std::vector<QString> lines;
    lines.reserve(static_cast<size_t>(document()->blockCount()));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text());
    return lines;
}

void TDiffPane::SetMarks(std::vector<TDiffMark> marks, std::vector<int> gaps) {
    FMarks = std::move(marks);
    FGaps = std::move(gaps);
    // Sorted so that GapBefore can use a binary search; marks are indexed by line, and lines past
    // the end of the vector count as None.
    std::sort(FGaps.begin(), FGaps.end());
    viewport()->update();
    FStrip->update();
}

TDiffMark TDiffPane::Mark(int line) const {
    return line >= 0 && static_cast<size_t>(line) < FMarks.size() ? FMarks[size_t(line)]
                                                                  : TDiffMark::None;
}

// A gap at n draws a bar above line n; a gap equal to the block count draws one below the last
// line.
bool TDiffPane::GapBefore(int line) const {
    return std::binary_search(FGaps.begin(), FGaps.end(), line);
}

QString TDiffPane::Sign(TDiffMark mark) {
    switch (mark) {
    case TDiffMark::Removed:
        return QStringLiteral("-");
    case TDiffMark::Added:
        return QStringLiteral("+");
    case TDiffMark::Changed:
        return QStringLiteral("~");
    case TDiffMark::None:
        break;
    }
    return {};
}

void TDiffPane::ShowLines(int first, int count) {
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    const QTextBlock start = doc->findBlockByNumber(first);
    // A first line past the end puts the caret at the end; a count of 0 puts the caret at the
    // start of that line, which is where a gap's bar is.
    if (!start.isValid()) {
        cursor.movePosition(QTextCursor::End);
    } else if (count <= 0) {
        cursor.setPosition(start.position());
    } else {
        // If the range runs past the document it is cut at the last block; for example, first 3
        // and count 2 selects blocks 3 and 4.
        QTextBlock last = doc->findBlockByNumber(first + count - 1);
        if (!last.isValid())
            last = doc->lastBlock();
        // The caret at the start of the lines, so that centring shows their beginning.
        cursor.setPosition(last.position() + last.length() - 1);
        cursor.setPosition(start.position(), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
    centerCursor();
    // With wrapping off, centring can leave the view scrolled sideways; resetting it shows where
    // the lines begin.
    horizontalScrollBar()->setValue(0);
}

int TDiffPane::StripWidth() const {
    int widest = 0;
    for (TDiffMark m : {TDiffMark::Removed, TDiffMark::Added, TDiffMark::Changed})
        widest = std::max(widest, fontMetrics().horizontalAdvance(Sign(m)));
    // The widest of the three signs plus 8 pixels of padding, recomputed from the current font.
    return widest + 8;
}

bool TDiffPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FStrip && event->type() == QEvent::Paint) {
        PaintStrip(static_cast<QPaintEvent*>(event));
        // Returning true stops the strip's own paint handling, since PaintStrip has already drawn
        // everything.
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TDiffPane::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    // The strip fills the margin that setViewportMargins left at the left edge of the contents.
    FStrip->setGeometry(r.left(), r.top(), StripWidth(), r.height());
}

void TDiffPane::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        const QPointF offset = contentOffset();
        const qreal width = viewport()->width();
        const QRect area = event->rect();
        QRectF last;
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF r = blockBoundingGeometry(block).translated(offset);
            // Blocks below the area being repainted cannot be seen, so the loop stops at the first
            // of them.
            if (r.top() > area.bottom())
                break;
            // Only set when the last block is reached inside the loop, so a bar below the text is
            // drawn only when the end of the text is in view.
            if (!block.next().isValid())
                last = r; // the text ends in view
            const int line = block.blockNumber();
            const TDiffMark mark = Mark(line);
            if (mark != TDiffMark::None)
                painter.fillRect(QRectF(0, r.top(), width, r.height()), Tint(mark));
            if (GapBefore(line))
                painter.fillRect(QRectF(0, r.top() - 1, width, 2), palette().text());
        }
        if (!last.isNull() && GapBefore(document()->blockCount()))
            painter.fillRect(QRectF(0, last.bottom() - 1, width, 2), palette().text());
    }
    QPlainTextEdit::paintEvent(event);
}

void TDiffPane::PaintStrip(QPaintEvent* event) {
    QPainter painter(FStrip);
    painter.fillRect(event->rect(), palette().window());
    painter.setPen(palette().text().color());
    const QPointF offset = contentOffset();
    // Block geometry is in viewport coordinates; adding the difference between the two tops moves
    // it into the strip's coordinates.
    const int top = viewport()->geometry().top() - FStrip->geometry().top();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(offset).translated(0, top);
        if (r.top() > event->rect().bottom())
            break;
        const TDiffMark mark = Mark(block.blockNumber());
        if (mark == TDiffMark::None)
            continue;
        // One font line high, which is a whole block because wrapping is off.
        const QRectF cell(0, r.top(), FStrip->width(), fontMetrics().height());
        painter.fillRect(cell, Tint(mark));
        painter.drawText(cell, Qt::AlignCenter, Sign(mark));
    }
}

// --- TDifferencesDialog ----------------------------------------------------------------

TDifferencesDialog::TDifferencesDialog(QWidget* parent, const std::optional<QString>& onDisk,
                                       const QString& recovered, const QString& documentName)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecoveryDifferences"));
    setWindowTitle(tr("Recovered Text of %1").arg(documentName));
    auto* grid = new QGridLayout(this);
    // Each pane puts its label above its view in one column; the label is the view's buddy so that
    // its mnemonic focuses the view.
    auto pane = [&](int column, const QString& title, const QString& text, const char* name) {
        auto* label = new QLabel(title, this);
        auto* view = new TDiffPane(this);
        view->setObjectName(QString::fromLatin1(name));
        view->setPlainText(text);
        label->setBuddy(view);
        grid->addWidget(label, 0, column);
        grid->addWidget(view, 1, column);
        return view;
    };
    OnDisk = pane(0, tr("&On disk"), onDisk.value_or(QString()), "OnDisk");
    Recovered = pane(1, tr("&Recovered"), recovered, "Recovered");
    if (!onDisk)
        OnDisk->setPlaceholderText(tr("There is no file on disk, or it cannot be read."));

    // Compared as the views show the lines, so that every mark lands on its line.
    const std::vector<QString> older = onDisk ? OnDisk->Lines() : std::vector<QString>();
    const std::vector<QString> newer = Recovered->Lines();
    FChanges = DiffLines(Views(older), Views(newer));
    std::vector<TDiffMark> olderMarks(older.size(), TDiffMark::None);
    std::vector<TDiffMark> newerMarks(newer.size(), TDiffMark::None);
    std::vector<int> olderGaps, newerGaps;
    for (const TLineChange& c : FChanges) {
        const TDiffMark olderMark = c.newerCount == 0 ? TDiffMark::Removed : TDiffMark::Changed;
        const TDiffMark newerMark = c.olderCount == 0 ? TDiffMark::Added : TDiffMark::Changed;
        std::fill_n(olderMarks.begin() + ptrdiff_t(c.olderStart), c.olderCount, olderMark);
        std::fill_n(newerMarks.begin() + ptrdiff_t(c.newerStart), c.newerCount, newerMark);
        // No gaps are drawn in the disk pane when there is no file, since that pane shows no
        // lines.
        if (c.olderCount == 0 && onDisk)
            olderGaps.push_back(int(c.olderStart));
        if (c.newerCount == 0)
            newerGaps.push_back(int(c.newerStart));
    }
    OnDisk->SetMarks(std::move(olderMarks), std::move(olderGaps));
    Recovered->SetMarks(std::move(newerMarks), std::move(newerGaps));

    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("DifferencesSummary"));
    FSummary->setWordWrap(true);
    grid->addWidget(FSummary, 2, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    PreviousButton = buttons->addButton(tr("&Previous Change"), QDialogButtonBox::ActionRole);
    PreviousButton->setObjectName(QStringLiteral("PreviousChangeButton"));
    NextButton = buttons->addButton(tr("&Next Change"), QDialogButtonBox::ActionRole);
    NextButton->setObjectName(QStringLiteral("NextChangeButton"));
    connect(PreviousButton, &QPushButton::clicked, this, [this] { GoToChange(FCurrent - 1); });
    // The Previous and Next buttons step by one change; GoToChange ignores an index outside the
    // list.
    connect(NextButton, &QPushButton::clicked, this, [this] { GoToChange(FCurrent + 1); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 2);
    NextButton->setDefault(true);
    resize(1000, 650);
    if (!FChanges.empty())
        GoToChange(0);
    UpdateButtons();
}

void TDifferencesDialog::GoToChange(int index) {
    // An out-of-range index, including any index when the list is empty, changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= FChanges.size())
        return;
    FCurrent = index;
    const TLineChange& c = FChanges[size_t(index)];
    OnDisk->ShowLines(int(c.olderStart), int(c.olderCount));
    Recovered->ShowLines(int(c.newerStart), int(c.newerCount));
    UpdateButtons();
}

void TDifferencesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    GoToChange(FCurrent);
}

void TDifferencesDialog::UpdateButtons() {
    const int count = static_cast<int>(FChanges.size());
    // Previous is enabled only after the first change, and Next only before the last. For example,
    // with 3 changes and FCurrent 1 both are enabled and the summary reads Change 2 of 3.
    PreviousButton->setEnabled(FCurrent > 0);
    NextButton->setEnabled(FCurrent + 1 < count);
    const QString legend = tr("Lines marked - are only on disk, + only in the recovered text, "
                              "~ differ between the two.");
    if (count == 0)
        FSummary->setText(tr("The recovered text is the same as the file on disk."));
    else
        FSummary->setText(tr("Change %1 of %n.", nullptr, count).arg(FCurrent + 1) + u' ' + legend);
}

// --- TRecoveryDialog -------------------------------------------------------------------

TRecoveryDialog::TRecoveryDialog(QWidget* parent, const std::vector<TRecoveredText>& texts)
    : QDialog(parent), FTexts(texts) {
    setObjectName(QStringLiteral("RecoveryList"));
    setWindowTitle(tr("Recovered Texts"));
    auto* layout = new QVBoxLayout(this);
    const int count = static_cast<int>(texts.size());
    auto* intro = new QLabel(
        tr("Unsaved changes to %n document(s) were recovered from a session that ended "
           "unexpectedly. Choose for each whether to restore it, discard it or keep it for the "
           "next start.",
           nullptr, count),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("RecoveredTexts"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setHeaderLabels({tr("Document"), tr("Folder"), tr("Last written"), tr("Choice")});
    intro->setBuddy(List);
    for (int row = 0; row < count; ++row) {
        const TRecoveredText& t = texts[size_t(row)];
        const bool untitled = t.entry.documentName == TEditForm::Untitled;
        const QFileInfo info(t.entry.documentName);
        // An unreadable text is named by its recovery file, because its document name cannot be
        // relied on; damaged ones get a suffix.
        QString name = untitled ? tr("Untitled") : info.fileName();
        if (!t.readable)
            name = QFileInfo(t.file).fileName();
        if (t.damaged)
            name = tr("%1 (damaged)").arg(name);
        auto* item = new QTreeWidgetItem(List);
        item->setText(0, name);
        item->setText(1, untitled || !t.readable ? QString()
                                                 : QDir::toNativeSeparators(info.absolutePath()));
        // savedAt is in milliseconds since the epoch and is shown in the user's locale in short
        // form.
        item->setText(2, QLocale().toString(QDateTime::fromMSecsSinceEpoch(t.entry.savedAt),
                                            QLocale::ShortFormat));
        if (t.damaged)
            item->setToolTip(0, tr("The recovery file %1 is damaged: %2")
                                    .arg(QDir::toNativeSeparators(t.file), t.why));
        auto* choice = new QComboBox(List);
        choice->setObjectName(QStringLiteral("Choice%1").arg(row));
        // Restore is offered only for readable texts, so item positions differ between rows;
        // choices are therefore found by their data, not their index.
        if (t.readable)
            choice->addItem(t.damaged ? tr("Restore the Readable Part") : tr("Restore"),
                            int(TRecoveryChoice::Restore));
        choice->addItem(tr("Discard"), int(TRecoveryChoice::Discard));
        choice->addItem(tr("Keep for Later"), int(TRecoveryChoice::Keep));
        // The box lives in column 3 as an item widget; ChoiceBox finds it there again.
        List->setItemWidget(item, 3, choice);
        // What is left of a damaged file may be all there is of the writer's text: it stays
        // unless the writer says otherwise.
        SetChoice(row, t.damaged ? TRecoveryChoice::Keep : TRecoveryChoice::Restore);
    }
    for (int column = 0; column < 4; ++column)
        List->resizeColumnToContents(column);
    layout->addWidget(List);

    auto* buttons = new QHBoxLayout;
    ViewDifferencesButton = new QPushButton(tr("&View Differences"), this);
    ViewDifferencesButton->setObjectName(QStringLiteral("ViewDifferencesButton"));
    RestoreAllButton = new QPushButton(tr("&Restore All"), this);
    RestoreAllButton->setObjectName(QStringLiteral("RestoreAllButton"));
    DiscardAllButton = new QPushButton(tr("&Discard All..."), this);
    DiscardAllButton->setObjectName(QStringLiteral("DiscardAllButton"));
    ApplyButton = new QPushButton(tr("&Apply Choices"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    LaterButton = new QPushButton(tr("Keep All for &Later"), this);
    LaterButton->setObjectName(QStringLiteral("LaterButton"));
    buttons->addWidget(ViewDifferencesButton);
    buttons->addStretch();
    for (QPushButton* b : {RestoreAllButton, DiscardAllButton, ApplyButton, LaterButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ApplyButton->setDefault(true);

    connect(ViewDifferencesButton, &QPushButton::clicked, this, [this] { ViewDifferences(); });
    connect(List, &QTreeWidget::itemActivated, this, [this] { ViewDifferences(); });
    connect(List, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = List->indexOfTopLevelItem(List->currentItem());
        // Only a readable text has anything to compare, so the button follows the current row.
        ViewDifferencesButton->setEnabled(row >= 0 && FTexts[size_t(row)].readable);
    });
    connect(RestoreAllButton, &QPushButton::clicked, this, [this] { RestoreAll(); });
    connect(DiscardAllButton, &QPushButton::clicked, this, [this] { DiscardAll(); });
    // Applying accepts and keeping for later rejects, so the result tells the caller which of the
    // two was chosen.
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(LaterButton, &QPushButton::clicked, this, &QDialog::reject);
    if (count > 0)
        List->setCurrentItem(List->topLevelItem(0));
    List->setFocus();
    resize(std::max(sizeHint().width(), 760), 420);
}

QComboBox* TRecoveryDialog::ChoiceBox(int row) const {
    QTreeWidgetItem* item = List->topLevelItem(row);
    // Returns null for a row that does not exist.
    return item ? qobject_cast<QComboBox*>(List->itemWidget(item, 3)) : nullptr;
}

TRecoveryChoice TRecoveryDialog::Choice(int row) const {
    QComboBox* box = ChoiceBox(row);
    // A missing box reads as Keep, so nothing is lost when the row cannot be found.
    return box ? static_cast<TRecoveryChoice>(box->currentData().toInt()) : TRecoveryChoice::Keep;
}

// A choice the row does not offer, such as Restore for an unreadable text, leaves the box as it
// was.
void TRecoveryDialog::SetChoice(int row, TRecoveryChoice choice) {
    if (QComboBox* box = ChoiceBox(row)) {
        const int index = box->findData(int(choice));
        if (index >= 0)
            box->setCurrentIndex(index);
    }
}

void TRecoveryDialog::RestoreAll() {
    // A file that cannot be opened has nothing to restore: it stays.
    for (int row = 0; row < List->topLevelItemCount(); ++row)
        SetChoice(row,
                  FTexts[size_t(row)].readable ? TRecoveryChoice::Restore : TRecoveryChoice::Keep);
    accept();
}

void TRecoveryDialog::DiscardAll() {
    const int count = List->topLevelItemCount();
    // Cancel is the default answer, and any result other than the first button, including closing
    // the message, leaves every choice as it was.
    if (ui::Dialogs().Choice(this,
                             tr("Discard the unsaved changes to all %n document(s)? They cannot "
                                "be brought back.",
                                nullptr, count),
                             ui::MsgType::Warning, {tr("&Discard All"), tr("Cancel")}, 1) != 0)
        return;
    for (int row = 0; row < count; ++row)
        SetChoice(row, TRecoveryChoice::Discard);
    accept();
}

void TRecoveryDialog::ViewDifferences() {
    const int row = List->indexOfTopLevelItem(List->currentItem());
    if (row < 0 || !FTexts[size_t(row)].readable)
        return;
    const ui::recovery::Entry& entry = FTexts[size_t(row)].entry;
    const bool untitled = entry.documentName == TEditForm::Untitled;
    std::optional<QString> onDisk;
    if (!untitled) {
        std::string bytes;
        int error = 0;
        // Any failure to read the file, such as a missing file, a file that is not regular or one
        // over the limit, leaves onDisk empty, and the pane then shows its placeholder.
        if (ReadRegularFile(QFile::encodeName(entry.documentName).toStdString(), bytes,
                            INT32_MAX / 2 - 1, error) == ReadFailure::None)
            onDisk = Decoded(bytes, DetectEncoding(bytes));
    }
    // The recovered bytes are decoded with the encoding stored with them, while the disk bytes use
    // the encoding detected from their content; the dialog runs modally and is gone when it
    // closes.
    TDifferencesDialog dialog(this, onDisk, Decoded(entry.bytes, entry.encoding),
                              untitled ? tr("Untitled")
                                       : QDir::toNativeSeparators(entry.documentName));
    ui::Dialogs().Exec(&dialog);
}

} // namespace brindle
