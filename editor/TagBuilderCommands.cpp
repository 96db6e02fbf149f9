// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that hand tag building to the tag-builder library: each puts what the dialog
// needs on the clipboard, runs it, and on confirmation inserts the clipboard's text.
#include "editor/TagBuilderCommands.h"

#include "editor/DocumentWindow.h"
#include "editor/TagLibraryHost.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "taglib/TagHelper.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace brindle {

namespace {

constexpr auto kUntitledName = "Untitled";
// A BODY start tag is recognised only when its ">" lies within this many characters of its
// "<".
constexpr int kBodyTagReach = 500;

void SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

// Position of the first "<BODY" in text, any case; -1 when there is none.
qsizetype FindBodyStart(const QString& text) {
    return text.indexOf(QLatin1String("<BODY"), 0, Qt::CaseInsensitive);
}

// The document window whose command is running a library function.
QPointer<TEditForm> gCaller;

// Gives the library the program's host before its first call: the library's dialogs then go
// through the dialog seam, and the document it works for is the window running the command.
void UseProgramHost() {
    static TagLibraryHost host([]() -> TEditForm* { return gCaller.data(); });
    static const bool installed = (SetTagHelperHost(&host), true);
    (void)installed;
}

template <typename... Args>
TagWordBool CallLibrary(TEditForm* caller, TagWordBool (*function)(Args...), Args... args) {
    UseProgramHost();
    gCaller = caller;
    const auto forget = qScopeGuard([] { gCaller = nullptr; });
    return function(args...);
}

} // namespace

std::array<unsigned char, 256> LengthPrefixedName(const QString& name) {
    std::array<unsigned char, 256> buffer{};
    const QByteArray bytes = QFile::encodeName(name);
    const auto length = std::min<qsizetype>(bytes.size(), 255);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer.data() + 1, bytes.constData(), size_t(length));
    return buffer;
}

void TEditForm::PasteBuilt() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) {
        const QString text = data->text();
        const QString inCase = InDocumentCase(text);
        if (inCase != text)
            ui::SetClipboardText(inCase, ui::HasOwnLineBreaks(*data));
    }
    Paste1Click(nullptr);
}

void TEditForm::Miscelaneous1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (!CallLibrary(this, DoTagHelperDlg))
        return;
    // Straight in, uncoloured; the live highlighting restyles the span at the caret.
    Editor->SetSelText(InDocumentCase(QGuiApplication::clipboard()->text()));
}

void TEditForm::SpecialCharacter1Click(QObject*) {
    auto* data = new QMimeData;
    data->setText(Editor->SelText());
    data->setData(QStringLiteral(BRINDLE_TAGHELPER_PAGE_FORMAT), QByteArrayLiteral("characters"));
    QGuiApplication::clipboard()->setMimeData(data);
    if (!CallLibrary(this, DoTagHelperDlg))
        return;
    Editor->SetSelText(InDocumentCase(QGuiApplication::clipboard()->text()));
}

void TEditForm::ExternalLink1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (CallLibrary(this, DoLinkBuilderDlg))
        PasteBuilt();
}

void TEditForm::Table1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (CallLibrary(this, DoTableBuilderDlg))
        PasteBuilt();
}

void TEditForm::List1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (CallLibrary(this, DoListBuilderDlg))
        PasteBuilt();
}

void TEditForm::Font1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (CallLibrary(this, DoFontBuilderDlg))
        PasteBuilt();
}

void TEditForm::MetaInformation1Click(QObject*) {
    SetClipboardText(Editor->SelText());
    if (CallLibrary(this, DoMetaTagBuilderDlg))
        PasteBuilt();
}

void TEditForm::Image1Click(QObject*) {
    // The clipboard is left as it is; an untitled document has no folder to be relative to.
    const auto name =
        LengthPrefixedName(FileName == QLatin1String(kUntitledName) ? QString() : FileName);
    if (CallLibrary(this, DoImageTagBuilderDlg, name.data()))
        PasteBuilt();
}

void TEditForm::Document1Click(QObject*) {
    const QString text = Editor->Text();
    SetClipboardText(text);
    const auto name = LengthPrefixedName(FileName);
    if (!CallLibrary(this, DoBodyTagBuilderDlg, name.data()))
        return;
    // Only the document's own BODY start tag is replaced; without one nothing is.
    const qsizetype start = FindBodyStart(text);
    if (start < 0) {
        ui::ShowMessage(tr("The document has no BODY start tag to replace."), this);
        return;
    }
    const int end = Editor->FindText(QStringLiteral(">"), int(start), kBodyTagReach, 0);
    if (end < 0) {
        ui::ShowMessage(
            tr("The BODY start tag does not close within %1 characters.").arg(kBodyTagReach), this);
        return;
    }
    Editor->SetSelection(int(start), end - int(start) + 1);
    PasteBuilt();
}

} // namespace brindle
