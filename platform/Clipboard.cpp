// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace brindle::ui {

namespace {
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfName = QStringLiteral("Rich Text Format");
// Names other programs put RTF under, in the order they are looked for.
const QString kRtfNames[] = {kRtfMime, kRtfName, QStringLiteral("application/rtf"),
                             QStringLiteral("text/richtext")};
const QString kOwnLineBreaksMime = QStringLiteral("application/x-brindle-own-line-breaks");
} // namespace

QString RtfClipboardFormat = kRtfMime;

QString RegisterClipboardFormat(const QString& name) {
    return name == kRtfName ? kRtfMime : name;
}

void RegisterRtfClipboardFormat() {
    RtfClipboardFormat = RegisterClipboardFormat(kRtfName);
}

void SetMimeRtf(QMimeData& data, const QByteArray& rtf) {
    data.setData(kRtfMime, rtf);
    data.setData(kRtfName, rtf);
}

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

void SetClipboardRtfAndText(const QByteArray& rtf, const QString& text, bool ownLineBreaks) {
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
