// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/LivePreview.h"

#include "platform/RichEdit.h"
#include "preview/PreviewEngine.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace brindle {

namespace {

int gEnginesMade = 0;
std::function<void()> gBuildHook;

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
  // Replaces the element whose start tag is at place at by markup, once the marks of the
  // elements at or after from have moved by shift; false if the page has no such element.
  window.__brindlePatch = function (at, name, from, shift, markup) {
    var el = document.querySelector('[' + attr + '="' + at + '"]');
    if (!el || el.localName !== name) return false;
    if (shift) {
      var all = document.querySelectorAll('[' + attr + ']');
      for (var i = 0; i < all.length; ++i) {
        var p = +all[i].getAttribute(attr);
        if (p >= from) all[i].setAttribute(attr, p + shift);
      }
    }
    el.outerHTML = markup;
    return true;
  };
  // Loads the style sheets of the pages paths (without the address's leading folder) again
  // through their links, each new link in its old one's place once it has loaded; false,
  // changing nothing, if one of them has no link here.
  window.__brindleRestyle = function (paths, stamp) {
    var links = document.querySelectorAll('link[rel~="stylesheet" i][href]');
    var fresh = [], found = {}, left = 0;
    var painted = function () {
      requestAnimationFrame(function () { requestAnimationFrame(function () {
        console.log('brindle-painted'); }); });
    };
    for (var i = 0; i < links.length; ++i) {
      var u = new URL(links[i].href);
      var path = decodeURIComponent(u.pathname).replace(/^\/~\d+/, '');
      if (paths.indexOf(path) < 0) continue;
      found[path] = true;
      var copy = links[i].cloneNode(false);
      u.search = '?brindle=' + stamp;
      copy.href = u.href;
      fresh.push([links[i], copy]);
    }
    for (var k = 0; k < paths.length; ++k) if (!found[paths[k]]) return false;
    fresh.forEach(function (pair) {
      ++left;
      var done = function () {
        pair[0].remove();
        if (--left === 0) painted();
      };
      pair[1].addEventListener('load', done);
      pair[1].addEventListener('error', done);
      pair[0].after(pair[1]);
    });
    return true;
  };
})();
)JS";

// The page's copy for the engine from a snapshot of its text, as UTF-8 with a byte-order mark
// (which tells the engine the encoding whatever the page declares). Places are those of the
// control's Text(): CR LF between lines, none between the pieces of a long line.
} // namespace

struct TLivePreview::TBuiltCopy {
    QByteArray Bytes;
    std::shared_ptr<const TShownPage> Page;
    // How the page shown becomes this one in place, if it can.
    std::optional<TPreviewPatch> Patch;
};

namespace {

// shown: the page the engine shows, to find the change from (null: it is loaded whole).
std::shared_ptr<TLivePreview::TBuiltCopy>
BuildCopy(const ui::TRichEdit::TTextSnapshot& snapshot,
          const std::shared_ptr<const TLivePreview::TShownPage>& shown) {
    const QString joined = snapshot.Joined();
    std::u16string text;
    text.reserve(size_t(joined.size()) + snapshot.breaks.size());
    const auto* all = reinterpret_cast<const char16_t*>(joined.constData());
    size_t line = 0;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (all[i] != u'\u2029') {
            text.push_back(all[i]);
            continue;
        }
        if (line < snapshot.breaks.size() && snapshot.breaks[line] != LineBreak::None)
            text.append(u"\r\n");
        ++line;
    }
    TPreviewCopy copy = MakePreviewCopy(text);
    auto page = std::make_shared<TLivePreview::TShownPage>();
    page->Text = std::move(text);
    page->Tags = std::move(copy.Tags);
    auto built = std::make_shared<TLivePreview::TBuiltCopy>();
    if (shown)
        built->Patch = FindPreviewPatch(shown->Text, shown->Tags, page->Text, page->Tags);
    built->Page = std::move(page);
    // Encoded straight from the copy: a QString of it first would be one more copy of the
    // whole page on the way to an update. Made for a patch too, which the page may refuse.
    built->Bytes = QStringView(copy.Text.data(), qsizetype(copy.Text.size())).toUtf8();
    built->Bytes.prepend("\xEF\xBB\xBF");
    return built;
}

QString NoPageText() {
    return TLivePreview::tr("Open a page to see it here as you write it.");
}

QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// The engine's library: in the program's private library folder once installed, beside the
// program's folder in the build tree.
QString EngineLibrary() {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("/libbrindle_previewengine.so");
    for (const QString& dir :
         {QStringLiteral("../" BRINDLE_PRIVATE_LIBDIR), QStringLiteral("../lib")}) {
        const QString path = bin.absoluteFilePath(dir + name);
        if (QFileInfo::exists(path))
            return QDir::cleanPath(path);
    }
    return name.mid(1); // left to the loader's search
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
    FNoPage = NoPageText();
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("LivePreviewMessage"));
    FMessage->setAlignment(Qt::AlignCenter);
    FMessage->setWordWrap(true);
    FMessage->setContentsMargins(16, 16, 16, 16);
    FMessage->hide();
    layout->addWidget(FMessage, 1);

    FWorker.setMaxThreadCount(1);

    FUpdateTimer = new QTimer(this);
    FUpdateTimer->setSingleShot(true);
    FUpdateTimer->setInterval(UpdateDelay);
    connect(FUpdateTimer, &QTimer::timeout, this, &TLivePreview::Update);
    FCaretTimer = new QTimer(this);
    FCaretTimer->setSingleShot(true);
    FCaretTimer->setInterval(CaretDelay);
    connect(FCaretTimer, &QTimer::timeout, this, [this] { ShowCaret(true); });

    connect(FScripts, &QAction::toggled, this, [this](bool on) {
        if (FEngine) {
            FEngine->SetScripts(on);
            FWhole = true;
            Update();
        }
    });
    connect(FRemote, &QAction::toggled, this, [this](bool on) {
        if (!FEngine)
            return;
        FEngine->SetRemoteAllowed(on && !FRoot.isEmpty());
        if (SetRemoteAllowedIn && !FRoot.isEmpty())
            SetRemoteAllowedIn(FRoot, on);
        FWhole = true;
        Update();
    });
}

TLivePreview::~TLivePreview() {
    // A copy being made posts to the panel: it ends first.
    FWorker.waitForDone();
    FEngine.reset();
}

int TLivePreview::EnginesMade() {
    return gEnginesMade;
}

void TLivePreview::SetBuildHook(std::function<void()> hook) {
    gBuildHook = std::move(hook);
}

QWebEngineView* TLivePreview::View() const {
    return FEngine ? FEngine->View() : nullptr;
}

QWebEnginePage* TLivePreview::Page() const {
    return FEngine ? FEngine->Page() : nullptr;
}

bool TLivePreview::Busy() const {
    return FUpdateTimer->isActive() || FBuilding || FLoading;
}

int TLivePreview::BlockedRequests() const {
    return FEngine ? FEngine->Blocked() : 0;
}

void TLivePreview::StartEngine() {
    QLibrary library(EngineLibrary());
    auto make = reinterpret_cast<TMakePreviewEngine>(library.resolve(kMakePreviewEngine));
    if (!make) {
        qWarning("brindle: the live preview's engine cannot be loaded: %s",
                 qPrintable(library.errorString()));
        FStatus->setText(tr("The browser engine could not be loaded."));
        return;
    }
    ++gEnginesMade;
    TPreviewEngine::TTies ties;
    ties.OpenText = [this](const QString& path) -> std::optional<QString> {
        if (!OpenEditors || !FileNameOf)
            return std::nullopt;
        for (ui::TRichEdit* editor : OpenEditors()) {
            const QString name = FileNameOf(editor);
            if (QFileInfo(name).isAbsolute() && Canonical(name) == path)
                return editor->Text();
        }
        return std::nullopt;
    };
    ties.Loaded = [this](bool ok) { Loaded(ok); };
    ties.Painted = [this] { emit Painted(); };
    ties.Clicked = [this](int pos) { Clicked(pos); };
    ties.Scrolled = [this](QPointF at) {
        if (!FLoading)
            FScroll = at;
    };
    ties.LinkFollowed = [this](const QUrl& url) {
        if (OpenExternal)
            OpenExternal(url);
    };
    ties.RequestBlocked = [this] { UpdateStatus(); };
    FEngine.reset(make(this, ties, FScripts->isChecked(), kTieScript));
    layout()->addWidget(FEngine->Widget());
}

void TLivePreview::SetActive(bool active) {
    FActive = active;
    if (!active) {
        FCaretTimer->stop();
        return;
    }
    if (!FEngine)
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
        if (!editor || editor == FPage)
            return;
        if (IsPage(editor)) {
            FollowCaret(editor);
            if (FActive)
                Update();
            return;
        }
        // A file a page loads, such as a style sheet: the page shown, if it loaded the file,
        // or the page shown last that did.
        const QString name = FileNameOf ? FileNameOf(editor) : QString();
        const QString path = QFileInfo(name).isAbsolute() ? Canonical(name) : QString();
        NoteServedFiles();
        if (path.isEmpty() || (FPage && FEngine && FEngine->Serves(path)))
            return;
        if (const QPointer<ui::TRichEdit> page = FLoadedBy.value(path)) {
            FollowCaret(page);
            if (FActive)
                Update();
            return;
        }
        if (FPage)
            return; // another page stays in view
        FNoPage = tr("No page has been shown yet that uses %1. Show a page that links it, and "
                     "the page is shown here with the file's changes as you write them.")
                      .arg(QFileInfo(name).fileName());
        if (FActive)
            ShowMessage(FNoPage);
    });
}

void TLivePreview::NoteServedFiles() {
    // The engine's files are those of the page shown once the page's update has been made.
    if (!FEngine || !FPage || !FShown)
        return;
    for (const QString& path : FEngine->ServedFiles())
        FLoadedBy.insert(path, FPage);
}

QString TLivePreview::Message() const {
    return FMessage->isHidden() ? QString() : FMessage->text();
}

void TLivePreview::ShowMessage(const QString& text) {
    FMessage->setText(text);
    FMessage->setVisible(!text.isEmpty());
    if (FEngine)
        FEngine->Widget()->setVisible(text.isEmpty());
}

void TLivePreview::FollowCaret(ui::TRichEdit* editor) {
    NoteServedFiles();
    FNoPage = NoPageText();
    disconnect(FCaretConnection);
    FPage = editor;
    ++FVersion;
    SetShown(nullptr, 0);
    FWhole = true;
    FChangedFiles.clear();
    FOutlined = -2;
    // While the panel is hidden the caret's moves cost nothing: it is outlined when shown.
    FCaretConnection = connect(editor, &QPlainTextEdit::cursorPositionChanged, FCaretTimer, [this] {
        if (FActive)
            FCaretTimer->start();
    });
}

void TLivePreview::DocumentChanged(ui::TRichEdit* editor) {
    // Typing costs a timer's restart here and nothing more.
    if (editor && editor == FPage)
        ++FVersion; // a copy being made of the text before is not shown
    if (!FEngine || !FActive || !editor)
        return;
    if (editor == FPage) {
        FUpdateTimer->start();
        return;
    }
    if (!FEngine->ServesAny())
        return;
    const QString name = FileNameOf ? FileNameOf(editor) : QString();
    // The page's files are few; a changed one of them shows again.
    const QString path = QFileInfo(name).isAbsolute() ? Canonical(name) : QString();
    if (!path.isEmpty() && FEngine->Serves(path)) {
        FChangedFiles.insert(path);
        FUpdateTimer->start();
    }
}

QString TLivePreview::FolderOf(const ui::TRichEdit* editor) const {
    const QString name = FileNameOf ? FileNameOf(editor) : QString();
    if (!QFileInfo(name).isAbsolute())
        return {};
    return Canonical(QFileInfo(name).absolutePath());
}

void TLivePreview::Update() {
    FUpdateTimer->stop();
    if (!FEngine)
        return;
    // One update at a time: a change during one is shown when it ends.
    if (FLoading || FBuilding) {
        FAgain = true;
        return;
    }
    FAgain = false;
    if (!FPage) {
        SetShown(nullptr, 0);
        ShowMessage(FNoPage);
        return;
    }
    if (!FChangedFiles.isEmpty()) {
        const QStringList changed = FChangedFiles.values();
        FChangedFiles.clear();
        // Only style sheets changed, with the page as shown: restyled without a load.
        const bool sheets = std::all_of(changed.begin(), changed.end(), [](const QString& path) {
            return path.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
        });
        if (sheets && FShown && FShownVersion == FVersion && !FWhole && InPlace) {
            Restyle(changed);
            return;
        }
        FWhole = true;
    }
    // Only the snapshot is taken here; the copy is made and encoded on the worker thread, so
    // that keys typed meanwhile are not kept waiting.
    FBuilding = true;
    auto snapshot = std::make_shared<ui::TRichEdit::TTextSnapshot>(FPage->TextSnapshot());
    const uint64_t version = FVersion;
    const ui::TRichEdit* editor = FPage;
    std::shared_ptr<const TShownPage> shown = FWhole || !InPlace ? nullptr : FShown;
    FWorker.start([this, snapshot, version, editor, shown] {
        if (gBuildHook)
            gBuildHook();
        std::shared_ptr<TBuiltCopy> built = BuildCopy(*snapshot, shown);
        snapshot->text.clear();
        QMetaObject::invokeMethod(
            this, [this, built, version, editor] { Built(version, editor, built); },
            Qt::QueuedConnection);
    });
}

void TLivePreview::Built(uint64_t version, const ui::TRichEdit* editor,
                         std::shared_ptr<TBuiltCopy> built) {
    FBuilding = false;
    if (version != FVersion || editor != FPage || FAgain) {
        // Made from text that has changed since: the change's own update follows (its timer
        // runs), or one starts now.
        if (!FUpdateTimer->isActive())
            Update();
        return;
    }
    if (built->Patch && !FWhole && InPlace) {
        Patch(std::move(built), version);
        return;
    }
    SetShown(built->Page, version);
    Load(built->Bytes);
}

void TLivePreview::SetShown(std::shared_ptr<const TShownPage> page, uint64_t version) {
    // The text and tags shown before are freed on the worker thread: for a large page the
    // tags alone are many small blocks.
    if (FShown && FShown.use_count() == 1)
        FWorker.start([old = std::move(FShown)]() mutable { old.reset(); });
    FShown = std::move(page);
    FShownVersion = version;
}

void TLivePreview::Restyle(const QStringList& paths) {
    FLoading = true;
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact));
    FEngine->RunScript(
        QStringLiteral("window.__brindleRestyle ? window.__brindleRestyle(%1, %2) : false")
            .arg(list, QString::number(++FRestyles)),
        [self = QPointer<TLivePreview>(this)](const QVariant& done) {
            if (!self)
                return;
            self->FLoading = false;
            if (!done.toBool() || self->FAgain) {
                self->FWhole = self->FWhole || !done.toBool();
                self->Update();
                return;
            }
            // The page tells when the new sheets have been drawn.
            emit self->Updated(true);
        });
}

void TLivePreview::Patch(std::shared_ptr<TBuiltCopy> built, uint64_t version) {
    const TPreviewPatch& patch = *built->Patch;
    if (patch.Element < 0) { // the text is as shown
        SetShown(built->Page, version);
        Shown();
        return;
    }
    const QJsonArray arguments = {patch.Element, QString::fromStdU16String(patch.Name), patch.From,
                                  patch.Shift, QString::fromStdU16String(patch.Markup)};
    QString list = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    list = list.mid(1, list.size() - 2); // the arguments without the brackets
    FLoading = true;
    FEngine->RunScript(
        QStringLiteral("window.__brindlePatch ? window.__brindlePatch(%1) : false").arg(list),
        [self = QPointer<TLivePreview>(this), built, version](const QVariant& done) {
            if (!self)
                return;
            self->FLoading = false;
            self->SetShown(built->Page, version);
            if (!done.toBool()) {
                self->Load(built->Bytes);
                return;
            }
            ++self->FInPlaceUpdates;
            if (self->FAgain) {
                self->Update();
                return;
            }
            self->FOutlined = -2;
            self->Shown();
        });
}

void TLivePreview::Load(const QByteArray& bytes) {
    QString path = QStringLiteral("/");
    QString root;
    if (FPage) {
        const QString name = FileNameOf ? FileNameOf(FPage) : QString();
        if (QFileInfo(name).isAbsolute()) {
            path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
            root = FolderOf(FPage);
        } else {
            path = QStringLiteral("/untitled.html");
        }
    }
    if (path != FEngine->PagePath()) {
        FScroll = {};
        FKeepScroll = false;
    } else {
        FKeepScroll = true;
    }
    FRoot = root;
    const bool remote = !root.isEmpty() && RemoteAllowedIn && RemoteAllowedIn(root);
    FEngine->SetRemoteAllowed(remote);
    {
        const QSignalBlocker quiet(FRemote);
        FRemote->setChecked(remote);
    }
    FRemote->setEnabled(!root.isEmpty());
    FBlockedAtLoad = FEngine->Blocked();
    UpdateStatus();
    ShowMessage({});
    FLoading = true;
    FWhole = false;
    ++FWholeLoads;
    FOutlined = -2;
    FEngine->Load(path, bytes, root);
}

void TLivePreview::Loaded(bool ok) {
    FLoading = false;
    if (FAgain) {
        Update();
        return;
    }
    if (FKeepScroll && !FScroll.isNull())
        FEngine->RunScript(
            QStringLiteral("window.scrollTo(%1, %2)").arg(FScroll.x()).arg(FScroll.y()));
    Shown(ok);
}

void TLivePreview::Shown(bool ok) {
    ShowCaret(false);
    // The second animation frame after the update comes once the first has been drawn.
    FEngine->RunScript(
        QStringLiteral("requestAnimationFrame(function () { requestAnimationFrame(function () {"
                       " console.log('brindle-painted'); }); })"));
    emit Updated(ok);
}

void TLivePreview::ShowCaret(bool scroll) {
    if (!FEngine || !FPage || FLoading)
        return;
    if (!FShown)
        return;
    const int32_t element = ElementAt(FShown->Tags, FPage->SelStart());
    if (element == FOutlined)
        return;
    FOutlined = element;
    FEngine->RunScript(QStringLiteral("window.__brindleOutline && window.__brindleOutline(%1, %2)")
                           .arg(element)
                           .arg(scroll ? QStringLiteral("true") : QStringLiteral("false")));
}

void TLivePreview::Clicked(int pos) {
    if (!FPage)
        return;
    FPage->SetSelStart(pos);
    FPage->ensureCursorVisible();
    FPage->setFocus(Qt::OtherFocusReason);
}

void TLivePreview::UpdateStatus() {
    const int blocked = FEngine ? FEngine->Blocked() - FBlockedAtLoad : 0;
    FStatus->setText(blocked > 0 ? tr("%n remote request(s) blocked", nullptr, blocked)
                                 : QString());
}

} // namespace brindle
