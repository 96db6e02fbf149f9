// SPDX-License-Identifier: GPL-3.0-or-later
// The outline panel: the headings and link targets of a page with its style and script
// elements (their selectors, functions and classes under them), the selectors and at-rules of
// a style sheet, or the functions and classes of a script, indented by level; a click puts the
// caret there. A document is read whole once, in short slices between events so that typing never
// waits for it; after that the outline follows each edit a moment after typing pauses by reading
// again only the blocks around it.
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
    // The rows are the entries of lines (nullptr: none).
    void SetLines(const TOutlineLines* lines);
    // Puts the update's rows in place of the old ones.
    void Apply(TOutlineLines& lines, TOutlineLines::TUpdate update);
    const TOutlinePlace* PlaceAt(int row) const;

private:
    const TOutlineLines* FLines = nullptr;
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
    // Reads the whole document again after delayMs.
    void Schedule(int delayMs);
    void StartReading();
    void StopReading();
    void ReadSlice();
    // Copies blocks of the document into FText until the clock passes the slice's end;
    // true once the whole text is there.
    bool Gather(const QElapsedTimer& clock);
    void Publish();
    // A change of the document's text: its blocks wait to be read again.
    void Changed(int position, int removed, int added);
    // Reads the blocks that changed.
    void Follow();
    // A block's text in UTF-8 with what joins it to the next.
    std::string BlockText(const QTextBlock& block) const;
    TOutlineLanguage Language() const;

    QPointer<TEditForm> FForm;
    bool FActive = true;
    QListView* FList;
    TOutlineModel* FModel;
    QTimer FDelay;  // waits for typing to pause, then reads the whole document
    QTimer FSlice;  // runs the next slice of reading
    QTimer FFollow; // waits for typing to pause, then reads the blocks that changed
    // The outline, once the document has been read whole (FRead).
    TOutlineLines FLines;
    bool FRead = false;
    // The text being read, as it stood when reading began: gathered block by block while
    // FGathering (the next block is FBlock, FStarts where each began), then scanned by FScan.
    QByteArray FText;
    std::vector<int64_t> FStarts;
    bool FGathering = false;
    QTextBlock FBlock;
    std::unique_ptr<TOutlineScan> FScan;
    double FLongestSliceMs = 0;
};

} // namespace brindle
