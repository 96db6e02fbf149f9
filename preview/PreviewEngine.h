// SPDX-License-Identifier: GPL-3.0-or-later
// The browser engine behind the live preview. It lives in a library of its own, loaded the
// first time the preview is shown, so that a run that never shows the preview never maps the
// engine's libraries. The panel talks to it through this class only.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace brindle {

class TPreviewEngine {
public:
    // What the engine tells the panel, and what it asks of it.
    struct TTies {
        // The unsaved text of the document open under a canonical path, if one is.
        std::function<std::optional<QString>(const QString& path)> OpenText;
        // A page finished loading (ok: without error).
        std::function<void(bool ok)> Loaded;
        // The page loaded last has been drawn (told by the script RunScript ran after the
        // load, which writes "brindle-painted" to the console).
        std::function<void()> Painted;
        // An element carrying a source place was clicked.
        std::function<void(int pos)> Clicked;
        // The page was scrolled to at (CSS pixels).
        std::function<void(QPointF at)> Scrolled;
        // A link was followed: to open in the author's browser.
        std::function<void(const QUrl& url)> LinkFollowed;
        // A request to the network was refused.
        std::function<void()> RequestBlocked;
    };

    virtual ~TPreviewEngine() = default;

    virtual QWidget* Widget() const = 0;
    virtual QWebEngineView* View() const = 0;
    virtual QWebEnginePage* Page() const = 0;

    virtual void SetScripts(bool on) = 0;
    virtual void SetRemoteAllowed(bool on) = 0;
    // Network requests refused since the engine started.
    virtual int Blocked() const = 0;
    // The page loaded last, and whether it read the file at a canonical path (any: whether it
    // read one at all).
    virtual QString PagePath() const = 0;
    virtual bool Serves(const QString& path) const = 0;
    virtual bool ServesAny() const = 0;
    // The canonical paths of the files the page loaded last has read.
    virtual QStringList ServedFiles() const = 0;
    // Shows the page at path from bytes, with the files of the folder tree at root (empty:
    // none): loaded, or reloaded past the engine's caches when it is the page shown.
    virtual void Load(const QString& path, const QByteArray& bytes, const QString& root) = 0;
    // Runs a script beside the page's own, whether or not those may run.
    virtual void RunScript(const QString& script) = 0;
    // The same, with the script's value handed to done once it has run.
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The library's one entry: makes the engine with its view in parent, the page's scripts on or
// off, and the tie script injected into every page.
using TMakePreviewEngine = TPreviewEngine* (*)(QWidget* parent, const TPreviewEngine::TTies& ties,
                                               bool scripts, const char* tieScript);
inline constexpr char kMakePreviewEngine[] = "brindle_make_preview_engine";

} // namespace brindle
