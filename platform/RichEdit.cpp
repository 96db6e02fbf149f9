// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"
#include "platform/LiveState.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace brindle::ui {

TRichEdit::TRichEdit(QWidget* parent)
    : QPlainTextEdit(parent), FLayer(std::make_unique<FormatLayer>(*this)),
      FSelAttributes(*this, true), FDefAttributes(*this, false) {
    auto* doc = new QTextDocument(this);
    auto* layout = new FormatLayout(doc, FLayer.get());
    doc->setDocumentLayout(layout);
    setDocument(doc);
    FLayout = layout;
    setTabStopDistance(48);
    FLayer->FBlocks.resize(1);
    ApplySchemePalette();
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        if (FLayer->FResetting) {
            CopyRestart();
            return;
        }
        if (!FLayer->OnContentsChange(from, removed, added)) {
            FLayer->Resync();
            LiveLinesChanged(0, 0, LineCount() - 1, true);
            CopyRestart();
        } else {
            LiveLinesChanged(FLayer->FChangedFirst, FLayer->FChangedOldLast, FLayer->FChangedLast,
                             false);
            CopyChanged(FLayer->FChangedFirst, FLayer->FChangedOldLast, FLayer->FChangedLast);
        }
        if (!FLayer->FReplaying) {
            const bool oneLine = FLayer->FChangedFirst == FLayer->FChangedLast &&
                                 FLayer->FChangedFirst == FLayer->FChangedOldLast;
            LiveRun(oneLine ? FLayer->FChangedFirst : -1);
        }
    });
    // Typing after a frame mark's stand-in must not make the typed characters stand-ins too.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        QTextCharFormat format = currentCharFormat();
        if (format.hasProperty(kFrameMarkStandIn) && !textCursor().hasSelection()) {
            format.clearProperty(kFrameMarkStandIn);
            setCurrentCharFormat(format);
        }
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FLayer->FResetting)
            return;
        if (FChangeBlock > 0)
            FChangePending = true;
        else
            emit OnChange();
    });
    InitView();
}

TRichEdit::~TRichEdit() {
    if (FFoldThread.joinable())
        FFoldThread.join();
    LiveReset();
    FCopy.reset();
    static_cast<FormatLayout*>(FLayout)->FLayer = nullptr;
    document()->disconnect(this);
    disconnect(this, &QPlainTextEdit::textChanged, this, nullptr);
}

void TRichEdit::SetLineBreakStyle(LineBreak lb) {
    FLineBreak = (lb == LineBreak::None || lb == LineBreak::ParaSep) ? LineBreak::Lf : lb;
}

// Replaces the whole text. text holds "\n" between lines; blocks (one per line, or per
// piece of a long line) their runs and breaks. Clears the undo history and the modified state.
void TRichEdit::ResetDocument(const QString& text, std::vector<LineBreak> breaks,
                              const std::vector<RtfIndexedRun>* runs,
                              const std::vector<int32_t>* fmtMap,
                              const std::vector<int32_t>* lengths, const std::vector<uint8_t>* cont,
                              bool cutIn) {
    FormatLayer& L = *FLayer;
    std::vector<int32_t> found;
    std::vector<int32_t> pieces;
    std::vector<uint8_t> foundCont;
    if (!lengths) {
        for (qsizetype at = 0;;) {
            const qsizetype nl = text.indexOf(u'\n', at);
            found.push_back(static_cast<int32_t>((nl < 0 ? text.size() : nl) - at));
            if (nl < 0)
                break;
            at = nl + 1;
        }
        lengths = &found;
        if (CutLongLines(reinterpret_cast<const char16_t*>(text.constData()), found, pieces,
                         foundCont)) {
            lengths = &pieces;
            cont = &foundCont;
        }
    }
    std::vector<BlockInfo> blocks(lengths->size());
    size_t line = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].length = (*lengths)[i];
        blocks[i].cont = cont && (*cont)[i];
        if (!blocks[i].cont) {
            blocks[i].brk = line < breaks.size() ? breaks[line] : LineBreak::None;
            ++line;
        }
    }
    blocks.back().brk = LineBreak::None;
    blocks.back().cont = false;
    setWordWrapMode(HasLongWord(text, *lengths, cont, cutIn)
                        ? QTextOption::WrapAnywhere
                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The pieces of long lines become blocks of their own: a few cuts go in one by one after
    // the text, many in a copy of it, unless the text holds them already.
    constexpr qsizetype kCutsInCopy = 64;
    const qsizetype cuts = cont ? std::count(cont->begin(), cont->end(), uint8_t(1)) : 0;
    const bool copy = cutIn || cuts > kCutsInCopy;
    QString cutText;
    if (copy && !cutIn)
        cutText = WithCuts(text, *lengths, *cont);
    const QString& shownText = copy && !cutIn ? cutText : text;

    L.FResetting = true;
    L.FHistory.Clear();
    L.FScannedAs = LiveLanguage::None;
    LiveReset();
    L.FBlocks.swap(blocks);
    L.FMap.PiecesChanged();
    std::vector<BlockInfo>().swap(blocks);
    if (runs && fmtMap)
        L.AttachRuns(*runs, *fmtMap);
    document()->setUndoRedoEnabled(false);
    // The gutter takes the width of the new line count before the text goes in: a change of
    // the viewport's width while the document is full would make a layout for every block.
    FLinesComing = static_cast<int>(std::count_if(L.FBlocks.begin(), L.FBlocks.end(),
                                                  [](const BlockInfo& b) { return !b.cont; }));
    if (!document()->isEmpty())
        document()->clear();
    UpdateGutterWidth();
    // Frame marks go in as their stand-ins, marked once the text is in place.
    std::vector<int32_t> marks; // their offsets in text
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsFrameMark(text[i].unicode()))
            marks.push_back(static_cast<int32_t>(i));
    if (!marks.empty()) {
        QString shown = shownText;
        for (QChar& ch : shown)
            if (IsFrameMark(ch.unicode()))
                ch = QChar(FrameMarkStandIn(ch.unicode()));
        setPlainText(shown);
    } else {
        setPlainText(shownText);
    }
    cutText = QString();
    if (cont) {
        QTextBlockFormat piece;
        piece.setProperty(kPieceAfterCut, true);
        if (copy) {
            QTextBlock b = document()->begin();
            for (size_t i = 0; i + 1 < L.FBlocks.size() && b.isValid(); ++i) {
                b = b.next();
                if (L.FBlocks[i].cont)
                    QTextCursor(b).setBlockFormat(piece);
            }
        } else {
            // Each cut's place in the uncut text, put in from the last.
            std::vector<int> at;
            int pos = 0;
            for (size_t i = 0; i + 1 < L.FBlocks.size(); ++i) {
                pos += L.FBlocks[i].length;
                if (L.FBlocks[i].cont)
                    at.push_back(pos);
                else
                    ++pos;
            }
            QTextCursor c(document());
            for (auto it = at.rbegin(); it != at.rend(); ++it) {
                c.setPosition(*it);
                c.insertBlock(piece);
            }
        }
    }
    if (!marks.empty()) {
        // An offset in text is a position in the document once the cuts before it, which
        // text does not hold unless cutIn, are counted.
        QTextCharFormat marked;
        marked.setProperty(kFrameMarkStandIn, true);
        QTextCursor c(document());
        int32_t textAt = 0; // of the block's start
        int docAt = 0;
        size_t k = 0;
        for (const BlockInfo& block : L.FBlocks) {
            for (; k < marks.size() && marks[k] < textAt + block.length; ++k) {
                c.setPosition(docAt + (marks[k] - textAt));
                c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                c.mergeCharFormat(marked);
            }
            textAt += block.length + (block.cont && !cutIn ? 0 : 1);
            docAt += block.length + 1;
        }
    }
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    if (L.FBlocks.size() != static_cast<size_t>(document()->blockCount()))
        L.Resync(); // cannot happen: the text has exactly these lines
    FLinesComing = 0;
    UpdateGutterWidth();
    L.FResetting = false;
    QTextCursor c(document());
    setTextCursor(c);
    viewport()->update();
    LiveLinesChanged(0, 0, LineCount() - 1, true);
    if (FLive && FLive->pass.Pending())
        FLive->timer.start(0); // once the caller has given the lines their formats
}

void TRichEdit::EndChangeBlock() {
    --FChangeBlock;
    if (FChangeBlock == 0 && FChangePending) {
        FChangePending = false;
        emit OnChange();
    }
}

QString TRichEdit::Text() const {
    QString s;
    s.reserve(document()->characterCount() + document()->blockCount());
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++n) {
        if (n > 0 && !FLayer->Continues(n - 1))
            s += QStringLiteral("\r\n");
        s += b.text();
    }
    return s;
}

// The control's text of document positions [from, to) with CR LF line breaks.
QString TRichEdit::DocText(int from, int to, bool ownBreaks) const {
    QString s;
    if (to <= from)
        return s;
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        const int a = std::max(0, from - b.position());
        const int e = std::min(b.length() - 1, to - b.position());
        if (e > a)
            s += FileText(b).mid(a, e - a);
        if (to - b.position() > b.length() - 1 && b.next().isValid()) {
            if (FLayer->Continues(b.blockNumber()))
                continue; // the line goes on in the next block
            if (!ownBreaks) {
                s += QStringLiteral("\r\n");
                continue;
            }
            const size_t n = static_cast<size_t>(b.blockNumber());
            LineBreak brk = n < blocks.size() ? blocks[n].brk : FLineBreak;
            if (brk == LineBreak::None)
                brk = FLineBreak;
            const std::u16string_view text = LineBreakText(brk);
            s += QStringView(text.data(), static_cast<qsizetype>(text.size()));
        }
    }
    return s;
}

void TRichEdit::SetText(const QString& text) {
    QString t = NormalizedPlain(text);
    const qsizetype lines = t.count(u'\n');
    ResetDocument(t, std::vector<LineBreak>(static_cast<size_t>(lines), FLineBreak));
}

void TRichEdit::SetRtf(std::string_view rtf, RawByteEncoding raw) {
    RtfIndexedContent content = ReadRtfIndexed(rtf, raw);
    NormalizeBreaks(content.text, content.runs, true);
    std::vector<int32_t> fmtMap;
    for (const TextFormat& f : content.formats)
        fmtMap.push_back(FLayer->Intern(f));
    const QString text = QString::fromStdU16String(content.text);
    const qsizetype lines = text.count(u'\n');
    ResetDocument(text, std::vector<LineBreak>(static_cast<size_t>(lines), FLineBreak),
                  &content.runs, &fmtMap);
}

int TRichEdit::TextLength() const {
    return FLayer->FMap.TextLength();
}

void TRichEdit::Clear() {
    SetText(QString());
}

int TRichEdit::LineCount() const {
    return FLayer->FMap.LineCount();
}

int TRichEdit::LineLength(int index) const {
    return FLayer->FMap.LineLength(index);
}

QString TRichEdit::Line(int index) const {
    const int first = FLayer->FMap.FirstBlockOfLine(index);
    QTextBlock b = document()->findBlockByNumber(first);
    QString s = b.text();
    for (int n = first; FLayer->Continues(n) && (b = b.next()).isValid(); ++n)
        s += b.text();
    return s;
}

bool TRichEdit::BlockContinues(int block) const {
    return FLayer->Continues(block);
}

int TRichEdit::LineStart(int index) const {
    return FLayer->FMap.LineStart(index);
}

QStringList TRichEdit::Lines() const {
    QStringList list;
    list.reserve(LineCount());
    int n = 0;
    bool joining = false;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++n) {
        if (joining)
            list.back() += b.text();
        else
            list.push_back(b.text());
        joining = FLayer->Continues(n);
    }
    return list;
}

int TRichEdit::LineFromChar(int pos) const {
    return FLayer->FMap.LineOf(pos);
}

int TRichEdit::ToDocPos(int pos) const {
    return FLayer->FMap.ToDoc(pos);
}

int TRichEdit::FromDocPos(int pos) const {
    return FLayer->FMap.FromDoc(pos);
}

void TRichEdit::ReadText(int32_t first, int32_t count, char16_t* out) const {
    // Lines longer than this are read a character at a time rather than copied whole.
    constexpr int kCopyWholeBlock = 4096;
    const QTextDocument* doc = document();
    QTextBlock block = doc->findBlock(ToDocPos(first));
    int n = block.blockNumber();
    int32_t offset = first - FromDocPos(block.position()); // within the block and its break
    int32_t done = 0;
    while (done < count && block.isValid()) {
        const int32_t length = block.length() - 1;
        if (offset < length) {
            const int32_t take = std::min(count - done, length - offset);
            if (length <= kCopyWholeBlock) {
                const QString text = block.text();
                std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()) + offset, take,
                            out + done);
            } else {
                for (int32_t i = 0; i < take; ++i)
                    out[done + i] = doc->characterAt(block.position() + offset + i).unicode();
            }
            done += take;
            offset += take;
            continue;
        }
        if (!FLayer->Continues(n)) {
            // The line break: CR at length, LF after it.
            if (offset == length && done < count) {
                out[done++] = u'\r';
                ++offset;
            }
            if (offset == length + 1 && done < count) {
                out[done++] = u'\n';
                ++offset;
            }
        }
        block = block.next();
        ++n;
        offset = 0;
    }
}

int TRichEdit::SelStart() const {
    return FromDocPos(textCursor().selectionStart());
}

void TRichEdit::SetSelStart(int pos) {
    QTextCursor c(document());
    c.setPosition(ToDocPos(pos));
    setTextCursor(c);
}

int TRichEdit::SelLength() const {
    const QTextCursor c = textCursor();
    return FromDocPos(c.selectionEnd()) - FromDocPos(c.selectionStart());
}

void TRichEdit::SetSelLength(int length) {
    SetSelection(SelStart(), length);
}

void TRichEdit::SetSelection(int start, int length) {
    QTextCursor c(document());
    const int a = ToDocPos(start);
    const int e = ToDocPos(start + std::max(0, length));
    c.setPosition(a);
    c.setPosition(std::max(a, e), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QTextCursor TRichEdit::CursorFor(int start, int length) const {
    QTextCursor c(document());
    const int a = ToDocPos(std::max(0, start));
    const int e = ToDocPos(std::max(0, start + std::max(0, length)));
    c.setPosition(a);
    c.setPosition(std::max(a, e), QTextCursor::KeepAnchor);
    return c;
}

void TRichEdit::SetMarks(int group, const QList<QTextEdit::ExtraSelection>& marks) {
    if (marks.isEmpty())
        FMarks.erase(group);
    else
        FMarks[group] = marks;
    QList<QTextEdit::ExtraSelection> all;
    for (const auto& [key, list] : FMarks)
        all += list;
    setExtraSelections(all);
}

QList<QTextEdit::ExtraSelection> TRichEdit::MarksOf(int group) const {
    const auto found = FMarks.find(group);
    return found == FMarks.end() ? QList<QTextEdit::ExtraSelection>() : found->second;
}

QString TRichEdit::SelText() const {
    const QTextCursor c = textCursor();
    return DocText(c.selectionStart(), c.selectionEnd());
}

QString TRichEdit::SelTextAsSaved() const {
    const QTextCursor c = textCursor();
    return DocText(c.selectionStart(), c.selectionEnd(), true);
}

void TRichEdit::SetSelText(const QString& text) {
    InsertPlainAtSelection(text);
}

void TRichEdit::SelectAll() {
    selectAll();
}

void TRichEdit::ClearSelection() {
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        c.removeSelectedText();
        setTextCursor(c);
    }
}

void TRichEdit::HideSelection(bool hide) {
    if (hide == FSelectionHidden)
        return;
    FSelectionHidden = hide;
    ApplySchemePalette();
}

int TRichEdit::FindText(const QString& text, int start, int length, TSearchTypes options) const {
    if (text.isEmpty() || length <= 0 || start < 0)
        return -1;
    const int from = ToDocPos(start);
    const int to = ToDocPos(start + length);
    const QString hay = DocText(from, to);
    const Qt::CaseSensitivity cs =
        (options & stMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const int base = FromDocPos(from);
    for (qsizetype i = hay.indexOf(text, 0, cs); i >= 0; i = hay.indexOf(text, i + 1, cs)) {
        if (options & stWholeWord) {
            // The characters beside the match, also outside the searched range.
            const int before = base + static_cast<int>(i) - 1;
            const int after = base + static_cast<int>(i + text.size());
            const QString b =
                before >= 0 ? DocText(ToDocPos(before), ToDocPos(before + 1)) : QString();
            const QString a = DocText(ToDocPos(after), ToDocPos(after + 1));
            if ((!b.isEmpty() && isWordChar(b.back())) || (!a.isEmpty() && isWordChar(a.front())))
                continue;
        }
        return base + static_cast<int>(i);
    }
    return -1;
}

bool TRichEdit::Modified() const {
    return document()->isModified();
}

void TRichEdit::SetModified(bool modified) {
    document()->setModified(modified);
}

void TRichEdit::Undo() {
    ReplayStep(true);
}

// Undoes or redoes a step of the text, and gives the lines it touched the formats they had
// before it or after it.
void TRichEdit::ReplayStep(bool undoing) {
    FormatLayer& L = *FLayer;
    QTextDocument* doc = document();
    const int before = doc->availableUndoSteps();
    int key = before;
    FormatHistory::Replay replay =
        undoing ? L.FHistory.Undo(before, L.FBlocks) : L.FHistory.Redo(before, L.FBlocks, &key);
    ++FChangeBlock;
    L.FReplaying = true;
    {
        const auto done = qScopeGuard([&] { L.FReplaying = false; });
        if (undoing)
            undo();
        else
            redo();
    }
    const int after = doc->availableUndoSteps();
    L.FHistory.MovedTo(after);
    if (replay.found && after != before && (undoing || after == key) &&
        static_cast<size_t>(replay.first + replay.count) <= L.FBlocks.size() &&
        static_cast<size_t>(replay.count) == replay.blocks.size()) {
        // The text lines must be the ones the formats were kept for.
        QTextBlock block = doc->findBlockByNumber(replay.first);
        bool fits = true;
        for (const BlockInfo& b : replay.blocks) {
            if (!block.isValid() || block.length() - 1 != b.length) {
                fits = false;
                break;
            }
            block = block.next();
        }
        if (fits && !replay.blocks.empty()) {
            const LiveScanState firstScan = L.FBlocks[static_cast<size_t>(replay.first)].scan;
            for (size_t i = 0; i < replay.blocks.size(); ++i) {
                BlockInfo& b = L.FBlocks[static_cast<size_t>(replay.first) + i];
                b.runs = std::move(replay.blocks[i].runs);
                b.brk = replay.blocks[i].brk;
                b.applied = false;
                b.scan = i == 0 ? firstScan : kUnknownScan;
            }
            const int last = replay.first + replay.count - 1;
            LiveLinesChanged(replay.first, last, last, false);
            viewport()->update();
        }
    }
    LiveRun(-1);
    --FChangeBlock;
    if (FChangeBlock == 0 && FChangePending) {
        FChangePending = false;
        // What the change handlers would restyle now has the formats it had.
        L.FRestylesHeld = true;
        const auto held = qScopeGuard([&] { L.FRestylesHeld = false; });
        emit OnChange();
    }
}

bool TRichEdit::CanUndo() const {
    return document()->isUndoAvailable();
}

void TRichEdit::Redo() {
    ReplayStep(false);
}

bool TRichEdit::CanRedo() const {
    return document()->isRedoAvailable();
}

void TRichEdit::ClearUndo() {
    document()->clearUndoRedoStacks();
    FLayer->FHistory.Clear();
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl with a letter edits only through the menus that carry the key: the control's own
    // bindings (Ctrl+D, Ctrl+K, Ctrl+H, Ctrl+Y, Ctrl+Z, ...) would change the text behind
    // their backs, also when the menu item is disabled. Ctrl+Alt is left alone (AltGr).
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        event->ignore();
        return;
    }
    // A line break typed in a piece of a long line is a line break of the text: it goes in
    // without the piece's mark.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && !isReadOnly() &&
        FLayer->FMap.HasCuts()) {
        QTextCursor c = textCursor();
        InsertLines(c, QStringLiteral("\n"));
        setTextCursor(c);
        ensureCursorVisible();
        event->accept();
        return;
    }
    // Shift+Return would put a line separator inside the line: make it a plain line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    // Backspace and Delete beside the break between two pieces of a long line, which is no
    // character, take the character on its other side.
    QTextCursor c = textCursor();
    if (!c.hasSelection() && FLayer->FMap.HasCuts()) {
        const int n = c.blockNumber();
        if (event->key() == Qt::Key_Backspace && c.positionInBlock() == 0 &&
            FLayer->Continues(n - 1)) {
            c.movePosition(QTextCursor::PreviousCharacter);
            setTextCursor(c);
        } else if (event->key() == Qt::Key_Delete &&
                   c.positionInBlock() == c.block().length() - 1 && FLayer->Continues(n)) {
            c.movePosition(QTextCursor::NextCharacter);
            setTextCursor(c);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TRichEdit::paintEvent(QPaintEvent* event) {
    // The caret's line has a background of its own, drawn under the text.
    if (FViewOptions.currentLine) {
        FCurrentLineRect = CurrentLineRect();
        if (FCurrentLineRect.intersects(event->rect())) {
            QPainter painter(viewport());
            painter.fillRect(
                FCurrentLineRect,
                QColor::fromRgb(SchemeOf(FScheme).Of(ColourRole::CurrentLine).background |
                                0xFF000000u));
        }
    }
    FPainting = true;
    const auto painted = qScopeGuard([this] { FPainting = false; });
    // Blocks that Qt laid out without asking the layer get their formats before they show.
    const int height = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > height)
            break;
    }
    QPlainTextEdit::paintEvent(event);
    if (FViewOptions.whiteSpace || (FAnyFolded && FViewOptions.folding))
        PaintViewMarks(event->rect());
}

} // namespace brindle::ui
