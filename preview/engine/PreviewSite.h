// SPDX-License-Identifier: GPL-3.0-or-later
// What the preview's engine may load and where it may go. Pages come through a scheme of the
// program's own, whose handler serves the page's copy, the unsaved text of documents open in
// the editor, and files of the page's folder tree, and nothing else. A guard on every request
// keeps the engine off the network unless the author allows it, and the page keeps the
// engine on the page: links open in the author's browser.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <optional>

namespace brindle {

class TPreviewSite : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static inline const QByteArray Scheme = QByteArrayLiteral("brindle-preview");
    // Makes the scheme known to the engine; before the engine's first object.
    static void RegisterScheme();
    // The address of the file path under the scheme, and back (empty: not the scheme's).
    // Every load has the same host, so that the engine keeps one renderer for the preview;
    // updates reload past the engine's caches instead. The addresses of a page shown anew
    // start with a folder of their own ("/~generation"), so that the renderer's memory of
    // the files an earlier page loaded is never taken for the files' text now.
    static QUrl UrlOf(const QString& path, int generation);
    static QString PathOf(const QUrl& url);

    explicit TPreviewSite(QObject* parent = nullptr) : QWebEngineUrlSchemeHandler(parent) {}

    // The page shown: its path, the bytes of its copy, the folder whose tree may be read
    // (canonical; empty: none, as for a page without a file).
    QString PagePath;
    QByteArray PageBytes;
    QString Root;
    // The unsaved text of the document open under a canonical path, if one is.
    std::function<std::optional<QString>(const QString& path)> OpenText;
    // Canonical paths of the files served since the page was last loaded.
    QSet<QString> Served;
    // Requests refused: outside the folder tree, or no such file.
    int Refused = 0;

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

class TPreviewGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit TPreviewGuard(QObject* parent = nullptr) : QWebEngineUrlRequestInterceptor(parent) {}
    // Whether requests to the network go out (off: only the program's scheme and inline
    // data are loaded).
    bool RemoteAllowed = false;
    int Blocked = 0;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    void RequestBlocked(const QUrl& url);
};

class TPreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    TPreviewPage(QWebEngineProfile* profile, TPreviewSite* site, QObject* parent)
        : QWebEnginePage(profile, parent), FSite(site) {}

signals:
    // An element carrying the source place pos was clicked.
    void Clicked(int pos);
    // The page was scrolled to at (CSS pixels).
    void Scrolled(QPointF at);
    // A link was followed: to open in the author's browser (a file of the site as a file
    // address).
    void LinkFollowed(const QUrl& url);
    // The page loaded last has been drawn.
    void Painted();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;

private:
    TPreviewSite* FSite;
};

} // namespace brindle
