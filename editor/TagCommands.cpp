// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's tag commands: tags around the selection or at the caret, anchors
// and links, text files and path conversions.
#include "editor/DocumentWindow.h"

#include "colouring/Tokenizers.h"
#include "editor/InternalLinkDialog.h"
#include "editor/LiveHighlighting.h"
#include "editor/TargetDialog.h"
#include "platform/Dialogs.h"
#include "tools/PathConversion.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <stdexcept>

namespace brindle {

namespace {

// Names as the file system holds them, as bytes for the path routines that work on std::string;
// FromLocal8 turns such bytes back.
std::string Local8(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

QString FromLocal8(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

// A view of s's own UTF-16 buffer: it is valid only while s lives unchanged, so InCase uses it at
// once.
std::u16string_view Utf16(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

QString InCase(const QString& markup, TagCase tagCase) {
    return QString::fromStdU16String(TagsInCase(Utf16(markup), tagCase));
}

} // namespace

// --- Tag commands -----------------------------------------------------------------------------

TagCase TEditForm::InsertedTagCase() const {
    // A fixed choice wins; FollowDocument falls through to read the text's start.
    switch (FTagCaseChoice) {
    case TagCaseChoice::Lower:
        return TagCase::Lower;
    case TagCaseChoice::Upper:
        return TagCase::Upper;
    case TagCaseChoice::FollowDocument:
        break;
    }
    // At most the first 256 * 1024 characters are judged: a text of 1,000,000 characters gives
    // 262,144, read from position 1. An empty text skips the read and DocumentTagCase gets an
    // empty string.
    const TEditorTextSource text(*Editor);
    std::u16string start(size_t(std::min(text.Length(), 256 * 1024)), u'\0');
    if (!start.empty())
        text.Read(1, int32_t(start.size()), start.data());
    return DocumentTagCase(start);
}

QString TEditForm::InDocumentCase(const QString& markup) const {
    return InCase(markup, InsertedTagCase());
}

void TEditForm::WrapSelection(const QString& open, const QString& close, const QString& value) {
    // One case for both tags. The value goes into %1 after casing, so an anchor name keeps the
    // case it was typed in; a tag with no %1 is left as it is.
    const TagCase tagCase = InsertedTagCase();
    QString start = InCase(open, tagCase);
    if (start.contains(QLatin1String("%1")))
        start = start.arg(value);
    // The selection, as it would be saved, lies between the two tags, and the three go in by one
    // paste, so an empty selection gives the pair alone.
    PasteText(start + Editor->SelTextAsSaved() + InCase(close, tagCase));
}

void TEditForm::Bold1Click(QObject*) {
    WrapSelection(QStringLiteral("<B>"), QStringLiteral("</B>"));
}

void TEditForm::Italic1Click(QObject*) {
    WrapSelection(QStringLiteral("<I>"), QStringLiteral("</I>"));
}

void TEditForm::Underline1Click(QObject*) {
    WrapSelection(QStringLiteral("<U>"), QStringLiteral("</U>"));
}

void TEditForm::Center1Click(QObject*) {
    WrapSelection(QStringLiteral("<CENTER>"), QStringLiteral("</CENTER>"));
}

void TEditForm::Headings1Click(QObject*) {
    WrapSelection(QStringLiteral("<H1>"), QStringLiteral("</H1>"));
}

void TEditForm::Headings2Click(QObject*) {
    WrapSelection(QStringLiteral("<H2>"), QStringLiteral("</H2>"));
}

void TEditForm::Headings3Click(QObject*) {
    WrapSelection(QStringLiteral("<H3>"), QStringLiteral("</H3>"));
}

void TEditForm::Headings4Click(QObject*) {
    WrapSelection(QStringLiteral("<H4>"), QStringLiteral("</H4>"));
}

void TEditForm::Headings5Click(QObject*) {
    WrapSelection(QStringLiteral("<H5>"), QStringLiteral("</H5>"));
}

void TEditForm::Headings6Click(QObject*) {
    WrapSelection(QStringLiteral("<H6>"), QStringLiteral("</H6>"));
}

// These three go in alone, at the caret, with no end tag.
void TEditForm::P1Click(QObject*) {
    PasteText(InDocumentCase(QStringLiteral("<P>")));
}

void TEditForm::BR1Click(QObject*) {
    PasteText(InDocumentCase(QStringLiteral("<BR>")));
}

void TEditForm::HR1Click(QObject*) {
    PasteText(InDocumentCase(QStringLiteral("<HR>")));
}

void TEditForm::Target1Click(QObject*) {
    // Cancelling inserts nothing.
    if (ui::Dialogs().Exec(TargetDlg) != QDialog::Accepted)
        return;
    WrapSelection(QStringLiteral("<A NAME=\"%1\">"), QStringLiteral("</A>"),
                  TargetDlg->Edit1->text());
}

void TEditForm::InternalLink1Click(QObject*) {
    try {
        InternalDlg->LoadTargets(Editor->Text());
    } catch (const EParserError& e) {
        // The targets found before the tokenizer gave up are still offered.
        ShowStatus(tr("Not every target could be listed: %1").arg(QString::fromUtf8(e.what())));
    }
    // Checked after loading, so a parse that stopped before any target and a page without anchors
    // both end here, before the dialog opens.
    if (InternalDlg->ListBox1->count() == 0) {
        ui::ShowMessage(tr("This document has no targets."), this);
        return;
    }
    if (ui::Dialogs().Exec(InternalDlg) != QDialog::Accepted)
        return;
    // A negative index means nothing in the list is chosen; it is thrown, not inserted as an empty
    // anchor.
    const int index = InternalDlg->ItemIndex();
    if (index < 0)
        throw std::runtime_error(tr("No target is selected.").toStdString());
    const QString anchor = InternalDlg->ListBox1->item(index)->text();
    WrapSelection(QStringLiteral("<A HREF=\"#%1\">"), QStringLiteral("</A>"), anchor);
}

// The folder with its last "/": "/site/page.htm" gives "/site/", a name without "/" gives an empty
// string (-1 + 1 = 0 characters), as does an untitled document.
QString TEditForm::DocumentFolder() const {
    if (FileName == Untitled)
        return {};
    return FileName.left(FileName.lastIndexOf(QLatin1Char('/')) + 1);
}

void TEditForm::MakeFileLink(const QString& folder, const QString& name) {
    // A name typed as an absolute path names the file by itself.
    const QString path = name.startsWith(QLatin1Char('/'))   ? name
                         : folder.endsWith(QLatin1Char('/')) ? folder + name
                                                             : folder + QLatin1Char('/') + name;
    // The link is made relative to the document's folder, which is empty while untitled.
    std::string base = Local8(DocumentFolder());
    std::string target = Local8(path);
    QString link;
    if (!target.empty() && target.front() == '/') {
        // A real path on this host, whose only separator is "/": a backslash is part of a
        // name and stays. The conversion takes it for a separator, so it travels as a zero
        // byte, which no name can hold.
        for (std::string* s : {&base, &target})
            std::replace(s->begin(), s->end(), '\\', '\0');
        std::string relative = AbsoluteToRelative(base, target);
        std::replace(relative.begin(), relative.end(), '\0', '\\');
        link = FromLocal8(relative);
    } else {
        // A path not starting with "/" is converted as it is, and any backslashes in the result
        // become "/" in the link.
        link = FromLocal8(BackslashToSlash(AbsoluteToRelative(base, target)));
    }
    // The relative path fills the href's %1 around the selection.
    WrapSelection(QStringLiteral("<A HREF=\"%1\">"), QStringLiteral("</A>"), link);
}

void TEditForm::TextFile1Click(QObject*) {
    QFileDialog dialog(this, tr("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Text files (*.txt)"), tr("All files (*)")});
    // The dialog opens in the document's folder, or in the process's current folder while
    // untitled.
    dialog.setDirectory(DocumentFolder().isEmpty() ? QDir::currentPath() : DocumentFolder());
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    // No file chosen: nothing changes.
    if (files.isEmpty() || files.first().isEmpty())
        return;
    // The file is read before anything is inserted, so that a file that cannot be read
    // leaves the document as it was.
    ui::TRichEdit memo;
    memo.SetPlainText(true);
    memo.LoadFromFile(files.first());
    memo.SelectAll();
    const QString text = memo.SelTextAsSaved();
    // Only the PRE tags take the document's case; the file's text goes in unchanged between them,
    // by three pastes.
    PasteText(InDocumentCase(QStringLiteral("<PRE>")));
    PasteText(text);
    PasteText(InDocumentCase(QStringLiteral("</PRE>")));
}

void TEditForm::ConvertSelectedPath(bool toAbsolute) {
    const QString selected = Editor->SelText();
    // Nothing selected: nothing changes.
    if (selected.isEmpty())
        return;
    // The selection is turned to backslash separators for the conversion, and its result back to
    // "/".
    const std::string path = SlashToBackslash(Local8(selected));
    const std::string base = Local8(DocumentFolder());
    // The conversion resolves against the document's folder by making it current; the
    // process keeps the folder it was started in.
    const QString startFolder = QDir::currentPath();
    const std::string converted =
        toAbsolute ? RelativeToAbsolute(base, path) : AbsoluteToRelative(base, path);
    // Restored after the conversion, so later relative file operations resolve against the start
    // folder again.
    QDir::setCurrent(startFolder);
    Editor->SetSelText(FromLocal8(BackslashToSlash(converted)));
}

void TEditForm::AbsolutetoRelative1Click(QObject*) {
    ConvertSelectedPath(false);
}

void TEditForm::RelativetoAbsolute1Click(QObject*) {
    ConvertSelectedPath(true);
}

} // namespace brindle
