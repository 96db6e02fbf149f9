// SPDX-License-Identifier: GPL-3.0-or-later
// The document window's file commands: open, save, preview in the browser, print.
#include "editor/DocumentWindow.h"

#include "colouring/EmbeddedColouring.h"
#include "core/Conversion.h"
#include "core/TextEncoding.h"

#include "editor/SourceAids.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tools/TempFileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>

#include <stdexcept>
#include <sys/stat.h>

namespace brindle {

namespace {

QPrinter* gPrinter = nullptr;

void ReleasePrinter() {
    delete gPrinter;
    gPrinter = nullptr;
}

} // namespace

QPrinter& TEditForm::Printer() {
    if (!gPrinter) {
        gPrinter = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(ReleasePrinter);
    }
    return *gPrinter;
}

// --- Files ----------------------------------------------------------------------------------

QString TEditForm::PreviewNameFor(const QString& AFileName, uint32_t number) const {
    const qsizetype slash = AFileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = AFileName.left(slash + 1);
    const std::string name =
        UniqueTempFileName(QFile::encodeName(folder).toStdString(), "~br", number);
    if (name.empty())
        return {};
    QString preview = QFile::decodeName(QByteArray::fromStdString(name));
    const qsizetype dot = preview.lastIndexOf(QLatin1Char('.'));
    if (dot > preview.lastIndexOf(QLatin1Char('/')))
        preview.truncate(dot);
    return preview + QStringLiteral(".htm");
}

void TEditForm::NameFile(const QString& AFileName) {
    // A preview copy under the old name is of no more use.
    DeletePreview();
    FileName = AFileName;
    FPreviewNumber = FHandle;
    PreviewFileName = PreviewNameFor(FileName, FPreviewNumber);
    ReleaseUntitledNumber();
    setWindowTitle(QFileInfo(FileName).fileName());
    // The tag builders find the document's folder (and its anchors) through this.
    setWindowFilePath(FileName);
    // Nothing is known yet of a file under the new name.
    FDisk = DiskState();
    FNoted = FDisk;
    UpdateLiveColouring();
}

void TEditForm::SetLiveColouring(bool on) {
    FLiveColouring = on;
    UpdateLiveColouring();
}

void TEditForm::UpdateLiveColouring() {
    LiveLanguage language = LiveLanguage::None;
    // The conversion registered for the name is the one opening the file would use.
    if (FileName == Untitled) {
        language = LiveLanguage::Page;
    } else {
        const std::string name = QFile::encodeName(FileName).toStdString();
        if (const TConversionClass conversion = FindConversionFormat(name))
            language = LanguageOf(*conversion());
        // Pages show their style sheets and scripts coloured, and scripts are coloured.
        language = EditorLanguage(language, name);
    }
    // Regions fold by the document's language, coloured or not.
    const bool page = language == LiveLanguage::Html || language == LiveLanguage::Page;
    const bool sheet = language == LiveLanguage::Css || language == LiveLanguage::Sheet;
    Editor->SetFoldLanguage(page    ? FoldLanguage::Html
                            : sheet ? FoldLanguage::Css
                                    : FoldLanguage::None);
    Editor->SetLiveColouring(FLiveColouring ? language : LiveLanguage::None);
}

void TEditForm::OpenFile(const QString& AFileName) {
    NameFile(AFileName);
    Editor->LoadFromFile(FileName);
    SourceAids->DocumentLoaded();
    Editor->SetSelStart(0);
    Editor->SetModified(false);
    RememberDiskFile(&Editor->LoadedStat(), Editor->FileDigest());
    QStringList notes;
    if (!Editor->LastLoadNote().isEmpty())
        notes << tr("%1 is shown without colours: %2")
                     .arg(QFileInfo(FileName).fileName(), Editor->LastLoadNote());
    // A file that is not UTF-8 is read as Windows-1252, byte for byte, and saved so: the
    // writer learns why its characters may look wrong, and where the first odd byte is.
    if (Editor->Encoding() == TextEncoding::Windows1252) {
        const std::string bytes = Editor->SavedBytes();
        const size_t at = FirstInvalidUtf8(bytes);
        if (at != std::string::npos) {
            int line = 1;
            for (size_t i = 0; i < at; ++i)
                if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n'))
                    ++line;
            notes << tr("%1 is not UTF-8 (line %2 holds the first byte that is not), so it was "
                        "read as Windows-1252; saving keeps its bytes.")
                         .arg(QFileInfo(FileName).fileName())
                         .arg(line);
        }
    }
    if (!notes.isEmpty())
        ShowStatus(notes.join(QStringLiteral(" ")));
}

void TEditForm::Save1Click(QObject* Sender) {
    if (FileName == Untitled) {
        Saveas1Click(Sender);
        return;
    }
    // A file another program changed since it was read or written is not overwritten
    // unasked.
    if (!MaySaveOverDiskFile(Sender))
        return;
    ui::TSaveResult result;
    try {
        result = Editor->SaveToFile(FileName);
    } catch (const ui::EReadOnlyError&) {
        // A file without write permission is not overwritten: another name is offered.
        if (ui::MessageDlg(tr("%1 is read-only.\nSave it under another name?").arg(FileName),
                           ui::MsgType::Confirmation, ui::mbYes | ui::mbNo, this) == ui::mbYes)
            Saveas1Click(Sender);
        return;
    }
    Editor->SetModified(false);
    RememberDiskFile(nullptr, Editor->FileDigest());
    RemoveRecovery();
    HideNoticeBar();
    if (result.switchedToUtf8)
        ui::ShowMessage(result.notice, this);
}

QStringList TEditForm::DocumentFilters() {
    return {tr("HTML (*.htm *.html)"), tr("Style sheets (*.css)"), tr("Templates (*.tpl)"),
            tr("ASP (*.asp)"), tr("All files (*)")};
}

QString TEditForm::SuffixForFilter(const QString& filter) {
    static const char* const suffixes[] = {"htm", "css", "tpl", "asp", ""};
    const qsizetype i = DocumentFilters().indexOf(filter);
    return i >= 0 ? QString::fromLatin1(suffixes[i]) : QStringLiteral("htm");
}

void TEditForm::Saveas1Click(QObject* Sender) {
    QFileDialog dialog(this, tr("Save As"));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(DocumentFilters());
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& f) { dialog.setDefaultSuffix(SuffixForFilter(f)); });
    if (FileName == Untitled) {
        dialog.setDirectory(QDir::currentPath());
        dialog.selectFile(Untitled);
    } else {
        dialog.setDirectory(QFileInfo(FileName).absolutePath());
        dialog.selectFile(FileName);
    }
    QString chosen;
    for (;;) {
        if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
            return;
        // A name typed without an extension gets the one of the chosen type.
        dialog.setDefaultSuffix(SuffixForFilter(dialog.selectedNameFilter()));
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return;
        chosen = QFileInfo(files.first()).absoluteFilePath();
        const QFileInfo info(chosen);
        // Set to read-only: no write permission for its owner, even where the user could
        // write it all the same.
        if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner))) {
            ui::MessageDlg(tr("\"%1\" is set to read-only.\nTry again with a different file name.")
                               .arg(info.fileName()),
                           ui::MsgType::Warning, ui::mbOK, this);
            continue;
        }
        break;
    }
    NameFile(chosen);
    Save1Click(Sender);
}

void TEditForm::Browse1Click(QObject*) {
    if (PreviewFileName.isEmpty() && FileName != Untitled)
        PreviewFileName = PreviewNameFor(FileName, FPreviewNumber);
    if (PreviewFileName.isEmpty()) {
        ui::MessageDlg(tr("You must save file '%1' before you can browse it!").arg(FileName),
                       ui::MsgType::Information, ui::mbOK, this);
        return;
    }
    WritePreview();
    const QString shown = PreviewFileName;
    // The launcher may say only after a moment that it found no browser.
    auto noBrowser = [this, shown] {
        ui::MessageDlg(tr("No web browser could be started to show %1.\n\nInstall a web browser "
                          "(for example the firefox-esr or chromium package) and the xdg-utils "
                          "package, which hands pages to it.")
                           .arg(shown),
                       ui::MsgType::Error, ui::mbOK, this);
    };
    if (!ui::OpenUrl(QUrl::fromLocalFile(shown), this, noBrowser))
        noBrowser();
}

void TEditForm::WritePreview() {
    // The bytes a Save would write, made in a private folder first.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error(
            tr("Cannot make a temporary folder for the preview copy.").toStdString());
    const QString scratchFile = scratch.filePath(QStringLiteral("preview.htm"));
    const ui::TSaveResult result = Editor->SaveToFile(scratchFile);
    QFile made(scratchFile);
    if (!made.open(QIODevice::ReadOnly))
        throw std::runtime_error(tr("Cannot read back the preview copy.").toStdString());
    const QByteArray bytes = made.readAll();
    made.close();
    if (result.switchedToUtf8)
        ui::ShowMessage(result.notice, this);

    // Only a file this window created itself is written: never one that is there already,
    // and never through a symbolic link.
    // The copy is no more readable than the document.
    struct stat document {};
    const mode_t mode =
        ::stat(QFile::encodeName(FileName).constData(), &document) == 0 ? document.st_mode : 0644;
    for (int attempt = 0; attempt < 64 && !PreviewFileName.isEmpty(); ++attempt) {
        if (FPreview.Write(PreviewFileName, bytes, mode) == ui::PreviewFile::Outcome::Written)
            return;
        PreviewFileName = PreviewNameFor(FileName, ++FPreviewNumber);
    }
    throw std::runtime_error(tr("Cannot find a free name for the preview copy in %1")
                                 .arg(QFileInfo(FileName).absolutePath())
                                 .toStdString());
}

void TEditForm::DeletePreview() {
    FPreview.Remove(PreviewFileName);
}

void TEditForm::Print1Click(QObject*) {
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // Printing to a file proposes the document's name with ".pdf", beside it.
    if (FileName != Untitled) {
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
            const QFileInfo info(FileName);
            name->setText(
                info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".pdf")));
        }
    }
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    Editor->Print(FileName, printer);
}

void TEditForm::Printersetup1Click(QObject*) {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    ui::Dialogs().Exec(&dialog);
}

void TEditForm::New1Click(QObject*) {
    emit NewRequested();
}

void TEditForm::Open1Click(QObject*) {
    emit OpenRequested();
}

void TEditForm::Exit1Click(QObject*) {
    emit ExitRequested();
}

} // namespace brindle
