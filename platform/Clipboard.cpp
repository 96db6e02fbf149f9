// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clipboard.h"

#include "colouring/RtfReader.h"
#include "core/TextEncoding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

namespace brindle::ui {

namespace {
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfName = QStringLiteral("Rich Text Format");
// Names other programs put RTF under, in the order they are looked for.
const QString kRtfNames[] = {kRtfMime, kRtfName, QStringLiteral("application/rtf"),
                             QStringLiteral("text/richtext")};
const QString kOwnLineBreaksMime = QStringLiteral("application/x-brindle-own-line-breaks");
} // namespace

// Initialised after kRtfMime, which is defined earlier in this file, so it holds "text/rtf" before
// RegisterRtfClipboardFormat runs.
QString RtfClipboardFormat = kRtfMime;

// Only "Rich Text Format" is mapped; every other name comes back unchanged.
QString RegisterClipboardFormat(const QString& name) {
    return name == kRtfName ? kRtfMime : name;
}

void RegisterRtfClipboardFormat() {
    RtfClipboardFormat = RegisterClipboardFormat(kRtfName);
}

// Written under both names, so a reader looking for either finds it. MimeRtf and HasMimeRtf also
// accept two further names.
void SetMimeRtf(QMimeData& data, const QByteArray& rtf) {
    data.setData(kRtfMime, rtf);
    data.setData(kRtfName, rtf);
}

// The first name in kRtfNames that data holds wins, even if data holds RTF under later names too.
QByteArray MimeRtf(const QMimeData& data) {
    for (const QString& name : kRtfNames)
        if (data.hasFormat(name))
            return data.data(name);
    return {};
}

bool HasMimeRtf(const QMimeData& data) {
    for (const QString& name : kRtfNames)
        if (data.hasFormat(name))
            return true;
    return false;
}

bool HasMimeText(const QMimeData& data) {
    return data.hasText() || HasMimeRtf(data) || data.hasHtml();
}

// Plain text is preferred over RTF, and RTF over HTML, even when several forms are present.
QString MimeText(const QMimeData& data) {
    if (data.hasText())
        return data.text();
    if (HasMimeRtf(data)) {
        const QByteArray rtf = MimeRtf(data);
        const std::string_view view(rtf.constData(), static_cast<size_t>(rtf.size()));
        // Raw bytes above ASCII are UTF-8 where they can be, else the RTF's code page.
        const RtfContent content =
            ReadRtf(view, IsValidUtf8(view) ? RawByteEncoding::Utf8 : RawByteEncoding::Windows1252);
        return QString::fromStdU16String(content.text);
    }
    if (data.hasHtml()) {
        // Qt's rich-text reader turns the HTML into plain text.
        QTextDocument doc;
        doc.setHtml(data.html());
        return doc.toPlainText();
    }
    return {};
}

void SetClipboardRtfAndText(const QByteArray& rtf, const QString& text, bool ownLineBreaks) {
    // Handed over to the clipboard, which takes ownership of it through setMimeData.
    auto* data = new QMimeData;
    data->setText(text);
    SetMimeRtf(*data, rtf);
    if (ownLineBreaks)
        data->setData(kOwnLineBreaksMime, QByteArrayLiteral("1"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void SetClipboardText(const QString& text, bool ownLineBreaks) {
    auto* data = new QMimeData;
    data->setText(text);
    if (ownLineBreaks)
        data->setData(kOwnLineBreaksMime, QByteArrayLiteral("1"));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool HasOwnLineBreaks(const QMimeData& data) {
    return data.hasFormat(kOwnLineBreaksMime);
}

} // namespace brindle::ui
