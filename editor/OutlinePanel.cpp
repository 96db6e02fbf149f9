// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/OutlinePanel.h"

#include "editor/DocumentWindow.h"
#include "platform/Controls.h"

#include <QColor>
#include <QFileInfo>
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
    return parent.isValid() || !FLines ? 0 : static_cast<int>(FLines->Places().size());
}

QVariant TOutlineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TOutlineEntry& e = FLines->Places()[static_cast<size_t>(index.row())].entry;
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
        case TOutlineKind::Element:
            return tr("Style or script element");
        case TOutlineKind::Function:
            return tr("Function");
        case TOutlineKind::Class:
            return tr("Class");
        }
        return {};
    case Qt::FontRole:
        if (e.kind == TOutlineKind::Heading || e.kind == TOutlineKind::AtRule ||
            e.kind == TOutlineKind::Class) {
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

void TOutlineModel::SetLines(const TOutlineLines* lines) {
    beginResetModel();
    FLines = lines;
    endResetModel();
}

void TOutlineModel::Apply(TOutlineLines& lines, TOutlineLines::TUpdate update) {
    const int row = static_cast<int>(update.row);
    const int removed = static_cast<int>(update.rowEnd - update.row);
    const int added = static_cast<int>(update.places.size());
    if (FLines != &lines) {
        lines.Apply(std::move(update));
        return;
    }
    // Rows that stay in place are changed in place, so that the list keeps its selection and
    // scroll position; the rest come and go.
    const int same = std::min(removed, added);
    if (removed > added) {
        beginRemoveRows({}, row + same, row + removed - 1);
        lines.Apply(std::move(update));
        endRemoveRows();
    } else if (added > removed) {
        beginInsertRows({}, row + same, row + added - 1);
        lines.Apply(std::move(update));
        endInsertRows();
    } else {
        lines.Apply(std::move(update));
    }
    if (same > 0)
        emit dataChanged(index(row), index(row + same - 1));
}

const TOutlinePlace* TOutlineModel::PlaceAt(int row) const {
    if (!FLines || row < 0 || row >= rowCount())
        return nullptr;
    return &FLines->Places()[static_cast<size_t>(row)];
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
    FFollow.setSingleShot(true);
    connect(&FFollow, &QTimer::timeout, this, [this] { Follow(); });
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
    FRead = false;
    FModel->SetLines(nullptr);
    if (!form)
        return;
    connect(form, &QObject::destroyed, this, [this] {
        StopReading();
        FRead = false;
        FModel->SetLines(nullptr);
    });
    // A new name (Save As) may give the text another language: a style sheet's rules in place
    // of a page's headings. The name is in the caption.
    connect(form, &QWidget::windowTitleChanged, this, [this] {
        if (FRead && FLines.Language() == Language())
            return;
        Schedule(0);
    });
    // The control has taken in the change before this hears of it, so its blocks (and the
    // pieces of long lines) are those of the new text.
    connect(form->Editor->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { Changed(position, removed, added); });
    Schedule(0);
}

void TOutlinePanel::SetActive(bool on) {
    if (FActive == on)
        return;
    FActive = on;
    if (!on) {
        // Hidden, the panel follows nothing; shown again, it reads the document whole.
        StopReading();
        FRead = false;
    } else if (FForm) {
        Schedule(0);
    }
}

bool TOutlinePanel::Busy() const {
    return FDelay.isActive() || FFollow.isActive() || FGathering || FScan != nullptr;
}

TOutlineLanguage TOutlinePanel::Language() const {
    if (!FForm)
        return TOutlineLanguage::Html;
    if (FForm->IsStyleSheet())
        return TOutlineLanguage::Css;
    const QString suffix = QFileInfo(FForm->FileName).suffix();
    if (suffix.compare(QLatin1String("js"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("mjs"), Qt::CaseInsensitive) == 0)
        return TOutlineLanguage::Js;
    return TOutlineLanguage::Html;
}

void TOutlinePanel::StopReading() {
    FScan.reset();
    FGathering = false;
    FBlock = QTextBlock();
    FText.clear();
    FStarts.clear();
    FSlice.stop();
    FDelay.stop();
    FFollow.stop();
}

void TOutlinePanel::Schedule(int delayMs) {
    StopReading();
    FRead = false;
    if (!FActive || !FForm)
        return;
    FDelay.start(delayMs);
}

void TOutlinePanel::Changed(int position, int /*removed*/, int added) {
    if (!FActive || !FForm)
        return;
    if (!FRead) {
        // The reading under way has an old text: it starts again once typing pauses.
        Schedule(DelayMs);
        return;
    }
    QTextDocument* doc = FForm->Editor->document();
    const int count = doc->blockCount();
    const int last = std::max(0, doc->characterCount() - 1);
    const int first = doc->findBlock(std::clamp(position, 0, last)).blockNumber();
    const int end = doc->findBlock(std::clamp(position + added, 0, last)).blockNumber() + 1;
    const int old = static_cast<int>(FLines.BlockCount());
    const int before = end - first - (count - old);
    // Loading or replacing most of the text: read it whole, in slices.
    constexpr int kWhole = 4096;
    if (first < 0 || before < 1 || end - first > kWhole || before > kWhole) {
        Schedule(DelayMs);
        return;
    }
    FLines.Replace(static_cast<size_t>(first), static_cast<size_t>(before),
                   static_cast<size_t>(end - first));
    FFollow.start(DelayMs);
}

std::string TOutlinePanel::BlockText(const QTextBlock& block) const {
    std::string text = block.text().toStdString();
    if (block.next().isValid() && !FForm->Editor->BlockContinues(block.blockNumber()))
        text += '\n';
    return text;
}

void TOutlinePanel::Follow() {
    if (!FForm || !FRead || !FLines.Dirty())
        return;
    QTextDocument* doc = FForm->Editor->document();
    if (FLines.BlockCount() != static_cast<size_t>(doc->blockCount())) {
        Schedule(0); // lost count of the blocks: read the document whole
        return;
    }
    const double cpu = ThreadCpuMs();
    // The blocks are asked for in order: each is the one after the last.
    QTextBlock block;
    TOutlineLines::TUpdate update = FLines.Read([&](size_t n) {
        block = block.isValid() && block.blockNumber() + 1 == static_cast<int>(n)
                    ? block.next()
                    : doc->findBlockByNumber(static_cast<int>(n));
        return BlockText(block);
    });
    FModel->Apply(FLines, std::move(update));
    FLongestSliceMs = std::max(FLongestSliceMs, ThreadCpuMs() - cpu);
}

void TOutlinePanel::StartReading() {
    if (!FForm || !FActive)
        return;
    FText.clear();
    FStarts.clear();
    // Room for the longest UTF-8 form of the text, so that it never moves while it grows
    // (only the pages written to take memory).
    FText.reserve(3 * qsizetype(FForm->Editor->document()->characterCount()) + 64);
    FStarts.reserve(static_cast<size_t>(FForm->Editor->document()->blockCount()));
    FBlock = FForm->Editor->document()->begin();
    FGathering = true;
    FSlice.start(0);
}

bool TOutlinePanel::Gather(const QElapsedTimer& clock) {
    // Every edit stops the reading, so the blocks stay valid from slice to slice.
    ui::TRichEdit* editor = FForm->Editor;
    int n = 0;
    while (FBlock.isValid()) {
        FStarts.push_back(FText.size());
        FText += FBlock.text().toUtf8();
        const QTextBlock next = FBlock.next();
        if (next.isValid() && !editor->BlockContinues(FBlock.blockNumber()))
            FText += '\n';
        FBlock = next;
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
        FScan = std::make_unique<TOutlineScan>(view, Language(), 0, std::move(FStarts));
        FStarts.clear();
    }
    if (FScan && !FScan->Done())
        while (!FScan->Step(1024) && clock.elapsed() < SliceMs) {
        }
    const bool done = FScan && FScan->Done();
    FLongestSliceMs = std::max(FLongestSliceMs, ThreadCpuMs() - cpu);
    if (done)
        Publish();
    else
        FSlice.start(0);
}

void TOutlinePanel::Publish() {
    const std::string_view view(FText.constData(), static_cast<size_t>(FText.size()));
    // The list keeps its place across a refresh.
    const int scroll = FList->verticalScrollBar()->value();
    const int current = FList->currentIndex().row();
    FModel->SetLines(nullptr);
    FLines.Adopt(Language(), view, FScan->LineStarts(), *FScan);
    StopReading();
    FRead = true;
    FModel->SetLines(&FLines);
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
    const TOutlinePlace* place = FModel->PlaceAt(row);
    if (!FForm || !place)
        return;
    ui::TRichEdit* editor = FForm->Editor;
    QTextDocument* doc = editor->document();
    const QTextBlock block = doc->findBlockByNumber(static_cast<int>(place->block));
    if (!block.isValid())
        return;
    QTextCursor c(doc);
    c.setPosition(static_cast<int>(
        std::min<int64_t>(block.position() + std::min<int64_t>(place->unit, block.length() - 1),
                          doc->characterCount() - 1)));
    editor->setTextCursor(c);
    editor->centerCursor();
    if (focusDocument)
        editor->setFocus();
}

} // namespace brindle
