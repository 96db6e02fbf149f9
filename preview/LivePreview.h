// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview: the active page as the editor holds it, unsaved changes included, shown
// by a browser engine beside the source. Updates follow typing once it pauses, keep the
// scroll position, and never run on a keystroke. The caret's element is outlined in the
// preview, and a click in the preview puts the caret at the element's start tag. The engine
// is made when the preview is first shown; until then the panel holds nothing of it.
#pragma once

#include "platform/RichEdit.h"
#include "preview/PreviewMarkup.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTimer;
class QToolBar;
class QWebEnginePage;
class QWebEngineView;

namespace brindle {

class TPreviewEngine;

class TLivePreview : public QWidget {
    Q_OBJECT
public:
    // Milliseconds from the last change to the update, and from the caret's last move to its
    // element's outline.
    static constexpr int UpdateDelay = 150;
    static constexpr int CaretDelay = 60;

    explicit TLivePreview(QWidget* parent = nullptr);
    ~TLivePreview() override;
    // Room for a page beside the source.
    QSize sizeHint() const override { return {480, 560}; }

    // --- The frame's ties ------------------------------------------------------------------
    // The controls of the documents open in the editor.
    std::function<QList<ui::TRichEdit*>()> OpenEditors;
    // The file of the document in a control (absolute, or not a path while it has none).
    std::function<QString(const ui::TRichEdit*)> FileNameOf;
    // Whether network requests are allowed for pages in a folder, and remembering it.
    std::function<bool(const QString& folder)> RemoteAllowedIn;
    std::function<void(const QString& folder, bool on)> SetRemoteAllowedIn;
    // Opens an address in the author's browser.
    std::function<void(const QUrl& url)> OpenExternal;

    // The active document changed (nullptr: none). A page is shown; another file (a style
    // sheet, a script) shows the page last shown that loaded it, with the file's changes, or
    // keeps the page shown; before any page has been shown, the panel says what it shows.
    void SetDocument(ui::TRichEdit* editor);
    // A document's text changed: the page, or a file it loaded, is shown again once typing
    // pauses.
    void DocumentChanged(ui::TRichEdit* editor);
    // Whether the panel is shown; the first time loads the engine's library and makes it.
    void SetActive(bool active);

    // --- State, for the frame and the tests -----------------------------------------------
    bool EngineStarted() const { return FEngine != nullptr; }
    // Engines made in this process.
    static int EnginesMade();
    QWebEngineView* View() const;
    QWebEnginePage* Page() const;
    // The control of the page shown, or nullptr.
    ui::TRichEdit* PageEditor() const { return FPage; }
    // An update is waiting, being made or loading.
    bool Busy() const;
    // An update's copy of the page is being made on the worker thread.
    bool Building() const { return FBuilding; }
    // For the tests: run on the worker thread before each copy is made.
    static void SetBuildHook(std::function<void()> hook);
    // Whether a change inside one element replaces that element in the page shown (on), or
    // every change loads the page whole (off; for the benchmark's comparison).
    bool InPlace = true;
    // Updates made by loading the page whole, and in place, since the engine started.
    int WholeLoads() const { return FWholeLoads; }
    int InPlaceUpdates() const { return FInPlaceUpdates; }
    // Network requests refused since the engine started.
    int BlockedRequests() const;
    QAction* ScriptsAction() const { return FScripts; }
    QAction* RemoteAction() const { return FRemote; }
    // The words the panel shows in place of a page, if it shows them.
    QString Message() const;

    // A page's text (as the control's Text() gives it) and its tags; and an update's copy of
    // it, made on the worker thread.
    struct TShownPage {
        std::u16string Text;
        std::vector<TPreviewTag> Tags;
    };
    struct TBuiltCopy;

signals:
    // An update is shown: the page loaded (ok: without error), or changed in place.
    void Updated(bool ok);
    // The page of the last update has been drawn.
    void Painted();

private:
    void StartEngine();
    // Makes the page's copy on the worker thread, then loads it.
    void Update();
    // The copy made from the page's text at version, for the page in editor.
    void Built(uint64_t version, const ui::TRichEdit* editor, std::shared_ptr<TBuiltCopy> built);
    // Replaces the changed element in the page shown; loads the page whole if it cannot.
    void Patch(std::shared_ptr<TBuiltCopy> built, uint64_t version);
    // Makes page (of the text at version) the page shown.
    void SetShown(std::shared_ptr<const TShownPage> page, uint64_t version);
    // Style sheets at the canonical paths changed: their links in the page shown load them
    // again; the page is loaded whole if it does not link them all itself.
    void Restyle(const QStringList& paths);
    // The page shown has been updated (by a load or in place).
    void Shown(bool ok = true);
    void Load(const QByteArray& bytes);
    void Loaded(bool ok);
    // Outlines the caret's element; scroll: bring it into view.
    void ShowCaret(bool scroll);
    void Clicked(int pos);
    bool IsPage(const ui::TRichEdit* editor) const;
    QString FolderOf(const ui::TRichEdit* editor) const;
    void FollowCaret(ui::TRichEdit* editor);
    void UpdateStatus();
    // Shows text in place of the page (empty: the page again).
    void ShowMessage(const QString& text);
    // Notes the files the page shown has loaded, for the files' own windows.
    void NoteServedFiles();

    QToolBar* FBar;
    QAction* FScripts;
    QAction* FRemote;
    QLabel* FStatus;
    QLabel* FMessage;
    // What the panel says while it has no page to show.
    QString FNoPage;
    QTimer* FUpdateTimer;
    QTimer* FCaretTimer;
    QPointer<ui::TRichEdit> FPage;
    QMetaObject::Connection FCaretConnection;
    bool FActive = false;
    bool FLoading = false;
    bool FBuilding = false;
    bool FAgain = false;   // a change came during the build or the load
    uint64_t FVersion = 0; // counts the changes of the page's text
    bool FKeepScroll = false;
    QPointF FScroll;
    QString FRoot; // the folder tree the page shown may read (empty: none)
    // The page's text and tags as the engine shows them (null: unknown, the next update loads
    // the page whole).
    std::shared_ptr<const TShownPage> FShown;
    bool FWhole = true;          // the next update loads the page whole
    uint64_t FShownVersion = 0;  // the version of the page's text shown
    QSet<QString> FChangedFiles; // files of the page shown changed since it was updated
    int FRestyles = 0;
    int FWholeLoads = 0;
    int FInPlaceUpdates = 0;
    int32_t FOutlined = -2; // the place of the element outlined (-1: none, -2: unknown)
    int FBlockedAtLoad = 0; // the guard's count when the page last loaded
    // The page last shown that loaded a file, by the file's canonical path.
    QHash<QString, QPointer<ui::TRichEdit>> FLoadedBy;

    // The engine, made at the first show.
    std::unique_ptr<TPreviewEngine> FEngine;
    // Makes the copies, one at a time; its thread ends before the panel.
    QThreadPool FWorker;
};

} // namespace brindle
