// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview: the active page as the editor holds it, unsaved changes included, shown
// by a browser engine beside the source. Updates follow typing once it pauses, keep the
// scroll position, and never run on a keystroke. The caret's element is outlined in the
// preview, and a click in the preview puts the caret at the element's start tag. The engine
// is made when the preview is first shown; until then the panel holds nothing of it.
#pragma once

#include "platform/RichEdit.h"
#include "preview/PreviewMarkup.h"

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QTimer;
class QToolBar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace brindle {

class TPreviewGuard;
class TPreviewPage;
class TPreviewSite;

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

    // The active document changed (nullptr: none). A page is shown; a style sheet keeps the
    // page shown last, which picks up the sheet's changes when it loaded it.
    void SetDocument(ui::TRichEdit* editor);
    // A document's text changed: the page, or a file it loaded, is shown again once typing
    // pauses.
    void DocumentChanged(ui::TRichEdit* editor);
    // Whether the panel is shown; the first time makes the engine.
    void SetActive(bool active);

    // --- State, for the frame and the tests -----------------------------------------------
    bool EngineStarted() const { return FView != nullptr; }
    // Engines made in this process.
    static int EnginesMade();
    QWebEngineView* View() const { return FView; }
    QWebEnginePage* Page() const;
    // The control of the page shown, or nullptr.
    ui::TRichEdit* PageEditor() const { return FPage; }
    // An update is waiting or loading.
    bool Busy() const;
    // Network requests refused since the engine started.
    int BlockedRequests() const;
    QAction* ScriptsAction() const { return FScripts; }
    QAction* RemoteAction() const { return FRemote; }

signals:
    // A page finished loading in the engine (ok: without error).
    void Updated(bool ok);

private:
    void StartEngine();
    // Loads the page's copy now.
    void Update();
    void Loaded(bool ok);
    // Outlines the caret's element; scroll: bring it into view.
    void ShowCaret(bool scroll);
    void Clicked(int pos);
    bool IsPage(const ui::TRichEdit* editor) const;
    QString FolderOf(const ui::TRichEdit* editor) const;
    void FollowCaret(ui::TRichEdit* editor);
    void UpdateStatus();

    QToolBar* FBar;
    QAction* FScripts;
    QAction* FRemote;
    QLabel* FStatus;
    QTimer* FUpdateTimer;
    QTimer* FCaretTimer;
    QPointer<ui::TRichEdit> FPage;
    QMetaObject::Connection FCaretConnection;
    bool FActive = false;
    bool FLoading = false;
    bool FAgain = false; // a change came during the load
    bool FKeepScroll = false;
    QPointF FScroll;
    QString FLoadedPath;
    std::vector<TPreviewTag> FTags;
    int32_t FOutlined = -2; // the place of the element outlined (-1: none, -2: unknown)
    int FLoads = 0;
    int FBlockedAtLoad = 0; // the guard's count when the page last loaded

    // The engine, made at the first show.
    QWebEngineProfile* FProfile = nullptr;
    TPreviewSite* FSite = nullptr;
    TPreviewGuard* FGuard = nullptr;
    TPreviewPage* FPageObject = nullptr;
    QWebEngineView* FView = nullptr;
};

} // namespace brindle
