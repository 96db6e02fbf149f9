// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Page and the panel that lists what it found.
#include "editor/PageCheck.h"

#include "editor/DocumentWindow.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brindle {

namespace {

// The style sheets' own messages, for the translators; HTML Tidy's come as it words them.
[[maybe_unused]] const char* const kStyleSheetMessages[] = {
    QT_TRANSLATE_NOOP("brindle::PageCheck", "Comment not closed: \"/*\" without \"*/\""),
    QT_TRANSLATE_NOOP("brindle::PageCheck", "Block not closed: \"{\" without \"}\""),
    QT_TRANSLATE_NOOP("brindle::PageCheck", "\"}\" without \"{\""),
    QT_TRANSLATE_NOOP("brindle::PageCheck", "String not closed"),
};

QString MessageText(const TCheckMessage& m) {
    return QCoreApplication::translate("brindle::PageCheck", m.text.c_str());
}

enum Column { ColLine, ColColumn, ColLevel, ColMessage };

} // namespace

// --- The command ---------------------------------------------------------------------------

bool TEditForm::IsStyleSheet() const {
    return QFileInfo(FileName).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
}

std::vector<TCheckMessage> TEditForm::CheckPage() const {
    // The text as it stands, unsaved changes included, with long lines whole (the control
    // holds them in pieces); the check only reads it.
    const QByteArray text = Editor->Text().toUtf8();
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    return IsStyleSheet() ? CheckStyleSheet(view) : CheckHtml(view);
}

void TEditForm::CheckPage1Click(QObject*) {
    // A long page takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<TCheckMessage> messages;
    try {
        messages = CheckPage();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    emit PageChecked(messages);
    ShowStatus(tr("Check Page: %1, %2 in %3")
                   .arg(tr("%n error(s)", nullptr, CountLevel(messages, TCheckLevel::Error)),
                        tr("%n warning(s)", nullptr, CountLevel(messages, TCheckLevel::Warning)),
                        windowTitle()));
}

void JumpToPlace(TEditForm* form, int line, int column) {
    if (!form)
        return;
    // The checked document may no longer be the active one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    // Lines are the file's: a long line is one line however the control holds it.
    auto* editor = form->Editor;
    const int index = std::clamp(line, 1, editor->LineCount()) - 1;
    editor->SetSelStart(editor->LineStart(index) +
                        std::clamp(column - 1, 0, editor->LineLength(index)));
    editor->centerCursor();
    form->Editor->setFocus();
}

// --- The panel -------------------------------------------------------------------------------

TPageCheckPanel::TPageCheckPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageCheckPanel"));
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("PageCheckSummary"));
    FSummary->setText(tr("Tools > Check Page (F7) lists the faults of the current document here."));
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("PageCheckList"));
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->setAlternatingRowColors(true);
    FList->setHeaderLabels({tr("Line"), tr("Column"), tr("Kind"), tr("Message")});
    FList->header()->setStretchLastSection(true);
    FList->header()->setSectionResizeMode(QHeaderView::Interactive);
    FList->setColumnWidth(ColLine, 60);
    FList->setColumnWidth(ColColumn, 60);
    FList->setColumnWidth(ColLevel, 80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(FSummary);
    layout->addWidget(FList);
    connect(FList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Jump(item); });
    connect(FList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Jump(item); });
}

void TPageCheckPanel::ShowCheck(TEditForm* form, const std::vector<TCheckMessage>& messages) {
    if (FForm)
        disconnect(FForm, nullptr, this, nullptr);
    FForm = form;
    if (form)
        connect(form, &QObject::destroyed, this, [this] {
            FList->clear();
            FSummary->setText(tr("The checked document was closed."));
        });
    FList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(messages.size()));
    for (const TCheckMessage& m : messages) {
        auto* item = new QTreeWidgetItem;
        if (m.line > 0) {
            item->setData(ColLine, Qt::DisplayRole, m.line);
            item->setData(ColColumn, Qt::DisplayRole, m.column);
        }
        item->setText(ColLevel, m.level == TCheckLevel::Error ? tr("Error") : tr("Warning"));
        item->setText(ColMessage, MessageText(m));
        if (m.level == TCheckLevel::Error)
            item->setForeground(
                ColLevel, ui::ReadableMark(QColor(0xB0, 0x00, 0x00), QColor(0xFF, 0x80, 0x80)));
        items << item;
    }
    FList->addTopLevelItems(items);
    const int errors = CountLevel(messages, TCheckLevel::Error);
    const int warnings = CountLevel(messages, TCheckLevel::Warning);
    const QString name = form ? form->windowTitle() : QString();
    if (messages.empty())
        FSummary->setText(tr("%1: no errors or warnings.").arg(name));
    else
        FSummary->setText(tr("%1: %2, %3. Double-click a line to go there.")
                              .arg(name, tr("%n error(s)", nullptr, errors),
                                   tr("%n warning(s)", nullptr, warnings)));
}

QString TPageCheckPanel::Summary() const {
    return FSummary->text();
}

void TPageCheckPanel::Jump(QTreeWidgetItem* item) {
    if (!item || !FForm)
        return;
    const int line = item->data(ColLine, Qt::DisplayRole).toInt();
    if (line <= 0)
        return;
    JumpToPlace(FForm, line, item->data(ColColumn, Qt::DisplayRole).toInt());
}

} // namespace brindle
