// SPDX-License-Identifier: GPL-3.0-or-later
// The document window: one text file in a rich-text control, its menus, and its life from
// loading to saving, previewing in the browser, printing and closing.
#pragma once

#include "platform/PreviewFile.h"
#include "platform/RichEdit.h"
#include "tools/PageCheck.h"
#include "tools/TagCase.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class QAction;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QMenu;
class QPrinter;

namespace brindle {

class TFindDialog;
class TReplaceDialog;
class TSearchDialogs;
class TTypingAids;
class TSourceAids;
class TSpellChecking;

class TEditForm : public QWidget {
    Q_OBJECT

signals:
    // File > New, Open and Exit of the document window's menu: the frame carries them out.
    void NewRequested();
    void OpenRequested();
    void ExitRequested();
    // Tools > Check Page ran over the document: what it found, for the frame to list.
    void PageChecked(const std::vector<brindle::TCheckMessage>& messages);
    // Tools > Check Links: the frame asks for the site folder and checks it.
    void CheckLinksRequested();

public:
    // The name of a document that has no file yet.
    static inline const QString Untitled = QStringLiteral("Untitled");

    // searchDialogs: the find and replace dialogs the window shares with the other documents
    // of its frame; without them it makes its own.
    explicit TEditForm(QWidget* AOwner = nullptr, TSearchDialogs* searchDialogs = nullptr);
    ~TEditForm() override;

    // --- Components ----------------------------------------------------------------------
    // The window's own menus, merged into the frame's menu bar while it is active.
    QList<QMenu*> MainMenu1;
    QMenu* Edit1;
    QAction* Undo1;
    QAction* Redo1;
    QAction* N6;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Delete1;
    QAction* N3;
    QAction* Selectall1;
    QAction* N7;
    QAction* Find1;
    QAction* FindNext1;
    QAction* FindPrevious1;
    QAction* Replace1;
    QAction* GotoLine1;
    QAction* N8;
    QMenu* Insert1;
    QAction* Image1;
    QAction* Target1;
    QAction* Table1;
    QAction* List1;
    QAction* N2;
    QAction* SpecialCharacter1;
    QAction* TextFile1;
    QAction* MetaInformation1;
    QAction* N4;
    QAction* InternalLink1;
    QAction* ExternalLink1;
    QAction* LocalLink1;
    QMenu* Tags1;
    QAction* P1;
    QAction* BR1;
    QAction* HR1;
    QAction* Headings1;
    QAction* Headings2;
    QAction* Headings3;
    QAction* Headings4;
    QAction* Headings5;
    QAction* Headings6;
    QAction* Miscelaneous1;
    QMenu* Format1;
    QAction* Document1;
    QAction* Font1;
    QAction* Bold1;
    QAction* Italic1;
    QAction* Underline1;
    QAction* Center1;
    QMenu* Tools1;
    QAction* N5;
    QAction* RelativetoAbsolute1;
    QAction* N10;
    QAction* CheckPage1;
    QAction* CheckLinks1;
    ui::TRichEdit* Editor;
    QMenu* PopupMenu1;
    QAction* Cut2;
    QAction* Copy2;
    QAction* Paste2;
    QAction* Delete2;
    QAction* N9;
    QAction* P2;
    QAction* BR2;
    QAction* HR2;
    // Modeless; their texts and boxes keep their values from one use to the next, and from
    // one document to the next: SearchDialogs's, shared with the frame's other documents.
    // Find and Replace make this window the one they act on.
    TSearchDialogs* SearchDialogs;
    TFindDialog* FindDialog1;
    TReplaceDialog* ReplaceDialog1;
    // Closing tags and completion while typing.
    TTypingAids* TypingAids;
    // Indentation, comments and matching tags.
    TSourceAids* SourceAids;
    // Spelling of the text (View > Check Spelling): the marks under misspelt words and the
    // context menu's suggestions.
    TSpellChecking* Spelling;

    // --- Fields --------------------------------------------------------------------------
    QString PreviewFileName; // the preview copy Browse writes; empty while untitled
    int32_t TagStart = 0;    // span last found around the caret, 1-based
    int32_t TagEnd = 0;
    QString FileName; // full path of the document's file, "Untitled" while it has none

    // --- Operations ----------------------------------------------------------------------
    // Loads the file name into the window, which takes its name.
    void OpenFile(const QString& AFileName);
    // Gives the window the file name, its preview name and its caption (no loading).
    void NameFile(const QString& AFileName);
    // Live colouring on or off: while on, the document's formats follow its text as opening it
    // under its name would colour it (an untitled document as HTML).
    void SetLiveColouring(bool on);
    bool LiveColouring() const { return FLiveColouring; }

    void Save1Click(QObject* Sender);
    void Saveas1Click(QObject* Sender);
    void Browse1Click(QObject* Sender);
    void Print1Click(QObject* Sender);
    void Printersetup1Click(QObject* Sender);
    void Close1Click(QObject* Sender);
    void New1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormClose(QObject* Sender);

    // Edit menu and pop-up menu.
    void Edit1Click(QObject* Sender);
    void Undo1Click(QObject* Sender);
    void Redo1Click(QObject* Sender);
    void Cut1Click(QObject* Sender);
    void Copy1Click(QObject* Sender);
    void Paste1Click(QObject* Sender);
    void Delete1Click(QObject* Sender);
    void Selectall1Click(QObject* Sender);
    void Find1Click(QObject* Sender);
    void Replace1Click(QObject* Sender);
    // Find Next and Find Previous with the find dialog's text (the dialog when it has none).
    void FindNext1Click(QObject* Sender);
    void FindPrevious1Click(QObject* Sender);
    // Asks for a line number and puts the caret at the start of that line.
    void GotoLine1Click(QObject* Sender);
    // The find dialog's Find Next.
    void FindDialog1Find(QObject* Sender);
    // The replace dialog's Find Next, Replace and Replace All.
    void ReplaceDialog1Find(QObject* Sender);
    void ReplaceDialog1Replace(QObject* Sender);
    void ReplaceDialog1ReplaceAll(QObject* Sender);
    // Insert menu.
    void Image1Click(QObject* Sender);
    void Target1Click(QObject* Sender);
    void Table1Click(QObject* Sender);
    void List1Click(QObject* Sender);
    void Miscelaneous1Click(QObject* Sender);
    // The tag helper, opened on its special characters.
    void SpecialCharacter1Click(QObject* Sender);
    void TextFile1Click(QObject* Sender);
    void MetaInformation1Click(QObject* Sender);
    void InternalLink1Click(QObject* Sender);
    void ExternalLink1Click(QObject* Sender);
    // Tags menu.
    void P1Click(QObject* Sender);
    void BR1Click(QObject* Sender);
    void HR1Click(QObject* Sender);
    void Headings1Click(QObject* Sender);
    void Headings2Click(QObject* Sender);
    void Headings3Click(QObject* Sender);
    void Headings4Click(QObject* Sender);
    void Headings5Click(QObject* Sender);
    void Headings6Click(QObject* Sender);
    // Format menu.
    void Document1Click(QObject* Sender);
    void Font1Click(QObject* Sender);
    void Bold1Click(QObject* Sender);
    void Italic1Click(QObject* Sender);
    void Underline1Click(QObject* Sender);
    void Center1Click(QObject* Sender);
    // Tools menu.
    void AbsolutetoRelative1Click(QObject* Sender);
    void RelativetoAbsolute1Click(QObject* Sender);
    // Checks the text as it stands (HTML Tidy for pages, our own checks for style sheets)
    // without changing it, hands the messages to the frame and shows their counts.
    void CheckPage1Click(QObject* Sender);
    std::vector<TCheckMessage> CheckPage() const;
    // Whether the document is a style sheet (by its file name), else a page.
    bool IsStyleSheet() const;
    // The file manager's Make Link: a link around the selection to the file name in folder
    // (a name that is an absolute path is taken as it stands).
    void MakeFileLink(const QString& folder, const QString& name);

    // The control's change event: restyles the tag, entity or word at the caret.
    void EditorChange(QObject* Sender);
    // Finds the span around the caret, stores its bounds in TagStart and TagEnd and returns
    // its text.
    QString FindTagAtCaret();
    // True when text begins with "<" and ends with ">", or begins with "&" and ends with ";".
    static bool IsTag(const QString& text);
    // Styles the span TagStart/TagEnd, whose text is text: a tag or entity in its tag style,
    // anything else in the control's default attributes. Adds no undo step and fires no
    // change event.
    void HighlightTag(const QString& text);

    // The paste route: puts text on the clipboard as plain text and pastes it coloured in
    // place of the selection; the caret ends after it. Each of its lines keeps its own
    // break ("\r\n", "\n" or "\r").
    void PasteText(const QString& text);
    // Text coloured as the paste route colours it: an RTF document, raw bytes in UTF-8.
    static std::string ColouredRtf(const QString& text);

    // The case of the tags the commands insert: the one the document uses, or a fixed one.
    enum class TagCaseChoice { FollowDocument, Lower, Upper };
    void SetTagCaseChoice(TagCaseChoice choice) { FTagCaseChoice = choice; }
    // Under FollowDocument, judged by the document's first 256 K characters, so that typing
    // reads no more of a long page.
    TagCase InsertedTagCase() const;
    // markup with its tag and attribute names in InsertedTagCase().
    QString InDocumentCase(const QString& markup) const;

    // Runs the close question as the frame's exit asks it: true when the window may close.
    // Errors are reported and refuse the close.
    bool CloseQuery();
    // Closes and destroys the window at once, without the close question.
    void Discard();
    // Readies the window to end with the program without the close question: its preview
    // copy goes, a modified text is kept in the recovery file, and the recovery file stays
    // when the window is destroyed.
    void KeepForNextStart();

    // A number unique among the open document windows, the start of the preview name.
    uint32_t Handle() const { return FHandle; }

    // --- The file on disk ----------------------------------------------------------------
    // Compares the file with its state when the document last read or wrote it (size,
    // times, inode, device, and whether the name became a symbolic link) and, when that
    // differs, its content with a digest of the bytes then read or written. A change of
    // status alone is taken in silently. A change of content another program made: an
    // unmodified document reloads itself, keeping the caret's line; a modified one shows the
    // notice bar above the text (Reload, Keep ours, Save As), which takes no keys from the
    // text; a deleted file marks the document modified. Runs when the file's watcher reports
    // and when the window gets the focus. A reload is one undoable change.
    void CheckDiskFile();

    // --- Crash recovery ------------------------------------------------------------------
    // Writes the document's text to its recovery file at once when it is modified, else
    // removes that file. A little after a change the writer thread does it instead.
    void WriteRecovery();
    // Removes the recovery file (after a save, or a close without saving).
    void RemoveRecovery();
    // The recovery file this window writes; empty until it wrote one.
    QString RecoveryFile() const { return FRecoveryFile; }
    // Recovery files of texts a reload replaced, kept until the document is saved or closed.
    QStringList KeptRecoveryFiles() const { return FKeptRecovery; }
    // Fills the window with recovered text: the file's bytes as a save would write them, in
    // encoding with new lines ending in lineBreak, under name (Untitled or a path). The
    // document is modified.
    void Restore(const QString& name, std::string bytes, TextEncoding encoding,
                 LineBreak lineBreak);

    // The file types Open and Save As offer, and the extension a name typed without one gets
    // under each (none for All files).
    static QStringList DocumentFilters();
    static QString SuffixForFilter(const QString& filter);

    // The printer that Print prints on and Printer setup sets up, shared by every window.
    static QPrinter& Printer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateMenus();
    // Puts open and close around the selection, in the document's tag case; value, as it is,
    // takes the place of a "%1" in open.
    void WrapSelection(const QString& open, const QString& close, const QString& value = {});
    // Pastes what a tag builder left on the clipboard, in the document's tag case.
    void PasteBuilt();
    void ConvertSelectedPath(bool toAbsolute);
    // The folder of FileName with its trailing separator; empty while untitled.
    QString DocumentFolder() const;
    void ShowStatus(const QString& text);
    // Takes the note that a search went round off the status bar.
    void ClearWrapNote();
    QString PreviewNameFor(const QString& AFileName, uint32_t number) const;
    void WritePreview();
    void DeletePreview();

    // The file's status as a save or a load left it.
    struct DiskState {
        bool known = false;  // false: no file to compare with (untitled, or just renamed)
        bool exists = false; // the name led to a file
        bool link = false;   // the name was a symbolic link
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{}; // the status change time: content rewritten with old times too
        bool operator==(const DiskState& other) const;
    };
    enum class DiskChange { None, Changed, Deleted, NewLink };
    DiskState ReadDiskState() const;
    DiskChange CompareDisk(const DiskState& now) const;
    // loaded: the status the load read the file with; digest: of the bytes read or written
    // (empty: read from the file now).
    void RememberDiskFile(const struct stat* loaded, const QByteArray& digest);
    // Whether the file, whose status differs from the remembered one, holds other bytes.
    bool DiskContentDiffers(const DiskState& now) const;
    void ReloadFromDisk();
    // The notice bar above the text: an outside change with its choices, or a message.
    void ShowOutsideChangeBar(const QString& text);
    void ShowNoticeMessage(const QString& text);
    void HideNoticeBar();
    void MakeNoticeBar();
    void KeepOurs();
    // Before a save: false when the user chose not to overwrite a file changed on disk.
    bool MaySaveOverDiskFile(QObject* Sender);
    void StartRecoveryTimer();
    // Has the recovery file written on the writer thread (WriteRecovery writes it at once).
    void QueueRecovery();
    void SayRecoveryFailed(const QString& failure);

    QFileSystemWatcher* FWatcher = nullptr;
    QTimer* FDiskCheckTimer = nullptr;
    DiskState FDisk;
    DiskState FNoted;       // the change last reported or asked about, not again
    QByteArray FDiskDigest; // of the bytes FDisk's file held
    QFrame* FNoticeBar = nullptr;
    QLabel* FNoticeText = nullptr;
    QPushButton* FReloadButton = nullptr;
    QPushButton* FKeepButton = nullptr;
    QPushButton* FSaveAsButton = nullptr;
    QPushButton* FDismissButton = nullptr;
    bool FCheckingDisk = false;
    QTimer* FRecoveryTimer = nullptr;
    QString FRecoveryFile;
    QStringList FKeptRecovery;

    uint32_t FHandle;
    int FUntitledNumber = 0; // in the caption while untitled; 0 once named
    void ReleaseUntitledNumber();
    uint32_t FPreviewNumber = 0; // the number the preview name was made from
    bool FLiveColouring = false;
    // Tells the control the language its live colouring follows.
    void UpdateLiveColouring();
    bool FShown = false;
    bool FDiscarding = false;
    TagCaseChoice FTagCaseChoice = TagCaseChoice::FollowDocument;
    // The preview copy this window created: only that file is ever written or deleted.
    ui::PreviewFile FPreview;
};

} // namespace brindle
