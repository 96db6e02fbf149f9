// SPDX-License-Identifier: GPL-3.0-or-later
// The MDI frame window: menus, tool bars, status bar, the document windows it hosts, the
// recent-file list and the document commands it carries out or forwards.
#pragma once

#include "colouring/ColourSchemes.h"
#include "frame/Preferences.h"
#include "frame/Session.h"

#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTimer;
class QToolButton;

namespace brindle {

class TAboutDlg;
class TEditForm;
class TFindInFilesDialog;
class TFindInFilesPanel;
class TLivePreview;
class TOutlinePanel;
class TPageCheckPanel;
class TLinkCheckPanel;
class TSearchDialogs;

class TFrameForm : public QMainWindow {
    Q_OBJECT
public:
    // The help document, found when the frame is created.
    QString HelpFile;
    static constexpr int RecentStartIndex = 10; // File menu position of the first entry
    static constexpr int MaxRecentFiles = 5;
    static inline const QString SettingsFileName = QStringLiteral("BRINDLE.INI");
    static inline const QString RecentSection = QStringLiteral("Recent Files");

    explicit TFrameForm(QWidget* parent = nullptr);
    ~TFrameForm() override;

    // --- Components ----------------------------------------------------------------------
    QToolBar* ToolBar1;
    QToolBar* ToolBar2;
    QMenu* File1;
    QAction* New1;
    QAction* Open1;
    QAction* Close1;
    QAction* Save1;
    QAction* Saveas1;
    QAction* Print1;
    QAction* Printersetup1;
    QAction* N1;
    QAction* Exit1;
    // View: the font documents are shown in.
    QMenu* View1;
    QAction* Font1;
    QAction* ClassicFontSizes1;
    QAction* LiveColouring1;
    // View: word wrap, white space, line numbers, current line, change marks, folding.
    QAction* WordWrap1;
    QAction* WhiteSpace1;
    QAction* LineNumbers1;
    QAction* CurrentLine1;
    QAction* ChangeMarks1;
    QAction* Folding1;
    // View > Colours: as the desktop is, classic or dark.
    QMenu* Colours1;
    QAction* ColoursAutomatic1;
    QAction* ColoursClassic1;
    QAction* ColoursDark1;
    // View > Tag case: follow the document, or always lower or upper case.
    QMenu* TagCase1;
    QAction* TagCaseDocument1;
    QAction* TagCaseLower1;
    QAction* TagCaseUpper1;
    // View > Indentation: a level of indentation in documents whose text shows none.
    QMenu* Indentation1;
    QAction* IndentTabs1;
    QList<QAction*> IndentWidths1; // 2, 3, 4 and 8 wide
    // View > Outline: shows or hides the outline dock, remembered.
    QAction* Outline1;
    QAction* CheckSpelling1 = nullptr;
    QMenu* SpellingLanguage1 = nullptr;
    // The docks: the active document's outline, and the messages of the last page check.
    QDockWidget* OutlineDock;
    TOutlinePanel* OutlinePanel1;
    QDockWidget* PageCheckDock;
    TPageCheckPanel* PageCheckPanel1;
    QDockWidget* LinkCheckDock = nullptr;
    TLinkCheckPanel* LinkCheckPanel1 = nullptr;
    // View > Live Preview: the active page in a browser engine, made when first shown.
    QAction* LivePreview1;
    QDockWidget* LivePreviewDock;
    TLivePreview* LivePreviewPanel;
    QMenu* Window1;
    QAction* Tabbed1;
    QAction* Tile1;
    QAction* Cascade1;
    QAction* Arrangeicons1;
    // Window > Next document (Ctrl+F6) and Previous document (Ctrl+Shift+F6).
    QAction* NextWindow1;
    QAction* PreviousWindow1;
    // The one find and one replace dialog, acting on the active document.
    TSearchDialogs* SearchDialogs;
    QMenu* Help1;
    QAction* Contents1;
    QAction* About1;
    TAboutDlg* AboutDlg1;
    // Edit > Find in Files (Ctrl+Shift+F) and Replace in Files, their dialog and the dock
    // of their results.
    QAction* FindInFiles1;
    QAction* ReplaceInFiles1;
    TFindInFilesDialog* FindInFilesDialog1;
    QDockWidget* FindInFilesDock;
    TFindInFilesPanel* FindInFilesPanel1;

    QMdiArea* MdiArea() const { return FMdiArea; }
    // The tool button named name ("ToolButton12"), or nullptr.
    QToolButton* ToolButton(const QString& name) const;

    // --- Document windows ----------------------------------------------------------------
    int MDIChildCount() const;
    // The active document window: the active MDI child, or the one active last while
    // another window of the program has the focus; nullptr when there is none.
    TEditForm* ActiveMDIChild() const;
    // Every document window, the active one first.
    QList<TEditForm*> MDIChildren() const;
    // Creates a document window, shown at once as the active MDI child.
    TEditForm* CreateEditForm();
    // Offers the unsaved texts that ended runs left in recovery files, one by one: restore
    // (a window opens with the text, modified), view the differences, or discard.
    void OfferRecovery();

    // --- Handlers --------------------------------------------------------------------------
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void Exit1Click(QObject* Sender);
    void Contents1Click(QObject* Sender);
    void About1Click(QObject* Sender);

    void File1Click(QObject* Sender);
    void New1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void Close1Click(QObject* Sender);
    void Save1Click(QObject* Sender);
    void Saveas1Click(QObject* Sender);
    void Print1Click(QObject* Sender);
    void Printersetup1Click(QObject* Sender);
    void Tile1Click(QObject* Sender);
    // Window > Tabbed: documents as tabs or as windows, remembered.
    void Tabbed1Click(QObject* Sender);
    // View > Font...: the family and size of every document, remembered.
    void Font1Click(QObject* Sender);
    // View > Classic font sizes: the colouring's sizes on or off, remembered.
    void ClassicFontSizes1Click(QObject* Sender);
    // View > Live colouring: the colours follow every change of the text, remembered.
    void LiveColouring1Click(QObject* Sender);
    // View > Word wrap ... Folding: what every document shows besides its text, remembered.
    void ViewOptions1Click(QObject* Sender);
    // View > Tag case: the case of the tags the commands insert, remembered.
    void TagCase1Click(QObject* Sender);
    void Colours1Click(QObject* Sender);
    // The user's remembered preferences.
    TPreferences& Preferences() { return *FPreferences; }
    void Cascade1Click(QObject* Sender);
    void Arrangeicons1Click(QObject* Sender);
    // Activates the next or the previous document window, in the order they were opened.
    void NextWindow1Click(QObject* Sender);
    void PreviousWindow1Click(QObject* Sender);

    void ToolButton1Click(QObject* Sender);
    void ToolButton2Click(QObject* Sender);
    void ToolButton3Click(QObject* Sender);
    void ToolButton4Click(QObject* Sender);
    void ToolButton5Click(QObject* Sender);
    void ToolButton6Click(QObject* Sender);
    void ToolButton7Click(QObject* Sender);
    void ToolButton8Click(QObject* Sender);
    void ToolButton9Click(QObject* Sender);
    void ToolButton35Click(QObject* Sender);
    void ToolButton36Click(QObject* Sender);
    void ToolButton37Click(QObject* Sender);
    void ToolButton12Click(QObject* Sender);
    void ToolButton13Click(QObject* Sender);
    void ToolButton15Click(QObject* Sender);
    void ToolButton16Click(QObject* Sender);
    void ToolButton17Click(QObject* Sender);
    void ToolButton19Click(QObject* Sender);
    void ToolButton20Click(QObject* Sender);
    void ToolButton21Click(QObject* Sender);
    void ToolButton23Click(QObject* Sender);
    void ToolButton24Click(QObject* Sender);
    void ToolButton25Click(QObject* Sender);
    void ToolButton26Click(QObject* Sender);
    void ToolButton27Click(QObject* Sender);
    void ToolButton28Click(QObject* Sender);
    void ToolButton30Click(QObject* Sender);
    void ToolButton31Click(QObject* Sender);
    void ToolButton32Click(QObject* Sender);
    void ToolButton33Click(QObject* Sender);
    void ToolButton34Click(QObject* Sender);

    // --- Recent files ----------------------------------------------------------------------
    // Puts fileName at the top of the recent list in the File menu.
    void AddRecentFile(const QString& fileName);
    // The recent entries, most recent first.
    QStringList RecentFiles() const;
    // Full name of the settings file (in the user's configuration folder).
    static QString SettingsFile();

    // Opens fileName in a new document window, as Open does once it has a name: a file that
    // does not exist yet gives an empty window under that name; a file that fails to load
    // leaves no window. Adds the file to the recent list when it was loaded.
    void OpenDocument(const QString& fileName);
    // The window holding fileName (under any name of the same file), or nullptr.
    TEditForm* FindDocument(const QString& fileName) const;
    // Brings form's window to the front, restored when it was minimized.
    void ActivateDocument(TEditForm* form);
    // How form is named in its title bar and the Window menu: its file name, followed by a
    // hint of its folder when another open document has the same file name.
    QString DocumentCaption(const TEditForm* form) const;

    // Files to open when the frame is first shown, instead of the last session's documents
    // or the most recent file.
    QStringList StartupFiles;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dragged from a file manager open, each in a window of its own.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }
    // A change of the desktop's palette recolours the documents when their colours follow it.
    void changeEvent(QEvent* event) override;

private:
    // A menu caption that shows text as it is: "&" doubled.
    static QString EscapeAmpersands(QString text);
    void CreateMenus();
    void CreateToolBars();
    void MergeMenus();
    // Enables the File menu's document items when there is a document to act on.
    void UpdateDocumentCommands();
    void RebuildWindowList();
    void ArrangeIcons();
    void TileHorizontally();
    void LoadRecentFiles();
    void SaveRecentFiles();
    // A window holding the file fileName, which exists; on failure no window stays and the
    // error goes on.
    TEditForm* LoadDocument(const QString& fileName);
    // Writes the session file: the open documents, their carets, the active one and the
    // windows' arrangement, for the next start.
    void SaveSession();
    // Reopens the documents of the last session as they were; false when there were none.
    bool RestoreSession();
    // Has the session written after delay milliseconds, sooner when asked sooner. The set of
    // windows changing asks at once (0: when the program is next idle); caret moves,
    // activations and window states ask with a delay, so that they are written together.
    void NoteWindowsChanged(int delay);
    // The title bars follow the documents' names and their folder hints.
    void RefreshCaptions();
    // At exit with several modified documents: one question listing them. True when the
    // program may end (the checked ones were saved, or all discarded).
    bool SaveChangesOnExit(const QList<TEditForm*>& modified);
    QString RunOpenDialog();
    bool IsRecentEntry(const QAction* item) const;
    // Shows the active document's caret line and column in the status bar's right part.
    void ShowCaretPosition();
    // The outline and page-check docks, and their ties to a document window.
    void CreateDocks();
    // Find and Replace in Files: the commands, the dialog and the results dock; and the
    // commands' place in a document window's Edit menu.
    void CreateFindInFiles();
    void AddFindInFiles(TEditForm* form);
    void FindInFiles1Click(bool replace);
    void ConnectDocks(TEditForm* form);
    void FollowActiveDocument();
    // The link check's dock, and Tools > Check Links of a document window.
    void CreateLinkCheckDock();
    void ConnectLinkCheck(TEditForm* form);
    void CheckLinks(TEditForm* form);
    // Puts link in place of oldLink at line and column of file, opening it when needed.
    bool FixLink(const QString& file, int line, int column, const QString& oldLink,
                 const QString& link);

    QMdiArea* FMdiArea;
    QLabel* FCaretPosition = nullptr;
    std::unique_ptr<TPreferences> FPreferences;
    // Shows form's document in the preferred font, with live colouring as preferred.
    void ApplyFont(TEditForm* form);
    // Gives form the preferred case of inserted tags.
    void ApplyTagCase(TEditForm* form);
    // Shows form's document in the chosen colours.
    void ApplyColours(TEditForm* form);
    // View > Check Spelling and View > Spelling language; the choice given to form.
    void CreateSpellingMenu();
    void ApplySpelling(TEditForm* form);
    // Gives the document what the View menu's toggles ask for.
    void ApplyViewOptions(TEditForm* form);
    // The colours chosen, Automatic read from the application's palette.
    SchemeId ChosenScheme() const;
    // Where the frame was last time, or the first time 80% of the screen, centred.
    void PlaceFrame();
    // Shows the documents as tabs or windows.
    void SetTabbed(bool on);
    // The arrangements work on windows: tabs give way to them first.
    void LeaveTabs();
    QList<QIcon> FImageList1; // 30 by 30 pictures, with the browser picture as number 11
    QList<QIcon> FImageList2; // 16 by 16 pictures
    QList<QMenu*> FMergedMenus;
    QList<QAction*> FWindowListItems;
    bool FShown = false;
    // The session is written by this timer; not while it is being restored, nor once the
    // frame has written it for its end.
    QTimer* FSessionTimer = nullptr;
    bool FRestoring = false;
    bool FSessionFinal = false;
    // The last arrangement chosen from the Window menu, restored with the session.
    TSession::Arrangement FArrangement = TSession::Arrangement::None;
    // The folder a file was last chosen in with the Open dialog.
    QString FOpenFolder;
    // The document folder the file manager was last moved to (empty: none yet).
    QString FFileManagerFolder;
};

extern TFrameForm* FrameForm;

// Frame routine: walks a separated list. Drops a separator at the front of S, then moves the
// text up to the next separator (or all of S) from S into Field.
void CutField(QString& S, const QString& Separator, QString& Field);

// Looks through the items of Menu from position From for the first whose caption equals
// Caption (case-sensitive); sets Index to its position and returns true, else returns false
// and leaves Index alone. A recent entry's caption is its file path.
bool FindMenuCaption(int& Index, const QString& Caption, const QMenu* Menu, int From = 0);

// The caption of a menu item as the program reads it: a recent entry's file path, or the
// item's text.
QString MenuCaption(const QAction* item);

} // namespace brindle
