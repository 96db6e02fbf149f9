// SPDX-License-Identifier: GPL-3.0-or-later
// At the start: the unsaved texts that a crashed or killed run left in recovery files are
// offered back.
#include "frame/FrameWindow.h"

#include "core/RegularFile.h"
#include "editor/DocumentWindow.h"
#include "platform/Dialogs.h"
#include "platform/RecoveryFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

namespace brindle {

namespace {

QString Decoded(const std::string& bytes, TextEncoding encoding) {
    const std::u16string text =
        DecodeText(std::string_view(bytes).substr(EncodingPrefixLength(encoding)), encoding);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The file on disk and the recovered text side by side, read-only.
void ShowDifferences(QWidget* parent, const ui::recovery::Entry& entry) {
    QString onDisk;
    if (entry.documentName != TEditForm::Untitled) {
        std::string bytes;
        int error = 0;
        if (ReadRegularFile(QFile::encodeName(entry.documentName).toStdString(), bytes,
                            INT32_MAX / 2 - 1, error) == ReadFailure::None)
            onDisk = Decoded(bytes, DetectEncoding(bytes));
    }
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RecoveryDifferences"));
    dialog.setWindowTitle(QCoreApplication::translate("brindle::TFrameForm", "Recovered text"));
    auto* grid = new QGridLayout(&dialog);
    auto column = [&](int col, const QString& title, const QString& text, const char* name) {
        grid->addWidget(new QLabel(title, &dialog), 0, col);
        auto* view = new QPlainTextEdit(&dialog);
        view->setObjectName(QString::fromLatin1(name));
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setPlainText(text);
        grid->addWidget(view, 1, col);
    };
    column(0, QCoreApplication::translate("brindle::TFrameForm", "On disk"), onDisk, "OnDisk");
    column(1, QCoreApplication::translate("brindle::TFrameForm", "Recovered"),
           Decoded(entry.bytes, entry.encoding), "Recovered");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    dialog.resize(900, 600);
    ui::Dialogs().Exec(&dialog);
}

} // namespace

void TFrameForm::OfferRecovery() {
    for (const QString& file : ui::recovery::Leftovers()) {
        QString why;
        std::optional<ui::recovery::Entry> entry = ui::recovery::Read(file, &why);
        if (!entry) {
            // What is left of a damaged file may be all there is of the writer's text: it is
            // offered in a window of its own before the file goes.
            const int answer = ui::Dialogs().Choice(
                this,
                tr("The recovery file %1 is damaged: %2\n\nOpen the part that can still be "
                   "read in a new window, remove the file, or keep it for later?")
                    .arg(QDir::toNativeSeparators(file), why),
                ui::MsgType::Warning, {tr("&Open Readable Part"), tr("&Remove"), tr("&Keep")}, 2);
            if (answer == 0) {
                std::optional<ui::recovery::Entry> part = ui::recovery::ReadReadablePart(file);
                if (!part)
                    continue; // it could not be opened: it stays
                CreateEditForm()->Restore(TEditForm::Untitled, std::move(part->bytes),
                                          part->encoding, part->lineBreak);
                ui::recovery::Remove(file);
            } else if (answer == 1) {
                ui::recovery::Remove(file);
            }
            continue;
        }
        const QString name = entry->documentName == TEditForm::Untitled
                                 ? tr("an untitled document")
                                 : QDir::toNativeSeparators(entry->documentName);
        const QString when = QLocale().toString(QDateTime::fromMSecsSinceEpoch(entry->savedAt),
                                                QLocale::ShortFormat);
        for (;;) {
            const int answer = ui::Dialogs().Choice(
                this,
                tr("Unsaved changes to %1 were recovered from a session that ended "
                   "unexpectedly (last written %2).\n\nRestore them, view the differences, or "
                   "discard them?")
                    .arg(name, when),
                ui::MsgType::Confirmation,
                {tr("&Restore"), tr("&View Differences"), tr("&Discard")}, 3);
            if (answer == 1) {
                ShowDifferences(this, *entry);
                continue;
            }
            if (answer == 0) {
                // A window the last session reopened on the same file, still unchanged,
                // takes the text; otherwise a new one.
                TEditForm* form = nullptr;
                for (TEditForm* open : MDIChildren())
                    if (entry->documentName != TEditForm::Untitled &&
                        open->FileName == entry->documentName && !open->Editor->Modified())
                        form = open;
                if (!form)
                    form = CreateEditForm();
                form->Restore(entry->documentName, std::move(entry->bytes), entry->encoding,
                              entry->lineBreak);
                ui::recovery::Remove(file);
            } else if (answer == 2) {
                ui::recovery::Remove(file);
            }
            // Closed without an answer: the file stays for the next start.
            break;
        }
    }
}

} // namespace brindle
