// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Page and the panel that lists what it found.
#include "editor/PageCheck.h"

#include "editor/DocumentWindow.h"
#include "platform/Controls.h"
#include "tools/TidyCheck.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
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

// Looks the text up in the "brindle::PageCheck" context, so the style-sheet messages listed above
// come back translated; a message with no entry there, as HTML Tidy's are, comes back in its own
// words.
QString MessageText(const TCheckMessage& m) {
    return QCoreApplication::translate("brindle::PageCheck", m.text.c_str());
}

// The list's column indices, in the order of the header labels set in the panel's constructor.
enum Column { ColLine, ColColumn, ColLevel, ColMessage };

} // namespace

// --- The command ---------------------------------------------------------------------------

bool TEditForm::IsStyleSheet() const {
    // Only the name's last suffix counts, compared without case: "site.CSS" is a style sheet,
    // "site.css.bak" is not.
    return QFileInfo(FileName).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
}

std::vector<TCheckMessage> TEditForm::CheckPage() const {
    // In the editor itself only a style sheet's check is safe: Tidy can crash on a page, so
    // pages go to the checker process (CheckPage1Click).
    const QByteArray text = Editor->Text().toUtf8();
    // The view borrows the bytes of text, which lives until the check has returned; a page gets no
    // messages here.
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    return IsStyleSheet() ? CheckStyleSheet(view) : std::vector<TCheckMessage>();
}

void TEditForm::CheckPage1Click(QObject*) {
    // Of hands back the form's one run object, so every check of this window reuses it.
    TPageCheckRun* run = TPageCheckRun::Of(this);
    // The status bar follows this window's checks (connected afresh, so never twice).
    disconnect(run, nullptr, this, nullptr);
    connect(run, &TPageCheckRun::Finished, this,
            [this](const std::vector<TCheckMessage>& messages) {
                // The panel hears of the result through PageChecked, then the status bar gives the
                // counts with the window's title.
                emit PageChecked(messages);
                ShowStatus(tr("Check Page: %1 in %2").arg(CheckCounts(messages), windowTitle()));
            });
    connect(run, &TPageCheckRun::Failed, this,
            [this](const QString& reason) { ShowStatus(tr("Check Page: %1").arg(reason)); });
    // A style sheet's check finishes inside Start, so a "Checking" message would be replaced at
    // once; only a page, checked in a separate process, waits for its answer.
    if (!IsStyleSheet())
        ShowStatus(tr("Checking %1…").arg(windowTitle()));
    // The text as it stands, unsaved changes included, with long lines whole (the control
    // holds them in pieces); the check reads a copy of it.
    run->Start(Editor->Text().toUtf8(), IsStyleSheet());
}

QString CheckCounts(const std::vector<TCheckMessage>& messages) {
    // %n picks the plural form, so an untranslated result reads, for example, "2 error(s), 0
    // warning(s)".
    const QString errors =
        TPageCheckPanel::tr("%n error(s)", nullptr, CountLevel(messages, TCheckLevel::Error));
    const QString warnings =
        TPageCheckPanel::tr("%n warning(s)", nullptr, CountLevel(messages, TCheckLevel::Warning));
    return TPageCheckPanel::tr("%1, %2").arg(errors, warnings);
}

// --- The checker process ---------------------------------------------------------------------

QString PageCheckerProgram() {
    const QString name = QStringLiteral("brindle-pagecheck");
    const QDir dir(QCoreApplication::applicationDirPath());
    // The checker is looked for beside the editor's executable, then in ../libexec/brindle/ from
    // there; the first path that is an executable file wins, as its canonical path.
    for (const QString& path :
         {dir.filePath(name), dir.filePath(QStringLiteral("../libexec/brindle/") + name)}) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    // The tests run from a folder of their own and name the one they built.
    const QString given = qEnvironmentVariable("BRINDLE_PAGECHECK");
    // The variable is taken when its path is executable; with neither, the empty result makes
    // Start report that the checker is missing.
    if (!given.isEmpty() && QFileInfo(given).isExecutable())
        return given;
    return {};
}

TPageCheckRun::TPageCheckRun(QObject* parent) : QObject(parent), FTimer(new QTimer(this)) {
    FTimer->setSingleShot(true);
    // Stop comes first so the killed process's own end never reaches Done; the limit is given in
    // whole seconds rounded up, at least one: 2500 ms gives (2500 + 999) / 1000 = 3, and 400 ms
    // gives 1.
    connect(FTimer, &QTimer::timeout, this, [this] {
        Stop();
        emit Failed(tr("The check took longer than %n second(s) and was stopped.", nullptr,
                       std::max(1, (FTimeLimitMs + 999) / 1000)));
    });
}

TPageCheckRun::~TPageCheckRun() {
    // A run still going when its form goes is killed here, not left behind.
    Stop();
}

TPageCheckRun* TPageCheckRun::Of(TEditForm* form) {
    // One run per form: it is looked for among the form's direct children only and created as one
    // on first use, so it lives and dies with the form.
    auto* run = form->findChild<TPageCheckRun*>(QString(), Qt::FindDirectChildrenOnly);
    return run ? run : new TPageCheckRun(form);
}

void TPageCheckRun::Start(const QByteArray& text, bool styleSheet) {
    // A new check ends any running one first, and Started goes out on both paths, before any
    // Finished or Failed.
    Stop();
    emit Started();
    if (styleSheet) {
        // Our own reading of a sheet is one quick pass that cannot crash: no process for it.
        emit Finished(CheckStyleSheet(std::string_view(text.constData(), size_t(text.size()))));
        return;
    }
    const QString program = PageCheckerProgram();
    if (program.isEmpty()) {
        emit Failed(tr("The page checker (brindle-pagecheck) is not installed beside the "
                       "editor."));
        return;
    }
    // The time limit is at least 1 ms, and the accessibility level passed to the checker stays
    // within 0 to 3.
    FTimeLimitMs = std::max(1, Settings.TimeLimitMs);
    FProcess = new QProcess(this);
    FProcess->setProgram(program);
    FProcess->setArguments({QStringLiteral("--accessibility"),
                            QString::number(std::clamp(Settings.Accessibility, 0, 3))});
    connect(FProcess, &QProcess::finished, this, [this] { Done(); });
    connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start is handled here; every other error of a started process is
        // followed by finished, which Done handles.
        if (error != QProcess::FailedToStart)
            return; // the end of a started process comes as finished
        // The name is read before Stop, which clears FProcess and schedules the process for
        // deletion.
        const QString program = FProcess->program();
        Stop();
        emit Failed(tr("The page checker %1 could not be started.").arg(program));
    });
    FProcess->start(QIODevice::ReadWrite);
    // When the error handler ran during start, Stop has already cleared FProcess and Failed has
    // been sent, so nothing is written.
    if (!FProcess)
        return; // it could not start, and said so
    // The page goes to the checker as the pipe takes it, without the editor waiting for it.
    FProcess->write(text);
    // Closing the write channel after the buffered page lets the checker see where the page ends;
    // the time limit runs from here.
    FProcess->closeWriteChannel();
    FTimer->start(FTimeLimitMs);
}

void TPageCheckRun::Cancel() {
    // With no process (none started, already finished, or a style sheet) a cancel says nothing, so
    // no "cancelled" follows a result.
    if (!FProcess)
        return;
    Stop();
    emit Failed(tr("The check was cancelled."));
}

void TPageCheckRun::Stop() {
    FTimer->stop();
    if (!FProcess)
        return;
    // FProcess is cleared and disconnected before the kill, so the killed process's finished and
    // error signals never reach Done or the error handler.
    QProcess* process = FProcess;
    FProcess = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        // Killed, the process ends at once: reaped here, it leaves nothing behind.
        process->kill();
        process->waitForFinished(2000);
    }
    // deleteLater, not delete: Stop can run inside the error handler of this very process.
    process->deleteLater();
}

void TPageCheckRun::Done() {
    FTimer->stop();
    QProcess* process = FProcess;
    FProcess = nullptr;
    process->disconnect(this);
    // Deletion waits for the event loop, so the process can still be read below.
    process->deleteLater();
    const QByteArray out = process->readAllStandardOutput();
    std::vector<TCheckMessage> messages;
    // Success needs a normal exit, exit code 0 and output that ReadCheckMessages accepts; anything
    // else fails, with HTML Tidy named when the process crashed and its standard error shown
    // otherwise.
    if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
        ReadCheckMessages(std::string_view(out.constData(), size_t(out.size())), messages)) {
        emit Finished(messages);
        return;
    }
    if (process->exitStatus() == QProcess::CrashExit)
        emit Failed(tr("HTML Tidy stopped without finishing the check (it crashed). A page "
                       "that nests elements very deeply, such as thousands of tags left "
                       "open, can do this."));
    else
        emit Failed(tr("The check failed: %1")
                        .arg(QString::fromLocal8Bit(process->readAllStandardError()).trimmed()));
}

void JumpToPlace(TEditForm* form, int line, int column) {
    if (!form)
        return;
    // The checked document may no longer be the active one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    // Lines are the file's: a long line is one line however the control holds it. The column
    // counts characters, and a character beyond the BMP takes two of the control's places.
    auto* editor = form->Editor;
    const int index = std::clamp(line, 1, editor->LineCount()) - 1;
    const QString text = editor->Line(index);
    int offset = 0;
    // Column n is reached after n - 1 characters, a surrogate pair stepping two places: in "a😀b",
    // column 3 steps 1 for "a", then 2 for the pair, landing at offset 3 on "b"; a column past the
    // end stops at the line's end.
    for (int n = 1; n < column && offset < text.size(); ++n)
        offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() &&
                          text.at(offset + 1).isLowSurrogate()
                      ? 2
                      : 1;
    editor->SetSelStart(editor->LineStart(index) + offset);
    editor->centerCursor();
    form->Editor->setFocus();
}

// --- The panel -------------------------------------------------------------------------------

TPageCheckPanel::TPageCheckPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageCheckPanel"));
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("PageCheckSummary"));
    FSummary->setText(tr("Tools > Check Page (F7) lists the faults of the current document here."));
    // Ignored width keeps a long summary from widening the panel.
    FSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("PageCheckProgress"));
    FProgress->setRange(0, 0); // busy, with no measure of how far
    FProgress->setTextVisible(false);
    FProgress->setMaximumWidth(120);
    FProgress->setAccessibleName(tr("Checking"));
    FProgress->hide();
    FCancel = new QPushButton(tr("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("PageCheckCancel"));
    FCancel->setToolTip(tr("Stop the running check"));
    FCancel->hide();
    connect(FCancel, &QPushButton::clicked, this, [this] {
        // Cancel reaches the run of the document the panel follows; with none followed it does
        // nothing.
        if (FForm)
            TPageCheckRun::Of(FForm)->Cancel();
    });
    FAccessibility = new QComboBox(this);
    FAccessibility->setObjectName(QStringLiteral("PageCheckAccessibility"));
    // An item's index is the accessibility level itself, 0 to 3, as SetAccessibility and the
    // checker's argument use it.
    FAccessibility->addItems({tr("No accessibility checks"), tr("Accessibility: priority 1"),
                              tr("Accessibility: priorities 1 and 2"),
                              tr("Accessibility: priorities 1 to 3")});
    FAccessibility->setToolTip(
        tr("HTML Tidy's accessibility checks (WCAG priorities) in the next check of a page"));
    FAccessibility->setAccessibleName(tr("Accessibility checks"));
    connect(FAccessibility, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit AccessibilityChanged(index); });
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
    FList->setColumnWidth(ColLevel, 100);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(FSummary, 1);
    top->addWidget(FProgress);
    top->addWidget(FCancel);
    top->addWidget(FAccessibility);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(FList);
    connect(FList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Jump(item); });
    // A double-click and activation, as by Enter, both lead to Jump.
    connect(FList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Jump(item); });
}

int TPageCheckPanel::Accessibility() const {
    return FAccessibility->currentIndex();
}

void TPageCheckPanel::SetAccessibility(int level) {
    // Out-of-range levels are clamped: 7 selects priorities 1 to 3, and -1 none.
    FAccessibility->setCurrentIndex(std::clamp(level, 0, 3));
}

void TPageCheckPanel::SetBusy(bool on) {
    FBusy = on;
    FProgress->setVisible(on);
    FCancel->setVisible(on);
}

bool TPageCheckPanel::Follows(TEditForm* form) const {
    // While a check runs, only news from the checked form is shown; when idle, any form's result
    // is taken.
    return !FBusy || form == FForm;
}

void TPageCheckPanel::Follow(TEditForm* form) {
    if (FForm == form)
        return;
    // All of the old form's connections go, its destroyed handler too, so closing it later leaves
    // the panel alone.
    if (FForm)
        disconnect(FForm, nullptr, this, nullptr);
    FForm = form;
    if (form)
        connect(form, &QObject::destroyed, this, [this] {
            SetBusy(false);
            FList->clear();
            FSummary->setText(tr("The checked document was closed."));
        });
}

void TPageCheckPanel::ShowBusy(TEditForm* form) {
    const QPointer<TEditForm> before = FForm;
    Follow(form);
    SetBusy(true);
    FList->clear();
    FSummary->setText(tr("%1: checking…").arg(form ? form->windowTitle() : QString()));
    // One check at a time in the panel: news of the one it stops is not for it.
    if (before && before != form)
        TPageCheckRun::Of(before)->Cancel();
}

void TPageCheckPanel::ShowFailure(TEditForm* form, const QString& reason) {
    if (!Follows(form))
        return;
    Follow(form);
    SetBusy(false);
    FList->clear();
    // A failure empties the list and shows the reason beside the window's title.
    FSummary->setText(tr("%1: %2").arg(form ? form->windowTitle() : QString(), reason));
}

void TPageCheckPanel::ShowCheck(TEditForm* form, const std::vector<TCheckMessage>& messages) {
    if (!Follows(form))
        return;
    Follow(form);
    SetBusy(false);
    FList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(messages.size()));
    for (const TCheckMessage& m : messages) {
        auto* item = new QTreeWidgetItem;
        // Only a message with a place gets line and column; for others the cells stay empty, and
        // Jump reads 0 and ignores them.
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
    // The items are gathered first and added in one call.
    FList->addTopLevelItems(items);
    const QString name = form ? form->windowTitle() : QString();
    const QString counts = CheckCounts(messages);
    if (messages.empty())
        FSummary->setText(tr("%1: no errors or warnings.").arg(name));
    else
        FSummary->setText(tr("%1: %2. Double-click a line to go there.").arg(name, counts));
}

QString TPageCheckPanel::Summary() const {
    return FSummary->text();
}

void TPageCheckPanel::Jump(QTreeWidgetItem* item) {
    if (!item || !FForm)
        return;
    const int line = item->data(ColLine, Qt::DisplayRole).toInt();
    // An empty line cell reads as 0, so a message without a place goes nowhere.
    if (line <= 0)
        return;
    JumpToPlace(FForm, line, item->data(ColColumn, Qt::DisplayRole).toInt());
}

} // namespace brindle
