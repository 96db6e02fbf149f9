// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/TagHelper.h"

#include "taglib/dialogs/BodyDialog.h"
#include "taglib/dialogs/FontDialog.h"
#include "taglib/dialogs/Host.h"
#include "taglib/dialogs/ImageDialog.h"
#include "taglib/dialogs/LinkDialog.h"
#include "taglib/dialogs/ListDialog.h"
#include "taglib/dialogs/MetaDialog.h"
#include "taglib/dialogs/TableDialog.h"
#include "taglib/dialogs/TagHelperDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <exception>

namespace brindle::taglib {

namespace {

// The file name in a length-prefixed string; empty for a null pointer.
QString NameOf(const unsigned char* name) {
    if (!name)
        return {};
    return QFile::decodeName(QByteArray(reinterpret_cast<const char*>(name + 1), name[0]));
}

// Shows an error through the host; an error in showing it goes no further.
void ReportError(const QString& text) noexcept {
    try {
        ShowError(text);
    } catch (...) {
    }
}

// Runs the dialog that make() creates with the clipboard's plain text and the window to
// centre on; when it is confirmed, keeps its settings and puts its markup on the clipboard.
// Nothing escapes to the C caller: an error is shown and counts as a cancel.
template <typename Make> TagWordBool Run(Make make) noexcept {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto dialog = make(clipboard->text(), QApplication::activeWindow());
        if (ExecDialog(dialog.get()) != QDialog::Accepted)
            return 0;
        dialog->Remember();
        clipboard->setText(dialog->Markup());
        return 1;
    } catch (const std::exception& e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(QApplication::translate("TagHelper", "The tag builder failed."));
    }
    return 0;
}

} // namespace

} // namespace brindle::taglib

using namespace brindle::taglib;

extern "C" {

void SetTagHelperHost(TagHelperHost* host) {
    SetHost(host);
}

TagWordBool DoTagHelperDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        auto dialog = std::make_unique<TagHelperDialog>(text, parent);
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            const QByteArray page = data->data(QStringLiteral(BRINDLE_TAGHELPER_PAGE_FORMAT));
            if (page == "characters")
                dialog->ShowPage(TagHelperDialog::CharactersPage);
            else if (page == "elements")
                dialog->ShowPage(TagHelperDialog::ElementsPage);
        }
        return dialog;
    });
}

TagWordBool DoLinkBuilderDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        const TagHelperDocument document = ActiveDocument();
        return std::make_unique<LinkDialog>(text, document.fileName, document.text, parent);
    });
}

TagWordBool DoTableBuilderDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        return std::make_unique<TableDialog>(text, parent);
    });
}

TagWordBool DoListBuilderDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        return std::make_unique<ListDialog>(text, parent);
    });
}

TagWordBool DoFontBuilderDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        return std::make_unique<FontDialog>(text, parent);
    });
}

TagWordBool DoMetaTagBuilderDlg(void) {
    return Run([](const QString& text, QWidget* parent) {
        return std::make_unique<MetaDialog>(text, ActiveDocument().text, parent);
    });
}

TagWordBool DoImageTagBuilderDlg(const unsigned char* name) {
    const QString fileName = NameOf(name);
    // The clipboard holds nothing for this one.
    return Run([&](const QString&, QWidget* parent) {
        return std::make_unique<ImageDialog>(fileName, parent);
    });
}

TagWordBool DoBodyTagBuilderDlg(const unsigned char* name) {
    const QString fileName = NameOf(name);
    return Run([&](const QString& text, QWidget* parent) {
        return std::make_unique<BodyDialog>(text, fileName, parent);
    });
}

} // extern "C"
