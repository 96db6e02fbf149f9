// SPDX-License-Identifier: GPL-3.0-or-later
// The control's clipboard, RTF and printing.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"

#include "platform/Clipboard.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace brindle::ui {

void TRichEdit::CutToClipboard() {
    cut();
}

void TRichEdit::CopyToClipboard() {
    copy();
}

void TRichEdit::PasteFromClipboard() {
    // Marks the paste as the control's own, so insertFromMimeData keeps its RTF rather than
    // passing the text to ColourForeignText; the guard clears the flag even if paste throws.
    FOwnInsert = true;
    const auto done = qScopeGuard([this] { FOwnInsert = false; });
    paste();
}

void TRichEdit::InsertRtf(std::string_view rtf) {
    InsertRtfAtSelection(rtf, RawByteEncoding::Utf8);
}

void TRichEdit::dropEvent(QDropEvent* event) {
    // A drop counts as the control's own only when it was dragged from this widget or its
    // viewport; drops from anywhere else go through the foreign-text path in insertFromMimeData.
    FOwnInsert = event->source() == this || event->source() == viewport();
    const auto done = qScopeGuard([this] { FOwnInsert = false; });
    QPlainTextEdit::dropEvent(event);
}

// Appends characters in [from, to) to text, one block at a time, with formats taken from the
// layer's BlockInfo. A new run is started whenever the format changes, so equal formats merge even
// across blocks.
void TRichEdit::RunsOf(int from, int to, std::u16string& text, std::vector<FormatRun>& runs) const {
    QTextDocument* doc = document();
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const size_t n = static_cast<size_t>(b.blockNumber());
        const int a = std::max(0, from - b.position());
        // A block's length includes its break slot. For example, a block at position 10 with
        // length 6, from 12 and to 20 gives a = 2 and e = 6, so i = 5 is the break.
        const int e = std::min(b.length(), to - b.position()); // may take in the break
        const QString line = FileText(b);
        for (int i = a; i < e; ++i) {
            const bool isBreak = i >= b.length() - 1;
            // The break of the last block is never emitted. Neither is the break of a block that
            // continues in the next one, because that break is only a cut inside a long line.
            if (isBreak && (!b.next().isValid() || FLayer->Continues(static_cast<int>(n))))
                break;
            // Blocks past the end of FBlocks fall back to format 0.
            const int32_t fmt = n < blocks.size() ? FmtAt(blocks[n], i) : 0;
            const TextFormat f = FLayer->FormatOf(fmt);
            if (runs.empty() || !(runs.back().format == f))
                runs.push_back(FormatRun{static_cast<int32_t>(text.size()), 0, f});
            text.push_back(isBreak ? u'\n' : static_cast<char16_t>(line.at(i).unicode()));
            ++runs.back().length;
        }
    }
}

std::string TRichEdit::RtfOf(int from, int to) const {
    std::u16string text;
    std::vector<FormatRun> runs;
    RunsOf(from, to, text, runs);
    return WriteRtf(text, runs);
}

namespace {

// The colour a format's text is shown in, as CSS.
QString CssColour(const TextFormat& format) {
    // Keeps the low 24 bits and pads them to six hex digits, so a colour of 0x123 gives "#000123".
    return QStringLiteral("#%1").arg(format.color & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString CssPoints(double points) {
    // Uses four significant digits, so 10.5 gives "10.5pt" and 12 gives "12pt".
    return QString::number(points, 'g', 4) + QStringLiteral("pt");
}

} // namespace

QString TRichEdit::HtmlOf(int from, int to) const {
    std::u16string text;
    std::vector<FormatRun> runs;
    RunsOf(from, to, text, runs);
    const QFont f = font();
    QString family = f.family();
    // Quotes and '<' are stripped because the family name goes inside single quotes inside a
    // double-quoted attribute.
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char('<'));
    // pointSizeF is -1 for a font sized in pixels; 10 points is used then.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    const bool sizes = !FHasDisplayFont || FClassicSizes;
    QString html = QStringLiteral("<meta charset=\"utf-8\"><pre style=\"font-family: '%1', "
                                  "monospace; font-size: %2;\">")
                       .arg(family, CssPoints(points));
    for (const FormatRun& r : runs) {
        const TextFormat& t = r.format;
        QString style = QStringLiteral("color: ") + CssColour(t) + QLatin1Char(';');
        if (t.bold)
            style += QStringLiteral(" font-weight: bold;");
        if (t.italic)
            style += QStringLiteral(" font-style: italic;");
        if (t.underline)
            style += QStringLiteral(" text-decoration: underline;");
        // A run only gets a font-size when its size differs from the base size; for example,
        // sizeHalfPoints 24 becomes 12pt.
        if (sizes && t.sizeHalfPoints / 2.0 != points)
            style += QStringLiteral(" font-size: ") + CssPoints(t.sizeHalfPoints / 2.0) +
                     QLatin1Char(';');
        html += QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
        const QString part = QString::fromStdU16String(
            text.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.length)));
        // The pre element keeps the '\n' characters that RunsOf produced as line breaks.
        html += part.toHtmlEscaped();
        html += QStringLiteral("</span>");
    }
    html += QStringLiteral("</pre>");
    return html;
}

std::string TRichEdit::SelRtf() const {
    const QTextCursor c = textCursor();
    // With no selection, the whole document is returned.
    if (!c.hasSelection())
        return DocumentRtf();
    return RtfOf(c.selectionStart(), c.selectionEnd());
}

std::string TRichEdit::DocumentRtf() const {
    // characterCount counts the final paragraph separator, which is left out here.
    return RtfOf(0, document()->characterCount() - 1);
}

// Rebuilds the text in a separate document with classic formats. A block that continues into the
// next one is joined to it, so a long line prints as one paragraph.
void TRichEdit::Print(const QString& title, QPrinter& printer) {
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(font());
    QTextCursor c(&doc);
    // On paper the classic colours, whatever the screen shows.
    QTextCharFormat plain;
    plain.setForeground(QColor::fromRgb(FDefaultColour | 0xFF000000u));
    std::vector<QTextCharFormat> formats;
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    size_t n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++n) {
        if (n > 0 && !FLayer->Continues(static_cast<int>(n) - 1))
            c.insertBlock();
        const QString line = b.text();
        // Blocks with no runs, or with no BlockInfo, print in the plain default colour.
        if (n >= blocks.size() || blocks[n].runs.empty()) {
            c.insertText(line, plain);
            continue;
        }
        const std::vector<Run>& runs = blocks[n].runs;
        for (size_t i = 0; i < runs.size(); ++i) {
            const int s = runs[i].start;
            // A run ends where the next one starts, and the last run ends at the line's end; empty
            // or reversed spans are skipped.
            const int e = i + 1 < runs.size() ? runs[i + 1].start : static_cast<int>(line.size());
            if (e <= s)
                continue;
            const size_t fmt = static_cast<size_t>(runs[i].fmt);
            // formats is a lazily filled cache indexed by format number. An entry with no
            // properties has not been built yet, and format 0 always prints as plain.
            if (fmt >= formats.size())
                formats.resize(fmt + 1);
            if (fmt != 0 && formats[fmt].propertyCount() == 0)
                formats[fmt] = FLayer->ClassicCharFormat(runs[i].fmt);
            c.insertText(line.mid(s, e - s), fmt == 0 ? plain : formats[fmt]);
        }
    }
    printer.setDocName(title);
    printer.setColorMode(QPrinter::Color);
    doc.print(&printer);
}

void TRichEdit::InsertPlainAtSelection(const QString& text) {
    QTextCursor c = textCursor();
    // InsertLines moves c past the inserted text, and setTextCursor then shows that position.
    InsertLines(c, NormalizedPlain(text));
    setTextCursor(c);
}

namespace {

// The line breaks of text in order: "\r\n", "\r", "\n", U+2029 and U+2028.
std::vector<LineBreak> LineBreaksOf(const QString& text) {
    std::vector<LineBreak> breaks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\r') {
            const bool crlf = i + 1 < text.size() && text[i + 1] == u'\n';
            breaks.push_back(crlf ? LineBreak::CrLf : LineBreak::Cr);
            // Skips the '\n' of a CRLF so that it counts as one break.
            i += crlf ? 1 : 0;
        } else if (ch == u'\n') {
            breaks.push_back(LineBreak::Lf);
        } else if (ch == 0x2029 || ch == 0x2028) {
            // None is resolved to FLineBreak by InsertRtfAtSelection.
            breaks.push_back(LineBreak::None); // the document's style
        }
    }
    return breaks;
}

} // namespace

void TRichEdit::InsertRtfAtSelection(std::string_view rtf, RawByteEncoding raw,
                                     const std::vector<LineBreak>* breaks) {
    // The formats are interned into the layer before the document is edited, so each run's format
    // index can be mapped through fmtMap afterwards.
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
    // cuts holds the text offsets where InsertLines split long lines into extra blocks.
    const std::vector<int32_t> cuts = InsertLines(c, QString::fromStdU16String(content.text));
    c.endEditBlock();
    const int end = c.position();
    // Cuts between pieces of long lines went in as block breaks: how many precede an offset.
    auto cutsUpTo = [&cuts](int32_t offset) {
        // Counts the cuts at or before an offset. For example, with cuts {80, 160} and offset 100
        // the count is 1, so that character lands at at + 101.
        return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), offset) - cuts.begin());
    };
    // Saved breaks are applied only when there is exactly one for each '\n' in the text; otherwise
    // the new blocks keep the breaks InsertLines gave them.
    if (breaks && breaks->size() == static_cast<size_t>(std::count(content.text.begin(),
                                                                   content.text.end(), u'\n'))) {
        // The new lines end as the text ended them; the last keeps the break it took over.
        std::vector<BlockInfo>& blocks = FLayer->FBlocks;
        const size_t first = static_cast<size_t>(document()->findBlock(at).blockNumber());
        size_t i = 0;
        for (size_t k = 0; k < content.text.size() && i < breaks->size(); ++k) {
            if (content.text[k] != u'\n')
                continue;
            // The block for the i-th newline is the first inserted block, plus i, plus the cut
            // blocks before that newline.
            const size_t n = first + i + static_cast<size_t>(cutsUpTo(static_cast<int32_t>(k)));
            if (n < blocks.size())
                blocks[n].brk = (*breaks)[i] == LineBreak::None ? FLineBreak : (*breaks)[i];
            ++i;
        }
    }
    setTextCursor(c);
    for (size_t i = 0; i < content.runs.size(); ++i) {
        const int32_t rs = content.runs[i].start;
        // Each run's start is shifted by at and by the cuts before it; the last run ends at end.
        const int s = at + rs + cutsUpTo(rs);
        const int e = i + 1 < content.runs.size()
                          ? at + content.runs[i + 1].start + cutsUpTo(content.runs[i + 1].start)
                          : end;
        FLayer->Restyle(s, e, nullptr, 0, fmtMap[static_cast<size_t>(content.runs[i].format)]);
    }
    EndChangeBlock();
    ensureCursorVisible();
}

void TRichEdit::ReplaceAllText(const QString& text, std::string_view rtf) {
    // The break styles are read from the plain text before the RTF replaces the whole document, so
    // each line ends as it did before.
    const std::vector<LineBreak> breaks = LineBreaksOf(text);
    selectAll();
    InsertRtfAtSelection(rtf, RawByteEncoding::Utf8, &breaks);
}

QMimeData* TRichEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    QString text = DocText(c.selectionStart(), c.selectionEnd());
    // The plain-text flavour gets bare '\n' line endings, while RTF and HTML are built from the
    // same selection.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(text);
    const std::string rtf = RtfOf(c.selectionStart(), c.selectionEnd());
    SetMimeRtf(*data, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    data->setHtml(HtmlOf(c.selectionStart(), c.selectionEnd()));
    return data;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    // Data carrying any local file URL is refused, even if it also holds RTF or text.
    for (const QUrl& url : source->urls())
        if (url.isLocalFile())
            return false;
    return HasMimeRtf(*source) || QPlainTextEdit::canInsertFromMimeData(source);
}

void TRichEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source)
        return;
    // Text from outside the control is recoloured through ColourForeignText, and any RTF it
    // carries is ignored; with no text at all, nothing is inserted.
    if (!FOwnInsert && ColourForeignText) {
        if (source->hasText()) {
            const std::string rtf = ColourForeignText(source->text());
            InsertRtfAtSelection(rtf, RawByteEncoding::Utf8);
            ensureCursorVisible();
        }
        return;
    }
    if (HasMimeRtf(*source)) {
        const QByteArray rtf = MimeRtf(*source);
        const std::string_view view(rtf.constData(), static_cast<size_t>(rtf.size()));
        // Other programs escape every character above ASCII; raw bytes that are UTF-8 come
        // from this program's own filters.
        std::vector<LineBreak> breaks;
        // If the source has no text, breaks stays empty and is applied only when the RTF text has
        // no newlines.
        if (HasOwnLineBreaks(*source) && source->hasText())
            breaks = LineBreaksOf(source->text());
        InsertRtfAtSelection(
            view, IsValidUtf8(view) ? RawByteEncoding::Utf8 : RawByteEncoding::Windows1252,
            HasOwnLineBreaks(*source) ? &breaks : nullptr);
        return;
    }
    if (source->hasText()) {
        InsertPlainAtSelection(source->text());
        ensureCursorVisible();
    }
}

} // namespace brindle::ui
