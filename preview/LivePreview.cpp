// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/LivePreview.h"

#include "platform/RichEdit.h"
#include "preview/PreviewSite.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace brindle {

namespace {

int gEnginesMade = 0;

// Runs in a world of its own beside the page's scripts, whether or not those may run: reports
// clicks on marked elements and outlines the element it is given.
const char* const kTieScript = R"JS(
(function () {
  if (window.__brindleOutline) return;
  var attr = 'data-brindle-pos', mark = 'data-brindle-caret';
  document.addEventListener('click', function (e) {
    var el = e.target;
    while (el && !(el.nodeType === 1 && el.hasAttribute(attr))) el = el.parentNode;
    if (el) console.log('brindle-click:' + el.getAttribute(attr));
  }, true);
  var reported = false;
  window.addEventListener('scroll', function () {
    if (reported) return;
    reported = true;
    requestAnimationFrame(function () {
      reported = false;
      console.log('brindle-scroll:' + window.scrollX + ',' + window.scrollY);
    });
  }, true);
  window.__brindleOutline = function (pos, scroll) {
    var old = document.querySelectorAll('[' + mark + ']');
    for (var i = 0; i < old.length; ++i) old[i].removeAttribute(mark);
    if (pos < 0) return '';
    var el = document.querySelector('[' + attr + '="' + pos + '"]');
    if (!el) return '';
    if (!document.getElementById('brindle-caret-style')) {
      var s = document.createElement('style');
      s.id = 'brindle-caret-style';
      s.textContent = '[' + mark + ']{outline:2px solid #1a73e8 !important;' +
                      'outline-offset:1px !important}';
      (document.head || document.documentElement).appendChild(s);
    }
    el.setAttribute(mark, '');
    if (scroll) el.scrollIntoView({block: 'nearest', inline: 'nearest'});
    return el.tagName;
  };
})();
)JS";

QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// The engine refuses to start as root inside its sandbox: it then runs without, and says so.
void AllowRootWithoutSandbox() {
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qWarning("brindle: running as root, so the live preview's browser engine runs without its "
             "sandbox (QTWEBENGINE_DISABLE_SANDBOX=1)");
}

} // namespace

TLivePreview::TLivePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LivePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FBar = new QToolBar(this);
    FBar->setObjectName(QStringLiteral("LivePreviewBar"));
    FBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FScripts = FBar->addAction(tr("&Scripts"));
    FScripts->setObjectName(QStringLiteral("PreviewScripts"));
    FScripts->setCheckable(true);
    FScripts->setChecked(true);
    FScripts->setToolTip(tr("Run the page's scripts in the preview"));
    FRemote = FBar->addAction(tr("&Remote content"));
    FRemote->setObjectName(QStringLiteral("PreviewRemote"));
    FRemote->setCheckable(true);
    FRemote->setToolTip(tr("Let the preview load files from the network for pages in this "
                           "folder"));
    FStatus = new QLabel(FBar);
    FStatus->setContentsMargins(8, 0, 4, 0);
    FBar->addWidget(FStatus);
    layout->addWidget(FBar);

    FUpdateTimer = new QTimer(this);
    FUpdateTimer->setSingleShot(true);
    FUpdateTimer->setInterval(UpdateDelay);
    connect(FUpdateTimer, &QTimer::timeout, this, &TLivePreview::Update);
    FCaretTimer = new QTimer(this);
    FCaretTimer->setSingleShot(true);
    FCaretTimer->setInterval(CaretDelay);
    connect(FCaretTimer, &QTimer::timeout, this, [this] { ShowCaret(true); });

    connect(FScripts, &QAction::toggled, this, [this](bool on) {
        if (FView) {
            FView->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
            Update();
        }
    });
    connect(FRemote, &QAction::toggled, this, [this](bool on) {
        if (!FGuard)
            return;
        FGuard->RemoteAllowed = on && !FSite->Root.isEmpty();
        if (SetRemoteAllowedIn && !FSite->Root.isEmpty())
            SetRemoteAllowedIn(FSite->Root, on);
        Update();
    });
}

TLivePreview::~TLivePreview() {
    // The page goes before its profile.
    delete FView;
    delete FPageObject;
    delete FProfile;
}

int TLivePreview::EnginesMade() {
    return gEnginesMade;
}

QWebEnginePage* TLivePreview::Page() const {
    return FPageObject;
}

bool TLivePreview::Busy() const {
    return FUpdateTimer->isActive() || FLoading;
}

int TLivePreview::BlockedRequests() const {
    return FGuard ? FGuard->Blocked : 0;
}

void TLivePreview::StartEngine() {
    AllowRootWithoutSandbox();
    TPreviewSite::RegisterScheme();
    ++gEnginesMade;

    // Off the record: nothing of the preview is written to disk.
    FProfile = new QWebEngineProfile(this);
    FProfile->setHttpCacheType(QWebEngineProfile::NoCache);
    FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    FSite = new TPreviewSite(this);
    FSite->OpenText = [this](const QString& path) -> std::optional<QString> {
        if (!OpenEditors || !FileNameOf)
            return std::nullopt;
        for (ui::TRichEdit* editor : OpenEditors()) {
            const QString name = FileNameOf(editor);
            if (QFileInfo(name).isAbsolute() && Canonical(name) == path)
                return editor->Text();
        }
        return std::nullopt;
    };
    FProfile->installUrlSchemeHandler(TPreviewSite::Scheme, FSite);
    FGuard = new TPreviewGuard(this);
    connect(FGuard, &TPreviewGuard::RequestBlocked, this, &TLivePreview::UpdateStatus);
    FProfile->setUrlRequestInterceptor(FGuard);

    QWebEngineScript tie;
    tie.setName(QStringLiteral("brindle-tie"));
    tie.setSourceCode(QString::fromUtf8(kTieScript));
    tie.setInjectionPoint(QWebEngineScript::DocumentCreation);
    tie.setWorldId(QWebEngineScript::ApplicationWorld);
    tie.setRunsOnSubFrames(false);
    FProfile->scripts()->insert(tie);

    FPageObject = new TPreviewPage(FProfile, FSite, this);
    QWebEngineSettings* settings = FPageObject->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, FScripts->isChecked());
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    connect(FPageObject, &QWebEnginePage::loadFinished, this, &TLivePreview::Loaded);
    connect(FPageObject, &TPreviewPage::Clicked, this, &TLivePreview::Clicked);
    connect(FPageObject, &TPreviewPage::Scrolled, this, [this](QPointF at) {
        if (!FLoading)
            FScroll = at;
    });
    connect(FPageObject, &TPreviewPage::LinkFollowed, this, [this](const QUrl& url) {
        if (OpenExternal)
            OpenExternal(url);
    });

    FView = new QWebEngineView(this);
    FView->setObjectName(QStringLiteral("LivePreviewView"));
    FView->setContextMenuPolicy(Qt::NoContextMenu);
    FView->setPage(FPageObject);
    layout()->addWidget(FView);
}

void TLivePreview::SetActive(bool active) {
    FActive = active;
    if (!active) {
        FCaretTimer->stop();
        return;
    }
    if (!FView)
        StartEngine();
    Update();
}

bool TLivePreview::IsPage(const ui::TRichEdit* editor) const {
    const QString name = FileNameOf ? FileNameOf(editor) : QString();
    if (!QFileInfo(name).isAbsolute())
        return true; // an untitled document is a page
    static const QStringList pages = {QStringLiteral("htm"), QStringLiteral("html"),
                                      QStringLiteral("xhtml"), QStringLiteral("shtml"),
                                      QStringLiteral("tpl")};
    return pages.contains(QFileInfo(name).suffix().toLower());
}

void TLivePreview::SetDocument(ui::TRichEdit* editor) {
    // A window that is opening a file is active before it has its name: it is judged once
    // the opening is done.
    QTimer::singleShot(0, this, [this, editor = QPointer<ui::TRichEdit>(editor)] {
        if (!editor || !IsPage(editor) || editor == FPage)
            return;
        FollowCaret(editor);
        if (FActive)
            Update();
    });
}

void TLivePreview::FollowCaret(ui::TRichEdit* editor) {
    disconnect(FCaretConnection);
    FPage = editor;
    FTags.clear();
    FOutlined = -2;
    // While the panel is hidden the caret's moves cost nothing: it is outlined when shown.
    FCaretConnection = connect(editor, &QPlainTextEdit::cursorPositionChanged, FCaretTimer, [this] {
        if (FActive)
            FCaretTimer->start();
    });
}

void TLivePreview::DocumentChanged(ui::TRichEdit* editor) {
    // Typing costs a timer's restart here and nothing more.
    if (!FView || !FActive || !editor)
        return;
    if (editor == FPage) {
        FUpdateTimer->start();
        return;
    }
    if (FSite->Served.isEmpty())
        return;
    const QString name = FileNameOf ? FileNameOf(editor) : QString();
    // The page's files are few; a changed one of them shows again.
    if (QFileInfo(name).isAbsolute() && FSite->Served.contains(Canonical(name)))
        FUpdateTimer->start();
}

QString TLivePreview::FolderOf(const ui::TRichEdit* editor) const {
    const QString name = FileNameOf ? FileNameOf(editor) : QString();
    if (!QFileInfo(name).isAbsolute())
        return {};
    return Canonical(QFileInfo(name).absolutePath());
}

void TLivePreview::Update() {
    FUpdateTimer->stop();
    if (!FView)
        return;
    // One load at a time: a change during a load is shown when it ends.
    if (FLoading) {
        FAgain = true;
        return;
    }
    FAgain = false;
    QString path = QStringLiteral("/");
    QString root;
    QByteArray bytes;
    if (FPage) {
        const QString text = FPage->Text();
        TPreviewCopy copy = MakePreviewCopy(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
        FTags = std::move(copy.Tags);
        // Encoded straight from the copy: a QString of it first would be one more copy of
        // the whole page on the way to an update.
        bytes = QStringView(copy.Text.data(), qsizetype(copy.Text.size())).toUtf8();
        bytes.prepend("\xEF\xBB\xBF");
        const QString name = FileNameOf ? FileNameOf(FPage) : QString();
        if (QFileInfo(name).isAbsolute()) {
            path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
            root = FolderOf(FPage);
        } else {
            path = QStringLiteral("/untitled.html");
        }
    } else {
        FTags.clear();
    }
    if (path != FSite->PagePath) {
        FSite->Served.clear();
        FScroll = {};
        FKeepScroll = false;
    } else {
        FKeepScroll = true;
    }
    FSite->PagePath = path;
    FSite->PageBytes = bytes;
    FSite->Root = root;
    const bool remote = !root.isEmpty() && RemoteAllowedIn && RemoteAllowedIn(root);
    FGuard->RemoteAllowed = remote;
    {
        const QSignalBlocker quiet(FRemote);
        FRemote->setChecked(remote);
    }
    FRemote->setEnabled(!root.isEmpty());
    FBlockedAtLoad = FGuard->Blocked;
    UpdateStatus();
    FLoading = true;
    FOutlined = -2;
    FPageObject->load(TPreviewSite::UrlOf(path, ++FLoads));
}

void TLivePreview::Loaded(bool ok) {
    FLoading = false;
    if (FAgain) {
        Update();
        return;
    }
    if (FKeepScroll && !FScroll.isNull())
        FPageObject->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2)").arg(FScroll.x()).arg(FScroll.y()),
            QWebEngineScript::ApplicationWorld);
    ShowCaret(false);
    emit Updated(ok);
}

void TLivePreview::ShowCaret(bool scroll) {
    if (!FView || !FPage || FLoading)
        return;
    const int32_t element = ElementAt(FTags, FPage->SelStart());
    if (element == FOutlined)
        return;
    FOutlined = element;
    FPageObject->runJavaScript(
        QStringLiteral("window.__brindleOutline && window.__brindleOutline(%1, %2)")
            .arg(element)
            .arg(scroll ? QStringLiteral("true") : QStringLiteral("false")),
        QWebEngineScript::ApplicationWorld);
}

void TLivePreview::Clicked(int pos) {
    if (!FPage)
        return;
    FPage->SetSelStart(pos);
    FPage->ensureCursorVisible();
    FPage->setFocus(Qt::OtherFocusReason);
}

void TLivePreview::UpdateStatus() {
    const int blocked = FGuard ? FGuard->Blocked - FBlockedAtLoad : 0;
    FStatus->setText(blocked > 0 ? tr("%n remote request(s) blocked", nullptr, blocked)
                                 : QString());
}

} // namespace brindle
