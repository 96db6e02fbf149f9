// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard formats of the program: plain text, RTF and HTML.
#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

namespace brindle::ui {

// The name the program puts RTF on the clipboard under ("text/rtf" here). Set by
// RegisterRtfClipboardFormat at start-up; holds the same value before.
extern QString RtfClipboardFormat;

// Registers the clipboard format called name and returns the MIME type it goes by: "Rich
// Text Format" is "text/rtf" (and is also offered under its own name), any other name is
// used as it is.
QString RegisterClipboardFormat(const QString& name);
// RtfClipboardFormat := RegisterClipboardFormat("Rich Text Format").
void RegisterRtfClipboardFormat();

// Puts rtf on data under every name RTF goes by ("text/rtf", "Rich Text Format").
void SetMimeRtf(QMimeData& data, const QByteArray& rtf);
// The RTF data holds under any of those names; empty when none.
QByteArray MimeRtf(const QMimeData& data);
bool HasMimeRtf(const QMimeData& data);

// Whether data holds text in any form MimeText reads: plain text, RTF or HTML.
bool HasMimeText(const QMimeData& data);
// The text data holds: its plain text; without that, the text of its RTF (read as the
// control reads RTF, "\n" for each paragraph); without that, the text of its HTML (as Qt's
// rich text reads it). Empty when it holds none of them.
QString MimeText(const QMimeData& data);

// Puts rtf and text on the system clipboard together, replacing what it held. With
// ownLineBreaks, the text's line breaks are marked as its lines' own (see below).
void SetClipboardRtfAndText(const QByteArray& rtf, const QString& text, bool ownLineBreaks = false);

// Puts text on the system clipboard, replacing what it held. With ownLineBreaks, each of its
// line breaks ("\r\n", "\n", "\r") is marked as its line's own, which the document keeps
// when the text is pasted; without the mark, pasted lines take the document's line-break
// style.
void SetClipboardText(const QString& text, bool ownLineBreaks);
// Whether data carries that mark.
bool HasOwnLineBreaks(const QMimeData& data);

} // namespace brindle::ui
