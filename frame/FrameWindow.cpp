// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameWindow.h"

#include "about/AboutDialog.h"
#include "core/IniFile.h"
#include "editor/DocumentWindow.h"
#include "editor/FindReplaceDialogs.h"
#include "editor/SourceAids.h"
#include "frame/BrowserIcon.h"
#include "frame/FileManager.h"
#include "frame/HelpWindow.h"
#include "frame/SaveChangesDialog.h"
#include "frame/TemplateChooser.h"
#include "frame/ToolbarIcons.h"
#include "platform/Commands.h"
#include "platform/Controls.h"
#include "platform/DataFiles.h"
#include "platform/Dialogs.h"
#include "platform/Testing.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>
#include <sys/stat.h>
#include <tuple>

namespace brindle {

// The frame the program runs; the destructor clears it only while it still points at that frame.
TFrameForm* FrameForm = nullptr;

namespace {

// Dynamic property that marks a File menu action as a recent-file entry; MenuCaption and
// IsRecentEntry read it.
const char* const kRecentProperty = "brindleRecentEntry";

// One row of the table CreateToolBars turns into a button or a separator.
struct ToolButtonDef {
    // 1 puts the row on ToolBar1; any other value puts it on ToolBar2.
    int bar;
    const char* name;
    const char* hint; // nullptr for a separator
    // Index into FImageList1 or FImageList2, chosen by bar; -1 for separators. An index outside
    // the list leaves the button without an icon.
    int picture;
    // Called with the button as sender when it is clicked; null for separators.
    void (TFrameForm::*handler)(QObject*);
};

// Rows are in on-screen order, and a row with a null hint becomes a separator named after the row.
// Names do not follow position (ToolButton19 comes before ToolButton18), and ToolButton() finds
// buttons by these names.
const ToolButtonDef kToolButtons[] = {
    {1, "ToolButton1", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch your browser"), 11,
     &TFrameForm::ToolButton1Click},
    {1, "ToolButton2", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch tags helper"), 0,
     &TFrameForm::ToolButton2Click},
    {1, "ToolButton3", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch tags helper"), 1,
     &TFrameForm::ToolButton3Click},
    {1, "ToolButton4", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch file manager"), 2,
     &TFrameForm::ToolButton4Click},
    {1, "ToolButton5", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch link helper"), 3,
     &TFrameForm::ToolButton5Click},
    {1, "ToolButton6", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an internal link"), 4,
     &TFrameForm::ToolButton6Click},
    {1, "ToolButton7", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add a target"), 5,
     &TFrameForm::ToolButton7Click},
    {1, "ToolButton8", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch image helper"), 6,
     &TFrameForm::ToolButton8Click},
    {1, "ToolButton9", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch table helper"), 7,
     &TFrameForm::ToolButton9Click},
    {1, "ToolButton35", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch font helper"), 8,
     &TFrameForm::ToolButton35Click},
    {1, "ToolButton36", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch list helper"), 9,
     &TFrameForm::ToolButton36Click},
    {1, "ToolButton37", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Launch meta tags helper"), 10,
     &TFrameForm::ToolButton37Click},
    {2, "ToolButton10", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Create a new document"), 0,
     &TFrameForm::New1Click},
    {2, "ToolButton11", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Open an existing document"), 1,
     &TFrameForm::Open1Click},
    {2, "ToolButton12", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Save current document"), 2,
     &TFrameForm::ToolButton12Click},
    {2, "ToolButton13", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Print current document"), 3,
     &TFrameForm::ToolButton13Click},
    {2, "ToolButton14", nullptr, -1, nullptr},
    {2, "ToolButton15", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Cut selected text"), 4,
     &TFrameForm::ToolButton15Click},
    {2, "ToolButton16", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Copy selected text"), 5,
     &TFrameForm::ToolButton16Click},
    {2, "ToolButton17", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Paste contents of the clipboard"),
     6, &TFrameForm::ToolButton17Click},
    {2, "ToolButton19", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Delete current selection"), 7,
     &TFrameForm::ToolButton19Click},
    {2, "ToolButton18", nullptr, -1, nullptr},
    {2, "ToolButton20", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add a bold tag"), 8,
     &TFrameForm::ToolButton20Click},
    {2, "ToolButton21", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an italics tag"), 9,
     &TFrameForm::ToolButton21Click},
    {2, "ToolButton23", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an underlined tag"), 10,
     &TFrameForm::ToolButton23Click},
    {2, "ToolButton22", nullptr, -1, nullptr},
    {2, "ToolButton24", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H1 tag"), 11,
     &TFrameForm::ToolButton24Click},
    {2, "ToolButton25", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H2 tag"), 12,
     &TFrameForm::ToolButton25Click},
    {2, "ToolButton26", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H3 tag"), 13,
     &TFrameForm::ToolButton26Click},
    {2, "ToolButton27", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H4 tag"), 14,
     &TFrameForm::ToolButton27Click},
    {2, "ToolButton28", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H5 tag"), 15,
     &TFrameForm::ToolButton28Click},
    {2, "ToolButton30", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an H6 tag"), 16,
     &TFrameForm::ToolButton30Click},
    {2, "ToolButton29", nullptr, -1, nullptr},
    {2, "ToolButton31", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add a center tag"), 17,
     &TFrameForm::ToolButton31Click},
    {2, "ToolButton32", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an paragraph tag"), 18,
     &TFrameForm::ToolButton32Click},
    {2, "ToolButton33", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an line break tag"), 19,
     &TFrameForm::ToolButton33Click},
    {2, "ToolButton34", QT_TRANSLATE_NOOP("brindle::TFrameForm", "Add an HR tag"), 20,
     &TFrameForm::ToolButton34Click},
};

// Puts a path into the local file-name encoding as std::string, the form TIniFile takes.
std::string Local8(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

// The folder of form's file; empty without a document or while it is untitled.
QString DocumentFolder(const TEditForm* form) {
    if (!form || form->FileName == TEditForm::Untitled)
        return {};
    return QFileInfo(form->FileName).absolutePath();
}

} // namespace

// Doubles each '&' so that a file name used as a menu caption shows no mnemonic: "a&b.htm" becomes
// "a&&b.htm".
QString TFrameForm::EscapeAmpersands(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// --- Free routines --------------------------------------------------------------------------

void CutField(QString& S, const QString& Separator, QString& Field) {
    // Field is cleared first, so an empty S gives an empty field and leaves S empty.
    Field.clear();
    if (S.isEmpty())
        return;
    // A leading separator is dropped, then the field runs up to the next separator, which stays at
    // the front of S for the next call. With S ",a,b" and Separator ",", the first call gives
    // Field "a" and S ",b"; the second gives Field "b" and an empty S.
    if (!Separator.isEmpty() && S.startsWith(Separator))
        S.remove(0, Separator.size());
    // An empty separator takes the whole of S as the field.
    const qsizetype p = Separator.isEmpty() ? -1 : S.indexOf(Separator);
    if (p >= 0) {
        Field = S.left(p);
        S.remove(0, p);
    } else {
        Field = S;
        S.clear();
    }
}

// A recent entry's text has doubled ampersands, so its unescaped file name is read from data();
// other actions compare by their text.
QString MenuCaption(const QAction* item) {
    if (item->property(kRecentProperty).toBool())
        return item->data().toString();
    return item->text();
}

// Scans the actions from From (a negative From counts as 0) for the first caption equal to
// Caption. Index is set only on a match and left as it was otherwise.
bool FindMenuCaption(int& Index, const QString& Caption, const QMenu* Menu, int From) {
    if (!Menu)
        return false;
    const QList<QAction*> items = Menu->actions();
    for (int i = qMax(0, From); i < items.size(); ++i) {
        if (MenuCaption(items[i]) == Caption) {
            Index = i;
            return true;
        }
    }
    return false;
}

// --- Construction -----------------------------------------------------------------------------

TFrameForm::TFrameForm(QWidget* parent)
    : QMainWindow(parent), FMdiArea(new QMdiArea(this)),
      FPreferences(std::make_unique<TPreferences>()) {
    setObjectName(QStringLiteral("FrameForm"));
    setWindowTitle(QCoreApplication::translate("FrameWindow", "Brindle Html Editor"));
    FMdiArea->setObjectName(QStringLiteral("MDIClient"));
    FMdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(FMdiArea);

    // The pictures in the order of the tool-bar table: eleven of the first bar (the browser
    // picture is added as number 11 at creation), then the second bar's.
    const QStringList pictures = ToolbarIconNames();
    // The icon at index 11 goes into neither list. Names 0 to 10 become FImageList1[0..10], and
    // names from 12 on become FImageList2 from index 0, so bar 2's picture 0 is name 12.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (i < 11)
            FImageList1 << ToolbarIcon(pictures[i]);
        else if (i > 11)
            FImageList2 << ToolbarIcon(pictures[i]);
    }

    AboutDlg1 = NewAboutDlg1(this);
    // CreateSpellingMenu below adds to View1, so the menus must exist first.
    CreateMenus();
    CreateToolBars();
    setAcceptDrops(true);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);

    // Permanent widget at the side of the status bar; showMessage texts do not cover it.
    FCaretPosition = new QLabel(this);
    FCaretPosition->setObjectName(QStringLiteral("CaretPosition"));
    statusBar()->addPermanentWidget(FCaretPosition);

    // Single-shot timer that NoteWindowsChanged starts. On timeout it saves the session, unless a
    // restore is running or the final save at exit has been made.
    FSessionTimer = new QTimer(this);
    FSessionTimer->setSingleShot(true);
    connect(FSessionTimer, &QTimer::timeout, this, [this] {
        if (!FRestoring && !FSessionFinal)
            Guarded([this] { SaveSession(); });
    });

    SearchDialogs = new TSearchDialogs(this);
    // Each change of active document re-merges the menus, updates the caret label, points the
    // search dialogs at the new document, and asks for a session save within a second.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        MergeMenus();
        ShowCaretPosition();
        FollowActiveDocument();
        SearchDialogs->SetDocument(ActiveMDIChild());
        NoteWindowsChanged(1000);
    });

    // The docks must exist before the lines below show or hide them.
    CreateDocks();
    CreateLinkCheckDock();
    CreateSpellingMenu();
    CreateFindInFiles();
    // Runs after every menu, bar and dock is created, so that all of them are reached.
    ui::NameMenusAndBars(this);
    PlaceFrame();
    FMdiArea->setTabsClosable(true);
    FMdiArea->setTabsMovable(true);
    FMdiArea->setDocumentMode(true);
    SetTabbed(FPreferences->Tabbed());
    // The outline as the user left it; the page check's dock opens with a check.
    OutlineDock->setVisible(FPreferences->Outline());
    PageCheckDock->hide();
    LinkCheckDock->hide();
    // The typing aids of every document window follow the remembered choice.
    TTypingSettings::Instance().SetOptions(FPreferences->TypingOptions());
    connect(&TTypingSettings::Instance(), &TTypingSettings::Changed, this,
            [this] { FPreferences->SetTypingOptions(TTypingSettings::Instance().Options()); });
    // FormCreate runs last because it sets ToolButton1's icon, which needs the tool bars.
    Guarded([this] { FormCreate(this); });
}

TFrameForm::~TFrameForm() {
    // QWidget's destructor deletes the children once this part of the frame is gone; what
    // they signal then (a dock hidden, a sub-window destroyed, a caret moved as a document
    // goes) must not reach the frame's handlers.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    if (FrameForm == this)
        FrameForm = nullptr;
}

void TFrameForm::CreateMenus() {
    // Adds an action with the given object name. When a handler is given, each trigger calls it
    // inside Guarded with the action as sender.
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       void (TFrameForm::*handler)(QObject*)) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(a, &QAction::triggered, this,
                    [this, a, handler] { Guarded([&] { (this->*handler)(a); }); });
        return a;
    };

    File1 = new QMenu(tr("&File"), this);
    File1->setObjectName(QStringLiteral("File1"));
    // Opening the File menu enables or disables the commands that need an active document.
    connect(File1, &QMenu::aboutToShow, this, [this] { Guarded([this] { File1Click(File1); }); });
    New1 = item(File1, "New1", tr("&New"), &TFrameForm::New1Click);
    Open1 = item(File1, "Open1", tr("&Open..."), &TFrameForm::Open1Click);
    Close1 = item(File1, "Close1", tr("&Close"), &TFrameForm::Close1Click);
    Save1 = item(File1, "Save1", tr("&Save"), &TFrameForm::Save1Click);
    Saveas1 = item(File1, "Saveas1", tr("Save &as..."), &TFrameForm::Saveas1Click);
    Print1 = item(File1, "Print1", tr("&Print"), &TFrameForm::Print1Click);
    Printersetup1 =
        item(File1, "Printersetup1", tr("Printer setup..."), &TFrameForm::Printersetup1Click);
    N1 = File1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = item(File1, "Exit1", QStringLiteral("E&xit"), &TFrameForm::Exit1Click);
    // The program's keys, shown in the menu, then the desktop's standard keys for the same
    // commands (Ctrl+F4 for Close, on some desktops).
    const QList<QKeySequence> fileKeys{QKeySequence(Qt::CTRL | Qt::Key_N),
                                       QKeySequence(Qt::CTRL | Qt::Key_O),
                                       QKeySequence(Qt::CTRL | Qt::Key_W),
                                       QKeySequence(Qt::CTRL | Qt::Key_S),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                       QKeySequence(Qt::CTRL | Qt::Key_P),
                                       QKeySequence(Qt::CTRL | Qt::Key_Q),
                                       QKeySequence(Qt::Key_F1)};
    // Each tuple pairs an action with the program's own key and the desktop's standard key for the
    // same command; the whole fileKeys list goes along to ui::CommandKeys.
    const std::tuple<QAction*, QKeySequence, QKeySequence::StandardKey> fileCommands[] = {
        {New1, fileKeys[0], QKeySequence::New},       {Open1, fileKeys[1], QKeySequence::Open},
        {Close1, fileKeys[2], QKeySequence::Close},   {Save1, fileKeys[3], QKeySequence::Save},
        {Saveas1, fileKeys[4], QKeySequence::SaveAs}, {Print1, fileKeys[5], QKeySequence::Print},
        {Exit1, fileKeys[6], QKeySequence::Quit}};
    for (const auto& [action, own, standard] : fileCommands)
        action->setShortcuts(ui::CommandKeys({own}, standard, fileKeys));

    View1 = new QMenu(tr("&View"), this);
    View1->setObjectName(QStringLiteral("View1"));
    Font1 = item(View1, "Font1", tr("&Font..."), &TFrameForm::Font1Click);
    ClassicFontSizes1 = item(View1, "ClassicFontSizes1", tr("&Classic font sizes"),
                             &TFrameForm::ClassicFontSizes1Click);
    ClassicFontSizes1->setCheckable(true);
    ClassicFontSizes1->setChecked(FPreferences->ClassicFontSizes());
    LiveColouring1 =
        item(View1, "LiveColouring1", tr("&Live colouring"), &TFrameForm::LiveColouring1Click);
    LiveColouring1->setCheckable(true);
    LiveColouring1->setChecked(FPreferences->LiveColouring());
    View1->addSeparator();
    WordWrap1 = item(View1, "WordWrap1", tr("&Word wrap"), &TFrameForm::ViewOptions1Click);
    WhiteSpace1 =
        item(View1, "WhiteSpace1", tr("Show white &space"), &TFrameForm::ViewOptions1Click);
    LineNumbers1 = item(View1, "LineNumbers1", tr("Line &numbers"), &TFrameForm::ViewOptions1Click);
    CurrentLine1 = item(View1, "CurrentLine1", tr("C&urrent line"), &TFrameForm::ViewOptions1Click);
    ChangeMarks1 = item(View1, "ChangeMarks1", tr("C&hange marks"), &TFrameForm::ViewOptions1Click);
    Folding1 = item(View1, "Folding1", tr("Fol&ding"), &TFrameForm::ViewOptions1Click);
    // The six toggles start from the stored view options, and all of them share ViewOptions1Click.
    const ui::TViewOptions view = FPreferences->ViewOptions();
    const std::pair<QAction*, bool> toggles[] = {
        {WordWrap1, view.wordWrap},       {WhiteSpace1, view.whiteSpace},
        {LineNumbers1, view.lineNumbers}, {CurrentLine1, view.currentLine},
        {ChangeMarks1, view.changeMarks}, {Folding1, view.folding}};
    for (const auto& [action, on] : toggles) {
        action->setCheckable(true);
        action->setChecked(on);
    }
    View1->addSeparator();
    Colours1 = View1->addMenu(tr("C&olours"));
    Colours1->setObjectName(QStringLiteral("Colours1"));
    ColoursAutomatic1 =
        item(Colours1, "ColoursAutomatic1", tr("&Automatic"), &TFrameForm::Colours1Click);
    ColoursClassic1 = item(Colours1, "ColoursClassic1", tr("&Classic"), &TFrameForm::Colours1Click);
    ColoursDark1 = item(Colours1, "ColoursDark1", tr("&Dark"), &TFrameForm::Colours1Click);
    auto* colourChoices = new QActionGroup(Colours1);
    for (QAction* a : {ColoursAutomatic1, ColoursClassic1, ColoursDark1}) {
        a->setCheckable(true);
        colourChoices->addAction(a);
    }
    const QString colours = FPreferences->Colours();
    (colours == QLatin1String("classic") ? ColoursClassic1
     : colours == QLatin1String("dark")  ? ColoursDark1
                                         : ColoursAutomatic1)
        ->setChecked(true);
    TagCase1 = View1->addMenu(tr("&Tag case"));
    TagCase1->setObjectName(QStringLiteral("TagCase1"));
    TagCaseDocument1 =
        item(TagCase1, "TagCaseDocument1", tr("As in the &document"), &TFrameForm::TagCase1Click);
    TagCaseLower1 = item(TagCase1, "TagCaseLower1", tr("&Lower case"), &TFrameForm::TagCase1Click);
    TagCaseUpper1 = item(TagCase1, "TagCaseUpper1", tr("&Upper case"), &TFrameForm::TagCase1Click);
    auto* tagCases = new QActionGroup(TagCase1);
    for (QAction* a : {TagCaseDocument1, TagCaseLower1, TagCaseUpper1}) {
        a->setCheckable(true);
        tagCases->addAction(a);
    }
    const QString tagCase = FPreferences->TagCase();
    (tagCase == QLatin1String("lower")   ? TagCaseLower1
     : tagCase == QLatin1String("upper") ? TagCaseUpper1
                                         : TagCaseDocument1)
        ->setChecked(true);
    Indentation1 = View1->addMenu(tr("&Indentation"));
    Indentation1->setObjectName(QStringLiteral("Indentation1"));
    TIndentSettings& indent = TIndentSettings::Instance();
    indent.SetStyle(FPreferences->IndentStyle());
    // Reads the whole menu each time, so a click on either kind of item stores the full style.
    // When no width is checked, style.width keeps TIndentStyle's default. IndentTabs1 and
    // IndentWidths1 are read at call time, after they are filled below.
    auto chooseIndent = [this] {
        TIndentStyle style;
        style.tabs = IndentTabs1->isChecked();
        for (const QAction* a : IndentWidths1)
            if (a->isChecked())
                style.width = a->data().toInt();
        TIndentSettings::Instance().SetStyle(style);
        FPreferences->SetIndentStyle(style);
    };
    IndentTabs1 = Indentation1->addAction(tr("Indent with &tabs"));
    IndentTabs1->setObjectName(QStringLiteral("IndentTabs1"));
    IndentTabs1->setCheckable(true);
    IndentTabs1->setChecked(indent.Style().tabs);
    connect(IndentTabs1, &QAction::triggered, this, chooseIndent);
    Indentation1->addSeparator();
    auto* widths = new QActionGroup(Indentation1);
    // The widths form one exclusive group; a stored width other than 2, 3, 4 or 8 leaves none of
    // them checked.
    for (const int width : {2, 3, 4, 8}) {
        QAction* a = Indentation1->addAction(tr("&%1 columns").arg(width));
        a->setObjectName(QStringLiteral("IndentWidth%1").arg(width));
        a->setData(width);
        a->setCheckable(true);
        a->setChecked(indent.Style().width == width);
        widths->addAction(a);
        connect(a, &QAction::triggered, this, chooseIndent);
        IndentWidths1.append(a);
    }

    Window1 = new QMenu(tr("&Window"), this);
    Window1->setObjectName(QStringLiteral("Window1"));
    Tile1 = item(Window1, "Tile1", tr("&Tile"), &TFrameForm::Tile1Click);
    Cascade1 = item(Window1, "Cascade1", tr("&Cascade"), &TFrameForm::Cascade1Click);
    Arrangeicons1 =
        item(Window1, "Arrangeicons1", tr("&Arrange icons"), &TFrameForm::Arrangeicons1Click);
    Tabbed1 = item(Window1, "Tabbed1", tr("Ta&bbed"), &TFrameForm::Tabbed1Click);
    Tabbed1->setCheckable(true);
    NextWindow1 = item(Window1, "NextWindow1", tr("&Next document"), &TFrameForm::NextWindow1Click);
    NextWindow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    PreviousWindow1 = item(Window1, "PreviousWindow1", tr("&Previous document"),
                           &TFrameForm::PreviousWindow1Click);
    PreviousWindow1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    // The list of windows is rebuilt each time the menu opens, so it matches the documents open at
    // that moment.
    connect(Window1, &QMenu::aboutToShow, this, [this] { RebuildWindowList(); });

    Help1 = new QMenu(tr("&Help"), this);
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = item(Help1, "Contents1", tr("&Contents"), &TFrameForm::Contents1Click);
    About1 = item(Help1, "About1", tr("&About"), &TFrameForm::About1Click);
    // F1 plus the desktop's help key open the contents.
    Contents1->setShortcuts(ui::CommandKeys({fileKeys[7]}, QKeySequence::HelpContents, fileKeys));

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    MergeMenus();
}

void TFrameForm::CreateToolBars() {
    // The bars' titles are the names screen readers give them.
    ToolBar1 = new QToolBar(tr("Helpers"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2 = new QToolBar(tr("Document commands"), this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    // The bars cannot be moved, floated or hidden from a context menu.
    for (QToolBar* bar : {ToolBar1, ToolBar2}) {
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    ToolBar1->setIconSize(QSize(30, 30));
    ToolBar2->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    // The break puts ToolBar2 on its own row beneath ToolBar1.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBar2);

    for (const ToolButtonDef& def : kToolButtons) {
        QToolBar* bar = def.bar == 1 ? ToolBar1 : ToolBar2;
        if (!def.hint) {
            QAction* sep = bar->addSeparator();
            sep->setObjectName(QString::fromLatin1(def.name));
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        ui::SetHint(button, tr(def.hint));
        button->setProperty("picture", def.picture);
        // Bar 1 has 30-pixel icons on 37x36 buttons; bar 2 has 16-pixel icons on 23x22 buttons.
        if (def.bar == 1) {
            button->setIconSize(QSize(30, 30));
            button->setFixedSize(37, 36);
        } else {
            button->setIconSize(QSize(16, 16));
            button->setFixedSize(23, 22);
        }
        const QList<QIcon>& images = def.bar == 1 ? FImageList1 : FImageList2;
        // ToolButton1's picture is 11, and FImageList1 holds only indices 0 to 10 at this point,
        // so that button has no icon until FormCreate adds one.
        if (def.picture >= 0 && def.picture < images.size())
            button->setIcon(images[def.picture]);
        auto handler = def.handler;
        connect(button, &QToolButton::clicked, this,
                [this, button, handler] { Guarded([&] { (this->*handler)(button); }); });
        bar->addWidget(button);
    }
}

// Searches both bars; returns null for an unknown name and for separators, which are actions
// rather than tool buttons.
QToolButton* TFrameForm::ToolButton(const QString& name) const {
    for (QToolBar* bar : {ToolBar1, ToolBar2})
        if (auto* b = bar->findChild<QToolButton*>(name))
            return b;
    return nullptr;
}

// --- Frame handlers --------------------------------------------------------------------------

void TFrameForm::FormCreate(QObject*) {
    // HelpFile is empty when the file is not found; Contents1Click then reports the folders it
    // looked in.
    HelpFile = FindDataPath(QStringLiteral("help/brindle.html"));
    // Without a picture of the system's for web pages, our own stands in.
    QIcon browser = DefaultBrowserIcon();
    if (browser.isNull())
        browser = ToolbarIcon(QStringLiteral("browser"));
    // The browser picture is appended only while the list holds exactly 11 pictures, so it becomes
    // index 11 at most once. ToolButton1 gets an empty icon when no picture was found.
    if (!browser.isNull() && FImageList1.size() == 11)
        FImageList1 << browser;
    if (QToolButton* b = ToolButton(QStringLiteral("ToolButton1")))
        b->setIcon(FImageList1.size() > 11 ? FImageList1[11] : QIcon());
}

// Runs once; later calls return at once. Files named at start-up take precedence, and the session
// is then neither restored nor the recent entry opened. Otherwise the session is restored when
// testing::SessionRestore() allows it. Failing that, the newest recent entry (at RecentStartIndex)
// goes through Open1Click, which falls back to the Open dialog when that file is gone.
void TFrameForm::FormShow(QObject*) {
    if (FShown)
        return;
    FShown = true;
    if (FPreferences->Refused())
        statusBar()->showMessage(
            tr("%1 is not a regular file of preferences; this session's choices are not kept.")
                .arg(QDir::toNativeSeparators(TPreferences::FileName())));
    LoadRecentFiles();
    if (!StartupFiles.isEmpty()) {
        // StartupFiles is emptied before the files open. Each file is made absolute and opened
        // inside its own Guarded call.
        const QStringList files = StartupFiles;
        StartupFiles.clear();
        for (const QString& file : files)
            Guarded([&] { OpenDocument(QFileInfo(file).absoluteFilePath()); });
        return;
    }
    if (testing::SessionRestore() && RestoreSession())
        return;
    const QList<QAction*> items = File1->actions();
    if (items.size() > RecentStartIndex)
        Open1Click(items[RecentStartIndex]);
}

void TFrameForm::FormClose(QObject*) {
    // The order matters. FSessionFinal is set before SaveSession, so later window changes schedule
    // no save. SaveRecentFiles comes last and may throw EIniFileError, which closeEvent catches. A
    // retry runs all of FormClose again.
    FPreferences->SetFrame(saveGeometry(), saveState());
    // The session is written here for the last time: the windows that go now are the end of
    // the run, not a change of its documents.
    FSessionFinal = true;
    FSessionTimer->stop();
    SaveSession();
    FPreferences->SetOutline(!OutlineDock->isHidden());
    SaveRecentFiles();
}

void TFrameForm::closeEvent(QCloseEvent* event) {
    // Several modified documents make one question; a single one keeps its own.
    QList<TEditForm*> modified;
    // Only visible sub-windows count. With more than one modified, one dialog covers them all.
    // With one or none, each window's CloseQuery asks in turn, and the first refusal keeps the
    // program open.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* form = qobject_cast<TEditForm*>(sub->widget());
            form && !sub->isHidden() && form->Editor->Modified())
            modified << form;
    if (modified.size() > 1) {
        if (!SaveChangesOnExit(modified)) {
            event->ignore();
            return;
        }
    } else {
        for (TEditForm* form : MDIChildren()) {
            if (!form->CloseQuery()) {
                event->ignore();
                return;
            }
        }
    }
    // The recent-file list: while the settings file cannot be written, the user may try
    // again, exit without it, or stay.
    bool stay = false;
    const bool closed = Guarded([&] {
        for (;;) {
            try {
                FormClose(this);
                return;
            } catch (const EIniFileError& e) {
                // Choice 0 (Retry) loops and calls FormClose again, choice 1 (Exit anyway) leaves
                // closed true, and any other answer sets stay.
                const int choice =
                    ui::Dialogs().Choice(this, QString::fromUtf8(e.what()), ui::MsgType::Error,
                                         {tr("&Retry"), tr("E&xit anyway"), tr("Cancel")}, 2);
                if (choice == 1)
                    return;
                if (choice != 0) {
                    stay = true;
                    return;
                }
            }
        }
    });
    // A refused close clears FSessionFinal, so session saving resumes while the program stays
    // open.
    if (!closed || stay) {
        FSessionFinal = false;
        event->ignore();
        return;
    }
    event->accept();
}

// Returns true when the program may exit. DiscardAll exits without saving, SaveChecked saves the
// ticked documents, and any other answer cancels. Untitled documents are listed by their window
// titles.
bool TFrameForm::SaveChangesOnExit(const QList<TEditForm*>& modified) {
    QStringList names;
    for (const TEditForm* form : modified)
        names << (form->FileName == TEditForm::Untitled ? form->windowTitle()
                                                        : QDir::toNativeSeparators(form->FileName));
    TSaveChangesDlg dialog(names, this);
    const int answer = ui::Dialogs().Exec(&dialog);
    if (answer == TSaveChangesDlg::DiscardAll)
        return true;
    if (answer != TSaveChangesDlg::SaveChecked)
        return false;
    const QList<bool> checked = dialog.Checked();
    // Held as QPointer, so a window deleted during an earlier save is skipped rather than used.
    QList<QPointer<TEditForm>> toSave;
    for (qsizetype i = 0; i < modified.size(); ++i)
        if (checked.value(i))
            toSave << modified[i];
    for (const QPointer<TEditForm>& form : toSave) {
        if (!form)
            continue;
        // The writer sees the document a Save As or an error speaks of.
        ActivateDocument(form);
        Guarded([&] { form->Save1Click(form); });
        // A cancelled Save As or a failed save keeps the program open with the changes.
        if (form && form->Editor->Modified())
            return false;
    }
    return true;
}

void TFrameForm::Exit1Click(QObject*) {
    close();
}

void TFrameForm::Contents1Click(QObject*) {
    // A missing help file is reported by throwing, with every folder that was searched.
    if (HelpFile.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot find the help file help/brindle.html "
                                                "(looked in: %1)")
                                     .arg(DataSearchPaths().join(QStringLiteral(", ")))
                                     .toStdString());
    HelpWindow(this)->ShowTopic(HelpFile, QStringLiteral("Contents"));
}

void TFrameForm::About1Click(QObject*) {
    AboutDlg1->Execute();
}

// --- Document commands ----------------------------------------------------------------------

void TFrameForm::File1Click(QObject*) {
    UpdateDocumentCommands();
}

void TFrameForm::UpdateDocumentCommands() {
    // Close, Save, Save As, Print and Printer setup are enabled only while a document is active.
    const bool open = ActiveMDIChild() != nullptr;
    for (QAction* a : {Close1, Save1, Saveas1, Print1, Printersetup1})
        a->setEnabled(open);
}

void TFrameForm::New1Click(QObject*) {
    if (TemplateDialog->Execute() != QDialog::Accepted)
        return;
    // Nothing chosen, or a template that cannot be read, leaves no empty window behind.
    const QString templateFile = TemplateDialog->FileName();
    if (templateFile.isEmpty())
        throw std::runtime_error(tr("No template was selected.").toStdString());
    const QPointer<QMdiSubWindow> previous = FMdiArea->activeSubWindow();
    TEditForm* form = CreateEditForm();
    try {
        // On any exception the new window is discarded, the window active before is reactivated,
        // and the exception goes on to the caller.
        form->Editor->LoadFromFile(templateFile);
    } catch (...) {
        form->Discard();
        if (previous)
            FMdiArea->setActiveSubWindow(previous);
        throw;
    }
}

// Returns the chosen file's absolute path, or empty when the dialog is cancelled. AnyFile mode
// lets a name that does not exist yet be typed; OpenDocument then gives it a new window. The
// file's folder is remembered in FOpenFolder.
QString TFrameForm::RunOpenDialog() {
    QFileDialog dialog(this, tr("Open"));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(TEditForm::DocumentFilters());
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    // The dialog starts in the active document's folder, else where it was last used, else
    // in the folder the program was started in.
    QString folder = FOpenFolder.isEmpty() ? QDir::currentPath() : FOpenFolder;
    if (const QString documentFolder = DocumentFolder(ActiveMDIChild()); !documentFolder.isEmpty())
        folder = documentFolder;
    dialog.setDirectory(folder);
    if (ui::Dialogs().Exec(&dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return {};
    const QFileInfo chosen(files.first());
    FOpenFolder = chosen.absolutePath();
    return chosen.absoluteFilePath();
}

bool TFrameForm::IsRecentEntry(const QAction* item) const {
    return item && item->property(kRecentProperty).toBool();
}

// A recent entry whose file still exists, and is not a folder, opens directly. Any other sender,
// or an entry whose file is gone, runs the Open dialog instead.
void TFrameForm::Open1Click(QObject* Sender) {
    QString fileName;
    auto* item = qobject_cast<QAction*>(Sender);
    if (IsRecentEntry(item)) {
        const QFileInfo info(MenuCaption(item));
        if (info.exists() && !info.isDir())
            fileName = MenuCaption(item);
    }
    if (fileName.isEmpty()) {
        fileName = RunOpenDialog();
        if (fileName.isEmpty())
            return;
    }
    OpenDocument(fileName);
}

// Returns the window already showing the file, if there is one. Otherwise a new window loads the
// file; a failure discards it and rethrows. Unlike OpenDocument, the recent list is not touched.
TEditForm* TFrameForm::LoadDocument(const QString& fileName) {
    if (TEditForm* open = FindDocument(fileName)) {
        ActivateDocument(open);
        return open;
    }
    const QPointer<QMdiSubWindow> previous = FMdiArea->activeSubWindow();
    TEditForm* form = CreateEditForm();
    try {
        form->OpenFile(fileName);
    } catch (...) {
        // No window may stay under the name of a file it could not load: a Save from it
        // would write an empty document over the file.
        form->Discard();
        // The window that was active before stays so.
        if (previous)
            FMdiArea->setActiveSubWindow(previous);
        throw;
    }
    return form;
}

void TFrameForm::OpenDocument(const QString& name) {
    // A relative name is read from the folder the program was started in: no document
    // changes the process's current folder.
    const QString fileName = QFileInfo(name).absoluteFilePath();
    // One window per file: a file already open comes to the front, and to the top of the
    // recent list, under the name its window has.
    if (TEditForm* open = FindDocument(fileName)) {
        ActivateDocument(open);
        // Only a file that exists goes to the top of the list; a named window not yet saved does
        // not.
        if (QFileInfo::exists(open->FileName))
            AddRecentFile(open->FileName);
        return;
    }
    const QFileInfo info(fileName);
    // A dangling symbolic link counts as existing, so it goes to LoadDocument rather than to a
    // new-file window.
    if (!info.exists() && !info.isSymLink()) {
        // A new file: the window takes the name, Save creates the file.
        CreateEditForm()->NameFile(fileName);
        ui::ShowMessage(tr("The file %1 does not exist yet. It will be created when you save it.")
                            .arg(fileName),
                        this);
        return;
    }
    LoadDocument(fileName);
    AddRecentFile(fileName);
}

TEditForm* TFrameForm::FindDocument(const QString& fileName) const {
    // The same file under another name (a link, "..", a second hard link) is the same
    // document: compared by device and inode, else by the canonical path, and for a
    // file not yet there by the cleaned name.
    const QFileInfo wanted(fileName);
    struct stat wantedStat {};
    // stat follows symbolic links, so two links to one file compare equal. When the wanted file
    // does not exist, the device and inode test is skipped.
    const bool exists = ::stat(QFile::encodeName(fileName).constData(), &wantedStat) == 0;
    const QString canonical = wanted.canonicalFilePath();
    const QString clean = QDir::cleanPath(wanted.absoluteFilePath());
    for (TEditForm* form : MDIChildren()) {
        // Untitled windows never match a file name.
        if (form->FileName == TEditForm::Untitled)
            continue;
        struct stat formStat {};
        if (exists && ::stat(QFile::encodeName(form->FileName).constData(), &formStat) == 0 &&
            formStat.st_dev == wantedStat.st_dev && formStat.st_ino == wantedStat.st_ino)
            return form;
        const QFileInfo info(form->FileName);
        // canonicalFilePath is empty for a file that does not exist, so that test is made only
        // when the path resolves.
        if (!canonical.isEmpty() && info.canonicalFilePath() == canonical)
            return form;
        if (QDir::cleanPath(info.absoluteFilePath()) == clean)
            return form;
    }
    return nullptr;
}

// A minimised window is restored before it is activated. A form outside a sub-window only gets
// focus.
void TFrameForm::ActivateDocument(TEditForm* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        FMdiArea->setActiveSubWindow(sub);
    }
    form->Editor->setFocus();
}

void TFrameForm::NoteWindowsChanged(int delay) {
    if (FRestoring || FSessionFinal)
        return;
    // The timer is started or shortened, never lengthened. With 1500 ms left, a call with 1000
    // restarts it at 1000; with 800 ms left, the same call leaves it alone. A delay of 0 always
    // restarts it.
    if (delay == 0 || !FSessionTimer->isActive() || FSessionTimer->remainingTime() > delay)
        FSessionTimer->start(delay);
}

// Records each visible, named window in creation order with its caret position, together with the
// arrangement. On a write failure the message is shown and the preferences' copy is kept.
void TFrameForm::SaveSession() {
    FSessionTimer->stop();
    TSession session;
    const TEditForm* active = ActiveMDIChild();
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        const auto* form = qobject_cast<TEditForm*>(sub->widget());
        if (!form || sub->isHidden() || form->FileName == TEditForm::Untitled)
            continue;
        if (form == active) {
            // Active indexes the recorded documents, not the windows. With an untitled window,
            // then B, then C active, Active is 1. When the active window is untitled, Active keeps
            // TSession's default.
            session.Active = int(session.Documents.size());
            // Maximised is recorded only in sub-window view; tabbed view has nothing to maximise.
            session.Maximised =
                FMdiArea->viewMode() == QMdiArea::SubWindowView && sub->isMaximized();
        }
        session.Documents.append({form->FileName, form->Editor->SelStart()});
    }
    session.Arranged = FArrangement;
    const QString error = session.Write();
    if (!error.isEmpty()) {
        statusBar()->showMessage(tr("The list of open documents could not be written to %1: %2")
                                     .arg(QDir::toNativeSeparators(TSession::FileName()), error));
        return;
    }
    // The session as earlier versions kept it among the preferences is of no more use.
    FPreferences->ForgetSession();
}

// Returns false when there is nothing to restore, so FormShow opens the newest recent file
// instead. Without a session file, the list kept among the preferences is used. FRestoring keeps
// the loads below from scheduling session saves.
bool TFrameForm::RestoreSession() {
    std::optional<TSession> read = TSession::Read();
    if (!read) {
        read = TSession();
        read->Documents = FPreferences->Session(&read->Active);
    }
    const TSession& session = *read;
    if (session.Documents.isEmpty())
        return false;
    FRestoring = true;
    QStringList missing;
    QPointer<TEditForm> activeForm;
    for (int i = 0; i < session.Documents.size(); ++i) {
        const TSessionDocument& document = session.Documents[i];
        // A file that is gone, or is not a regular file, is listed in the message rather than
        // opened.
        if (!QFileInfo(document.FileName).isFile()) {
            missing << document.FileName;
            continue;
        }
        Guarded([&] {
            TEditForm* form = LoadDocument(document.FileName);
            form->Editor->SetSelStart(document.Caret);
            // The first document loaded is active until the one at the saved index loads. i counts
            // every stored document, missing ones included, which matches how Active was saved.
            if (i == session.Active || !activeForm)
                activeForm = form;
        });
    }
    // Settles the frame's geometry before the windows are maximised, tiled or cascaded.
    if (layout())
        layout()->activate();
    FArrangement = session.Arranged;
    if (FMdiArea->viewMode() == QMdiArea::SubWindowView) {
        if (session.Maximised) {
            if (activeForm)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(activeForm->parentWidget()))
                    sub->showMaximized();
        } else if (session.Arranged == TSession::Arrangement::Tiled) {
            TileHorizontally();
        } else if (session.Arranged == TSession::Arrangement::Cascaded) {
            FMdiArea->cascadeSubWindows();
        }
    }
    if (activeForm) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(activeForm->parentWidget()))
            FMdiArea->setActiveSubWindow(sub);
        activeForm->Editor->ensureCursorVisible();
    }
    FRestoring = false;
    // The documents no longer there leave the session.
    NoteWindowsChanged(0);
    if (!missing.isEmpty())
        statusBar()->showMessage(
            tr("Not reopened, no longer there: %1").arg(missing.join(QStringLiteral(", "))));
    return true;
}

// These five commands act on the active document and do nothing without one.
void TFrameForm::Close1Click(QObject* Sender) {
    if (TEditForm* form = ActiveMDIChild())
        form->Close1Click(Sender);
}

void TFrameForm::Save1Click(QObject* Sender) {
    if (TEditForm* form = ActiveMDIChild())
        form->Save1Click(Sender);
}

void TFrameForm::Saveas1Click(QObject* Sender) {
    if (TEditForm* form = ActiveMDIChild())
        form->Saveas1Click(Sender);
}

void TFrameForm::Print1Click(QObject* Sender) {
    if (TEditForm* form = ActiveMDIChild())
        form->Print1Click(Sender);
}

void TFrameForm::Printersetup1Click(QObject* Sender) {
    if (TEditForm* form = ActiveMDIChild())
        form->Printersetup1Click(Sender);
}

// --- Tool buttons -----------------------------------------------------------------------------

#define BRINDLE_FORWARD(Button, Handler)                                                           \
    void TFrameForm::Button(QObject* Sender) {                                                     \
        if (TEditForm* form = ActiveMDIChild())                                                    \
            form->Handler(Sender);                                                                 \
    }

// Each tool button forwards to the active document's handler, and does nothing without a document.
// ToolButton2 and ToolButton3 both reach Miscelaneous1Click. ToolButton35 reaches the document's
// Font1Click, not the frame's.
BRINDLE_FORWARD(ToolButton1Click, Browse1Click)
BRINDLE_FORWARD(ToolButton2Click, Miscelaneous1Click)
BRINDLE_FORWARD(ToolButton3Click, Miscelaneous1Click)
BRINDLE_FORWARD(ToolButton5Click, ExternalLink1Click)
BRINDLE_FORWARD(ToolButton6Click, InternalLink1Click)
BRINDLE_FORWARD(ToolButton7Click, Target1Click)
BRINDLE_FORWARD(ToolButton8Click, Image1Click)
BRINDLE_FORWARD(ToolButton9Click, Table1Click)
BRINDLE_FORWARD(ToolButton35Click, Font1Click)
BRINDLE_FORWARD(ToolButton36Click, List1Click)
BRINDLE_FORWARD(ToolButton37Click, Document1Click)
BRINDLE_FORWARD(ToolButton12Click, Save1Click)
BRINDLE_FORWARD(ToolButton13Click, Print1Click)
BRINDLE_FORWARD(ToolButton15Click, Cut1Click)
BRINDLE_FORWARD(ToolButton16Click, Copy1Click)
BRINDLE_FORWARD(ToolButton17Click, Paste1Click)
BRINDLE_FORWARD(ToolButton19Click, Delete1Click)
BRINDLE_FORWARD(ToolButton20Click, Bold1Click)
BRINDLE_FORWARD(ToolButton21Click, Italic1Click)
BRINDLE_FORWARD(ToolButton23Click, Underline1Click)
BRINDLE_FORWARD(ToolButton24Click, Headings1Click)
BRINDLE_FORWARD(ToolButton25Click, Headings2Click)
BRINDLE_FORWARD(ToolButton26Click, Headings3Click)
BRINDLE_FORWARD(ToolButton27Click, Headings4Click)
BRINDLE_FORWARD(ToolButton28Click, Headings5Click)
BRINDLE_FORWARD(ToolButton30Click, Headings6Click)
BRINDLE_FORWARD(ToolButton31Click, Center1Click)
BRINDLE_FORWARD(ToolButton32Click, P1Click)
BRINDLE_FORWARD(ToolButton33Click, BR1Click)
BRINDLE_FORWARD(ToolButton34Click, HR1Click)

#undef BRINDLE_FORWARD

void TFrameForm::ToolButton4Click(QObject*) {
    // The file manager shows the active document's folder. While the documents the user
    // works in stay in that folder, it stays where the user left it, so that files are
    // linked one after another from a folder picked once.
    if (const QString folder = DocumentFolder(ActiveMDIChild());
        !folder.isEmpty() && folder != FFileManagerFolder) {
        // The folder is set only when it differs from the one last set here, so the user's own
        // browsing in the file manager is kept.
        FileMgrForm->DirectoryListBox1->SetDirectory(folder);
        FFileManagerFolder = folder;
    }
    FileMgrForm->show();
    FileMgrForm->raise();
    FileMgrForm->activateWindow();
}

// --- Recent files -----------------------------------------------------------------------------

void TFrameForm::AddRecentFile(const QString& fileName) {
    // The separator goes in just before the first entry, when the menu holds exactly
    // RecentStartIndex - 1 actions.
    if (File1->actions().size() == RecentStartIndex - 1)
        File1->addSeparator();
    int index = -1;
    // An entry with the same name is removed, so that the file moves to the top rather than
    // appearing twice. Names are compared exactly, with no path cleaning.
    if (FindMenuCaption(index, fileName, File1, RecentStartIndex)) {
        QAction* old = File1->actions().at(index);
        File1->removeAction(old);
        delete old;
    }
    auto* entry = new QAction(EscapeAmpersands(fileName), File1);
    entry->setData(fileName);
    entry->setProperty(kRecentProperty, true);
    connect(entry, &QAction::triggered, this,
            [this, entry] { Guarded([&] { Open1Click(entry); }); });
    const QList<QAction*> items = File1->actions();
    // The new entry goes in at RecentStartIndex, the top of the list; while there are no entries,
    // nullptr appends it.
    File1->insertAction(items.size() > RecentStartIndex ? items[RecentStartIndex] : nullptr, entry);
    const QList<QAction*> after = File1->actions();
    // Only one action is added per call, so removing the single action past RecentStartIndex +
    // MaxRecentFiles keeps the list at MaxRecentFiles.
    if (after.size() > RecentStartIndex + MaxRecentFiles) {
        QAction* oldest = after[RecentStartIndex + MaxRecentFiles];
        File1->removeAction(oldest);
        delete oldest;
    }
}

// Every action from RecentStartIndex on, newest first.
QStringList TFrameForm::RecentFiles() const {
    QStringList files;
    const QList<QAction*> items = File1->actions();
    for (int i = RecentStartIndex; i < items.size(); ++i)
        files << MenuCaption(items[i]);
    return files;
}

QString TFrameForm::SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QLatin1Char('/') +
           SettingsFileName;
}

void TFrameForm::LoadRecentFiles() {
    const TIniFile ini(Local8(SettingsFile()));
    const std::string section = Local8(RecentSection);
    // Keys are read from MaxRecentFiles - 1 down to 0. Each AddRecentFile puts its file on top, so
    // key "0" ends up at the top, as it was saved. Empty values are skipped.
    for (int n = MaxRecentFiles - 1; n >= 0; --n) {
        const std::string value = ini.ReadString(section, std::to_string(n), std::string());
        if (!value.empty())
            AddRecentFile(QFile::decodeName(QByteArray::fromStdString(value)));
    }
}

void TFrameForm::SaveRecentFiles() {
    const QString file = SettingsFile();
    // The configuration folder is created when it is not there yet.
    QDir().mkpath(QFileInfo(file).absolutePath());
    TIniFile ini(Local8(file));
    const std::string section = Local8(RecentSection);
    const QList<QAction*> items = File1->actions();
    try {
        // Every key from 0 to MaxRecentFiles - 1 is written, empty for unused slots, so entries
        // left from a longer list are overwritten. Key 0 is the newest.
        for (int n = 0; n < MaxRecentFiles; ++n) {
            QString value;
            if (RecentStartIndex + n < items.size())
                value = MenuCaption(items[RecentStartIndex + n]);
            // A line break would end the line early and break the file.
            if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
                value.clear();
            ini.WriteString(section, std::to_string(n), Local8(value));
        }
    } catch (const EIniFileError&) {
        // Any write error becomes one EIniFileError naming the settings file; closeEvent offers
        // Retry on it.
        throw EIniFileError(("Unable to write to " + SettingsFileName).toStdString());
    }
}

} // namespace brindle
