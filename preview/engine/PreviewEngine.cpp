// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's browser engine: an off-the-record profile that serves the page through the
// program's own scheme, a guard on its requests, and the page and its view.
#include "preview/PreviewEngine.h"

#include "preview/engine/PreviewSite.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

// Qt's context that the engine shares its textures through; exported by Qt's GUI library.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace brindle {

namespace {

// The engine refuses to start as root inside its sandbox: it then runs without, and says so.
void AllowRootWithoutSandbox() {
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qWarning("brindle: running as root, so the live preview's browser engine runs without its "
             "sandbox (QTWEBENGINE_DISABLE_SANDBOX=1)");
}

// A program that links the engine gets the shared context when its application object is
// made; this library is loaded later, so it makes the context as the application would have.
void ShareContexts() {
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext(qGuiApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

class TWebPreviewEngine final : public TPreviewEngine {
public:
    TWebPreviewEngine(QWidget* parent, const TTies& ties, bool scripts, const char* tieScript)
        : FTies(ties) {
        ShareContexts();
        AllowRootWithoutSandbox();
        TPreviewSite::RegisterScheme();

        // Off the record: nothing of the preview is written to disk.
        FProfile = new QWebEngineProfile;
        FProfile->setHttpCacheType(QWebEngineProfile::NoCache);
        FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        FSite = new TPreviewSite(FProfile);
        FSite->OpenText = FTies.OpenText;
        FProfile->installUrlSchemeHandler(TPreviewSite::Scheme, FSite);
        FGuard = new TPreviewGuard(FProfile);
        QObject::connect(FGuard, &TPreviewGuard::RequestBlocked, FGuard, [this] {
            if (FTies.RequestBlocked)
                FTies.RequestBlocked();
        });
        FProfile->setUrlRequestInterceptor(FGuard);

        QWebEngineScript tie;
        tie.setName(QStringLiteral("brindle-tie"));
        tie.setSourceCode(QString::fromUtf8(tieScript));
        tie.setInjectionPoint(QWebEngineScript::DocumentCreation);
        tie.setWorldId(QWebEngineScript::ApplicationWorld);
        tie.setRunsOnSubFrames(false);
        FProfile->scripts()->insert(tie);

        FPage = new TPreviewPage(FProfile, FSite, nullptr);
        QWebEngineSettings* settings = FPage->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        QObject::connect(FPage, &QWebEnginePage::loadFinished, FPage, [this](bool ok) {
            if (FTies.Loaded)
                FTies.Loaded(ok);
        });
        QObject::connect(FPage, &TPreviewPage::Clicked, FPage, [this](int pos) {
            if (FTies.Clicked)
                FTies.Clicked(pos);
        });
        QObject::connect(FPage, &TPreviewPage::Scrolled, FPage, [this](QPointF at) {
            if (FTies.Scrolled)
                FTies.Scrolled(at);
        });
        QObject::connect(FPage, &TPreviewPage::LinkFollowed, FPage, [this](const QUrl& url) {
            if (FTies.LinkFollowed)
                FTies.LinkFollowed(url);
        });
        QObject::connect(FPage, &TPreviewPage::Painted, FPage, [this] {
            if (FTies.Painted)
                FTies.Painted();
        });

        FView = new QWebEngineView(parent);
        FView->setObjectName(QStringLiteral("LivePreviewView"));
        FView->setContextMenuPolicy(Qt::NoContextMenu);
        FView->setPage(FPage);
    }

    ~TWebPreviewEngine() override {
        // The view, then the page, then its profile.
        delete FView;
        delete FPage;
        delete FProfile;
    }

    QWidget* Widget() const override { return FView; }
    QWebEngineView* View() const override { return FView; }
    QWebEnginePage* Page() const override { return FPage; }

    void SetScripts(bool on) override {
        FPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }
    void SetRemoteAllowed(bool on) override { FGuard->RemoteAllowed = on; }
    int Blocked() const override { return FGuard->Blocked; }
    QString PagePath() const override { return FSite->PagePath; }
    bool Serves(const QString& path) const override { return FSite->Served.contains(path); }
    bool ServesAny() const override { return !FSite->Served.isEmpty(); }
    QStringList ServedFiles() const override { return FSite->Served.values(); }

    void Load(const QString& path, const QByteArray& bytes, const QString& root) override {
        if (path != FSite->PagePath) {
            FSite->Served.clear();
            ++FGeneration;
        }
        FSite->PagePath = path;
        FSite->PageBytes = bytes;
        FSite->Root = root;
        const QUrl url = TPreviewSite::UrlOf(path, FGeneration);
        // The same page again: reloaded in the same renderer, its files asked for afresh.
        if (FPage->url().adjusted(QUrl::RemoveFragment) == url)
            FPage->triggerAction(QWebEnginePage::ReloadAndBypassCache);
        else
            FPage->load(url);
    }

    void RunScript(const QString& script) override {
        FPage->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override {
        FPage->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    }

private:
    TTies FTies;
    QWebEngineProfile* FProfile = nullptr;
    TPreviewSite* FSite = nullptr;
    TPreviewGuard* FGuard = nullptr;
    TPreviewPage* FPage = nullptr;
    QWebEngineView* FView = nullptr;
    int FGeneration = 0; // counts the pages shown anew
};

} // namespace

} // namespace brindle

extern "C" Q_DECL_EXPORT brindle::TPreviewEngine*
brindle_make_preview_engine(QWidget* parent, const brindle::TPreviewEngine::TTies& ties,
                            bool scripts, const char* tieScript) {
    return new brindle::TWebPreviewEngine(parent, ties, scripts, tieScript);
}
