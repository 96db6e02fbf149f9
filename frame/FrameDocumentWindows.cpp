// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's document windows: creating them, merging their menus, files dropped on the
// frame, the document font, the Window list and the arrangement of the windows.
#include "frame/FrameWindow.h"

#include "editor/DocumentWindow.h"
#include "editor/Spelling.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace brindle {

// --- Document windows --------------------------------------------------------------------------

namespace {
// Null for a null or hidden sub-window, or one whose widget is not a TEditForm; hidden sub-windows
// are skipped everywhere below.
TEditForm* FormOf(QMdiSubWindow* sub) {
    return sub && !sub->isHidden() ? qobject_cast<TEditForm*>(sub->widget()) : nullptr;
}
} // namespace

// Counts the same windows MDIChildren lists, so hidden sub-windows are not counted.
int TFrameForm::MDIChildCount() const {
    return int(MDIChildren().size());
}

// The area's current sub-window wins; when it is null or hidden, the most recently activated
// visible one is taken, since the history lists the latest last.
TEditForm* TFrameForm::ActiveMDIChild() const {
    if (TEditForm* form = FormOf(FMdiArea->currentSubWindow()))
        return form;
    const QList<QMdiSubWindow*> history = FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (TEditForm* form = FormOf(*it))
            return form;
    return nullptr;
}

// Most recently activated first. Example: history A, B, C with B current gives C, B, A, then B is
// moved to the front: B, C, A.
QList<TEditForm*> TFrameForm::MDIChildren() const {
    QList<TEditForm*> forms;
    const QList<QMdiSubWindow*> history = FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (TEditForm* form = FormOf(*it))
            forms << form;
    // The active one first.
    if (TEditForm* active = ActiveMDIChild(); active && forms.indexOf(active) > 0) {
        forms.removeOne(active);
        forms.prepend(active);
    }
    return forms;
}

TEditForm* TFrameForm::CreateEditForm() {
    // Read before the new sub-window is added, because it then becomes current; a maximized
    // current window makes the new one open maximized too.
    QMdiSubWindow* previous = FMdiArea->currentSubWindow();
    const bool maximized = previous && previous->isMaximized();
    auto* form = new TEditForm(this, SearchDialogs);
    connect(form, &TEditForm::NewRequested, this, [this] { Guarded([this] { New1Click(this); }); });
    connect(form, &TEditForm::OpenRequested, this,
            [this] { Guarded([this] { Open1Click(this); }); });
    connect(form, &TEditForm::ExitRequested, this,
            [this] { Guarded([this] { Exit1Click(this); }); });
    // The new window takes the current font, tag case, colours, spelling, view options, docks,
    // link check and find-in-files setup before it is shown.
    ApplyFont(form);
    ApplyTagCase(form);
    ApplyColours(form);
    ApplySpelling(form);
    ApplyViewOptions(form);
    ConnectDocks(form);
    ConnectLinkCheck(form);
    AddFindInFiles(form);
    QMdiSubWindow* sub = FMdiArea->addSubWindow(form);
    // Closing deletes the sub-window, which fires the destroyed handler below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's own menu must not claim the File menu's keys (Close's Ctrl+W).
    if (QMenu* system = sub->systemMenu())
        for (QAction* a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            for (QAction* mine : {Close1, Exit1})
                for (const QKeySequence& k : mine->shortcuts())
                    keys.removeAll(k);
            if (keys != a->shortcuts())
                a->setShortcuts({});
        }
    connect(form->Editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        ShowCaretPosition();
        NoteWindowsChanged(2000);
    });
    // A modified document shows an asterisk after its name in the title bar.
    auto markModified = [this, sub, form] {
        sub->setWindowTitle(DocumentCaption(form) + QStringLiteral("[*]"));
        sub->setWindowModified(form->Editor->document()->isModified());
    };
    // A new name (an open, a Save As) may give this or other documents a folder hint, and
    // changes the session.
    connect(form, &QWidget::windowTitleChanged, this, [this] {
        RefreshCaptions();
        NoteWindowsChanged(0);
    });
    // The sub-window is the context, so the connection ends with it.
    connect(form->Editor->document(), &QTextDocument::modificationChanged, sub, markModified);
    markModified();
    sub->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { NoteWindowsChanged(1000); });
    connect(sub, &QObject::destroyed, this, [this] {
        // Deferred to the event loop, so the menus, captions and session are rebuilt after the
        // closing window has been deleted.
        QTimer::singleShot(0, this, [this] {
            MergeMenus();
            RefreshCaptions();
            NoteWindowsChanged(0);
        });
    });

    // Like the window system's default placement: three quarters of the client area,
    // each new window a title bar's height below and right of the one before.
    if (layout())
        layout()->activate();
    const QSize area = FMdiArea->viewport()->size();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    // Counts every sub-window before this one; the slot wraps after eight. Example: a title bar of
    // 20 gives a step of 24, so the fifth window sits at (96, 96) and the ninth back at (0, 0).
    const int count = int(FMdiArea->subWindowList().size()) - 1;
    const int slot = count % 8;
    // Example: a viewport of 800 by 600 gives 600 by 450; small viewports still get at least 320
    // by 220.
    sub->resize(qMax(320, area.width() * 3 / 4), qMax(220, area.height() * 3 / 4));
    sub->move(slot * step, slot * step);
    if (maximized)
        sub->showMaximized();
    else
        sub->show();
    // Activated and focused before the menus are merged, so MergeMenus sees the new window as
    // active.
    FMdiArea->setActiveSubWindow(sub);
    form->Editor->setFocus();
    MergeMenus();
    RefreshCaptions();
    NoteWindowsChanged(0);
    return form;
}

namespace {

// The folders of path's file, outermost first ("/site/a/index.htm": "site", "a").
QStringList FoldersOf(const QString& path) {
    // Qt paths use "/" on every platform, so the split holds everywhere; a file in the root gives
    // an empty list.
    return QFileInfo(path).absolutePath().split(u'/', Qt::SkipEmptyParts);
}

// The innermost n folders of folders (all of them when there are fewer).
QStringList Innermost(const QStringList& folders, qsizetype n) {
    // Example: n of 2 on "x", "site", "a" gives "site", "a"; n of 5 gives all three.
    return folders.mid(std::max<qsizetype>(0, folders.size() - n));
}

} // namespace

// Untitled documents, and documents whose file name no other open document shares, keep their
// plain name.
QString TFrameForm::DocumentCaption(const TEditForm* form) const {
    const QString name = form->windowTitle();
    if (form->FileName == TEditForm::Untitled)
        return name;
    // The folders of the other documents of the same file name; the hint is the fewest
    // innermost folders of this one's that end none of theirs in the same way.
    QList<QStringList> others;
    // Only visible windows holding a saved file with the same title count as rivals.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        const TEditForm* other = FormOf(sub);
        if (other && other != form && other->FileName != TEditForm::Untitled &&
            other->windowTitle() == name)
            others << FoldersOf(other->FileName);
    }
    if (others.isEmpty())
        return name;
    const QStringList mine = FoldersOf(form->FileName);
    // Grows the hint until no rival ends the same way. Example: "/site/a/index.htm" against
    // "/docs/b/index.htm": with count 1, "a" differs from "b", so the caption is "index.htm — a".
    qsizetype count = 1;
    while (count < mine.size() &&
           std::any_of(others.cbegin(), others.cend(), [&](const QStringList& theirs) {
               return Innermost(theirs, count) == Innermost(mine, count);
           }))
        ++count;
    // When every folder is needed, the full folder is shown. Example: "/site/a" against "/other/a"
    // matches at count 1, count becomes 2, so the hint is the whole path "/site/a"; a root file
    // shows "/".
    const QString hint = count >= mine.size()
                             ? QDir::toNativeSeparators(QFileInfo(form->FileName).absolutePath())
                             : Innermost(mine, count).join(QDir::separator());
    //: A document's caption where two open documents share a file name: the file name and
    //: the end of its folder's path.
    return tr("%1 — %2").arg(name, hint);
}

// Rewrites every visible window's caption, because one document's hint depends on all the others.
void TFrameForm::RefreshCaptions() {
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (const TEditForm* form = FormOf(sub))
            sub->setWindowTitle(DocumentCaption(form) + QStringLiteral("[*]"));
}

// Orders the menu bar as File, the active document's own menu, View, Window and Help; without a
// document that menu is left out.
void TFrameForm::MergeMenus() {
    // The File menu's keys work without the menu ever dropping down: its items follow the
    // documents whenever one is activated, opened or closed.
    UpdateDocumentCommands();
    TEditForm* active = ActiveMDIChild();
    QList<QMenu*> wanted{File1};
    if (active)
        wanted += active->MainMenu1;
    wanted << View1 << Window1 << Help1;

    QList<QAction*> current = menuBar()->actions();
    QList<QAction*> target;
    for (QMenu* m : wanted)
        target << m->menuAction();
    // When the bar already holds these menus in this order it is left untouched.
    if (current == target)
        return;
    for (QAction* a : current)
        menuBar()->removeAction(a);
    for (QMenu* m : wanted)
        menuBar()->addMenu(m);
}

namespace {
// Keeps only local URLs that name existing regular files; folders and remote URLs are dropped.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                files << url.toLocalFile();
    return files;
}
} // namespace

// A drag is accepted only when it carries at least one such file.
void TFrameForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFrameForm::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Each file is opened by its absolute path, each in its own Guarded call.
    for (const QString& file : files)
        Guarded([&] { OpenDocument(QFileInfo(file).absoluteFilePath()); });
}

// The saved state is restored only when the saved geometry was. Otherwise the frame is four fifths
// of the screen, centred: an area of 1920 by 1040 gives 1536 by 832; with no screen it is 900 by
// 660.
void TFrameForm::PlaceFrame() {
    if (restoreGeometry(FPreferences->FrameGeometry())) {
        restoreState(FPreferences->FrameState());
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(900, 660);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size(area.width() * 4 / 5, area.height() * 4 / 5);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void TFrameForm::ApplyFont(TEditForm* form) {
    form->Editor->SetDisplayFont(FPreferences->EditorFont(), FPreferences->ClassicFontSizes());
    form->SetLiveColouring(FPreferences->LiveColouring());
}

void TFrameForm::ApplyTagCase(TEditForm* form) {
    const QString choice = FPreferences->TagCase();
    // Any stored value other than "lower" or "upper" means following the document.
    form->SetTagCaseChoice(choice == QLatin1String("lower") ? TEditForm::TagCaseChoice::Lower
                           : choice == QLatin1String("upper")
                               ? TEditForm::TagCaseChoice::Upper
                               : TEditForm::TagCaseChoice::FollowDocument);
}

SchemeId TFrameForm::ChosenScheme() const {
    const QString choice = FPreferences->Colours();
    if (choice == QLatin1String("classic"))
        return SchemeId::Classic;
    if (choice == QLatin1String("dark"))
        return SchemeId::Dark;
    // Any choice other than classic or dark is chosen from the desktop's window and text colours,
    // masked to 24-bit RGB so alpha is dropped.
    const QPalette desktop = QGuiApplication::palette();
    return AutomaticScheme(desktop.color(QPalette::Window).rgb() & 0xFFFFFF,
                           desktop.color(QPalette::WindowText).rgb() & 0xFFFFFF);
}

void TFrameForm::ApplyColours(TEditForm* form) {
    form->Editor->SetColourScheme(ChosenScheme());
    form->Spelling->Refresh();
}

void TFrameForm::ApplyViewOptions(TEditForm* form) {
    form->Editor->SetViewOptions(FPreferences->ViewOptions());
}

// Stores all six view items together, then reapplies them to every open window.
void TFrameForm::ViewOptions1Click(QObject*) {
    ui::TViewOptions view;
    view.wordWrap = WordWrap1->isChecked();
    view.whiteSpace = WhiteSpace1->isChecked();
    view.lineNumbers = LineNumbers1->isChecked();
    view.currentLine = CurrentLine1->isChecked();
    view.changeMarks = ChangeMarks1->isChecked();
    view.folding = Folding1->isChecked();
    FPreferences->SetViewOptions(view);
    for (TEditForm* form : MDIChildren())
        ApplyViewOptions(form);
}

void TFrameForm::Colours1Click(QObject* Sender) {
    // Any sender other than the classic or dark item means automatic.
    FPreferences->SetColours(Sender == ColoursClassic1 ? QStringLiteral("classic")
                             : Sender == ColoursDark1  ? QStringLiteral("dark")
                                                       : QStringLiteral("automatic"));
    for (TEditForm* form : MDIChildren())
        ApplyColours(form);
}

void TFrameForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A palette change can change the automatic scheme, so every window gets its scheme again.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        for (TEditForm* form : MDIChildren())
            ApplyColours(form);
}

void TFrameForm::TagCase1Click(QObject* Sender) {
    FPreferences->SetTagCase(Sender == TagCaseLower1   ? QStringLiteral("lower")
                             : Sender == TagCaseUpper1 ? QStringLiteral("upper")
                                                       : QStringLiteral("document"));
    for (TEditForm* form : MDIChildren())
        ApplyTagCase(form);
}

// Cancelling the dialog leaves the preference and the windows as they were.
void TFrameForm::Font1Click(QObject*) {
    QFontDialog dialog(FPreferences->EditorFont(), this);
    dialog.setWindowTitle(tr("Font"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return;
    FPreferences->SetEditorFont(dialog.currentFont());
    for (TEditForm* form : MDIChildren())
        ApplyFont(form);
}

void TFrameForm::LiveColouring1Click(QObject*) {
    FPreferences->SetLiveColouring(LiveColouring1->isChecked());
    for (TEditForm* form : MDIChildren())
        form->SetLiveColouring(LiveColouring1->isChecked());
}

void TFrameForm::ClassicFontSizes1Click(QObject*) {
    FPreferences->SetClassicFontSizes(ClassicFontSizes1->isChecked());
    for (TEditForm* form : MDIChildren())
        ApplyFont(form);
}

void TFrameForm::ShowCaretPosition() {
    TEditForm* active = ActiveMDIChild();
    if (!active) {
        FCaretPosition->clear();
        return;
    }
    const ui::TRichEdit& e = *active->Editor;
    const QTextCursor c = e.textCursor();
    // The caret is at the end of the selection when it was made forwards, otherwise at its start.
    const int caret = c.position() > c.anchor() ? e.SelStart() + e.SelLength() : e.SelStart();
    const int line = e.LineFromChar(caret);
    // Both numbers are shown from 1. Example: a caret at character 14 on a line that starts at 10,
    // index 2, shows "Ln 3, Col 5".
    FCaretPosition->setText(tr("Ln %1, Col %2").arg(line + 1).arg(caret - e.LineStart(line) + 1));
}

// The old items, separator included, are removed and deleted before the list is rebuilt from the
// visible documents in creation order.
void TFrameForm::RebuildWindowList() {
    for (QAction* a : FWindowListItems) {
        Window1->removeAction(a);
        delete a;
    }
    FWindowListItems.clear();
    const QList<QMdiSubWindow*> subs = FMdiArea->subWindowList(QMdiArea::CreationOrder);
    TEditForm* active = ActiveMDIChild();
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        TEditForm* form = FormOf(sub);
        if (!form)
            continue;
        // The separator is added only when there is at least one document.
        if (n == 0) {
            QAction* sep = Window1->addSeparator();
            FWindowListItems << sep;
        }
        ++n;
        const QString prefix =
            n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        const QString mark = form->Editor->Modified() ? QStringLiteral("*") : QString();
        // Ampersands in a caption are escaped so they are not taken for accelerators; a modified
        // document gets a trailing "*".
        QAction* a = Window1->addAction(prefix + EscapeAmpersands(DocumentCaption(form)) + mark);
        a->setCheckable(true);
        a->setChecked(form == active);
        // A guarded pointer, so an item whose window has since closed does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            FMdiArea->setActiveSubWindow(target);
        });
        FWindowListItems << a;
    }
}

// --- Window arrangement -------------------------------------------------------------------------

void TFrameForm::Tile1Click(QObject*) {
    // Tiling first leaves tabbed view and stores that choice, then records the arrangement for the
    // session.
    LeaveTabs();
    TileHorizontally();
    FArrangement = TSession::Arrangement::Tiled;
    NoteWindowsChanged(0);
}

void TFrameForm::Cascade1Click(QObject*) {
    LeaveTabs();
    FMdiArea->cascadeSubWindows();
    FArrangement = TSession::Arrangement::Cascaded;
    NoteWindowsChanged(0);
}

// After the area moves on, the newly active window goes through ActivateDocument; Previous below
// works the same way.
void TFrameForm::NextWindow1Click(QObject*) {
    FMdiArea->activateNextSubWindow();
    if (TEditForm* form = ActiveMDIChild())
        ActivateDocument(form);
}

void TFrameForm::PreviousWindow1Click(QObject*) {
    FMdiArea->activatePreviousSubWindow();
    if (TEditForm* form = ActiveMDIChild())
        ActivateDocument(form);
}

void TFrameForm::Arrangeicons1Click(QObject*) {
    // Unlike Tile and Cascade, this neither changes FArrangement nor reports a window change.
    LeaveTabs();
    ArrangeIcons();
}

void TFrameForm::Tabbed1Click(QObject*) {
    SetTabbed(Tabbed1->isChecked());
    // SetTabbed only switches the view; the choice is stored here and in LeaveTabs.
    FPreferences->SetTabbed(Tabbed1->isChecked());
}

void TFrameForm::SetTabbed(bool on) {
    Tabbed1->setChecked(on);
    FMdiArea->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
}

void TFrameForm::LeaveTabs() {
    // Does nothing outside tabbed view; otherwise switches to sub-windows and stores false.
    if (FMdiArea->viewMode() != QMdiArea::TabbedView)
        return;
    SetTabbed(false);
    FPreferences->SetTabbed(false);
}

void TFrameForm::TileHorizontally() {
    QList<QMdiSubWindow*> windows;
    bool anyMinimized = false;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!FormOf(sub))
            continue;
        // Minimized windows are not tiled; they are lined up along the bottom, and the tiling area
        // shrinks by a title bar plus 8.
        if (sub->isMinimized())
            anyMinimized = true;
        else
            windows << sub;
    }
    if (windows.isEmpty())
        return;
    QRect area = FMdiArea->viewport()->rect();
    if (anyMinimized) {
        ArrangeIcons();
        area.setBottom(area.bottom() - style()->pixelMetric(QStyle::PM_TitleBarHeight) - 8);
    }
    // Horizontal tiling: windows one above the other, full width; with more than three,
    // columns of such stacks.
    const int n = int(windows.size());
    // Example: seven windows give int(sqrt 7) = 2 columns, and 7 % 2 = 1, so the last column takes
    // the extra window: three, then four.
    const int columns = n <= 3 ? 1 : int(std::sqrt(double(n)));
    int index = 0;
    for (int c = 0; c < columns; ++c) {
        const int inColumn = n / columns + (c >= columns - n % columns ? 1 : 0);
        // Edges are proportional integer divisions, so neighbouring windows share edges with no
        // gaps and the last one reaches the area's edge.
        const int x0 = area.left() + area.width() * c / columns;
        const int x1 = area.left() + area.width() * (c + 1) / columns;
        for (int r = 0; r < inColumn; ++r, ++index) {
            const int y0 = area.top() + area.height() * r / inColumn;
            const int y1 = area.top() + area.height() * (r + 1) / inColumn;
            QMdiSubWindow* sub = windows[index];
            // A maximized window is restored first so that it takes the new geometry.
            if (sub->isMaximized())
                sub->showNormal();
            sub->setGeometry(x0, y0, x1 - x0, y1 - y0);
        }
    }
}

void TFrameForm::ArrangeIcons() {
    const QRect area = FMdiArea->viewport()->rect();
    int x = area.left();
    int y = area.bottom();
    // Minimized windows go left to right along the bottom in creation order; when the next one
    // would pass the right edge, a new row starts one window height above, but the first in a row
    // is always placed.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!FormOf(sub) || !sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > area.left() && x + size.width() > area.right()) {
            x = area.left();
            y -= size.height();
        }
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

} // namespace brindle
