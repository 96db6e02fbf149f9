// SPDX-License-Identifier: GPL-3.0-or-later
// The control's clipboard, RTF and printing.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"

#include "platform/Clipboard.h"

#include <QMimeData>
#include <QPrinter>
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
    for (const QUrl& url : source->urls())
        if (url.isLocalFile())
            return false;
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
