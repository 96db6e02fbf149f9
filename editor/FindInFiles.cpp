// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FindInFiles.h"

#include "editor/DocumentWindow.h"
#include "platform/RichEdit.h"
#include "platform/TextMatcher.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <cstdlib>
#include <map>

namespace brindle {

namespace {

QString FromU16(std::u16string_view text) {
    // The char16_t units are read as QChar and copied into the new QString.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// A line's text as the list shows it: tabs as blanks, the indentation left out.
QString Shown(QString text) {
    text.replace(u'\t', u' ');
    return text.trimmed();
}

// The text of a document open in the editor, as a file's text is read for the search.
TFileText DocumentText(const ui::TRichEdit& editor) {
    // The snapshot's blocks are joined with paragraph separators. Each separator becomes '\n',
    // with its break style recorded in order in breaks, unless its break is None, which joins the
    // two pieces of one long line. Example: blocks "a" and "b" with breaks {CrLf} give text "a\nb"
    // and breaks {CrLf}. Separators past the end of the list are taken as Lf.
    const ui::TRichEdit::TTextSnapshot snapshot = editor.TextSnapshot();
    TFileText file;
    file.encoding = snapshot.encoding;
    file.style = editor.LineBreakStyle();
    const QString all = snapshot.Joined();
    file.text.reserve(static_cast<size_t>(all.size()));
    size_t block = 0;
    for (const QChar c : all) {
        if (c != QChar::ParagraphSeparator) {
            file.text += c.unicode();
            continue;
        }
        // Between blocks: a line break, or none between the pieces of a long line.
        const LineBreak brk =
            block < snapshot.breaks.size() ? snapshot.breaks[block] : LineBreak::Lf;
        ++block;
        if (brk != LineBreak::None) {
            file.text += u'\n';
            file.breaks.push_back(brk);
        }
    }
    // The digest of the joined text is what ApplyReplacements later compares to tell whether the
    // document changed after the search.
    file.digest = TextDigest(file.text);
    return file;
}

std::string CanonicalName(const std::string& name) {
    // Passing nullptr makes realpath allocate the result, which is freed here; a path it cannot
    // resolve comes back unchanged, so it only fails to match an open document.
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real)
        return name;
    std::string out(real);
    std::free(real);
    return out;
}

} // namespace

// --- The dialog ---------------------------------------------------------------------------

TFindInFilesDialog::TFindInFilesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindInFilesDialog"));
    auto* fields = new QGridLayout;
    // The label is made the field's buddy so that its mnemonic moves focus to the field; it is
    // returned so the replace row's label can be hidden later.
    auto row = [&](const QString& caption, QWidget* field, int r) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, r, 0);
        fields->addWidget(field, r, 1);
        return label;
    };
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    row(tr("Fi&nd what:"), FindEdit, 0);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceLabel = row(tr("Re&place with:"), ReplaceEdit, 1);
    FolderEdit = new QLineEdit(this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    BrowseBtn = new QPushButton(tr("&Browse..."), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    row(tr("&Folder:"), FolderEdit, 2);
    fields->addWidget(BrowseBtn, 2, 2);
    PatternsEdit = new QLineEdit(QStringLiteral("*.html;*.htm;*.css"), this);
    PatternsEdit->setObjectName(QStringLiteral("PatternsEdit"));
    row(tr("File &types:"), PatternsEdit, 3);

    MatchCaseBox = new QCheckBox(tr("Match &case"), this);
    MatchCaseBox->setObjectName(QStringLiteral("MatchCaseBox"));
    WholeWordBox = new QCheckBox(tr("Match &whole word only"), this);
    WholeWordBox->setObjectName(QStringLiteral("WholeWordBox"));
    RegexBox = new QCheckBox(tr("Regular e&xpression"), this);
    RegexBox->setObjectName(QStringLiteral("RegexBox"));
    RegexBox->setToolTip(tr("In the replacement, \\1 or $1 stands for the first group."));
    ErrorLabel = new QLabel(this);
    ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    ErrorLabel->setWordWrap(true);
    ErrorLabel->hide();

    FindBtn = new QPushButton(tr("Find"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(FindBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MatchCaseBox);
    layout->addWidget(WholeWordBox);
    layout->addWidget(RegexBox);
    layout->addWidget(ErrorLabel);
    layout->addWidget(buttons);

    connect(FindBtn, &QPushButton::clicked, this, [this] { Submit(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The chosen folder is marked as modified, so Execute will not overwrite it with the folder it
    // is given.
    connect(BrowseBtn, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, tr("Folder to search"), FolderEdit->text());
        if (!folder.isEmpty()) {
            FolderEdit->setText(folder);
            FolderEdit->setModified(true);
        }
    });
    resize(520, sizeHint().height());
}

void TFindInFilesDialog::Execute(bool replace, const QString& folder) {
    FReplace = replace;
    setWindowTitle(replace ? tr("Replace in Files") : tr("Find in Files"));
    ReplaceLabel->setVisible(replace);
    ReplaceEdit->setVisible(replace);
    FindBtn->setText(replace ? tr("&Show Changes") : tr("&Find"));
    // A folder passed in fills the field only when the field is empty or holds nothing the user
    // typed or browsed to.
    if (!folder.isEmpty() && (FolderEdit->text().isEmpty() || !FolderEdit->isModified()))
        FolderEdit->setText(QDir::toNativeSeparators(folder));
    ErrorLabel->hide();
    FindEdit->selectAll();
    FindEdit->setFocus();
    // The dialog is shown without a modal loop; the result comes back through Submit and the
    // Accepted signal.
    show();
    raise();
    activateWindow();
}

TFindInFilesRequest TFindInFilesDialog::Request() const {
    TFindInFilesRequest r;
    r.find = FindEdit->text();
    r.replacement = ReplaceEdit->text();
    // The folder is trimmed and given '/' separators, the form QDir and QFileInfo take on every
    // platform.
    r.folder = QDir::fromNativeSeparators(FolderEdit->text().trimmed());
    r.patterns = PatternsEdit->text();
    r.options = (MatchCaseBox->isChecked() ? foMatchCase : 0u) |
                (WholeWordBox->isChecked() ? foWholeWord : 0u);
    r.regularExpression = RegexBox->isChecked();
    r.replace = FReplace;
    return r;
}

void TFindInFilesDialog::Submit() {
    const TFindInFilesRequest r = Request();
    // A matcher is built here only to check the search text, for example an invalid regular
    // expression, before the dialog closes.
    const ui::TTextSearch search(r.find, r.replacement, r.options, r.regularExpression);
    QString error;
    if (!search.IsValid())
        error = search.ErrorText();
    else if (r.folder.isEmpty() || !QFileInfo(r.folder).isDir())
        error = tr("There is no folder \"%1\".").arg(QDir::toNativeSeparators(r.folder));
    // On an error the dialog stays open, showing the reason, and nothing is emitted.
    if (!error.isEmpty()) {
        ErrorLabel->setText(error);
        ErrorLabel->show();
        return;
    }
    ErrorLabel->hide();
    hide();
    emit Accepted(r);
}

// --- The panel ----------------------------------------------------------------------------

struct TFindInFilesPanel::Job {
    // The worker thread and the GUI thread share this state. cancel, done and total are atomics,
    // because the ticker reads them while the worker writes them; open is filled before the thread
    // starts; result is read only after Finish has joined the thread.
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::atomic<int> total{-1}; // -1 while the folder is being listed
    std::thread thread;
    std::unique_ptr<ui::TTextSearch> matcher;
    std::map<std::string, TFileText> open; // by the files' canonical names
    std::vector<std::string> folders;      // the folder's own name, canonical
    TFolderSearch result;
    TFolderListing listing;
    QTimer* ticker = nullptr;
};

// Each row stores the index of its file, and either the index of its match or -1 for a file's own
// row.
enum { kFileRole = Qt::UserRole, kMatchRole };

// A file's matches past this many are counted in one row instead of listed.
constexpr size_t kShownPerFile = kMatchesWithContext;

TFindInFilesPanel::TFindInFilesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindInFilesPanel"));
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Summary"));
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("Progress"));
    FProgress->setMaximumWidth(200);
    FProgress->hide();
    FCancel = new QPushButton(tr("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("CancelBtn"));
    FCancel->hide();
    FReplace = new QPushButton(tr("&Replace Ticked"), this);
    FReplace->setObjectName(QStringLiteral("ReplaceBtn"));
    FReplace->hide();
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("Results"));
    FList->setUniformRowHeights(true);
    FList->setAlternatingRowColors(true);
    FList->setRootIsDecorated(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(FSummary, 1);
    bar->addWidget(FProgress);
    bar->addWidget(FCancel);
    bar->addWidget(FReplace);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(FList);

    connect(FCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(FReplace, &QPushButton::clicked, this, [this] { ApplyReplacements(); });
    connect(FList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Jump(item); });
}

TFindInFilesPanel::~TFindInFilesPanel() {
    // The worker captures this panel, so it is told to stop and joined before the panel goes.
    if (FJob) {
        FJob->cancel = true;
        if (FJob->thread.joinable())
            FJob->thread.join();
    }
}

bool TFindInFilesPanel::Start(const TFindInFilesRequest& request) {
    auto matcher = std::make_unique<ui::TTextSearch>(request.find, request.replacement,
                                                     request.options, request.regularExpression);
    // The matcher is checked before an earlier search is stopped, so an invalid request returns
    // false and leaves a running search alone.
    if (!matcher->IsValid())
        return false;
    // The old worker is stopped and joined, and its ticker deleted; its Finish call, if one is
    // still queued, is ignored because the job no longer equals FJob.
    if (FJob) {
        FJob->cancel = true;
        if (FJob->thread.joinable())
            FJob->thread.join();
        delete FJob->ticker;
        FJob.reset();
    }
    FRequest = request;
    FResults = TFolderSearch();
    FFailures.clear();
    FList->clear();

    auto job = std::make_shared<Job>();
    job->matcher = std::move(matcher);
    // The documents open in the editor are searched in their text as it stands now.
    if (OpenDocuments)
        for (TEditForm* form : OpenDocuments()) {
            if (form->FileName == TEditForm::Untitled)
                continue;
            // The key is the encoded canonical path, the same form CanonicalName gives the worker
            // for each listed file; a window whose file no longer exists gets an empty canonical
            // path and is left out.
            const QString canonical = QFileInfo(form->FileName).canonicalFilePath();
            if (!canonical.isEmpty())
                job->open[QFile::encodeName(canonical).toStdString()] = DocumentText(*form->Editor);
        }
    FJob = job;
    SetBusy(true);
    FSummaryText = tr("Searching...");
    FSummary->setText(FSummaryText);

    job->ticker = new QTimer(this);
    // Every 50 ms the ticker reads the atomics: a range of 0 to 0 shows a busy bar while the
    // folder is being listed, and max(total, 1) keeps the range from being empty when no file was
    // listed. The raw pointer is valid because the ticker is deleted before the job is released.
    connect(job->ticker, &QTimer::timeout, this, [this, raw = job.get()] {
        const int total = raw->total;
        if (total < 0) {
            FProgress->setRange(0, 0);
        } else {
            FProgress->setRange(0, std::max(total, 1));
            FProgress->setValue(raw->done);
        }
    });
    job->ticker->start(50);

    const std::string folder = QFile::encodeName(request.folder).toStdString();
    const std::vector<std::string> patterns = SplitFilePatterns(request.patterns.toStdString());
    const bool replace = request.replace;
    // The thread holds its own reference to the job, so the Job outlives a later reset of FJob.
    job->thread = std::thread([this, job, folder, patterns, replace] {
        Job& j = *job;
        j.listing = ListFiles(folder, patterns, &j.cancel);
        j.total = static_cast<int>(j.listing.files.size());
        // With no open documents, the realpath call for each file is skipped.
        auto openText = [&j](const std::string& name) -> const TFileText* {
            if (j.open.empty())
                return nullptr;
            const auto it = j.open.find(CanonicalName(name));
            return it == j.open.end() ? nullptr : &it->second;
        };
        j.result = SearchFiles(
            j.listing.files, *j.matcher, replace, openText, [&j](int done) { j.done = done; },
            &j.cancel);
        // Files the listing passed over are added to the search's own skip counts, so the summary
        // reports both.
        j.result.summary.notRegular += j.listing.notRegular;
        j.result.summary.unreadable += j.listing.unreadable;
        if (j.cancel)
            j.result.summary.cancelled = true;
        // The panel joins this thread before it goes, so it is here to be told.
        QMetaObject::invokeMethod(
            this, [this, job] { Finish(job); }, Qt::QueuedConnection);
    });
    return true;
}

void TFindInFilesPanel::Cancel() {
    if (FJob)
        FJob->cancel = true;
}

// Events are processed so that the queued Finish can run; the result is true once no search is
// running, straight away if none was started.
bool TFindInFilesPanel::WaitForSearch(int msecs) {
    QElapsedTimer timer;
    timer.start();
    while (FJob && timer.elapsed() < msecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !FJob;
}

void TFindInFilesPanel::Finish(std::shared_ptr<Job> job) {
    // A Finish queued by a job that has since been replaced is dropped.
    if (job != FJob)
        return;
    // The worker has already posted this call as its last step, so the join waits at most for it
    // to return.
    if (job->thread.joinable())
        job->thread.join();
    delete job->ticker;
    FResults = std::move(job->result);
    FJob.reset();
    SetBusy(false);
    Show();
    emit SearchFinished();
}

void TFindInFilesPanel::SetBusy(bool on) {
    FProgress->setVisible(on);
    FProgress->setRange(0, 0);
    FCancel->setVisible(on);
    // The Replace button is shown only for a replace search that is not running, and enabled only
    // when that search found matches.
    FReplace->setVisible(!on && FRequest.replace);
    FReplace->setEnabled(!on && FResults.summary.matches > 0);
}

QString TFindInFilesPanel::Relative(const std::string& path) const {
    return QDir::toNativeSeparators(
        QDir(FRequest.folder).relativeFilePath(QFile::decodeName(QByteArray::fromStdString(path))));
}

// Example: 3 matches in 2 files, 10 files searched and 1 binary file give "3 occurrence(s) in 2
// file(s); 10 file(s) searched; skipped: 1 binary.", with the plural forms chosen by translation.
// Each skip count appears only when it is above 0, and a cancelled search is marked at the front.
void TFindInFilesPanel::Show() {
    const TSearchSummary& s = FResults.summary;
    QString text = FRequest.replace ? tr("%n occurrence(s) to replace", nullptr, s.matches)
                                    : tr("%n occurrence(s)", nullptr, s.matches);
    text += tr(" in %n file(s)", nullptr, s.matchedFiles);
    text += tr("; %n file(s) searched", nullptr, s.searched);
    QStringList skipped;
    if (s.binary > 0)
        skipped << tr("%n binary", nullptr, s.binary);
    if (s.notRegular > 0)
        skipped << tr("%n not regular", nullptr, s.notRegular);
    if (s.unreadable > 0)
        skipped << tr("%n unreadable", nullptr, s.unreadable);
    if (!skipped.isEmpty())
        text += tr("; skipped: %1").arg(skipped.join(QStringLiteral(", ")));
    text += QLatin1Char('.');
    if (s.cancelled)
        text = tr("Cancelled. ") + text;
    FSummaryText = text;
    FSummary->setText(text);

    FList->clear();
    QStringList headers{tr("Line:Column"), tr("Text")};
    if (FRequest.replace)
        headers << tr("After");
    FList->setColumnCount(static_cast<int>(headers.size()));
    FList->setHeaderLabels(headers);
    QList<QTreeWidgetItem*> tops;
    for (size_t f = 0; f < FResults.files.size(); ++f) {
        const TFileMatches& file = FResults.files[f];
        auto* top = new QTreeWidgetItem;
        QString caption = Relative(file.path);
        // The count in brackets is all of the file's matches, including those the list does not
        // show.
        caption += QStringLiteral(" (%1)").arg(file.matches.size());
        if (file.open)
            caption += tr(" - open in the editor");
        top->setText(0, caption);
        top->setToolTip(0, QFile::decodeName(QByteArray::fromStdString(file.path)));
        top->setFirstColumnSpanned(true);
        top->setData(0, kFileRole, static_cast<int>(f));
        top->setData(0, kMatchRole, -1);
        const size_t shown = std::min(file.matches.size(), kShownPerFile);
        for (size_t m = 0; m < shown; ++m) {
            const TFoundMatch& match = file.matches[m];
            auto* child = new QTreeWidgetItem(top);
            child->setText(0, QStringLiteral("%1:%2").arg(match.line).arg(match.column));
            const QString context = FromU16(match.context);
            child->setText(1, Shown(context));
            if (FRequest.replace) {
                // The replaced length is cut to what the context still holds after the match's
                // start, so the After column never reaches past the context. Example: context of
                // 20 characters, contextStart 15, length 8 gives cut 5.
                const int32_t cut = std::min<int32_t>(
                    match.length, static_cast<int32_t>(context.size()) - match.contextStart);
                child->setText(2,
                               Shown(context.left(match.contextStart) + FromU16(match.replacement) +
                                     context.mid(match.contextStart + cut)));
                child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
                // Each listed match starts ticked.
                child->setCheckState(0, Qt::Checked);
            }
            child->setData(0, kFileRole, static_cast<int>(f));
            child->setData(0, kMatchRole, static_cast<int>(m));
        }
        if (shown < file.matches.size()) {
            // The extra row points at the first unlisted match, so activating it jumps there. It
            // has no tick box; the matches it stands for are replaced by the file's tick.
            auto* more = new QTreeWidgetItem(top);
            more->setText(1, FRequest.replace
                                 ? tr("%n more occurrence(s), replaced while the file is ticked",
                                      nullptr, static_cast<int>(file.matches.size() - shown))
                                 : tr("%n more occurrence(s)", nullptr,
                                      static_cast<int>(file.matches.size() - shown)));
            more->setData(0, kFileRole, static_cast<int>(f));
            more->setData(0, kMatchRole, static_cast<int>(shown));
        }
        if (FRequest.replace) {
            // With AutoTristate the file's box follows its children, showing partly ticked when
            // some are unticked.
            top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            top->setCheckState(0, Qt::Checked);
        }
        tops << top;
    }
    FList->addTopLevelItems(tops);
    // Rows are expanded only after they are added, because a row outside a tree cannot be
    // expanded.
    for (QTreeWidgetItem* top : tops)
        top->setExpanded(true);
    FList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FReplace->setVisible(FRequest.replace);
    FReplace->setEnabled(FRequest.replace && s.matches > 0);
}

QString TFindInFilesPanel::Summary() const {
    return FSummaryText;
}

void TFindInFilesPanel::Jump(QTreeWidgetItem* item) {
    if (!item || !OpenFile)
        return;
    // A file's own row stores -1 and jumps to its first match; indices outside the results are
    // ignored.
    const int f = item->data(0, kFileRole).toInt();
    int m = item->data(0, kMatchRole).toInt();
    if (f < 0 || static_cast<size_t>(f) >= FResults.files.size())
        return;
    const TFileMatches& file = FResults.files[static_cast<size_t>(f)];
    if (m < 0)
        m = 0;
    if (static_cast<size_t>(m) >= file.matches.size())
        return;
    const TFoundMatch& match = file.matches[static_cast<size_t>(m)];
    TEditForm* form = OpenFile(QFile::decodeName(QByteArray::fromStdString(file.path)));
    if (!form)
        return;
    ui::TRichEdit* editor = form->Editor;
    // The line is clamped to the editor's last line, and the 1-based UTF-16 column is made 0-based
    // and clamped to that line's length, in case the document changed after the search.
    const int line = std::min(match.line - 1, editor->LineCount() - 1);
    const int start =
        editor->LineStart(line) + std::min(match.utf16Column - 1, editor->LineLength(line));
    // Each line break counts two in the control.
    editor->SetSelection(start, match.length + match.breaks);
    editor->setFocus();
}

int TFindInFilesPanel::ApplyReplacements() {
    // Nothing is done while a search is running or after a plain find.
    if (FJob || !FRequest.replace)
        return 0;
    FFailures.clear();
    std::map<QString, TEditForm*> open;
    if (OpenDocuments)
        for (TEditForm* form : OpenDocuments())
            if (form->FileName != TEditForm::Untitled) {
                // Open windows are keyed by canonical path, the same form each result's file path
                // is looked up by below.
                const QString canonical = QFileInfo(form->FileName).canonicalFilePath();
                if (!canonical.isEmpty())
                    open[canonical] = form;
            }
    int replaced = 0;
    int files = 0;
    for (int t = 0; t < FList->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = FList->topLevelItem(t);
        if (!(top->flags() & Qt::ItemIsUserCheckable))
            continue; // done already
        const int f = top->data(0, kFileRole).toInt();
        const TFileMatches& file = FResults.files[static_cast<size_t>(f)];
        std::vector<TFoundMatch> chosen;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->checkState(0) == Qt::Checked)
                chosen.push_back(
                    file.matches[static_cast<size_t>(top->child(c)->data(0, kMatchRole).toInt())]);
        // The matches the list does not show go with the file's tick.
        if (top->checkState(0) != Qt::Unchecked)
            for (size_t m = kShownPerFile; m < file.matches.size(); ++m)
                chosen.push_back(file.matches[m]);
        if (chosen.empty())
            continue;
        const QString name = QFile::decodeName(QByteArray::fromStdString(file.path));
        QString failure;
        const auto it = open.find(QFileInfo(name).canonicalFilePath());
        if (it != open.end()) {
            // In the window, as one step the user can undo; the file on disk is left to Save.
            ui::TRichEdit* editor = it->second->Editor;
            // The window's text must still hash to the digest taken at search time; otherwise the
            // stored positions might point elsewhere.
            if (DocumentText(*editor).digest != file.digest) {
                failure = tr("changed since the search");
            } else {
                std::vector<ui::TRichEdit::TReplacement> edits;
                edits.reserve(chosen.size());
                for (const TFoundMatch& m : chosen)
                    edits.push_back(ui::TRichEdit::TReplacement{
                        m.start + (m.line - 1), m.length + m.breaks, FromU16(m.replacement)});
                editor->ReplaceRanges(edits);
            }
        } else {
            // The file is read again and must match its digest; the replaced text is then encoded
            // back into the file's own encoding before it is written.
            const TFileText text = ReadFileText(file.path);
            std::string bytes;
            if (text.status != TFileText::Ok || text.digest != file.digest) {
                failure = tr("changed since the search");
            } else if (!EncodeFileText(ReplacedFileText(text, chosen), text.encoding, bytes)) {
                failure = tr("its encoding cannot hold the new text");
            } else {
                try {
                    ui::TRichEdit::WriteFileBytes(name, bytes);
                } catch (const ui::EReadOnlyError&) {
                    // A read-only file and any other failure to write become the reason shown for
                    // that file.
                    failure = tr("read-only");
                } catch (const std::exception& e) {
                    failure = QString::fromStdString(e.what());
                }
            }
        }
        // A failed file is marked in red with its reason and keeps its tick boxes, while the
        // counts below leave it out.
        if (!failure.isEmpty()) {
            FFailures << QStringLiteral("%1: %2").arg(Relative(file.path), failure);
            top->setText(0,
                         top->text(0) + QStringLiteral(" - ") + tr("not changed: %1").arg(failure));
            top->setForeground(0, QColor(0xB0, 0, 0));
            continue;
        }
        replaced += static_cast<int>(chosen.size());
        ++files;
        top->setText(0, top->text(0) + QStringLiteral(" - ") +
                            tr("replaced %n", nullptr, static_cast<int>(chosen.size())));
        // A file is replaced once: its matches no longer stand where they stood.
        top->setFlags(top->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
        // Clearing the check state takes the tick box off the row itself.
        top->setData(0, Qt::CheckStateRole, QVariant());
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* child = top->child(c);
            child->setFlags(child->flags() & ~Qt::ItemIsUserCheckable);
            child->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    FSummaryText =
        tr("Replaced %n occurrence(s)", nullptr, replaced) + tr(" in %n file(s).", nullptr, files);
    if (!FFailures.isEmpty())
        FSummaryText += QLatin1Char(' ') +
                        tr("%n file(s) not changed.", nullptr, static_cast<int>(FFailures.size()));
    FSummary->setText(FSummaryText);
    // The button stays disabled after one run, as the replaced files can no longer be ticked.
    FReplace->setEnabled(false);
    return replaced;
}

} // namespace brindle
