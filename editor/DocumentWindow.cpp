// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DocumentWindow.h"

#include "editor/FindReplaceDialogs.h"
#include "editor/SourceAids.h"
#include "editor/Spelling.h"
#include "editor/TypingAids.h"
#include "platform/Commands.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/RecoveryFiles.h"
#include "tools/FindReplace.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace brindle {

namespace {

// The numbers of the untitled documents open now: a new one takes the lowest free number,
// so that captions and the Window menu tell them apart.
std::set<int>& UntitledNumbers() {
    // One set for the whole program, made on first use and shared by every window;
    // ReleaseUntitledNumber gives a number back so a later document can take it again.
    static std::set<int> numbers;
    return numbers;
}

// Counts up from 1 to the first number not in use. With 1 and 3 taken, the result is 2, and it is
// added at once. With none taken, it is 1.
int TakeUntitledNumber() {
    std::set<int>& used = UntitledNumbers();
    int number = 1;
    while (used.count(number) != 0)
        ++number;
    used.insert(number);
    return number;
}

} // namespace

// The set never holds 0, because numbers start at 1. Once the field is 0, a second call erases
// nothing, so calling this again (as the destructor does after a naming) is harmless.
void TEditForm::ReleaseUntitledNumber() {
    UntitledNumbers().erase(FUntitledNumber);
    FUntitledNumber = 0;
}

namespace {

// Counts from 1 and steps over 0 when the counter wraps: after 4294967295 the next handle is 1,
// not 0.
uint32_t NextHandle() {
    static uint32_t next = 0;
    if (++next == 0)
        ++next;
    return next;
}

} // namespace

// --- Construction -----------------------------------------------------------------------------

TEditForm::TEditForm(QWidget* AOwner, TSearchDialogs* searchDialogs)
    : QWidget(AOwner), FHandle(NextHandle()) {
    setObjectName(QStringLiteral("EditForm"));
    FUntitledNumber = TakeUntitledNumber();
    // The caption reads, for example, "Untitled 2" for the second untitled window open at the same
    // time.
    setWindowTitle(Untitled + u' ' + QString::number(FUntitledNumber));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // The control is a child of this window, so QWidget's destructor deletes it along with the
    // window.
    Editor = new ui::TRichEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // Pages open with their style sheets and scripts coloured, scripts coloured.
    Editor->SetEmbeddedColouring(true);
    Editor->setFrameShape(QFrame::NoFrame);
    Editor->setFont(QFont(QStringLiteral("Arial"), 10));
    Editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Editor);
    // Focus given to the window passes to the control, so typing goes straight into the text.
    setFocusProxy(Editor);

    CreateMenus();
    SearchDialogs = searchDialogs;
    // Without a shared set the window builds its own, parented to itself so it dies with the
    // window, and makes itself the document those dialogs act on.
    if (!SearchDialogs) {
        SearchDialogs = new TSearchDialogs(this);
        SearchDialogs->SetDocument(this);
    }
    FindDialog1 = SearchDialogs->FindDialog1;
    ReplaceDialog1 = SearchDialogs->ReplaceDialog1;
    // This routes the control's key and focus events through eventFilter below before the control
    // sees them.
    Editor->installEventFilter(this);
    TypingAids = new TTypingAids(this);
    SourceAids = new TSourceAids(this);
    Editor->ColourForeignText = [](const QString& text) { return ColouredRtf(text); };
    // Qt calls slots in the order they were connected, so the restyling at the caret runs before
    // the recovery timer restarts. A failure inside EditorChange is caught by Guarded and does not
    // skip the second slot.
    connect(Editor, &ui::TRichEdit::OnChange, this,
            [this] { Guarded([this] { EditorChange(Editor); }); });
    connect(Editor, &ui::TRichEdit::OnChange, this, [this] { StartRecoveryTimer(); });
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        Spelling->PrepareMenu(PopupMenu1, pos);
        PopupMenu1->popup(Editor->viewport()->mapToGlobal(pos));
    });
    Spelling = new TSpellChecking(Editor);
    // Style sheets get no spelling marks or suggestions; the test runs each time, so it follows
    // renaming.
    Spelling->Applies = [this] { return !IsStyleSheet(); };
    connect(Spelling, &TSpellChecking::Status, this,
            [this](const QString& text) { ShowStatus(text); });

    PopupMenu1->setAccessibleName(tr("Context menu"));
    ui::NameMenusAndBars(this);

    resize(500, 350);
    // Sets FileName to "Untitled", which FormCloseQuery shows in its question until the document
    // is named.
    FormCreate(this);
}

TEditForm::~TEditForm() {
    // The children outlive this part of the window while QWidget's destructor deletes them:
    // nothing they signal then may reach the window's handlers.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The untitled number goes back to the pool here, because a window closed while untitled never
    // gives it up any other way.
    ReleaseUntitledNumber();
    // Preview copies go also when the program ends with the window still open.
    DeletePreview();
    // An ordinary end has settled every document; only a quit on a signal keeps the text.
    if (!FDiscarding)
        RemoveRecovery();
    else
        ui::recovery::Settle(FRecoveryFile);
}

void TEditForm::CreateMenus() {
    using Handler = void (TEditForm::*)(QObject*);
    // A null handler leaves the action unconnected, as with Local Link. Each handler runs inside
    // Guarded and gets its own action as Sender.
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

    Edit1 = menu("Edit1", tr("&Edit"));
    // The Edit menu's enabled states are worked out just before it drops down, by Edit1Click.
    connect(Edit1, &QMenu::aboutToShow, this, [this] { Guarded([this] { Edit1Click(Edit1); }); });
    Undo1 = item(Edit1, "Undo1", tr("&Undo"), &TEditForm::Undo1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1 = item(Edit1, "Redo1", tr("&Redo"), &TEditForm::Redo1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_Y));
    // This replaces the single Ctrl+Y given above with two keys, so Ctrl+Shift+Z also redoes.
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    N6 = separator(Edit1, "N6");
    Cut1 = item(Edit1, "Cut1", QStringLiteral("Cu&t"), &TEditForm::Cut1Click,
                QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = item(Edit1, "Copy1", tr("&Copy"), &TEditForm::Copy1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = item(Edit1, "Paste1", tr("&Paste"), &TEditForm::Paste1Click,
                  QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete1 = item(Edit1, "Delete1", QStringLiteral("De&lete"), &TEditForm::Delete1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_D));
    N3 = separator(Edit1, "N3");
    Selectall1 = item(Edit1, "Selectall1", tr("Select &all"), &TEditForm::Selectall1Click,
                      QKeySequence(Qt::CTRL | Qt::Key_A));
    N7 = separator(Edit1, "N7");
    Find1 = item(Edit1, "Find1", tr("&Find"), &TEditForm::Find1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_F));
    FindNext1 = item(Edit1, "FindNext1", tr("Find &Next"), &TEditForm::FindNext1Click,
                     QKeySequence(Qt::Key_F3));
    FindPrevious1 = item(Edit1, "FindPrevious1", tr("Find Pre&vious"),
                         &TEditForm::FindPrevious1Click, QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Replace1 = item(Edit1, "Replace1", QStringLiteral("R&eplace"), &TEditForm::Replace1Click,
                    QKeySequence(Qt::CTRL | Qt::Key_H));
    // Ctrl+G belongs to Insert > Target.
    GotoLine1 = item(Edit1, "GotoLine1", tr("&Go to Line..."), &TEditForm::GotoLine1Click,
                     QKeySequence(Qt::CTRL | Qt::Key_J));
    N8 = separator(Edit1, "N8");

    Insert1 = menu("Insert1", tr("&Insert"));
    Image1 = item(Insert1, "Image1", tr("&Image"), &TEditForm::Image1Click);
    Target1 = item(Insert1, "Target1", tr("&Target"), &TEditForm::Target1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_G));
    Table1 = item(Insert1, "Table1", QStringLiteral("T&able"), &TEditForm::Table1Click,
                  QKeySequence(Qt::CTRL | Qt::Key_T));
    List1 = item(Insert1, "List1", tr("&List"), &TEditForm::List1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_L));
    N2 = separator(Insert1, "N2");
    SpecialCharacter1 = item(Insert1, "SpecialCharacter1", tr("&Special Character"),
                             &TEditForm::SpecialCharacter1Click);
    TextFile1 = item(Insert1, "TextFile1", tr("Te&xt File"), &TEditForm::TextFile1Click);
    MetaInformation1 = item(Insert1, "MetaInformation1", tr("&Meta Information"),
                            &TEditForm::MetaInformation1Click);
    N4 = separator(Insert1, "N4");
    InternalLink1 =
        item(Insert1, "InternalLink1", tr("&Internal Link"), &TEditForm::InternalLink1Click);
    ExternalLink1 =
        item(Insert1, "ExternalLink1", tr("&External Link"), &TEditForm::ExternalLink1Click);
    LocalLink1 = item(Insert1, "LocalLink1", tr("L&ocal Link"), nullptr);

    Tags1 = menu("Tags1", tr("&Tags"));
    P1 = item(Tags1, "P1", QStringLiteral("<P>"), &TEditForm::P1Click);
    BR1 = item(Tags1, "BR1", QStringLiteral("<BR>"), &TEditForm::BR1Click);
    HR1 = item(Tags1, "HR1", QStringLiteral("<HR>"), &TEditForm::HR1Click);
    Headings1 = item(Tags1, "Headings1", QStringLiteral("<H1></H1>"), &TEditForm::Headings1Click);
    Headings2 = item(Tags1, "Headings2", QStringLiteral("<H2></H2>"), &TEditForm::Headings2Click);
    Headings3 = item(Tags1, "Headings3", QStringLiteral("<H3></H3>"), &TEditForm::Headings3Click);
    Headings4 = item(Tags1, "Headings4", QStringLiteral("<H4></H4>"), &TEditForm::Headings4Click);
    Headings5 = item(Tags1, "Headings5", QStringLiteral("<H5></H5>"), &TEditForm::Headings5Click);
    Headings6 = item(Tags1, "Headings6", QStringLiteral("<H6></H6>"), &TEditForm::Headings6Click);
    Miscelaneous1 = item(Tags1, "Miscelaneous1", tr("&More"), &TEditForm::Miscelaneous1Click);

    Format1 = menu("Format1", tr("&Format"));
    // Ctrl+D belongs to Edit > Delete, which comes first in the menus; Document only shows it.
    Document1 = item(Format1, "Document1", tr("&Document"), &TEditForm::Document1Click);
    // Only shown beside the item and not bound; Ctrl+D stays with Delete, which is registered
    // first.
    ui::ShowKeyOnly(Document1, QKeySequence(Qt::CTRL | Qt::Key_D));
    Font1 = item(Format1, "Font1", tr("&Font"), &TEditForm::Font1Click, QKeySequence(Qt::Key_F2));
    Bold1 = item(Format1, "Bold1", tr("&Bold"), &TEditForm::Bold1Click,
                 QKeySequence(Qt::CTRL | Qt::Key_B));
    Italic1 = item(Format1, "Italic1", tr("&Italic"), &TEditForm::Italic1Click,
                   QKeySequence(Qt::CTRL | Qt::Key_I));
    Underline1 = item(Format1, "Underline1", tr("&Underline"), &TEditForm::Underline1Click,
                      QKeySequence(Qt::CTRL | Qt::Key_U));
    Center1 = item(Format1, "Center1", tr("&Center"), &TEditForm::Center1Click);

    Tools1 = menu("Tools1", QStringLiteral("T&ools"));
    N5 = item(Tools1, "N5", tr("&Absolute to Relative"), &TEditForm::AbsolutetoRelative1Click);
    RelativetoAbsolute1 = item(Tools1, "RelativetoAbsolute1", tr("&Relative to Absolute"),
                               &TEditForm::RelativetoAbsolute1Click);
    N10 = separator(Tools1, "N10");
    CheckPage1 = item(Tools1, "CheckPage1", tr("&Check Page"), &TEditForm::CheckPage1Click,
                      QKeySequence(Qt::Key_F7));
    // Built without the item helper: it emits the frame's signal directly and is not wrapped in
    // Guarded.
    CheckLinks1 = Tools1->addAction(tr("Check &Links..."));
    CheckLinks1->setObjectName(QStringLiteral("CheckLinks1"));
    connect(CheckLinks1, &QAction::triggered, this, &TEditForm::CheckLinksRequested);

    // The order here is the order the frame's menu bar shows. eventFilter and the key collection
    // below walk only these menus, so the pop-up menu's items never claim keys.
    MainMenu1 = {Edit1, Insert1, Tags1, Format1, Tools1};

    // The desktop's standard keys for the common commands work too, after the program's own;
    // one the program gives to another command stays with that command (Find Next's Ctrl+G,
    // where the desktop has it, is Insert > Target's).
    QList<QKeySequence> taken;
    // Collected before any standard key is added, so taken holds only the keys assigned explicitly
    // above.
    for (const QMenu* m : MainMenu1)
        for (const QAction* a : m->actions())
            taken += a->shortcuts();
    const std::pair<QAction*, QKeySequence::StandardKey> standard[] = {
        {Undo1, QKeySequence::Undo},
        {Redo1, QKeySequence::Redo},
        {Cut1, QKeySequence::Cut},
        {Copy1, QKeySequence::Copy},
        {Paste1, QKeySequence::Paste},
        {Selectall1, QKeySequence::SelectAll},
        {Find1, QKeySequence::Find},
        {FindNext1, QKeySequence::FindNext},
        {FindPrevious1, QKeySequence::FindPrevious},
        {Replace1, QKeySequence::Replace}};
    for (const auto& [action, key] : standard)
        action->setShortcuts(ui::CommandKeys(action->shortcuts(), key, taken));

    PopupMenu1 = menu("PopupMenu1", QString());
    // Edit1Click receives the pop-up as Sender, so it can set the states of the pop-up's own
    // items.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { Guarded([this] { Edit1Click(PopupMenu1); }); });
    // The pop-up's items reuse the Edit and Tags handlers and carry no keys of their own.
    Cut2 = item(PopupMenu1, "Cut2", QStringLiteral("Cu&t"), &TEditForm::Cut1Click);
    Copy2 = item(PopupMenu1, "Copy2", tr("&Copy"), &TEditForm::Copy1Click);
    Paste2 = item(PopupMenu1, "Paste2", tr("&Paste"), &TEditForm::Paste1Click);
    Delete2 = item(PopupMenu1, "Delete2", tr("&Delete"), &TEditForm::Delete1Click);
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
        // Modifiers and key are built into one sequence, so Ctrl+Shift+Z matches Redo's second key
        // exactly.
        const QKeySequence pressed(key->keyCombination());
        for (const QMenu* menu : MainMenu1)
            for (const QAction* a : menu->actions())
                if (a->shortcuts().contains(pressed)) {
                    // The Edit menu's keys see the enabled states its drop-down would set.
                    if (menu == Edit1)
                        Guarded([this] { Edit1Click(Edit1); });
                    return true;
                }
        // Ctrl with a letter belongs to the menus (the frame's too), never to the control.
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Holding Alt as well leaves the key to the control. A Ctrl+letter that no window item
        // owns, such as Ctrl+K, is still kept from the control so that the frame's menus can take
        // it.
        if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key->key() >= Qt::Key_A &&
            key->key() <= Qt::Key_Z)
            return true;
    }
    // Coming back to the window looks at the file on disk, once the focus has settled.
    if (watched == Editor && event->type() == QEvent::FocusIn && FDiskCheckTimer)
        FDiskCheckTimer->start();
    // The control's other paste keys (Shift+Insert) paste coloured, as Paste does.
    if (watched == Editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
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
    FileName = Untitled;
    // An untitled document has no preview copy, so the preview name starts empty.
    PreviewFileName.clear();
}

void TEditForm::FormShow(QObject*) {
    // Sets the default attributes that HighlightTag gives to text outside tags and entities.
    Editor->DefAttributes().SetName(QStringLiteral("MS Sans Serif"));
    Editor->DefAttributes().SetSize(11);
}

void TEditForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs only on the first show; a window hidden and shown again does not reset its default
    // attributes.
    if (!FShown) {
        FShown = true;
        Guarded([this] { FormShow(this); });
    }
}

void TEditForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Repaints the whole viewport after a resize so the text rewrapped to the new width is redrawn
    // at once.
    Editor->viewport()->update();
}

void TEditForm::FormCloseQuery(QObject*, bool& CanClose) {
    CanClose = true;
    // An unmodified text closes with no question.
    if (!Editor->Modified())
        return;
    const int answer =
        ui::MessageDlg(tr("Save changes to %1?").arg(FileName), ui::MsgType::Confirmation,
                       ui::mbYes | ui::mbNo | ui::mbCancel, this);
    // Yes saves first. No closes without saving. Cancel, or any other answer from the dialog,
    // keeps the window open.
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
    // A window closed without the question (the program told to quit) keeps its unsaved
    // text for the next start; any other close has settled it.
    if (FDiscarding && Editor->Modified())
        WriteRecovery();
    else
        RemoveRecovery();
}

bool TEditForm::CloseQuery() {
    // Starts false so that an error caught by Guarded, which makes it return false, refuses the
    // close.
    bool canClose = false;
    if (!Guarded([&] { FormCloseQuery(this, canClose); }))
        return false;
    return canClose;
}

void TEditForm::closeEvent(QCloseEvent* event) {
    // A discarding window skips the question entirely; any other close asks, and ignoring the
    // event keeps the window open.
    if (!FDiscarding && !CloseQuery()) {
        event->ignore();
        return;
    }
    // The preview and recovery files are settled before the event is accepted.
    FormClose(this);
    event->accept();
}

void TEditForm::KeepForNextStart() {
    // Setting the flag first makes the later closeEvent skip the question and the destructor keep
    // the recovery file through Settle instead of removing it.
    FDiscarding = true;
    DeletePreview();
    if (Editor->Modified())
        WriteRecovery();
}

void TEditForm::Discard() {
    // The flag must be set before the close, so that closeEvent skips the question and FormClose
    // keeps a modified text.
    FDiscarding = true;
    // Inside an MDI sub-window the sub-window is what closes; a window without one closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TEditForm::Close1Click(QObject*) {
    // Unlike Discard, this leaves FDiscarding alone, so the close question is asked and the user
    // can still cancel.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace brindle
