// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/OutlinePanel.h"

#include "editor/DocumentWindow.h"
#include "platform/Controls.h"

#include <QColor>
#include <QFont>
#include <QListView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

namespace brindle {

namespace {

// The processor time of this thread, in milliseconds: what a slice costs the event loop
// without the time other programs had the processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

// --- The model -------------------------------------------------------------------------------

int TOutlineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TOutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TOutlineEntry& e = FEntries[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        QString text = QString::fromUtf8(e.text);
        switch (e.kind) {
        case TOutlineKind::Heading:
            if (text.isEmpty())
                text = tr("(empty heading %1)").arg(e.depth + 1);
            break;
        case TOutlineKind::Target:
            text.prepend(QLatin1Char('#'));
            break;
        default:
            break;
        }
        return QString(e.depth * 3, QLatin1Char(' ')) + text;
    }
    case Qt::ToolTipRole:
        switch (e.kind) {
        case TOutlineKind::Heading:
            return tr("Heading %1").arg(e.depth + 1);
        case TOutlineKind::Target:
            return tr("Link target");
        case TOutlineKind::Selector:
            return tr("Rule");
        case TOutlineKind::AtRule:
            return tr("At-rule");
        }
        return {};
    case Qt::FontRole:
        if (e.kind == TOutlineKind::Heading || e.kind == TOutlineKind::AtRule) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (e.kind == TOutlineKind::Target)
            return ui::ReadableMark(QColor(0x00, 0x60, 0x00), QColor(0x8F, 0xBF, 0x7F));
        return {};
    default:
        return {};
    }
}

void TOutlineModel::SetEntries(std::vector<TOutlineEntry> entries, std::vector<int64_t> positions) {
    beginResetModel();
    FEntries = std::move(entries);
    FPositions = std::move(positions);
    endResetModel();
}

int64_t TOutlineModel::PositionAt(int row) const {
    if (row < 0 || row >= static_cast<int>(FPositions.size()))
        return -1;
    return FPositions[static_cast<size_t>(row)];
}

// --- The panel -------------------------------------------------------------------------------

TOutlinePanel::TOutlinePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OutlinePanel"));
    FModel = new TOutlineModel(this);
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("OutlineList"));
    FList->setModel(FModel);
    FList->setUniformItemSizes(true);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setTextElideMode(Qt::ElideRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FList);
    // A click shows the place and leaves the list its keys; Enter or a double click also
    // goes into the document.
    connect(FList, &QListView::clicked, this,
            [this](const QModelIndex& index) { JumpToRow(index.row(), false); });
    connect(FList, &QListView::activated, this,
            [this](const QModelIndex& index) { JumpToRow(index.row(), true); });

    FDelay.setSingleShot(true);
    connect(&FDelay, &QTimer::timeout, this, [this] { StartReading(); });
    FSlice.setSingleShot(true);
    connect(&FSlice, &QTimer::timeout, this, [this] { ReadSlice(); });
}

TOutlinePanel::~TOutlinePanel() = default;

void TOutlinePanel::SetDocument(TEditForm* form) {
    if (FForm == form)
        return;
    if (FForm) {
        disconnect(FForm, nullptr, this, nullptr);
        disconnect(FForm->Editor, nullptr, this, nullptr);
        disconnect(FForm->Editor->document(), nullptr, this, nullptr);
    }
    FForm = form;
    StopReading();
    FModel->SetEntries({}, {});
    if (!form)
        return;
    connect(form, &QObject::destroyed, this, [this] {
        StopReading();
        FModel->SetEntries({}, {});
    });
    // Every edit puts the reading off until typing pauses; a reading under way is dropped,
    // since its text is out of date. Loading a text changes its length; a change of
    // formats (the colouring) does not and is left alone.
    connect(form->Editor, &ui::TRichEdit::OnChange, this, [this] { Schedule(DelayMs); });
    // A new name (Save As) may give the text another language: a style sheet's rules in place
    // of a page's headings. The name is in the caption.
    connect(form, &QWidget::windowTitleChanged, this, [this] { Schedule(0); });
    connect(form->Editor->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed != added)
                    Schedule(DelayMs);
            });
    Schedule(0);
}

void TOutlinePanel::SetActive(bool on) {
    if (FActive == on)
        return;
    FActive = on;
    if (!on) {
        StopReading();
    } else if (FForm) {
        Schedule(0);
    }
}

bool TOutlinePanel::Busy() const {
    return FDelay.isActive() || FGathering || FScan != nullptr;
}

void TOutlinePanel::StopReading() {
    FScan.reset();
    FPositions.clear();
    FMapByte = 0;
    FMapUnits = 0;
    FGathering = false;
    FBlock = QTextBlock();
    FText.clear();
    FSlice.stop();
    FDelay.stop();
}

void TOutlinePanel::Schedule(int delayMs) {
    StopReading();
    if (!FActive || !FForm)
        return;
    FDelay.start(delayMs);
}

void TOutlinePanel::StartReading() {
    if (!FForm || !FActive)
        return;
    FText.clear();
    // Room for the longest UTF-8 form of the text, so that it never moves while it grows
    // (only the pages written to take memory).
    FText.reserve(3 * qsizetype(FForm->Editor->document()->characterCount()) + 64);
    FBlock = FForm->Editor->document()->begin();
    FGathering = true;
    FSlice.start(0);
}

bool TOutlinePanel::Gather(const QElapsedTimer& clock) {
    // Every edit stops the reading, so the blocks stay valid from slice to slice.
    const QTextBlock first = FForm->Editor->document()->begin();
    int n = 0;
    while (FBlock.isValid()) {
        if (FBlock != first)
            FText += '\n';
        FText += FBlock.text().toUtf8();
        FBlock = FBlock.next();
        if (++n % 16 == 0 && clock.elapsed() >= SliceMs)
            return !FBlock.isValid();
    }
    return true;
}

void TOutlinePanel::ReadSlice() {
    if (!FForm || (!FGathering && !FScan))
        return;
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    if (FGathering && Gather(clock)) {
        FGathering = false;
        const std::string_view view(FText.constData(), static_cast<size_t>(FText.size()));
        FScan = std::make_unique<TOutlineScan>(
            view, FForm->IsStyleSheet() ? TOutlineLanguage::Css : TOutlineLanguage::Html);
    }
    if (FScan && !FScan->Done())
        while (!FScan->Step(1024) && clock.elapsed() < SliceMs) {
        }
    const bool done = FScan && FScan->Done() && Map(clock);
    FLongestSliceMs = std::max(FLongestSliceMs, ThreadCpuMs() - cpu);
    if (done)
        Publish();
    else
        FSlice.start(0);
}

bool TOutlinePanel::Map(const QElapsedTimer& clock) {
    // The entries' byte offsets in order, turned into positions of the document's text,
    // which counts UTF-16 code units.
    const std::vector<TOutlineEntry>& entries = FScan->Entries();
    const auto* bytes = reinterpret_cast<const unsigned char*>(FText.constData());
    while (FPositions.size() < entries.size()) {
        const int64_t offset =
            std::clamp<int64_t>(entries[FPositions.size()].offset, 0, FText.size());
        if (offset < FMapByte) {
            FMapByte = 0;
            FMapUnits = 0;
        }
        for (; FMapByte < offset; ++FMapByte) {
            const unsigned char b = bytes[FMapByte];
            FMapUnits += ((b & 0xC0) != 0x80) + (b >= 0xF0);
        }
        FPositions.push_back(FMapUnits);
        if (FPositions.size() % 16 == 0 && clock.elapsed() >= SliceMs)
            return FPositions.size() == entries.size();
    }
    return true;
}

void TOutlinePanel::Publish() {
    std::vector<TOutlineEntry> entries = FScan->TakeEntries();
    std::vector<int64_t> positions = std::move(FPositions);
    StopReading();
    // The list keeps its place across a refresh.
    const int scroll = FList->verticalScrollBar()->value();
    const int current = FList->currentIndex().row();
    FModel->SetEntries(std::move(entries), std::move(positions));
    if (current >= 0 && current < FModel->rowCount())
        FList->setCurrentIndex(FModel->index(current));
    FList->verticalScrollBar()->setValue(scroll);
}

QStringList TOutlinePanel::Rows() const {
    QStringList rows;
    for (int r = 0; r < FModel->rowCount(); ++r)
        rows << FModel->data(FModel->index(r), Qt::DisplayRole).toString();
    return rows;
}

void TOutlinePanel::JumpToRow(int row, bool focusDocument) {
    const int64_t position = FModel->PositionAt(row);
    if (!FForm || position < 0)
        return;
    ui::TRichEdit* editor = FForm->Editor;
    QTextCursor c(editor->document());
    c.setPosition(
        static_cast<int>(std::min<int64_t>(position, editor->document()->characterCount() - 1)));
    editor->setTextCursor(c);
    editor->centerCursor();
    if (focusDocument)
        editor->setFocus();
}

} // namespace brindle
