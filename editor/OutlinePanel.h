// SPDX-License-Identifier: GPL-3.0-or-later
// The outline panel: the headings and link targets of a page, or the selectors and at-rules
// of a style sheet, indented by level; a click puts the caret there. It follows the edits of
// its document a moment after typing pauses, reading the text in short slices between
// events so that typing never waits for it.
#pragma once

#include "tools/PageOutline.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QListView;

namespace brindle {

class TEditForm;

class TOutlineModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Entries with their places in the document (positions of its text, 0-based).
    void SetEntries(std::vector<TOutlineEntry> entries, std::vector<int64_t> positions);
    const std::vector<TOutlineEntry>& Entries() const { return FEntries; }
    int64_t PositionAt(int row) const;

private:
    std::vector<TOutlineEntry> FEntries;
    std::vector<int64_t> FPositions;
};

class TOutlinePanel : public QWidget {
    Q_OBJECT
public:
    explicit TOutlinePanel(QWidget* parent = nullptr);
    ~TOutlinePanel() override;

    // The document to outline (nullptr for none); read again from the start.
    void SetDocument(TEditForm* form);
    TEditForm* Document() const { return FForm; }
    // Off: no reading at all, as while the panel is hidden.
    void SetActive(bool on);

    // The rows as shown, and the list.
    QStringList Rows() const;
    QListView* List() const { return FList; }
    // True while an edit waits for its pause or a reading is under way.
    bool Busy() const;
    // How long typing must pause before the outline is read again.
    static constexpr int DelayMs = 300;
    // The longest time one slice of reading keeps the events waiting.
    static constexpr int SliceMs = 8;

    // Puts the caret of the document at the entry of row and shows it.
    void JumpToRow(int row, bool focusDocument);

    // The most processor time one slice of reading took so far, in milliseconds (for
    // measuring).
    double LongestSliceMs() const { return FLongestSliceMs; }

private:
    void Schedule(int delayMs);
    void StartReading();
    void StopReading();
    void ReadSlice();
    // Copies blocks of the document into FText until the clock passes the slice's end;
    // true once the whole text is there.
    bool Gather(const QElapsedTimer& clock);
    // Turns the entries' byte offsets into positions of the document until the clock passes
    // the slice's end; true once all are done.
    bool Map(const QElapsedTimer& clock);
    void Publish();

    QPointer<TEditForm> FForm;
    bool FActive = true;
    QListView* FList;
    TOutlineModel* FModel;
    QTimer FDelay; // waits for typing to pause
    QTimer FSlice; // runs the next slice of reading
    // The text being read, as it stood when reading began: gathered block by block while
    // FGathering (the next block is FBlock), then scanned by FScan.
    QByteArray FText;
    bool FGathering = false;
    QTextBlock FBlock;
    std::unique_ptr<TOutlineScan> FScan;
    std::vector<int64_t> FPositions; // of the entries mapped so far
    int64_t FMapByte = 0;            // where the mapping has counted to
    int64_t FMapUnits = 0;
    double FLongestSliceMs = 0;
};

} // namespace brindle
