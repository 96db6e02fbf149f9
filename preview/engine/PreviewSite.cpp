// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/engine/PreviewSite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brindle {

namespace {

// The one host every address of the scheme carries; PathOf gives an empty path for any other host,
// so such a request is refused.
const QString kHost = QStringLiteral("page");
// What the click script writes to the console: the prefix and the source place.
const QString kClickPrefix = QStringLiteral("brindle-click:");
// Console messages the page's scripts write: a scroll arrives as "x,y" after its prefix, while the
// painted message must match whole.
const QString kScrollPrefix = QStringLiteral("brindle-scroll:");
const QString kPainted = QStringLiteral("brindle-painted");

// Text from the editor goes out as UTF-8; the byte-order mark tells the engine so whatever the
// text declares.
QByteArray Utf8WithMark(const QString& text) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// The suffix is compared without case, so "PAGE.HTML" is sent as text/html. Template files count
// as HTML too. Anything else is judged by its extension alone, never by its contents.
QByteArray MimeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
        suffix == QLatin1String("tpl"))
        return QByteArrayLiteral("text/html");
    if (suffix == QLatin1String("css"))
        return QByteArrayLiteral("text/css");
    if (suffix == QLatin1String("js") || suffix == QLatin1String("mjs"))
        return QByteArrayLiteral("text/javascript");
    // Static, so the database is built on the first unknown suffix and shared by later calls.
    static const QMimeDatabase db;
    return db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
}

// The buffer has no parent; it is deleted only after the job is destroyed, so the engine can read
// it for as long as the job lives.
void Reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QByteArray& bytes) {
    auto* buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    QObject::connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
    job->reply(mime, buffer);
}

// An empty root admits nothing. The added slash keeps a sibling out: with root "/site",
// "/site/a.css" passes but "/site2/a.css" does not.
bool Within(const QString& path, const QString& root) {
    return !root.isEmpty() &&
           (path == root ||
            path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')));
}

} // namespace

// Every engine's constructor calls this; the flag makes each call after the first do nothing.
void TPreviewSite::RegisterScheme() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl TPreviewSite::UrlOf(const QString& path, int generation) {
    QUrl url;
    url.setScheme(QString::fromLatin1(Scheme));
    url.setHost(kHost);
    url.setPath(QStringLiteral("/~%1").arg(generation) + QDir::cleanPath(path));
    return url;
}

QString TPreviewSite::PathOf(const QUrl& url) {
    if (url.scheme() != QLatin1String(Scheme) || url.host() != kHost)
        return {};
    QString path = url.path();
    // The generation folder is taken off only when it is "/~" with at least one digit, then a
    // slash or the end. So "/~3/b/p.html" gives "/b/p.html", while "/~/x" and "/~3x/p" keep
    // theirs.
    if (path.startsWith(QLatin1String("/~"))) {
        qsizetype end = 2;
        while (end < path.size() && path[end].isDigit())
            ++end;
        if (end > 2 && (end == path.size() || path[end] == QLatin1Char('/')))
            path = path.mid(end);
    }
    return QDir::cleanPath(QLatin1Char('/') + path);
}

void TPreviewSite::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString path = PathOf(job->requestUrl());
    if (path.isEmpty()) {
        ++Refused;
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    // The page itself is answered from PageBytes, never from disk, and before the folder check, so
    // a page without a Root still loads.
    if (path == PagePath) {
        Reply(job, QByteArrayLiteral("text/html"), PageBytes);
        return;
    }
    // Only files that are in the folder tree once links are followed.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !Within(real, Root)) {
        ++Refused;
        job->fail(real.isEmpty() ? QWebEngineUrlRequestJob::UrlNotFound
                                 : QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Recorded before the text is read, whether it then comes from the editor or from disk.
    Served.insert(real);
    // A document open in the editor wins over the file, so unsaved changes show in the preview.
    if (OpenText) {
        if (const std::optional<QString> text = OpenText(real)) {
            Reply(job, MimeOf(real), Utf8WithMark(*text));
            return;
        }
    }
    auto* file = new QFile(real);
    // A folder has a canonical path too; it is turned away here because it is not a file.
    if (!QFileInfo(real).isFile() || !file->open(QIODevice::ReadOnly)) {
        delete file;
        ++Refused;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QObject::connect(job, &QObject::destroyed, file, &QObject::deleteLater);
    job->reply(MimeOf(real), file);
}

// The scheme, data, blob and about addresses always pass. The four network schemes pass only while
// RemoteAllowed is on. Every other request is blocked, counted and signalled.
void TPreviewGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    if (scheme == QLatin1String(TPreviewSite::Scheme) || scheme == QLatin1String("data") ||
        scheme == QLatin1String("blob") || scheme == QLatin1String("about"))
        return;
    if (RemoteAllowed && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("ws") || scheme == QLatin1String("wss")))
        return;
    // file: addresses too: the site's files come through the program's scheme only.
    info.block(true);
    ++Blocked;
    emit RequestBlocked(info.requestUrl());
}

bool TPreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame)
        return true; // frames load through the same guard and scheme
    const QString path = TPreviewSite::PathOf(url);
    const bool samePage = !path.isEmpty() && path == FSite->PagePath;
    // The preview's own loads may show only the page it serves; a typed address to any other path
    // is refused.
    if (type == NavigationTypeTyped || type == NavigationTypeReload)
        return samePage; // the preview's own loads
    // A jump within the page stays; anything else would leave it.
    if (samePage && url.hasFragment())
        return true;
    // A clicked link to a file of the site goes out as a file address and keeps its fragment;
    // other addresses go out unchanged. Navigations of any other kind are refused without a
    // signal.
    if (type == NavigationTypeLinkClicked) {
        QUrl target = url;
        if (!path.isEmpty()) {
            target = QUrl::fromLocalFile(path);
            target.setFragment(url.fragment());
        }
        emit LinkFollowed(target);
    }
    return false;
}

// Scroll messages are checked first, then the painted message, then clicks. A scroll message
// without exactly two parts is dropped. A part that is not a number reads as 0.
void TPreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                            int, const QString&) {
    if (message.startsWith(kScrollPrefix)) {
        const QStringList at = message.mid(kScrollPrefix.size()).split(QLatin1Char(','));
        if (at.size() == 2)
            emit Scrolled(QPointF(at[0].toDouble(), at[1].toDouble()));
        return;
    }
    if (message == kPainted) {
        emit Painted();
        return;
    }
    if (!message.startsWith(kClickPrefix))
        return;
    bool ok = false;
    // A click whose place is not a number or is negative emits nothing.
    const int pos = message.mid(kClickPrefix.size()).toInt(&ok);
    if (ok && pos >= 0)
        emit Clicked(pos);
}

} // namespace brindle
