/*
 * A document window for HTML: a rich-text editor that shows markup coloured, with its own Edit,
 * Insert, Tags, Format and Tools menus, a popup menu, Save and Save As, printing, and a browser
 * preview. Menu items that have a handler, and the find and replace dialogs' signals, run their
 * handlers through Guarded. Every inserted tag or text goes through PasteText and Paste1Click,
 * which colour it with the HTML syntax filter, put it on the clipboard and paste it. After each
 * change the live highlighting restyles the tag at the caret and records TagStart and TagEnd,
 * which HighlightTag reuses. The preview copy is created exclusively and remembered by device and
 * inode, and it is rewritten or deleted only while it is still that file.
 */
#include "editor/MDIEdit.h"

#include "app/Application.h"
#include "colouring/Filters.h"
#include "colouring/LiveHighlight.h"
#include "colouring/Newparse.h"
#include "colouring/RtfConv.h"
#include "frame/FileMgr.h"
#include "frame/MDIFrame.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "tools/EditorHighlight.h"
#include "tools/FindDlg.h"
#include "tools/FindReplace.h"
#include "tools/HtmlTool.h"
#include "tools/InterDlg.h"
#include "tools/TrgtDlg.h"
#include "tools/yfFiles.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

// The name of a window that has never been saved. Save1Click, Browse1Click and DocumentFolder
// compare FileName with it.
const QString kUntitled = QStringLiteral("Untitled");

// The counter is shared by all windows and never hands out 0. After 4294967295 wraps to 0, the
// next number is 1. NameFile uses the window's number as its first preview number.
uint32_t NextHandle() {
    static uint32_t next = 0;
    if (++next == 0)
        ++next;
    return next;
}

// One printer is shared by every window. Printer() creates it on first use and registers
// ReleasePrinter to free it when the application shuts down.
QPrinter* gPrinter = nullptr;

void ReleasePrinter() {
    delete gPrinter;
    gPrinter = nullptr;
}

// The message reads, for example, "Cannot write the preview copy /site/x.htm: No space left on
// device".
std::runtime_error FileError(const QString& what, const QString& fileName, int err) {
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, fileName, QString::fromLocal8Bit(std::strerror(err)))
                                  .toStdString());
}

// The loop handles partial writes and retries on EINTR. A write that returns 0 counts as EIO. The
// descriptor is closed on every path, and an error from close also throws.
void WriteAll(int fd, const QByteArray& bytes, const QString& fileName) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw FileError(QStringLiteral("Cannot write the preview copy"), fileName, err);
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0)
        throw FileError(QStringLiteral("Cannot write the preview copy"), fileName, errno);
}

// Paths go to the std::string path helpers in the file-name encoding that Qt uses for this
// platform. FromLocal8 is the way back.
std::string Local8(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

QString FromLocal8(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

// An RTF body that shows bytes (UTF-8) as they are, in the document frame's plain format:
// what the syntax filter makes of text in which it finds no markup.
std::string PlainRtfBody(std::string_view bytes) {
    std::string body;
    // The reserve leaves room for about one escape per eight bytes before the string has to grow.
    body.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto ch = static_cast<unsigned char>(bytes[i]);
        // A NUL byte ends the body, and nothing after it is kept.
        if (ch == 0)
            break;
        if (ch == '\\' || ch == '{' || ch == '}') {
            body += '\\';
            body += char(ch);
        } else if (ch == '\r' || ch == '\n') {
            // CR LF makes one paragraph, not two: "a\r\nb" gives "a\par b". A lone CR or LF also
            // makes one paragraph.
            if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            body += "\\par ";
        } else if (ch == '\t') {
            body += "\\tab ";
        } else if (ch < 0x20) {
            static const char hex[] = "0123456789abcdef";
            body += "\\'";
            body += hex[ch >> 4];
            body += hex[ch & 15];
        } else {
            body += char(ch);
        }
    }
    return body;
}

// The span TagStart/TagEnd cut to a text of n characters, as Copy(T, TagStart, TagEnd -
// TagStart) takes it.
TTagSpan SpanOf(int32_t tagStart, int32_t tagEnd, int32_t n) {
    TTagSpan span;
    span.TagStart = tagStart;
    span.TagEnd = tagEnd;
    // For example, tagStart 5, tagEnd 9 and n 7 give From 5 and Count 3, so characters 5 to 7 are
    // kept. A tagStart below 1 is moved up to 1 without shortening the count. When m ≤ 0 or From
    // lies past the end, From and Count keep their defaults.
    const int64_t m = int64_t{tagEnd} - tagStart;
    const int64_t from = std::max<int64_t>(1, tagStart);
    if (m > 0 && from <= n) {
        span.From = int32_t(from);
        span.Count = int32_t(std::min<int64_t>(m, n - from + 1));
    }
    return span;
}

} // namespace

// The hook is static and assignable, so every window's Browse goes through whatever it is set to.
// By default it opens the file with the desktop's handler.
std::function<bool(const QUrl&)> TEditForm::OpenUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

// The print dialog and the page setup dialog both use this printer, so settings made in one carry
// over to the other and to every window.
QPrinter& TEditForm::Printer() {
    if (!gPrinter) {
        gPrinter = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(ReleasePrinter);
    }
    return *gPrinter;
}

// --- Construction -----------------------------------------------------------------------------

TEditForm::TEditForm(QWidget* AOwner) : QWidget(AOwner), FHandle(NextHandle()) {
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(kUntitled);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Editor = new ui::TRichEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setFrameShape(QFrame::NoFrame);
    Editor->setFont(QFont(QStringLiteral("Arial"), 10));
    Editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Editor);
    // Focusing the window focuses the editor.
    setFocusProxy(Editor);

    CreateMenus();
    FindDialog1 = new TFindDialog(this);
    ReplaceDialog1 = new TReplaceDialog(this);
    // Each dialog signal runs its handler through Guarded, as the menu items do.
    connect(FindDialog1, &TSearchDialog::OnFind, this,
            [this] { Guarded([this] { FindDialog1Find(FindDialog1); }); });
    connect(ReplaceDialog1, &TSearchDialog::OnFind, this,
            [this] { Guarded([this] { ReplaceDialog1Find(ReplaceDialog1); }); });
    connect(ReplaceDialog1, &TReplaceDialog::OnReplace, this,
            [this] { Guarded([this] { ReplaceDialog1Replace(ReplaceDialog1); }); });
    connect(ReplaceDialog1, &TReplaceDialog::OnReplaceAll, this,
            [this] { Guarded([this] { ReplaceDialog1ReplaceAll(ReplaceDialog1); }); });
    // This filter is what lets eventFilter give the menu shortcuts and Shift+Insert their special
    // handling.
    Editor->installEventFilter(this);
    connect(Editor, &ui::TRichEdit::OnChange, this,
            [this] { Guarded([this] { EditorChange(Editor); }); });
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Editor->viewport()->mapToGlobal(pos)); });

    resize(500, 350);
    FormCreate(this);
}

TEditForm::~TEditForm() {
    // Preview copies go also when the program ends with the window still open.
    DeletePreview();
}

void TEditForm::CreateMenus() {
    using Handler = void (TEditForm::*)(QObject*);
    // Each handler receives its action as the sender. A null handler, as for LocalLink1, gives an
    // action with nothing connected here.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, Handler handler,
                       const QKeySequence& shortcut = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        if (handler)
            connect(a, &QAction::triggered, this,
                    [this, a, handler] { Guarded([&] { (this->*handler)(a); }); });
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto menu = [this](const char* name, const QString& title) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    Edit1 = menu("Edit1", QStringLiteral("&Edit"));
    // The enabled states of Undo, Cut, Copy, Paste and Delete are worked out each time, just
    // before the menu opens.
    connect(Edit1, &QMenu::aboutToShow, this, [this] { Guarded([this] { Edit1Click(Edit1); }); });
    Undo1 = item(Edit1, "Undo1", QStringLiteral("&Undo"), &TEditForm::Undo1Click);
    N6 = separator(Edit1, "N6");
    Cut1 = item(Edit1, "Cut1", QStringLiteral("Cu&t"), &TEditForm::Cut1Click,
                QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = item(Edit1, "Copy1", QStringLiteral("&Copy"), &TEditForm::Copy1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = item(Edit1, "Paste1", QStringLiteral("&Paste"), &TEditForm::Paste1Click,
                  QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete1 = item(Edit1, "Delete1", QStringLiteral("De&lete"), &TEditForm::Delete1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_D));
    N3 = separator(Edit1, "N3");
    Selectall1 = item(Edit1, "Selectall1", QStringLiteral("Select &all"),
                      &TEditForm::Selectall1Click, QKeySequence(Qt::CTRL | Qt::Key_A));
    N7 = separator(Edit1, "N7");
    Find1 = item(Edit1, "Find1", QStringLiteral("&Find"), &TEditForm::Find1Click);
    Replace1 = item(Edit1, "Replace1", QStringLiteral("R&eplace"), &TEditForm::Replace1Click);
    N8 = separator(Edit1, "N8");

    Insert1 = menu("Insert1", QStringLiteral("&Insert"));
    Image1 = item(Insert1, "Image1", QStringLiteral("&Image"), &TEditForm::Image1Click);
    Target1 = item(Insert1, "Target1", QStringLiteral("&Target"), &TEditForm::Target1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_G));
    Table1 = item(Insert1, "Table1", QStringLiteral("T&able"), &TEditForm::Table1Click,
                  QKeySequence(Qt::CTRL | Qt::Key_T));
    List1 = item(Insert1, "List1", QStringLiteral("&List"), &TEditForm::List1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_L));
    N2 = separator(Insert1, "N2");
    SpecialCharacter1 = item(Insert1, "SpecialCharacter1", QStringLiteral("&Special Character"),
                             &TEditForm::Miscelaneous1Click);
    TextFile1 =
        item(Insert1, "TextFile1", QStringLiteral("Te&xt File"), &TEditForm::TextFile1Click);
    MetaInformation1 = item(Insert1, "MetaInformation1", QStringLiteral("&Meta Information"),
                            &TEditForm::MetaInformation1Click);
    N4 = separator(Insert1, "N4");
    InternalLink1 = item(Insert1, "InternalLink1", QStringLiteral("&Internal Link"),
                         &TEditForm::InternalLink1Click);
    ExternalLink1 = item(Insert1, "ExternalLink1", QStringLiteral("&External Link"),
                         &TEditForm::ExternalLink1Click);
    LocalLink1 = item(Insert1, "LocalLink1", QStringLiteral("L&ocal Link"), nullptr);

    Tags1 = menu("Tags1", QStringLiteral("&Tags"));
    P1 = item(Tags1, "P1", QStringLiteral("<P>"), &TEditForm::P1Click);
    BR1 = item(Tags1, "BR1", QStringLiteral("<BR>"), &TEditForm::BR1Click);
    HR1 = item(Tags1, "HR1", QStringLiteral("<HR>"), &TEditForm::HR1Click);
    Headings1 = item(Tags1, "Headings1", QStringLiteral("<H1></H1>"), &TEditForm::Headings1Click);
    Headings2 = item(Tags1, "Headings2", QStringLiteral("<H2></H2>"), &TEditForm::Headings2Click);
    Headings3 = item(Tags1, "Headings3", QStringLiteral("<H3></H3>"), &TEditForm::Headings3Click);
    Headings4 = item(Tags1, "Headings4", QStringLiteral("<H4></H4>"), &TEditForm::Headings4Click);
    Headings5 = item(Tags1, "Headings5", QStringLiteral("<H5></H5>"), &TEditForm::Headings5Click);
    Headings6 = item(Tags1, "Headings6", QStringLiteral("<H6></H6>"), &TEditForm::Headings6Click);
    Miscelaneous1 =
        item(Tags1, "Miscelaneous1", QStringLiteral("&More"), &TEditForm::Miscelaneous1Click);

    Format1 = menu("Format1", QStringLiteral("&Format"));
    // Ctrl+D belongs to Edit > Delete, which comes first in the menus; Document only shows
    // the key beside its caption, so that the shortcut is not ambiguous.
    Document1 =
        item(Format1, "Document1", QStringLiteral("&Document\tCtrl+D"), &TEditForm::Document1Click);
    Font1 = item(Format1, "Font1", QStringLiteral("&Font"), &TEditForm::Font1Click,
                 QKeySequence(Qt::Key_F2));
    Bold1 = item(Format1, "Bold1", QStringLiteral("&Bold"), &TEditForm::Bold1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_B));
    Italic1 = item(Format1, "Italic1", QStringLiteral("&Italic"), &TEditForm::Italic1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_I));
    Underline1 = item(Format1, "Underline1", QStringLiteral("&Underline"),
                      &TEditForm::Underline1Click, QKeySequence(Qt::CTRL | Qt::Key_U));
    Center1 = item(Format1, "Center1", QStringLiteral("&Center"), &TEditForm::Center1Click);

    Tools1 = menu("Tools1", QStringLiteral("T&ools"));
    N5 = item(Tools1, "N5", QStringLiteral("&Absolute to Relative"),
              &TEditForm::AbsolutetoRelative1Click);
    RelativetoAbsolute1 =
        item(Tools1, "RelativetoAbsolute1", QStringLiteral("&Relative to Absolute"),
             &TEditForm::RelativetoAbsolute1Click);

    // eventFilter scans these five menus for shortcuts. The popup menu is not among them, and its
    // items carry no shortcuts.
    MainMenu1 = {Edit1, Insert1, Tags1, Format1, Tools1};

    PopupMenu1 = menu("PopupMenu1", QString());
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { Edit1Click(PopupMenu1); }); });
    Cut2 = item(PopupMenu1, "Cut2", QStringLiteral("Cu&t"), &TEditForm::Cut1Click);
    Copy2 = item(PopupMenu1, "Copy2", QStringLiteral("&Copy"), &TEditForm::Copy1Click);
    Paste2 = item(PopupMenu1, "Paste2", QStringLiteral("&Paste"), &TEditForm::Paste1Click);
    Delete2 = item(PopupMenu1, "Delete2", QStringLiteral("&Delete"), &TEditForm::Delete1Click);
    N9 = separator(PopupMenu1, "N9");
    P2 = item(PopupMenu1, "P2", QStringLiteral("<P>"), &TEditForm::P1Click);
    BR2 = item(PopupMenu1, "BR2", QStringLiteral("<BR>"), &TEditForm::BR1Click);
    HR2 = item(PopupMenu1, "HR2", QStringLiteral("<HR>"), &TEditForm::HR1Click);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    // The control keeps the standard editing keys (Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A) to itself;
    // the keys of this window's menu items go to the items instead.
    if (watched == Editor && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // Document1 only shows Ctrl+D in its caption and has no shortcut, so only Delete1 matches
        // Ctrl+D. Returning true keeps the override from the editor, so the editor cannot claim
        // the key and the action's shortcut fires.
        for (const QMenu* menu : MainMenu1)
            for (const QAction* a : menu->actions())
                if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                    // The Edit menu's keys see the enabled states its drop-down would set.
                    if (menu == Edit1)
                        Guarded([this] { Edit1Click(Edit1); });
                    return true;
                }
    }
    // The control's other paste keys (Shift+Insert) paste coloured, as Paste does.
    if (watched == Editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // Edit1Click refreshes Paste1 from the clipboard first, so the paste runs only when there
        // is text. The key is consumed either way.
        Guarded([this] {
            Edit1Click(Edit1);
            if (Paste1->isEnabled())
                Paste1Click(Paste1);
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Form events ------------------------------------------------------------------------------

void TEditForm::FormCreate(QObject*) {
    // A new window is untitled and has no preview name until NameFile gives it one.
    FileName = kUntitled;
    PreviewFileName.clear();
}

void TEditForm::FormShow(QObject*) {
    // This runs on the first show only, as showEvent arranges.
    Editor->DefAttributes().SetName(QStringLiteral("MS Sans Serif"));
    Editor->DefAttributes().SetSize(11);
}

void TEditForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FShown) {
        FShown = true;
        // FShown keeps FormShow to one call, although showEvent comes each time the window is
        // shown.
        Guarded([this] { FormShow(this); });
    }
}

void TEditForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The visible text is repainted after a resize.
    Editor->viewport()->update();
}

void TEditForm::FormCloseQuery(QObject*, bool& CanClose) {
    CanClose = true;
    if (!Editor->Modified())
        return;
    // Yes saves, No closes without saving, and Cancel, or any other answer, keeps the window open.
    const int answer =
        ui::MessageDlg(QStringLiteral("Save changes to %1?").arg(FileName),
                       ui::MsgType::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel, this);
    if (answer == ui::mbYes) {
        Save1Click(this);
        // A cancelled Save as leaves the changes unsaved: the window stays.
        CanClose = !Editor->Modified();
    } else if (answer != ui::mbNo) {
        CanClose = false;
    }
}

void TEditForm::FormClose(QObject*) {
    DeletePreview();
}

bool TEditForm::CloseQuery() {
    bool canClose = false;
    // When Guarded returns false, for example because the save inside failed, the window stays
    // open.
    if (!Guarded([&] { FormCloseQuery(this, canClose); }))
        return false;
    return canClose;
}

void TEditForm::closeEvent(QCloseEvent* event) {
    // FDiscarding, set by Discard, skips the question about saving. FormClose still removes the
    // preview copy.
    if (!FDiscarding && !CloseQuery()) {
        event->ignore();
        return;
    }
    FormClose(this);
    event->accept();
}

void TEditForm::Discard() {
    FDiscarding = true;
    // Inside an MDI area the sub-window is closed so that its frame goes too. Otherwise the widget
    // closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TEditForm::Close1Click(QObject*) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// --- Files ----------------------------------------------------------------------------------

QString TEditForm::PreviewNameFor(const QString& AFileName, uint32_t number) const {
    // The folder is everything up to and including the last '/', or is empty when there is none.
    // The helper makes a free name there from "~br" and the number.
    const qsizetype slash = AFileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = AFileName.left(slash + 1);
    const std::string name =
        UniqueTempFileName(QFile::encodeName(folder).toStdString(), "~br", number);
    // When the helper finds no name, the preview name is empty, and Browse1Click treats that as
    // "save first".
    if (name.empty())
        return {};
    QString preview = QFile::decodeName(QByteArray::fromStdString(name));
    const qsizetype dot = preview.lastIndexOf(QLatin1Char('.'));
    // Only a dot in the last path part counts, so whatever extension the helper gave is replaced.
    // A name ending in .tmp would end in .htm.
    if (dot > preview.lastIndexOf(QLatin1Char('/')))
        preview.truncate(dot);
    return preview + QStringLiteral(".htm");
}

void TEditForm::NameFile(const QString& AFileName) {
    // A preview copy under the old name is of no more use.
    DeletePreview();
    FileName = AFileName;
    // Preview numbers start from the window's own number, so windows in the same folder start on
    // different names.
    FPreviewNumber = FHandle;
    PreviewFileName = PreviewNameFor(FileName, FPreviewNumber);
    setWindowTitle(QFileInfo(FileName).fileName());
    // The tag builders find the document's folder (and its anchors) through this.
    setWindowFilePath(FileName);
}

void TEditForm::OpenFile(const QString& AFileName) {
    NameFile(AFileName);
    Editor->LoadFromFile(FileName);
    // A freshly loaded file opens with the caret at the start and is marked unmodified.
    Editor->SetSelStart(0);
    Editor->SetModified(false);
    // A non-empty note means the file was loaded without colours. The reason goes to the frame's
    // status bar.
    if (!Editor->LastLoadNote().isEmpty())
        if (auto* frame = qobject_cast<QMainWindow*>(window()))
            frame->statusBar()->showMessage(
                QStringLiteral("%1 is shown without colours: %2")
                    .arg(QFileInfo(FileName).fileName(), Editor->LastLoadNote()));
}

void TEditForm::Save1Click(QObject* Sender) {
    // Save As names the file and then returns here to write it.
    if (FileName == kUntitled) {
        Saveas1Click(Sender);
        return;
    }
    const ui::TSaveResult result = Editor->SaveToFile(FileName);
    // The flag is cleared only after SaveToFile returns. A failure that throws leaves the document
    // marked modified.
    Editor->SetModified(false);
    if (result.switchedToUtf8)
        ui::ShowMessage(result.notice, this);
}

void TEditForm::Saveas1Click(QObject* Sender) {
    QFileDialog dialog(this, QStringLiteral("Save As"));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString htmlFilter = QStringLiteral("Html files (*.htm)");
    const QString templateFilter = QStringLiteral("Template files (*.tpl)");
    dialog.setNameFilters({htmlFilter, templateFilter});
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    // The default suffix follows the chosen filter: "tpl" for templates and "htm" otherwise.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, templateFilter](const QString& f) {
                dialog.setDefaultSuffix(f == templateFilter ? QStringLiteral("tpl")
                                                            : QStringLiteral("htm"));
            });
    // An untitled document starts in the current directory with the name "Untitled" filled in.
    if (FileName == kUntitled) {
        dialog.setDirectory(QDir::currentPath());
        dialog.selectFile(kUntitled);
    } else {
        dialog.setDirectory(QFileInfo(FileName).absolutePath());
        dialog.selectFile(FileName);
    }
    QString chosen;
    // The dialog reopens after the read-only warning. Cancelling, or accepting with no file,
    // leaves the window's name unchanged.
    for (;;) {
        if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
            return;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return;
        chosen = QFileInfo(files.first()).absoluteFilePath();
        const QFileInfo info(chosen);
        if (info.exists() && !info.isWritable()) {
            ui::MessageDlg(QStringLiteral("%1\nThis file is set to read-only.\nTry again with a "
                                          "different file name.")
                               .arg(chosen),
                           ui::MsgType::Warning, ui::mbOK, this);
            continue;
        }
        break;
    }
    // FileName is no longer Untitled after NameFile, so Save1Click writes the file directly.
    NameFile(chosen);
    Save1Click(Sender);
}

void TEditForm::Browse1Click(QObject*) {
    // A name lost when PreviewNameFor failed is tried again. An untitled document never gets one
    // and shows the message instead.
    if (PreviewFileName.isEmpty() && FileName != kUntitled)
        PreviewFileName = PreviewNameFor(FileName, FPreviewNumber);
    if (PreviewFileName.isEmpty()) {
        ui::MessageDlg(
            QStringLiteral("You must save file '%1' before you can browse it!").arg(FileName),
            ui::MsgType::Information, ui::mbOK, this);
        return;
    }
    WritePreview();
    OpenUrl(QUrl::fromLocalFile(PreviewFileName));
}

void TEditForm::WritePreview() {
    // The bytes a Save would write, made in a private folder first.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("Cannot make a temporary folder for the preview copy.");
    const QString scratchFile = scratch.filePath(QStringLiteral("preview.htm"));
    // Saving into the scratch folder yields exactly the bytes and encoding that a Save would
    // write. QTemporaryDir removes the folder when the function returns.
    const ui::TSaveResult result = Editor->SaveToFile(scratchFile);
    QFile made(scratchFile);
    if (!made.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read back the preview copy.");
    const QByteArray bytes = made.readAll();
    made.close();
    if (result.switchedToUtf8)
        ui::ShowMessage(result.notice, this);

    // Only a file this window created itself is written: never one that is there already,
    // and never through a symbolic link.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QByteArray path = QFile::encodeName(PreviewFileName);
        if (FPreviewOwned) {
            // A copy made earlier is reopened without O_CREAT, and O_NOFOLLOW refuses a symbolic
            // link. It is truncated and rewritten only if fstat still finds the same regular file
            // by device and inode.
            const int fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                struct stat st {};
                if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FPreviewDev &&
                    st.st_ino == FPreviewIno) {
                    if (::ftruncate(fd, 0) != 0) {
                        const int err = errno;
                        ::close(fd);
                        throw FileError(QStringLiteral("Cannot write the preview copy"),
                                        PreviewFileName, err);
                    }
                    WriteAll(fd, bytes, PreviewFileName);
                    return;
                }
                ::close(fd);
            }
            // The copy is gone or is no longer ours: make a new one.
            FPreviewOwned = false;
            PreviewFileName = PreviewNameFor(FileName, ++FPreviewNumber);
            if (PreviewFileName.isEmpty())
                break;
            continue;
        }
        // O_CREAT with O_EXCL fails on anything already at that name. EEXIST, or ELOOP for a link,
        // moves on to the next number, while any other error throws.
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int err = errno;
            if (err == EEXIST || err == ELOOP) {
                PreviewFileName = PreviewNameFor(FileName, ++FPreviewNumber);
                if (PreviewFileName.isEmpty())
                    break;
                continue;
            }
            throw FileError(QStringLiteral("Cannot create the preview copy"), PreviewFileName, err);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            throw FileError(QStringLiteral("Cannot create the preview copy"), PreviewFileName, err);
        }
        // The file's identity is remembered, so later previews and DeletePreview can recognise it
        // as the copy this window made.
        FPreviewOwned = true;
        FPreviewDev = st.st_dev;
        FPreviewIno = st.st_ino;
        WriteAll(fd, bytes, PreviewFileName);
        return;
    }
    // This is reached after 64 unusable names, or when no further name can be made.
    throw std::runtime_error(QStringLiteral("Cannot find a free name for the preview copy in %1")
                                 .arg(QFileInfo(FileName).absolutePath())
                                 .toStdString());
}

void TEditForm::DeletePreview() {
    // The flag is cleared first, so a second call does nothing. lstat does not follow links, and
    // the file is unlinked only while it is still the same regular file.
    if (!FPreviewOwned)
        return;
    FPreviewOwned = false;
    const QByteArray path = QFile::encodeName(PreviewFileName);
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FPreviewDev &&
        st.st_ino == FPreviewIno)
        ::unlink(path.constData());
}

void TEditForm::Print1Click(QObject*) {
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    Editor->Print(FileName, printer);
}

void TEditForm::Printersetup1Click(QObject*) {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    ui::Dialogs().Exec(&dialog);
}

void TEditForm::New1Click(QObject* Sender) {
    // New, Open and Exit belong to the frame window, which handles them for every document.
    FrameForm->New1Click(Sender);
}

void TEditForm::Open1Click(QObject* Sender) {
    FrameForm->Open1Click(Sender);
}

void TEditForm::Exit1Click(QObject* Sender) {
    FrameForm->Exit1Click(Sender);
}

// --- Editing commands -------------------------------------------------------------------------

void TEditForm::Edit1Click(QObject*) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Paste needs text on the clipboard; Cut, Copy and Delete need a selection. Both the menu and
    // the popup items are set.
    const bool canPaste = data && data->hasText();
    Paste1->setEnabled(canPaste);
    Paste2->setEnabled(canPaste);
    const bool selected = Editor->SelLength() > 0;
    for (QAction* a : {Cut1, Cut2, Copy1, Copy2, Delete1, Delete2})
        a->setEnabled(selected);
    Undo1->setEnabled(Editor->CanUndo());
}

void TEditForm::Undo1Click(QObject*) {
    Editor->Undo();
}

void TEditForm::Cut1Click(QObject*) {
    Editor->CutToClipboard();
}

void TEditForm::Copy1Click(QObject*) {
    Editor->CopyToClipboard();
}

void TEditForm::Paste1Click(QObject*) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Without text there is nothing to paste, and what the clipboard holds stays there.
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    const QByteArray bytes = text.toUtf8();
    std::string rtf;
    QString uncoloured;
    try {
        // The filter turns the HTML into coloured RTF. The RTF goes on the clipboard together with
        // the plain text, and the editor's paste takes the RTF.
        THtmlSyntaxFilter filter(std::string(bytes.constData(), size_t(bytes.size())));
        rtf = RtfDocument(filter.RtfBody());
    } catch (const EParserError& e) {
        // A line too long for the tokenizer: the text goes in all the same, uncoloured.
        rtf = RtfDocument(PlainRtfBody(std::string_view(bytes.constData(), size_t(bytes.size()))));
        uncoloured = QString::fromUtf8(e.what());
    }
    // The clipboard keeps this coloured version afterwards, in place of what the user had copied.
    ui::SetClipboardRtfAndText(QByteArray(rtf.data(), qsizetype(rtf.size())), text);
    Editor->PasteFromClipboard();
    if (!uncoloured.isEmpty())
        ShowStatus(QStringLiteral("The text was pasted without colours: %1").arg(uncoloured));
}

void TEditForm::PasteText(const QString& text) {
    QString plain = text;
    // CR LF becomes LF before the text reaches the clipboard. Every tag and text insertion comes
    // through here, so each one replaces the clipboard's contents.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(plain);
    Paste1Click(this);
}

void TEditForm::Delete1Click(QObject*) {
    Editor->ClearSelection();
}

void TEditForm::Selectall1Click(QObject*) {
    Editor->SelectAll();
}

void TEditForm::ShowStatus(const QString& text) {
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
}

// --- Tag commands -----------------------------------------------------------------------------

void TEditForm::WrapSelection(const QString& open, const QString& close) {
    // With "hi" selected, Bold pastes "<B>hi</B>" in place of the selection. With no selection, it
    // pastes "<B></B>" at the caret.
    PasteText(open + Editor->SelText() + close);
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

void TEditForm::P1Click(QObject*) {
    PasteText(QStringLiteral("<P>"));
}

void TEditForm::BR1Click(QObject*) {
    PasteText(QStringLiteral("<BR>"));
}

void TEditForm::HR1Click(QObject*) {
    PasteText(QStringLiteral("<HR>"));
}

void TEditForm::Target1Click(QObject*) {
    if (ui::Dialogs().Exec(TargetDlg) != QDialog::Accepted)
        return;
    // A target typed as "top" wraps the selection in <A NAME="top"> and </A>.
    WrapSelection(QStringLiteral("<A NAME=\"%1\">").arg(TargetDlg->Edit1->text()),
                  QStringLiteral("</A>"));
}

void TEditForm::InternalLink1Click(QObject*) {
    // Only tokenizer errors are caught here. Any other failure goes on to Guarded.
    try {
        InternalDlg->LoadTargets(Editor->Text());
    } catch (const EParserError& e) {
        // The targets found before the tokenizer gave up are still offered.
        ShowStatus(QStringLiteral("Not every target could be listed: %1")
                       .arg(QString::fromUtf8(e.what())));
    }
    if (ui::Dialogs().Exec(InternalDlg) != QDialog::Accepted)
        return;
    const int index = InternalDlg->ItemIndex();
    // Accepting with no row selected throws, and nothing is inserted.
    if (index < 0)
        throw std::runtime_error("No target is selected.");
    const QString anchor = InternalDlg->ListBox1->item(index)->text();
    WrapSelection(QStringLiteral("<A HREF=\"#%1\">").arg(anchor), QStringLiteral("</A>"));
}

QString TEditForm::DocumentFolder() const {
    if (FileName == kUntitled)
        return {};
    // The folder keeps its trailing '/', so "/site/a.htm" gives "/site/". An untitled document has
    // no folder.
    return FileName.left(FileName.lastIndexOf(QLatin1Char('/')) + 1);
}

void TEditForm::MakeFileLink() {
    // The file chosen in the file manager window is joined to its folder with exactly one '/'. The
    // link is made relative to this document's folder, with '/' separators.
    const QString folder = FileMgrForm->DirectoryListBox1->Directory();
    const QString name = FileMgrForm->Edit1->text();
    const QString path =
        folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    const std::string relative = AbsoluteToRelative(Local8(DocumentFolder()), Local8(path));
    const QString link = FromLocal8(BackslashToSlash(relative));
    WrapSelection(QStringLiteral("<A HREF=\"%1\">").arg(link), QStringLiteral("</A>"));
}

void TEditForm::TextFile1Click(QObject*) {
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
    dialog.setDirectory(QDir::currentPath());
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    // The file is read before anything is inserted, so that a file that cannot be read
    // leaves the document as it was.
    ui::TRichEdit memo;
    memo.SetPlainText(true);
    memo.LoadFromFile(files.first());
    const QString text = memo.Text();
    // These are three separate pastes, each coloured on its own.
    PasteText(QStringLiteral("<PRE>"));
    PasteText(text);
    PasteText(QStringLiteral("</PRE>"));
}

void TEditForm::ConvertSelectedPath(bool toAbsolute) {
    const QString selected = Editor->SelText();
    if (selected.isEmpty())
        return;
    // The path helpers work with backslashes. The selection is converted for them, and the result
    // is converted back to '/'.
    const std::string path = SlashToBackslash(Local8(selected));
    const std::string base = Local8(DocumentFolder());
    const std::string converted =
        toAbsolute ? RelativeToAbsolute(base, path) : AbsoluteToRelative(base, path);
    Editor->SetSelText(FromLocal8(BackslashToSlash(converted)));
}

void TEditForm::AbsolutetoRelative1Click(QObject*) {
    ConvertSelectedPath(false);
}

void TEditForm::RelativetoAbsolute1Click(QObject*) {
    ConvertSelectedPath(true);
}

// --- Live tag highlighting ------------------------------------------------------------------

void TEditForm::EditorChange(QObject*) {
    // After every change the tag at the caret is restyled. Its bounds are kept for HighlightTag.
    const TTagSpan span = HighlightAtCaret(*Editor);
    TagStart = span.TagStart;
    TagEnd = span.TagEnd;
}

// This runs the same search as EditorChange but applies no style. It returns the span's text, or
// "" when Count is 0.
QString TEditForm::FindTagAtCaret() {
    const TEditorTextSource text(*Editor);
    const TTagSpan span = brindle::FindTagAtCaret(text, Editor->SelStart());
    TagStart = span.TagStart;
    TagEnd = span.TagEnd;
    std::u16string found(size_t(span.Count), u'\0');
    if (span.Count > 0)
        text.Read(span.From, span.Count, found.data());
    return QString::fromStdU16String(found);
}

bool TEditForm::IsTag(const QString& text) {
    return brindle::IsTag(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

void TEditForm::HighlightTag(const QString& text) {
    if (text.isEmpty())
        return;
    const TEditorTextSource source(*Editor);
    // The bounds from the last search are cut to the current length, because the text may have
    // changed since.
    const TTagSpan span = SpanOf(TagStart, TagEnd, source.Length());
    // Text that is not a tag gets the default attributes back, which removes any tag style.
    ApplyTagStyle(*Editor, span, IsTag(text) ? HighlightStyle(source, span) : TTagStyle::tsDefault);
}

// --- Find and replace ----------------------------------------------------------------------

void TEditForm::Find1Click(QObject*) {
    FindDialog1->Execute();
}

void TEditForm::Replace1Click(QObject*) {
    ReplaceDialog1->Execute();
}

void TEditForm::FindDialog1Find(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = FindDialog1->FindText();
    if (!FindNext(target, find.toStdU16String(), FindDialog1->Options()))
        ShowNotFound(find, FindDialog1);
}

void TEditForm::ReplaceDialog1Find(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    if (!FindNext(target, find.toStdU16String(), ReplaceDialog1->Options()))
        ShowNotFound(find, ReplaceDialog1);
}

void TEditForm::ReplaceDialog1Replace(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    const TReplaceResult result =
        ReplaceNext(target, find.toStdU16String(), ReplaceDialog1->ReplaceText().toStdU16String(),
                    ReplaceDialog1->Options());
    // "Not found" is reported only when the call neither replaced a match nor found the next one.
    if (!result.Replaced && !result.Found)
        ShowNotFound(find, ReplaceDialog1);
}

void TEditForm::ReplaceDialog1ReplaceAll(QObject*) {
    TEditorSearch target(*Editor);
    const QString find = ReplaceDialog1->FindText();
    const int32_t count =
        ReplaceAll(target, find.toStdU16String(), ReplaceDialog1->ReplaceText().toStdU16String(),
                   ReplaceDialog1->Options());
    // 0 replacements counts as not found. Otherwise the number of replacements is reported.
    if (count == 0)
        ShowNotFound(find, ReplaceDialog1);
    else
        ShowReplaced(count, ReplaceDialog1);
}

} // namespace brindle
