// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests that drive the whole program: its start and end, its menus and tool
// buttons, and answers for its file, print and template dialogs.
#pragma once

#include "app/Application.h"
#include "editor/DocumentWindow.h"
#include "frame/FrameWindow.h"
#include "frame/TemplateChooser.h"
#include "support/ScriptedDialogs.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QtTest>

namespace brindle::test {

// Starts the program as main does, without its event loop.
inline void StartProgram(const QStringList& files = {}) {
    TApplication::Initialize();
    TApplication::CreateForms();
    TApplication::ShowMainForm(files);
}

// Asks the frame to close as the window's close box does; true when it closed. A program
// that closed is ended (its forms destroyed).
inline bool EndProgram() {
    if (!FrameForm)
        return true;
    FrameForm->close();
    if (FrameForm->isVisible())
        return false;
    TApplication::DestroyForms();
    return true;
}

// The captions of the menu bar, in order.
inline QStringList MenuBarCaptions() {
    QStringList captions;
    for (QAction* a : FrameForm->menuBar()->actions())
        captions << a->text();
    return captions;
}

// Drops down the menu captioned menu (running its drop-down handler) and returns it.
inline QMenu* DropMenu(const QString& menu) {
    for (QAction* a : FrameForm->menuBar()->actions()) {
        if (a->text() == menu && a->menu()) {
            emit a->menu()->aboutToShow();
            return a->menu();
        }
    }
    return nullptr;
}

// Chooses item of menu as a user does: drops the menu down, then clicks the item if it is
// enabled. Returns false when the menu or item is missing or disabled.
inline bool ChooseMenu(const QString& menu, const QString& item) {
    QMenu* m = DropMenu(menu);
    if (!m)
        return false;
    for (QAction* a : m->actions()) {
        if (a->text() == item || a->text().section(QLatin1Char('\t'), 0, 0) == item) {
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
    }
    return false;
}

inline void ClickTool(const QString& name) {
    QToolButton* b = FrameForm->ToolButton(name);
    QVERIFY2(b, qPrintable(name));
    b->click();
}

// What a file dialog offered when it was shown.
struct FileDialogSeen {
    QStringList nameFilters;
    QString defaultSuffix;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
};

// An answer for a file dialog: picks path.
inline std::function<int(QDialog*)> ChooseFile(const QString& path,
                                               FileDialogSeen* seen = nullptr) {
    return [path, seen](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd)
            return int(QDialog::Rejected);
        if (seen)
            *seen = {fd->nameFilters(), fd->defaultSuffix(), fd->acceptMode(), fd->fileMode()};
        fd->selectFile(path);
        return int(QDialog::Accepted);
    };
}

// An answer that records what the dialog showed (its selected files) and cancels it.
inline std::function<int(QDialog*)> Cancel(QStringList* proposed = nullptr) {
    return [proposed](QDialog* d) {
        if (proposed)
            if (auto* fd = qobject_cast<QFileDialog*>(d))
                *proposed = fd->selectedFiles();
        return int(QDialog::Rejected);
    };
}

// An answer for the template chooser that notes what it lists and cancels.
inline std::function<int(QDialog*)> ListTemplates(QStringList* listed) {
    return [listed](QDialog* d) {
        listed->clear();
        if (auto* t = qobject_cast<TTemplateDialog*>(d))
            for (int i = 0; i < t->FileListBox1->count(); ++i)
                *listed << t->FileListBox1->item(i)->text();
        return int(QDialog::Rejected);
    };
}

// An answer for the template chooser: selects the template named name ("" for none).
inline std::function<int(QDialog*)> ChooseTemplate(const QString& name,
                                                   QStringList* listed = nullptr) {
    return [name, listed](QDialog* d) {
        auto* t = qobject_cast<TTemplateDialog*>(d);
        if (!t)
            return int(QDialog::Rejected);
        if (listed) {
            listed->clear();
            for (int i = 0; i < t->FileListBox1->count(); ++i)
                *listed << t->FileListBox1->item(i)->text();
        }
        const auto found = t->FileListBox1->findItems(name, Qt::MatchExactly);
        if (!name.isEmpty() && found.isEmpty())
            return int(QDialog::Rejected);
        if (!found.isEmpty())
            found.first()->setSelected(true);
        return int(QDialog::Accepted);
    };
}

// An answer for the print dialog: prints to the PDF file pdf.
inline std::function<int(QDialog*)> PrintToPdf(const QString& pdf) {
    return [pdf](QDialog* d) {
        auto* pd = qobject_cast<QPrintDialog*>(d);
        if (!pd)
            return int(QDialog::Rejected);
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace brindle::test
