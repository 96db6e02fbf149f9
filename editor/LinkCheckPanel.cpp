// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LinkCheckPanel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>

namespace brindle {

namespace {

// The report's paths, links and candidates are UTF-8 std::strings. Every one shown in the panel
// passes through here.
QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The column order of the list. kIndexRole keeps, in each row's ColProblem cell, the index of its
// finding in FReport.findings. Jump, UpdateFixButton, FixSelected and ShowMenu all map a row back
// to its finding through it.
enum Column { ColProblem, ColFile, ColLine, ColColumn, ColLink, ColFix };
constexpr int kIndexRole = Qt::UserRole + 1;

// A problem value not handled by the switch falls through to an empty caption.
QString ProblemText(TLinkProblem problem) {
    switch (problem) {
    case TLinkProblem::MissingFile:
        return TLinkCheckPanel::tr("Missing file");
    case TLinkProblem::MissingAnchor:
        return TLinkCheckPanel::tr("Missing target");
    case TLinkProblem::CaseMismatch:
        return TLinkCheckPanel::tr("Case differs");
    case TLinkProblem::LocalPath:
        return TLinkCheckPanel::tr("Local path");
    case TLinkProblem::OutsideSite:
        return TLinkCheckPanel::tr("Outside the site");
    case TLinkProblem::External:
        return TLinkCheckPanel::tr("External (not checked)");
    case TLinkProblem::Orphan:
        return TLinkCheckPanel::tr("No page links here");
    }
    return {};
}

} // namespace

TSiteFolderDlg::TSiteFolderDlg(const QString& folder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SiteFolderDlg"));
    setWindowTitle(tr("Check Links"));
    auto* label =
        new QLabel(tr("&Site folder: every page and style sheet below it is checked"), this);
    // The folder is shown with native separators. Folder() turns them back into '/' form.
    FolderEdit = new QLineEdit(QDir::toNativeSeparators(folder), this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    label->setBuddy(FolderEdit);
    BrowseBtn = new QPushButton(tr("&Browse..."), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    // A cancelled folder choice returns an empty string and leaves the typed folder as it was.
    connect(BrowseBtn, &QPushButton::clicked, this, [this] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this, tr("Site folder"), FolderEdit->text());
        if (!chosen.isEmpty())
            FolderEdit->setText(QDir::toNativeSeparators(chosen));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(FolderEdit, 1);
    row->addWidget(BrowseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The dialog is 480 wide and only as tall as its contents need.
    resize(480, sizeHint().height());
}

QString TSiteFolderDlg::Folder() const {
    // Surrounding spaces are trimmed, separators become '/', and the path is cleaned. For example,
    // " /site/pages/../ " gives "/site".
    return QDir::cleanPath(QDir::fromNativeSeparators(FolderEdit->text().trimmed()));
}

TLinkCheckPanel::TLinkCheckPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LinkCheckPanel"));
    FSummary = new QLabel(tr("Tools > Check Links checks the links of the site's pages."), this);
    FSummary->setObjectName(QStringLiteral("LinkCheckSummary"));
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FFix = new QPushButton(tr("&Fix link"), this);
    FFix->setObjectName(QStringLiteral("LinkFixButton"));
    // The fix button is enabled only by UpdateFixButton. The cancel button is shown only while a
    // run is in progress.
    FFix->setEnabled(false);
    FStop = new QPushButton(tr("Cancel"), this);
    FStop->setObjectName(QStringLiteral("LinkCheckCancel"));
    FStop->setVisible(false);
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("LinkCheckList"));
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    FList->setHeaderLabels(
        {tr("Problem"), tr("File"), tr("Line"), tr("Column"), tr("Link"), tr("Fix")});
    FList->header()->setStretchLastSection(true);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Activating a row, by double click or Enter, asks for the link to be shown in its document.
    connect(FList, &QTreeWidget::itemActivated, this, &TLinkCheckPanel::Jump);
    // Moving to another row re-checks whether the fix button applies to it.
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] { UpdateFixButton(); });
    connect(FList, &QWidget::customContextMenuRequested, this, &TLinkCheckPanel::ShowMenu);
    connect(FFix, &QPushButton::clicked, this, [this] { FixSelected(); });
    connect(FStop, &QPushButton::clicked, this, &TLinkCheckPanel::Cancel);

    auto* top = new QHBoxLayout;
    top->addWidget(FSummary, 1);
    top->addWidget(FStop);
    top->addWidget(FFix);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(FList, 1);
}

TLinkCheckPanel::~TLinkCheckPanel() {
    // The running check is stopped and joined here. The queued completion uses this panel as its
    // context object, so Qt drops it once the panel is gone.
    StopWorker();
}

// This raises the run's cancel flag, which CheckSiteLinks is given, and then waits for the thread
// to end. It returns at once when no run exists.
void TLinkCheckPanel::StopWorker() {
    if (!FWorker)
        return;
    FCancel->store(true);
    FWorker->join();
    FWorker.reset();
}

void TLinkCheckPanel::Start(const QString& root, std::map<std::string, std::string> openTexts) {
    // Any earlier run is stopped and joined before the state is reset. If that run already queued
    // its Done call, the call carries the old flag and is ignored by the FCancel test below.
    StopWorker();
    FRoot = QDir::cleanPath(root);
    FReport = {};
    FList->clear();
    FSummary->setText(tr("Checking the links below %1...").arg(QDir::toNativeSeparators(FRoot)));
    FStop->setVisible(true);
    FFix->setEnabled(false);
    // Each run gets a new flag. Its identity marks the run, so results can be matched to the run
    // that is current.
    FCancel = std::make_shared<std::atomic<bool>>(false);
    const QByteArray rootBytes = FRoot.toUtf8();
    // The thread owns copies of everything it reads; the panel hears of the result through
    // its event loop, and only while it still waits for this run.
    FWorker = std::make_unique<std::thread>(
        [this, cancel = FCancel, rootPath = rootBytes.toStdString(), texts = std::move(openTexts)] {
            const auto start = std::chrono::steady_clock::now();
            // The checker asks for each path's text. An open document is found only by an exact
            // match of its full path, and std::nullopt leaves the checker to read the file itself.
            auto report = std::make_shared<TSiteReport>(CheckSiteLinks(
                rootPath,
                [&texts](const std::string& path) -> std::optional<std::string> {
                    const auto found = texts.find(path);
                    if (found == texts.end())
                        return std::nullopt;
                    return found->second;
                },
                cancel.get()));
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A raised flag marks the report as cancelled, even if the check had already reached
            // its end.
            if (cancel->load())
                report->cancelled = true;
            // The report travels as a shared_ptr copied into the queued lambda. Done, which runs
            // on the panel's thread, moves its contents out.
            QMetaObject::invokeMethod(
                this,
                [this, cancel, report, seconds] {
                    // The result is dropped when a later Start has replaced FCancel, or when
                    // StopWorker has cleared the worker for a newer run.
                    if (cancel == FCancel)
                        Done(report, seconds);
                },
                Qt::QueuedConnection);
        });
}

// Cancel only raises the flag. The thread still finishes, and Done then shows the partial report
// with " - cancelled" added.
void TLinkCheckPanel::Cancel() {
    if (!FWorker)
        return;
    FCancel->store(true);
}

void TLinkCheckPanel::Done(std::shared_ptr<TSiteReport> report, double seconds) {
    // The worker has already posted this call, so join only waits for its thread body to return.
    if (FWorker) {
        FWorker->join();
        FWorker.reset();
    }
    FReport = std::move(*report);
    FStop->setVisible(false);
    Fill();
    int problems = 0;
    for (const TLinkFinding& f : FReport.findings)
        problems += f.problem != TLinkProblem::External;
    // This reads, for example, "/site: 40 files, 310 links, 2 problems (1.25 s)". The seconds are
    // shown with two decimals.
    QString text = tr("%1: %2 files, %3 links, %4 problems (%5 s)")
                       .arg(QDir::toNativeSeparators(FRoot))
                       .arg(FReport.files)
                       .arg(FReport.links)
                       .arg(problems)
                       .arg(seconds, 0, 'f', 2);
    if (FReport.cancelled)
        text += tr(" - cancelled");
    FSummary->setText(text);
    emit Finished();
}

void TLinkCheckPanel::Fill() {
    FList->clear();
    QList<QTreeWidgetItem*> items;
    const QDir root(FRoot);
    for (size_t i = 0; i < FReport.findings.size(); ++i) {
        const TLinkFinding& f = FReport.findings[i];
        auto* item = new QTreeWidgetItem;
        item->setText(ColProblem, ProblemText(f.problem));
        // The file is shown relative to the checked root, with the full path kept as the tooltip.
        item->setText(ColFile, QDir::toNativeSeparators(root.relativeFilePath(FromUtf8(f.file))));
        item->setToolTip(ColFile, QDir::toNativeSeparators(FromUtf8(f.file)));
        item->setText(ColLine, QString::number(f.line));
        item->setText(ColColumn, QString::number(f.column));
        item->setText(ColLink, FromUtf8(f.link));
        // The Fix column shows the first candidate and a count of the others. Candidates {a, b, c}
        // give "a (and 2 more)".
        if (!f.candidates.empty())
            item->setText(ColFix, FromUtf8(f.candidates.front()) +
                                      (f.candidates.size() > 1
                                           ? tr(" (and %1 more)").arg(f.candidates.size() - 1)
                                           : QString()));
        item->setData(ColProblem, kIndexRole, static_cast<qulonglong>(i));
        items << item;
    }
    // All rows are added in one call rather than one by one.
    FList->addTopLevelItems(items);
    // Every column except Fix is sized to its contents. Fix, as the last section, stretches to
    // fill the rest.
    for (int c = ColProblem; c < ColFix; ++c)
        FList->resizeColumnToContents(c);
    UpdateFixButton();
}

QString TLinkCheckPanel::Summary() const {
    return FSummary->text();
}

void TLinkCheckPanel::Jump(QTreeWidgetItem* item) {
    if (!item)
        return;
    const TLinkFinding& f = FReport.findings[item->data(ColProblem, kIndexRole).toULongLong()];
    emit JumpRequested(FromUtf8(f.file), f.line, f.column);
}

void TLinkCheckPanel::UpdateFixButton() {
    QTreeWidgetItem* item = FList->currentItem();
    bool fixable = false;
    if (item) {
        const TLinkFinding& f = FReport.findings[item->data(ColProblem, kIndexRole).toULongLong()];
        // A row is fixable while its finding has candidates and the row has not been disabled by
        // an earlier fix.
        fixable = !f.candidates.empty() && !item->isDisabled();
    }
    FFix->setEnabled(fixable);
}

bool TLinkCheckPanel::FixSelected(int candidate) {
    QTreeWidgetItem* item = FList->currentItem();
    if (!item || item->isDisabled())
        return false;
    const TLinkFinding& f = FReport.findings[item->data(ColProblem, kIndexRole).toULongLong()];
    // Both the button (candidate 0) and the context menu's entries come through here. An index
    // outside the candidates does nothing.
    if (candidate < 0 || candidate >= static_cast<int>(f.candidates.size()))
        return false;
    const QString link = FromUtf8(f.candidates[static_cast<size_t>(candidate)]);
    const QString oldLink = FromUtf8(f.link);
    // A missing ApplyFix, or one that finds the old link no longer at that place, leaves the
    // finding as it is and asks for a new check.
    if (!ApplyFix || !ApplyFix(FromUtf8(f.file), f.line, f.column, oldLink, link)) {
        FSummary->setText(tr("The link at line %1, column %2 has changed since the check: "
                             "check the links again.")
                              .arg(f.line)
                              .arg(f.column));
        return false;
    }
    // The fixed link is done with; the links after it on its line moved.
    const int32_t shift = static_cast<int32_t>(link.size() - oldLink.size());
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = FList->topLevelItem(i);
        TLinkFinding& g = FReport.findings[other->data(ColProblem, kIndexRole).toULongLong()];
        // The fixed finding itself is skipped. Only findings after it on the same line and in the
        // same file change.
        if (&g != &f && g.file == f.file && g.line == f.line && g.column > f.column) {
            g.column += shift;
            other->setText(ColColumn, QString::number(g.column));
        }
    }
    item->setText(ColFix, tr("Changed to %1").arg(link));
    // A disabled row offers no more fixes. Its menu keeps only "Go to the link", and the fix
    // button stays off for it.
    item->setDisabled(true);
    UpdateFixButton();
    return true;
}

void TLinkCheckPanel::ShowMenu(const QPoint& pos) {
    QTreeWidgetItem* item = FList->itemAt(pos);
    if (!item)
        return;
    // The right-clicked row becomes current, because the menu's fix entries work through
    // FixSelected, which acts on the current row.
    FList->setCurrentItem(item);
    const TLinkFinding& f = FReport.findings[item->data(ColProblem, kIndexRole).toULongLong()];
    QMenu menu(this);
    menu.addAction(tr("&Go to the link"), this, [this, item] { Jump(item); });
    // There is one "Change to" entry per candidate, and each passes its own index. A row that has
    // already been fixed gets none.
    for (size_t i = 0; i < f.candidates.size() && !item->isDisabled(); ++i)
        menu.addAction(tr("Change to %1").arg(FromUtf8(f.candidates[i])), this,
                       [this, i] { FixSelected(static_cast<int>(i)); });
    // exec blocks until the menu closes, so the chosen action's lambda runs before ShowMenu
    // returns.
    menu.exec(FList->viewport()->mapToGlobal(pos));
}

} // namespace brindle
