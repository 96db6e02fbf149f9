#include "platform/RichEdit.h"

#include "core/Conversion.h"
#include "core/Streams.h"
#include "platform/Clipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <unordered_map>

namespace brindle::ui {

namespace {

// A stretch of a line in one format, reaching to the next run's start (the last one to the
// line's end). Its format index refers to FormatLayer's table; 0 is the control's defaults.
struct Run {
    int32_t start;
    int32_t fmt;
};

// What the format layer keeps for one line (one block of the text document).
struct BlockInfo {
    // Empty: the defaults throughout. Otherwise runs[0].start is 0, starts rise, neighbours
    // differ, and the last run's format is also that of the line break after the line.
    std::vector<Run> runs;
    int32_t length = 0;              // characters, without the line break
    LineBreak brk = LineBreak::None; // how the file ends this line
    bool applied = false;            // the block's QTextLayout holds these formats
};

struct TextFormatHash {
    size_t operator()(const TextFormat& f) const noexcept {
        size_t h = std::hash<std::string>()(f.fontName);
        h = h * 1000003u ^ static_cast<uint32_t>(f.sizeHalfPoints);
        h = h * 1000003u ^ f.color;
        return h ^ (f.bold ? 1u : 0u) ^ (f.italic ? 2u : 0u) ^ (f.underline ? 4u : 0u);
    }
};

int32_t FmtAt(const BlockInfo& b, int32_t offset) {
    if (b.runs.empty())
        return 0;
    auto it = std::upper_bound(b.runs.begin(), b.runs.end(), offset,
                               [](int32_t off, const Run& r) { return off < r.start; });
    return it == b.runs.begin() ? b.runs.front().fmt : std::prev(it)->fmt;
}

int32_t BreakFmt(const BlockInfo& b) {
    return b.runs.empty() ? 0 : b.runs.back().fmt;
}

// Appends run to runs keeping them normal: a run starting where the last one starts replaces
// it, one in the last one's format adds nothing.
void PushRun(std::vector<Run>& runs, Run run) {
    if (!runs.empty() && runs.back().start >= run.start) {
        runs.pop_back();
        if (!runs.empty() && runs.back().fmt == run.fmt)
            return;
    }
    if (!runs.empty() && runs.back().fmt == run.fmt)
        return;
    runs.push_back(run);
}

void FinishRuns(std::vector<Run>& runs) {
    if (runs.size() == 1 && runs.front().fmt == 0)
        runs.clear();
    else if (!runs.empty())
        runs.front().start = 0;
    runs.shrink_to_fit();
}

// Qt lays out a word too long for a line in time growing with the square of its length; a
// document holding such a word (a minified script, an inline image) wraps anywhere instead.
constexpr int32_t kLongWord = 4000;

bool HasLongWord(const QString& text, const std::vector<int32_t>& lengths) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    int32_t lineStart = 0;
    for (int32_t length : lengths) {
        if (length > kLongWord) {
            int32_t run = 0;
            for (int32_t i = lineStart; i < lineStart + length; ++i) {
                run = (p[i] == u' ' || p[i] == u'\t') ? 0 : run + 1;
                if (run > kLongWord)
                    return true;
            }
        }
        lineStart += length + 1;
    }
    return false;
}

// Cuts runs over a text into the runs of its lines, which have the given lengths and a "\n"
// after each but the last; the run at a line's end colours its line break. Formats stay as
// the runs give them.
std::vector<std::vector<Run>> RunsByLine(const std::vector<RtfIndexedRun>& runs,
                                         const std::vector<int32_t>& lengths) {
    std::vector<std::vector<Run>> lines(lengths.size());
    if (runs.empty())
        return lines;
    int32_t lineStart = 0;
    size_t run = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int32_t end = lineStart + lengths[i];
        while (run + 1 < runs.size() && runs[run + 1].start <= lineStart)
            ++run;
        for (size_t r = run; r < runs.size() && runs[r].start <= end; ++r)
            PushRun(lines[i], Run{std::max(runs[r].start, lineStart) - lineStart, runs[r].format});
        lineStart = end + 1;
    }
    return lines;
}

// Replaces each "\r\n" by "\n" and each other CR and U+2029 (and U+2028 when lineSeparators)
// by "\n", keeping runs on the characters they covered.
void NormalizeBreaks(std::u16string& text, std::vector<RtfIndexedRun>& runs, bool lineSeparators) {
    auto isBreak = [lineSeparators](char16_t ch) {
        return ch == u'\r' || ch == 0x2029 || (ch == 0x2028 && lineSeparators);
    };
    if (std::none_of(text.begin(), text.end(), isBreak))
        return;
    size_t w = 0;
    size_t r = 0;
    size_t run = 0;
    const size_t n = text.size();
    for (; r < n; ++r) {
        while (run < runs.size() && static_cast<size_t>(runs[run].start) == r) {
            runs[run].start = static_cast<int32_t>(w);
            ++run;
        }
        char16_t ch = text[r];
        if (ch == u'\r') {
            if (r + 1 < n && text[r + 1] == u'\n')
                continue;
            ch = u'\n';
        } else if (ch == 0x2029 || (ch == 0x2028 && lineSeparators)) {
            ch = u'\n';
        }
        text[w++] = ch;
    }
    for (; run < runs.size(); ++run)
        runs[run].start = static_cast<int32_t>(std::min<size_t>(w, runs[run].start));
    text.resize(w);
    // Runs that lost all their characters.
    std::vector<RtfIndexedRun> kept;
    kept.reserve(runs.size());
    for (const RtfIndexedRun& x : runs) {
        if (!kept.empty() && kept.back().start == x.start)
            kept.pop_back();
        if (!kept.empty() && kept.back().format == x.format)
            continue;
        kept.push_back(x);
    }
    runs.swap(kept);
}

QString NormalizedPlain(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& ch : text)
        if (ch == u'\r' || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = u'\n';
    return text;
}

qint64 RealWrite(QIODevice& file, const char* data, qint64 size) {
    return file.write(data, size);
}

detail::SaveWriter gSaveWriter = &RealWrite;

} // namespace

void detail::SetSaveWriter(SaveWriter writer) {
    gSaveWriter = writer ? writer : &RealWrite;
}

// ----------------------------------------------------------------------------------------

// The formats beside the text: a table of the distinct formats, and for each line its runs.
class FormatLayer {
public:
    explicit FormatLayer(TRichEdit& owner) : FOwner(owner) {
        FFormats.emplace_back(); // 0: the control's defaults, read from the widget
        FCharFormats.emplace_back();
    }

    QTextDocument* Doc() const { return FOwner.document(); }

    TextFormat DefaultFormat() const {
        TextFormat f;
        const QFont font = FOwner.font();
        f.fontName = font.family().toStdString();
        const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
        f.sizeHalfPoints = static_cast<int32_t>(pt * 2 + 0.5);
        f.bold = font.bold();
        f.italic = font.italic();
        f.underline = font.underline();
        f.color = FOwner.palette().color(QPalette::Text).rgb() & 0xFFFFFF;
        return f;
    }

    TextFormat FormatOf(int32_t id) const {
        return id == 0 ? DefaultFormat() : FFormats[static_cast<size_t>(id)];
    }

    int32_t Intern(const TextFormat& f) {
        if (f == DefaultFormat())
            return 0;
        auto [it, inserted] = FIndex.try_emplace(f, static_cast<int32_t>(FFormats.size()));
        if (inserted) {
            FFormats.push_back(f);
            FCharFormats.emplace_back();
        }
        return it->second;
    }

    const QTextCharFormat& CharFormat(int32_t id) {
        QTextCharFormat& cf = FCharFormats[static_cast<size_t>(id)];
        if (!cf.isValid() || cf.propertyCount() == 0) {
            const TextFormat& f = FFormats[static_cast<size_t>(id)];
            if (!f.fontName.empty())
                cf.setFontFamilies(QStringList{QString::fromStdString(f.fontName)});
            cf.setFontPointSize(f.sizeHalfPoints / 2.0);
            cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(f.italic);
            cf.setFontUnderline(f.underline);
            cf.setForeground(QColor::fromRgb(f.color | 0xFF000000u));
        }
        return cf;
    }

    QList<QTextLayout::FormatRange> Ranges(const BlockInfo& b) {
        QList<QTextLayout::FormatRange> list;
        const size_t n = b.runs.size();
        for (size_t i = 0; i < n; ++i) {
            const Run& r = b.runs[i];
            const int32_t end = i + 1 < n ? b.runs[i + 1].start : b.length;
            if (r.fmt == 0 || end <= r.start)
                continue;
            QTextLayout::FormatRange range;
            range.start = r.start;
            range.length = end - r.start;
            range.format = CharFormat(r.fmt);
            list.push_back(range);
        }
        return list;
    }

    // Gives the block's layout its formats if it lacks them. Called before Qt lays a block
    // out, and before painting.
    void EnsureApplied(const QTextBlock& block) {
        if (FResetting)
            return;
        const int n = block.blockNumber();
        if (n < 0 || static_cast<size_t>(n) >= FBlocks.size())
            return;
        BlockInfo& b = FBlocks[static_cast<size_t>(n)];
        if (b.applied || b.length != block.length() - 1)
            return;
        if (b.runs.empty() && block.layout()->formats().isEmpty()) {
            b.applied = true;
            return;
        }
        b.applied = true;
        block.layout()->setFormats(Ranges(b));
        // Setting formats leaves a pending change on the document that the next edit would
        // report as its own; marking the block dirty settles it now.
        Doc()->markContentsDirty(block.position(), block.length());
    }

    // Re-sends the formats of the blocks [first, last] that are laid out, after their runs
    // changed, and has Qt lay them out again.
    void Reapply(int first, int last) {
        QTextBlock block = Doc()->findBlockByNumber(first);
        int from = -1;
        int to = -1;
        for (int n = first; n <= last && block.isValid(); ++n, block = block.next()) {
            BlockInfo& b = FBlocks[static_cast<size_t>(n)];
            if (!b.applied)
                continue; // never laid out: it gets its formats when it is
            block.layout()->setFormats(Ranges(b));
            if (from < 0)
                from = block.position();
            to = block.position() + block.length();
        }
        if (from >= 0)
            Doc()->markContentsDirty(from, to - from);
    }

    // Keeps the runs in step with an edit of the text: [from, from + removed) of the old text
    // became [from, from + added). The new characters take the format of the one before.
    bool OnContentsChange(int from, int removed, int added) {
        QTextDocument* doc = Doc();
        const int total = doc->characterCount();
        if (from + added > total - 1) {
            // A change reaching the end of the document counts its final separator too.
            const int excess = from + added - (total - 1);
            added -= excess;
            removed -= excess;
        }
        if (from < 0 || removed < 0 || added < 0 || FBlocks.empty())
            return false;
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock lastNew = doc->findBlock(from + added);
        if (!first.isValid() || !lastNew.isValid())
            return false;
        const int f = first.blockNumber();
        const int nL = lastNew.blockNumber();
        const int oldCount = static_cast<int>(FBlocks.size());
        const int oL = nL - (doc->blockCount() - oldCount);
        if (f >= oldCount || oL < f || oL >= oldCount)
            return false;
        const int blockStart = first.position();
        const int headLen = from - blockStart;
        int64_t oldStart = blockStart;
        for (int k = f; k < oL; ++k)
            oldStart += FBlocks[static_cast<size_t>(k)].length + 1;
        const int64_t tailOff = static_cast<int64_t>(from) + removed - oldStart;
        const BlockInfo& oldFirst = FBlocks[static_cast<size_t>(f)];
        const BlockInfo& oldLast = FBlocks[static_cast<size_t>(oL)];
        if (headLen < 0 || headLen > oldFirst.length || tailOff < 0 || tailOff > oldLast.length ||
            (f == oL && tailOff < headLen))
            return false;

        int32_t insFmt;
        if (headLen > 0)
            insFmt = FmtAt(oldFirst, headLen - 1);
        else if (f > 0)
            insFmt = BreakFmt(FBlocks[static_cast<size_t>(f - 1)]);
        else
            insFmt = FmtAt(oldLast, static_cast<int32_t>(tailOff));

        std::vector<BlockInfo> fresh(static_cast<size_t>(nL - f + 1));
        // Head: what stays of the first line before the change.
        std::vector<Run>& headRuns = fresh.front().runs;
        for (const Run& r : oldFirst.runs) {
            if (r.start >= headLen)
                break;
            PushRun(headRuns, r);
        }
        if (headLen > 0 && headRuns.empty())
            PushRun(headRuns, Run{0, 0});
        // The inserted characters.
        if (added > 0 || f != nL)
            PushRun(headRuns, Run{headLen, insFmt});
        for (int k = f + 1; k <= nL; ++k)
            fresh[static_cast<size_t>(k - f)].runs.push_back(Run{0, insFmt});
        // Tail: what stays of the old last line after the change.
        const int32_t tailAt = from + added - lastNew.position();
        std::vector<Run>& tailRuns = fresh.back().runs;
        PushRun(tailRuns, Run{tailAt, FmtAt(oldLast, static_cast<int32_t>(tailOff))});
        for (const Run& r : oldLast.runs)
            if (r.start > tailOff)
                PushRun(tailRuns, Run{static_cast<int32_t>(r.start - tailOff + tailAt), r.fmt});

        QTextBlock block = first;
        for (size_t i = 0; i < fresh.size(); ++i, block = block.next()) {
            BlockInfo& b = fresh[i];
            b.length = block.length() - 1;
            b.brk = i + 1 < fresh.size() ? FOwner.FLineBreak : oldLast.brk;
            // Runs past the end can only come from a change Qt reported loosely.
            while (!b.runs.empty() && b.runs.back().start > b.length)
                b.runs.pop_back();
            FinishRuns(b.runs);
        }

        // Put the new blocks in place of the old ones, shifting the rest once.
        const size_t oldN = static_cast<size_t>(oL - f + 1);
        const size_t newN = fresh.size();
        const size_t common = std::min(oldN, newN);
        auto at = FBlocks.begin() + f;
        std::move(fresh.begin(), fresh.begin() + static_cast<ptrdiff_t>(common), at);
        if (oldN > newN)
            FBlocks.erase(at + static_cast<ptrdiff_t>(common), at + static_cast<ptrdiff_t>(oldN));
        else if (newN > oldN)
            FBlocks.insert(at + static_cast<ptrdiff_t>(common),
                           std::make_move_iterator(fresh.begin() + static_cast<ptrdiff_t>(common)),
                           std::make_move_iterator(fresh.end()));

        if (f == nL && f == oL) {
            // Qt lays this one block out straight after the change.
            BlockInfo& b = FBlocks[static_cast<size_t>(f)];
            if (b.runs.empty() && first.layout()->formats().isEmpty()) {
                b.applied = true;
            } else {
                first.layout()->setFormats(Ranges(b));
                b.applied = true;
            }
        }
        return true;
    }

    // Gives the lines the runs of an RTF document's text, whose "\n" are the line breaks.
    void AttachRuns(const std::vector<RtfIndexedRun>& runs, const std::vector<int32_t>& fmtMap) {
        if (runs.empty())
            return;
        int32_t lineStart = 0;
        size_t run = 0;
        for (BlockInfo& b : FBlocks) {
            const int32_t end = lineStart + b.length;
            // Runs reaching into [lineStart, end]; the one at `end` colours the line break.
            while (run + 1 < runs.size() && runs[run + 1].start <= lineStart)
                ++run;
            b.runs.clear();
            for (size_t r = run; r < runs.size() && runs[r].start <= end; ++r) {
                const int32_t s = std::max(runs[r].start, lineStart) - lineStart;
                PushRun(b.runs, Run{s, fmtMap[static_cast<size_t>(runs[r].format)]});
            }
            FinishRuns(b.runs);
            b.applied = false;
            lineStart = end + 1;
        }
    }

    // Rebuilds the runs from the text alone, every character in the default format; the way
    // back to a consistent state should an edit ever be reported in a way not understood.
    void Resync() {
        QTextDocument* doc = Doc();
        std::vector<BlockInfo> blocks(static_cast<size_t>(doc->blockCount()));
        size_t i = 0;
        for (QTextBlock b = doc->begin(); b.isValid() && i < blocks.size(); b = b.next(), ++i) {
            blocks[i].length = b.length() - 1;
            blocks[i].brk = b.next().isValid() ? FOwner.FLineBreak : LineBreak::None;
            if (i < FBlocks.size())
                blocks[i].brk = FBlocks[i].brk;
        }
        if (!blocks.empty())
            blocks.back().brk = LineBreak::None;
        FBlocks.swap(blocks);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (!b.layout()->formats().isEmpty())
                b.layout()->clearFormats();
        doc->markContentsDirty(0, doc->characterCount());
    }

    // Changes the formats of document positions [from, to): to fmt, or to the parts of
    // format named by parts on top of each character's own.
    void Restyle(int from, int to, const TextFormat* format, unsigned parts, int32_t fmt) {
        QTextDocument* doc = Doc();
        to = std::min(to, doc->characterCount() - 1);
        if (from < 0)
            from = 0;
        if (to <= from)
            return;
        QTextBlock block = doc->findBlock(from);
        const int firstN = block.blockNumber();
        int n = firstN;
        std::unordered_map<int32_t, int32_t> merged;
        for (; block.isValid() && block.position() < to; block = block.next(), ++n) {
            if (static_cast<size_t>(n) >= FBlocks.size())
                break;
            BlockInfo& b = FBlocks[static_cast<size_t>(n)];
            // The range within the line; its end may take in the line break.
            const int32_t a = std::max(0, from - block.position());
            const int32_t e = std::min(b.length + 1, to - block.position());
            if (e <= a)
                continue;
            std::vector<Run> out;
            out.reserve(b.runs.size() + 2);
            const std::vector<Run> old = b.runs.empty() ? std::vector<Run>{Run{0, 0}} : b.runs;
            auto newFmt = [&](int32_t oldFmt) {
                if (!format)
                    return fmt;
                auto [it, inserted] = merged.try_emplace(oldFmt, 0);
                if (inserted) {
                    TextFormat t = FormatOf(oldFmt);
                    if (parts & fpName)
                        t.fontName = format->fontName;
                    if (parts & fpSize)
                        t.sizeHalfPoints = format->sizeHalfPoints;
                    if (parts & fpStyle) {
                        t.bold = format->bold;
                        t.italic = format->italic;
                        t.underline = format->underline;
                    }
                    if (parts & fpColor)
                        t.color = format->color;
                    it->second = Intern(t);
                }
                return it->second;
            };
            for (size_t i = 0; i < old.size(); ++i) {
                const int32_t rs = old[i].start;
                const int32_t re = i + 1 < old.size() ? old[i + 1].start : b.length + 1;
                // Up to three pieces: before a, inside [a, e), after e.
                if (rs < a)
                    PushRun(out, Run{rs, old[i].fmt});
                const int32_t is = std::max(rs, a);
                const int32_t ie = std::min(re, e);
                if (is < ie)
                    PushRun(out, Run{is, newFmt(old[i].fmt)});
                if (re > e && std::max(rs, e) < re)
                    PushRun(out, Run{std::max(rs, e), old[i].fmt});
            }
            FinishRuns(out);
            b.runs.swap(out);
        }
        Reapply(firstN, n - 1);
    }

    TRichEdit& FOwner;
    std::vector<BlockInfo> FBlocks;
    std::vector<TextFormat> FFormats;
    std::vector<QTextCharFormat> FCharFormats;
    std::unordered_map<TextFormat, int32_t, TextFormatHash> FIndex;
    bool FResetting = false;
};

namespace {

// The document layout that lets the format layer put formats on a block before Qt lays it out.
class FormatLayout : public QPlainTextDocumentLayout {
public:
    FormatLayout(QTextDocument* doc, FormatLayer* layer)
        : QPlainTextDocumentLayout(doc), FLayer(layer) {}
    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (FLayer && block.isValid())
            FLayer->EnsureApplied(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    FormatLayer* FLayer;
};

} // namespace

// ----------------------------------------------------------------------------------------
// TTextAttributes

QString TTextAttributes::Name() const {
    return QString::fromStdString(Format().fontName);
}
void TTextAttributes::SetName(const QString& name) {
    TextFormat f;
    f.fontName = name.toStdString();
    FOwner.ApplyAttributes(FSelection, f, fpName);
}
int TTextAttributes::Size() const {
    return Format().sizeHalfPoints / 2;
}
void TTextAttributes::SetSize(int points) {
    TextFormat f;
    f.sizeHalfPoints = points * 2;
    FOwner.ApplyAttributes(FSelection, f, fpSize);
}
TFontStyles TTextAttributes::Style() const {
    const TextFormat f = Format();
    return (f.bold ? fsBold : 0u) | (f.italic ? fsItalic : 0u) | (f.underline ? fsUnderline : 0u);
}
void TTextAttributes::SetStyle(TFontStyles style) {
    TextFormat f;
    f.bold = style & fsBold;
    f.italic = style & fsItalic;
    f.underline = style & fsUnderline;
    FOwner.ApplyAttributes(FSelection, f, fpStyle);
}
QColor TTextAttributes::Color() const {
    return QColor::fromRgb(Format().color | 0xFF000000u);
}
void TTextAttributes::SetColor(const QColor& color) {
    TextFormat f;
    f.color = color.rgb() & 0xFFFFFF;
    FOwner.ApplyAttributes(FSelection, f, fpColor);
}
TextFormat TTextAttributes::Format() const {
    if (!FSelection)
        return FOwner.FLayer->DefaultFormat();
    QTextCursor c = FOwner.textCursor();
    int pos = c.selectionStart();
    if (!c.hasSelection() && pos > 0)
        --pos; // the character before the caret
    return FOwner.FLayer->FormatOf(FOwner.DocFormatAt(pos));
}
void TTextAttributes::SetFormat(const TextFormat& format) {
    FOwner.ApplyAttributes(FSelection, format, fpAll);
}
void TTextAttributes::Assign(const TTextAttributes& other) {
    if (FSelection && !other.FSelection) {
        // The defaults as such: such text follows later changes of the defaults.
        QTextCursor c = FOwner.textCursor();
        FOwner.FLayer->Restyle(c.selectionStart(), c.selectionEnd(), nullptr, 0, 0);
        return;
    }
    SetFormat(other.Format());
}

// ----------------------------------------------------------------------------------------
// TRichEdit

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
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        if (FLayer->FResetting)
            return;
        if (!FLayer->OnContentsChange(from, removed, added))
            FLayer->Resync();
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FLayer->FResetting)
            return;
        if (FChangeBlock > 0)
            FChangePending = true;
        else
            emit OnChange();
    });
}

TRichEdit::~TRichEdit() {
    static_cast<FormatLayout*>(FLayout)->FLayer = nullptr;
    document()->disconnect(this);
    disconnect(this, &QPlainTextEdit::textChanged, this, nullptr);
}

void TRichEdit::SetLineBreakStyle(LineBreak lb) {
    FLineBreak = (lb == LineBreak::None || lb == LineBreak::ParaSep) ? LineBreak::Lf : lb;
}

// Replaces the whole text. text holds "\n" between lines; blocks (one per line) their runs
// and breaks. Clears the undo history and the modified state.
void TRichEdit::ResetDocument(const QString& text, std::vector<LineBreak> breaks,
                              const std::vector<RtfIndexedRun>* runs,
                              const std::vector<int32_t>* fmtMap,
                              const std::vector<int32_t>* lengths) {
    FormatLayer& L = *FLayer;
    std::vector<int32_t> found;
    if (!lengths) {
        for (qsizetype at = 0;;) {
            const qsizetype nl = text.indexOf(u'\n', at);
            found.push_back(static_cast<int32_t>((nl < 0 ? text.size() : nl) - at));
            if (nl < 0)
                break;
            at = nl + 1;
        }
        lengths = &found;
    }
    std::vector<BlockInfo> blocks(lengths->size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].length = (*lengths)[i];
        blocks[i].brk = i < breaks.size() ? breaks[i] : LineBreak::None;
    }
    blocks.back().brk = LineBreak::None;
    setWordWrapMode(HasLongWord(text, *lengths) ? QTextOption::WrapAnywhere
                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);

    L.FResetting = true;
    L.FBlocks.swap(blocks);
    std::vector<BlockInfo>().swap(blocks);
    if (runs && fmtMap)
        L.AttachRuns(*runs, *fmtMap);
    document()->setUndoRedoEnabled(false);
    setPlainText(text);
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    if (L.FBlocks.size() != static_cast<size_t>(document()->blockCount()))
        L.Resync(); // cannot happen: the text has exactly these lines
    L.FResetting = false;
    QTextCursor c(document());
    setTextCursor(c);
    viewport()->update();
}

void TRichEdit::LoadFromFile(const QString& fileName) {
    FLastLoadColoured = false;
    FLastLoadNote.clear();
    std::string bytes;
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            Clear();
            throw ERichEditError(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                     .toStdString());
        }
        const qint64 size = file.size();
        if (size >= INT32_MAX / 2) {
            Clear();
            throw ERichEditError(QStringLiteral("\"%1\" is too large to edit.")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .toStdString());
        }
        bytes.resize(static_cast<size_t>(size));
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, size - got);
            if (n <= 0)
                break;
            got += n;
        }
        if (got < size || file.error() != QFileDevice::NoError) {
            Clear();
            throw ERichEditError(QStringLiteral("Cannot read file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                     .toStdString());
        }
        // A file that grew while it was read: take the rest too.
        char more[65536];
        for (qint64 n; (n = file.read(more, sizeof more)) > 0;)
            bytes.append(more, static_cast<size_t>(n));
    }
    if (std::memchr(bytes.data(), 0, bytes.size())) {
        Clear();
        throw ENotTextError(QStringLiteral("%1 contains NUL bytes and cannot be edited as text")
                                .arg(QDir::toNativeSeparators(fileName))
                                .toStdString());
    }

    const TextEncoding encoding = DetectEncoding(bytes);
    const std::string_view body = std::string_view(bytes).substr(EncodingPrefixLength(encoding));

    // Colours from the conversion registered for the extension. The conversion runs on a
    // thread of its own while the text is decoded and Qt takes it in; its RTF is then read
    // and checked against the decoded text, and cut into the runs of each line.
    TConversionClass conversion;
    if (!FPlainText)
        conversion = FindConversionFormat(QFile::encodeName(fileName).toStdString());
    QString text;
    std::vector<int32_t> lengths; // of the lines
    std::vector<std::vector<Run>> lineRuns;
    std::vector<TextFormat> formats;
    bool matches = false;
    bool gotRtf = false;
    QString failure;
    {
        std::promise<bool> textReady;
        std::future<bool> textReadyLater = textReady.get_future();
        std::jthread worker;
        if (conversion) {
            worker = std::jthread([&, encoding] {
                try {
                    const Converted converted = Convert(conversion, bytes);
                    const std::string_view rtf(converted.data.get(), converted.size);
                    if (!textReadyLater.get() || !rtf.starts_with("{\\rtf"))
                        return;
                    const std::u16string_view expected(
                        reinterpret_cast<const char16_t*>(text.constData()),
                        static_cast<size_t>(text.size()));
                    RtfIndexedContent content = CheckRtfText(
                        rtf,
                        encoding == TextEncoding::Windows1252 ? RawByteEncoding::Windows1252
                                                              : RawByteEncoding::Utf8,
                        expected, encoding == TextEncoding::Utf8Bom, matches);
                    gotRtf = true;
                    if (!matches)
                        return;
                    lineRuns = RunsByLine(content.runs, lengths);
                    formats = std::move(content.formats);
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                } catch (...) {
                    failure = QStringLiteral("The conversion failed");
                }
            });
        }
        // However this block is left, the thread is not kept waiting.
        bool released = false;
        auto release = [&](bool ready) {
            if (!released) {
                released = true;
                textReady.set_value(ready);
            }
        };
        struct Guard {
            std::function<void()> onExit;
            ~Guard() { onExit(); }
        } guard{[&] { release(false); }};

        // Decode, then turn every line break into "\n", noting how the file wrote it.
        text.resize(static_cast<qsizetype>(body.size()));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const size_t decoded = DecodeText(body, encoding, out);
        std::vector<LineBreak> breaks;
        size_t w = 0;
        size_t r = 0;
        size_t lineStart = 0;
        while (r < decoded) {
            // A stretch without line breaks, moved down over the CRs dropped before it.
            const size_t s = r;
            while (r < decoded &&
                   (out[r] > u'\r' ? out[r] != 0x2029 : out[r] != u'\n' && out[r] != u'\r'))
                ++r;
            if (w != s)
                std::memmove(out + w, out + s, (r - s) * sizeof(char16_t));
            w += r - s;
            if (r >= decoded)
                break;
            const char16_t ch = out[r++];
            if (ch == u'\n') {
                breaks.push_back(LineBreak::Lf);
            } else if (ch == u'\r') {
                if (r < decoded && out[r] == u'\n') {
                    ++r;
                    breaks.push_back(LineBreak::CrLf);
                } else {
                    breaks.push_back(LineBreak::Cr);
                }
            } else {
                breaks.push_back(LineBreak::ParaSep);
            }
            lengths.push_back(static_cast<int32_t>(w - lineStart));
            out[w++] = u'\n';
            lineStart = w;
        }
        lengths.push_back(static_cast<int32_t>(w - lineStart));
        text.resize(static_cast<qsizetype>(w));
        // From here on the text is only read, here and by the thread.
        release(true);
        if (!worker.joinable())
            std::string().swap(bytes); // the file's bytes are no longer needed

        FEncoding = encoding;
        FLineBreak = LineBreak::Lf;
        for (LineBreak b : breaks)
            if (b == LineBreak::Lf || b == LineBreak::CrLf || b == LineBreak::Cr) {
                FLineBreak = b;
                break;
            }
        ResetDocument(text, std::move(breaks), nullptr, nullptr, &lengths);
    }
    const bool coloured = gotRtf && matches && lineRuns.size() == FLayer->FBlocks.size();
    if (coloured) {
        std::vector<int32_t> fmtMap;
        fmtMap.reserve(formats.size());
        for (const TextFormat& f : formats)
            fmtMap.push_back(FLayer->Intern(f));
        for (size_t i = 0; i < lineRuns.size(); ++i) {
            BlockInfo& b = FLayer->FBlocks[i];
            b.runs = std::move(lineRuns[i]);
            for (Run& run : b.runs)
                run.fmt = fmtMap[static_cast<size_t>(run.fmt)];
            if (b.runs.size() == 1 && b.runs.front().fmt == 0)
                b.runs.clear();
            b.applied = false;
        }
        viewport()->update();
    } else if (gotRtf) {
        FLastLoadNote = QStringLiteral("Colours do not match the text");
    } else {
        FLastLoadNote = failure;
    }
    FLastLoadColoured = coloured;
}

// Runs a conversion over a file's bytes and returns what it hands out.
TRichEdit::Converted
TRichEdit::Convert(const std::function<std::unique_ptr<TConversion>()>& conversion,
                   std::string_view bytes) {
    // Room for what HTML usually grows to; pages of it never written are never touched.
    Converted out;
    size_t capacity = bytes.size() * 2 + (1 << 16);
    out.data.reset(new char[capacity]);
    std::unique_ptr<TConversion> conv = conversion();
    TViewStream stream(bytes);
    for (;;) {
        if (capacity - out.size < (1 << 16)) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), out.data.get(), out.size);
            out.data = std::move(bigger);
            capacity *= 2;
        }
        const size_t ask = std::min<size_t>(capacity - out.size, INT32_MAX);
        const int32_t got =
            conv->ConvertReadStream(stream, out.data.get() + out.size, static_cast<int32_t>(ask));
        if (got <= 0)
            break;
        out.size += static_cast<size_t>(got);
    }
    return out;
}

TSaveResult TRichEdit::SaveToFile(const QString& fileName) {
    TSaveResult result;
    const std::string bytes = EncodedText(&result);

    // A symbolic link stays a link: its target is what gets replaced.
    QString target = fileName;
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QFileInfo targetInfo(target);
    auto fail = [&](const QString& why) {
        throw ERichEditError(QStringLiteral("Cannot save \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(fileName), why)
                                 .toStdString());
    };
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    if (targetInfo.exists())
        file.setPermissions(targetInfo.permissions());
    const char* p = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 chunk = std::min<qint64>(left, 1 << 20);
        const qint64 written = gSaveWriter(file, p, chunk);
        if (written != chunk) {
            const QString why = file.errorString();
            file.cancelWriting();
            fail(written < 0 || why.isEmpty() || file.error() == QFileDevice::NoError
                     ? QStringLiteral("The file could not be written completely.")
                     : why);
        }
        p += chunk;
        left -= chunk;
    }
    if (!file.commit())
        fail(file.errorString());
    if (result.switchedToUtf8)
        FEncoding = TextEncoding::Utf8;
    return result;
}

// The file's bytes for the document: its encoding, each line's own break.
std::string TRichEdit::EncodedText(TSaveResult* result) const {
    auto encodeAll = [this](TextEncoding encoding, std::string& out) {
        out.clear();
        if (encoding == TextEncoding::Utf8Bom)
            out = "\xEF\xBB\xBF";
        const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
        size_t i = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
            const QString line = b.text();
            if (!EncodeText(std::u16string_view(reinterpret_cast<const char16_t*>(line.constData()),
                                                static_cast<size_t>(line.size())),
                            encoding, out))
                return false;
            LineBreak brk = i < blocks.size() ? blocks[i].brk : FLineBreak;
            if (!b.next().isValid())
                brk = LineBreak::None;
            else if (brk == LineBreak::None)
                brk = FLineBreak;
            if (!EncodeText(LineBreakText(brk), encoding, out))
                return false;
        }
        return true;
    };
    std::string bytes;
    bytes.reserve(static_cast<size_t>(document()->characterCount()) + 16);
    if (!encodeAll(FEncoding, bytes)) {
        encodeAll(TextEncoding::Utf8, bytes);
        if (result) {
            result->switchedToUtf8 = true;
            result->notice = QStringLiteral(
                "The document holds characters that Windows-1252 cannot store, so it was "
                "saved in UTF-8.");
        }
    }
    return bytes;
}

QString TRichEdit::Text() const {
    QString s;
    s.reserve(document()->characterCount() + document()->blockCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            s += QStringLiteral("\r\n");
        s += b.text();
    }
    return s;
}

// The control's text of document positions [from, to) with CR LF line breaks.
QString TRichEdit::DocText(int from, int to) const {
    QString s;
    if (to <= from)
        return s;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        const int a = std::max(0, from - b.position());
        const int e = std::min(b.length() - 1, to - b.position());
        if (e > a)
            s += b.text().mid(a, e - a);
        if (to - b.position() > b.length() - 1 && b.next().isValid())
            s += QStringLiteral("\r\n");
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
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

void TRichEdit::Clear() {
    SetText(QString());
}

int TRichEdit::LineCount() const {
    return document()->blockCount();
}

QString TRichEdit::Line(int index) const {
    return document()->findBlockByNumber(index).text();
}

QStringList TRichEdit::Lines() const {
    QStringList list;
    list.reserve(document()->blockCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        list.push_back(b.text());
    return list;
}

int TRichEdit::LineFromChar(int pos) const {
    return document()->findBlock(ToDocPos(pos)).blockNumber();
}

int TRichEdit::ToDocPos(int pos) const {
    if (pos <= 0)
        return 0;
    const QTextDocument* doc = document();
    // The line k whose control start (its document start plus k, for the LFs before it) is
    // the last at or before pos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int offset = std::min(pos - lo - b.position(), b.length() - 1);
    return b.position() + offset;
}

int TRichEdit::FromDocPos(int pos) const {
    const QTextBlock b = document()->findBlock(pos);
    return pos + (b.isValid() ? b.blockNumber() : document()->blockCount() - 1);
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

QString TRichEdit::SelText() const {
    const QTextCursor c = textCursor();
    return DocText(c.selectionStart(), c.selectionEnd());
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
    if (hide) {
        FSavedPalette = palette();
        QPalette p = FSavedPalette;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Highlight, p.color(group, QPalette::Base));
            p.setColor(group, QPalette::HighlightedText, p.color(group, QPalette::Text));
        }
        setPalette(p);
    } else {
        setPalette(FSavedPalette);
    }
}

int32_t TRichEdit::DocFormatAt(int docPos) const {
    const QTextBlock b = document()->findBlock(docPos);
    if (!b.isValid())
        return 0;
    const size_t n = static_cast<size_t>(b.blockNumber());
    if (n >= FLayer->FBlocks.size())
        return 0;
    return FmtAt(FLayer->FBlocks[n], docPos - b.position());
}

void TRichEdit::ApplyAttributes(bool selection, const TextFormat& format, unsigned parts) {
    if (selection) {
        const QTextCursor c = textCursor();
        FLayer->Restyle(c.selectionStart(), c.selectionEnd(), &format, parts, 0);
        return;
    }
    // The defaults are the widget's font and text colour.
    QFont f = font();
    if (parts & fpName)
        f.setFamilies(QStringList{QString::fromStdString(format.fontName)});
    if (parts & fpSize)
        f.setPointSizeF(format.sizeHalfPoints / 2.0);
    if (parts & fpStyle) {
        f.setBold(format.bold);
        f.setItalic(format.italic);
        f.setUnderline(format.underline);
    }
    if (parts & (fpName | fpSize | fpStyle))
        setFont(f);
    if (parts & fpColor) {
        QPalette p = palette();
        p.setColor(QPalette::Text, QColor::fromRgb(format.color | 0xFF000000u));
        setPalette(p);
    }
}

void TRichEdit::RestyleRange(int start, int length, const TextFormat& format, unsigned parts) {
    if (length <= 0)
        return;
    const int from = ToDocPos(start);
    const int to = ToDocPos(start + length);
    if ((parts & fpAll) == fpAll)
        FLayer->Restyle(from, to, nullptr, 0, FLayer->Intern(format));
    else
        FLayer->Restyle(from, to, &format, parts, 0);
}

TextFormat TRichEdit::FormatAt(int pos) const {
    return FLayer->FormatOf(DocFormatAt(ToDocPos(pos)));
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
    undo();
}

bool TRichEdit::CanUndo() const {
    return document()->isUndoAvailable();
}

void TRichEdit::ClearUndo() {
    document()->clearUndoRedoStacks();
}

void TRichEdit::CutToClipboard() {
    cut();
}

void TRichEdit::CopyToClipboard() {
    copy();
}

void TRichEdit::PasteFromClipboard() {
    paste();
}

std::string TRichEdit::RtfOf(int from, int to) const {
    std::u16string text;
    std::vector<FormatRun> runs;
    QTextDocument* doc = document();
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const size_t n = static_cast<size_t>(b.blockNumber());
        const int a = std::max(0, from - b.position());
        const int e = std::min(b.length(), to - b.position()); // may take in the break
        const QString line = b.text();
        for (int i = a; i < e; ++i) {
            const bool isBreak = i >= b.length() - 1;
            if (isBreak && !b.next().isValid())
                break;
            const int32_t fmt = n < blocks.size() ? FmtAt(blocks[n], i) : 0;
            const TextFormat f = FLayer->FormatOf(fmt);
            if (runs.empty() || !(runs.back().format == f))
                runs.push_back(FormatRun{static_cast<int32_t>(text.size()), 0, f});
            text.push_back(isBreak ? u'\n' : static_cast<char16_t>(line.at(i).unicode()));
            ++runs.back().length;
        }
    }
    return WriteRtf(text, runs);
}

std::string TRichEdit::SelRtf() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return DocumentRtf();
    return RtfOf(c.selectionStart(), c.selectionEnd());
}

std::string TRichEdit::DocumentRtf() const {
    return RtfOf(0, document()->characterCount() - 1);
}

void TRichEdit::Print(const QString& title, QPrinter& printer) {
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(font());
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    size_t n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++n) {
        if (n > 0)
            c.insertBlock();
        const QString line = b.text();
        if (n >= blocks.size() || blocks[n].runs.empty()) {
            c.insertText(line, plain);
            continue;
        }
        const std::vector<Run>& runs = blocks[n].runs;
        for (size_t i = 0; i < runs.size(); ++i) {
            const int s = runs[i].start;
            const int e = i + 1 < runs.size() ? runs[i + 1].start : static_cast<int>(line.size());
            if (e > s)
                c.insertText(line.mid(s, e - s),
                             runs[i].fmt == 0 ? plain : FLayer->CharFormat(runs[i].fmt));
        }
    }
    printer.setDocName(title);
    printer.setColorMode(QPrinter::Color);
    doc.print(&printer);
}

void TRichEdit::InsertPlainAtSelection(const QString& text) {
    QTextCursor c = textCursor();
    c.insertText(NormalizedPlain(text));
    setTextCursor(c);
}

void TRichEdit::InsertRtfAtSelection(std::string_view rtf, RawByteEncoding raw) {
    RtfIndexedContent content = ReadRtfIndexed(rtf, raw);
    NormalizeBreaks(content.text, content.runs, true);
    std::vector<int32_t> fmtMap;
    for (const TextFormat& f : content.formats)
        fmtMap.push_back(FLayer->Intern(f));
    // One change notice, after the formats are in place.
    ++FChangeBlock;
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    const int at = c.position();
    c.insertText(QString::fromStdU16String(content.text));
    c.endEditBlock();
    const int end = c.position();
    setTextCursor(c);
    for (size_t i = 0; i < content.runs.size(); ++i) {
        const int s = at + content.runs[i].start;
        const int e = i + 1 < content.runs.size() ? at + content.runs[i + 1].start : end;
        FLayer->Restyle(s, e, nullptr, 0, fmtMap[static_cast<size_t>(content.runs[i].format)]);
    }
    --FChangeBlock;
    if (FChangeBlock == 0 && FChangePending) {
        FChangePending = false;
        emit OnChange();
    }
    ensureCursorVisible();
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    // Shift+Return would put a line separator inside the line: make it a plain line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TRichEdit::paintEvent(QPaintEvent* event) {
    // Blocks that Qt laid out without asking the layer get their formats before they show.
    const int height = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
        const QRectF r = blockBoundingGeometry(b).translated(offset);
        if (r.top() > height)
            break;
    }
    QPlainTextEdit::paintEvent(event);
}

QMimeData* TRichEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    QString text = DocText(c.selectionStart(), c.selectionEnd());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    const std::string rtf = RtfOf(c.selectionStart(), c.selectionEnd());
    SetMimeRtf(*data, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    return data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    return HasMimeRtf(*source) || QPlainTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source)
        return;
    if (HasMimeRtf(*source)) {
        const QByteArray rtf = MimeRtf(*source);
        const std::string_view view(rtf.constData(), static_cast<size_t>(rtf.size()));
        // Other programs escape every character above ASCII; raw bytes that are UTF-8 come
        // from this program's own filters.
        InsertRtfAtSelection(view, IsValidUtf8(view) ? RawByteEncoding::Utf8
                                                     : RawByteEncoding::Windows1252);
        return;
    }
    if (source->hasText()) {
        InsertPlainAtSelection(source->text());
        ensureCursorVisible();
    }
}

} // namespace brindle::ui
