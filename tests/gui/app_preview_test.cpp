// SPDX-License-Identifier: GPL-3.0-or-later
// View > Live Preview: the page as the editor holds it in a browser engine, with its folder's
// style sheet and picture, a style sheet's unsaved text, the caret's element outlined, a click
// that puts the caret at the element's tag, and nothing loaded from the network or from
// outside the page's folder. The engine starts once for the whole program run.
#include "app_support.h"

#include "platform/Testing.h"
#include "preview/LivePreview.h"

#include <QDockWidget>
#include <QImage>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <atomic>

using namespace brindle;
using namespace brindle::test;

namespace {

TLivePreview* Preview() {
    return FrameForm->LivePreviewPanel;
}

// Waits for the preview's next update to finish loading.
bool WaitForUpdate() {
    return QTest::qWaitFor([] { return !Preview()->Busy(); }, 20000);
}

// The value of a script run beside the page (whether or not the page's scripts may run).
QVariant Eval(const QString& script) {
    QVariant result;
    bool done = false;
    Preview()->Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                     [&](const QVariant& value) {
                                         result = value;
                                         done = true;
                                     });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
}

QByteArray Png(QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class AppPreviewTest : public QObject {
    Q_OBJECT
    QTemporaryDir FConfig;
    QTemporaryDir FDir;
    QTcpServer FRemote; // stands for the network: nothing may reach it
    QString FPagePath;
    QByteArray FPageBytes;
    TEditForm* FPage = nullptr;

    QString PageText() const { return FPage->Editor->Text(); }

private slots:
    // The copy's marks, and the element around a place ("|"; the expected element's start
    // tag begins with "^"), as the caret's outline finds it. No engine needed.
    void elementAroundAPlace_data() {
        QTest::addColumn<QString>("page");
        QTest::addRow("inline in paragraph") << "<p>one ^<b>t|wo</b></p>";
        QTest::addRow("after the inline") << "^<p>one <b>two</b> th|ree</p>";
        QTest::addRow("in the end tag") << "<div>^<p>x</|p></div>";
        QTest::addRow("list item closes the last") << "<ul><li>a^<li>b|</ul>";
        QTest::addRow("void holds nothing") << "^<P>a<br>|b</P>";
        QTest::addRow("in a start tag") << "<p>a^<img s|rc=x></p>";
        QTest::addRow("comment") << "^<div><!-- <p> -->x|</div>";
        QTest::addRow("script text") << "^<script>if (a<b) {}|</script>";
        QTest::addRow("stray end tag") << "^<div>a</span>b|</div>";
        QTest::addRow("no element") << "te|xt<p>";
    }
    void elementAroundAPlace() {
        QFETCH(QString, page);
        const int expected = int(page.indexOf(u'^'));
        page.remove(u'^');
        const int caret = int(page.indexOf(u'|'));
        page.remove(u'|');
        const std::u16string text = page.toStdU16String();
        const TPreviewCopy copy = MakePreviewCopy(text);
        QCOMPARE(ElementAt(copy.Tags, caret), expected);
    }

    void theCopyMarksStartTagsOnly() {
        const std::u16string page = u"<P class=a><br/><!-- <i> --></P><x-y>";
        QCOMPARE(QString::fromStdU16String(MakePreviewCopy(page).Text),
                 QStringLiteral("<P data-brindle-pos=\"0\" class=a><br data-brindle-pos=\"11\"/>"
                                "<!-- <i> --></P><x-y data-brindle-pos=\"32\">"));
    }

    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));
        QVERIFY(FRemote.listen(QHostAddress::LocalHost));
        // A three-file site, and a picture beside it that it must not reach.
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("site/img")));
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("outside")));
        Write(FDir.filePath(QStringLiteral("outside/secret.png")), Png(Qt::red));
        Write(FDir.filePath(QStringLiteral("site/img/dot.png")), Png(Qt::blue));
        Write(FDir.filePath(QStringLiteral("site/style.css")), "h1 { color: rgb(0, 128, 0); }\n");
        const QString remote =
            QStringLiteral("http://127.0.0.1:%1/remote.png").arg(FRemote.serverPort());
        FPageBytes =
            QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>Site</title>\r\n"
                           "<link rel=\"stylesheet\" href=\"style.css\">\r\n"
                           "<link rel=\"stylesheet\" href=\"%1.css\">\r\n"
                           "</head>\r\n<body>\r\n<h1>Title</h1>\r\n"
                           "<p id=\"first\">One <b>bold</b> word</p>\r\n"
                           "<img id=\"dot\" src=\"img/dot.png\">\r\n"
                           "<img id=\"secret\" src=\"../outside/secret.png\">\r\n"
                           "<img id=\"remote\" src=\"%1\">\r\n"
                           "<div style=\"height: 3000px\">tall</div>\r\n"
                           "<h2 id=\"low\">Low</h2>\r\n<div style=\"height: 3000px\">tall</div>\r\n"
                           "<p><a id=\"away\" href=\"other.html#part\">away</a></p>\r\n"
                           "</body></html>\r\n")
                .arg(remote)
                .toUtf8();
        FPagePath = FDir.filePath(QStringLiteral("site/index.html"));
        Write(FPagePath, FPageBytes);
        StartProgram();
        FrameForm->resize(1200, 800);
    }

    void cleanupTestCase() {
        for (TEditForm* form : FrameForm->MDIChildren())
            form->Editor->SetModified(false);
        EndProgram();
        testing::SetUrlOpener(nullptr);
    }

    void hiddenPreviewMakesNoEngine() {
        FrameForm->OpenDocument(FPagePath);
        FPage = FrameForm->FindDocument(FPagePath);
        QVERIFY(FPage);
        FPage->Editor->setFocus();
        QTest::keyClicks(FPage->Editor, QStringLiteral("x"));
        QTest::qWait(TLivePreview::UpdateDelay * 2);
        QVERIFY(FrameForm->LivePreviewDock->isHidden());
        QVERIFY(!Preview()->EngineStarted());
        QCOMPARE(TLivePreview::EnginesMade(), 0);
        QVERIFY(FrameForm->findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(FrameForm->findChildren<QWebEnginePage*>().isEmpty());
        QCOMPARE(FrameForm->LivePreview1->shortcut(), QKeySequence(Qt::Key_F12));
        FPage->Editor->Undo();
    }

    void showsTheUnsavedPageWithItsFolderAndNothingElse() {
        // Unsaved: a new paragraph typed in the page.
        QTextCursor c = FPage->Editor->textCursor();
        FPage->Editor->SetSelStart(PageText().indexOf(QStringLiteral("<h1>")));
        QTest::keyClicks(FPage->Editor, QStringLiteral("<p id=\"typed\">Typed, not saved</p>"));
        QVERIFY(FPage->Editor->Modified());

        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Live &Preview")));
        QVERIFY(!FrameForm->LivePreviewDock->isHidden());
        QVERIFY(Preview()->EngineStarted());
        FrameForm->resizeDocks({FrameForm->LivePreviewDock}, {500}, Qt::Horizontal);
        FrameForm->resizeDocks({FrameForm->LivePreviewDock}, {600}, Qt::Vertical);
        QVERIFY(WaitForUpdate());
        QCOMPARE(Eval(QStringLiteral("document.getElementById('typed').textContent")).toString(),
                 QStringLiteral("Typed, not saved"));
        // The folder's style sheet and picture load; the picture outside it and the remote
        // one do not, and the network is never asked.
        QCOMPARE(
            Eval(QStringLiteral("getComputedStyle(document.querySelector('h1')).color")).toString(),
            QStringLiteral("rgb(0, 128, 0)"));
        QTRY_COMPARE(Eval(QStringLiteral("document.getElementById('dot').naturalWidth")).toInt(),
                     4);
        QCOMPARE(Eval(QStringLiteral("document.getElementById('secret').naturalWidth")).toInt(), 0);
        QCOMPARE(Eval(QStringLiteral("document.getElementById('remote').naturalWidth")).toInt(), 0);
        QVERIFY(Preview()->BlockedRequests() >= 2); // the remote picture and style sheet
        QTest::qWait(100);
        QVERIFY(!FRemote.hasPendingConnections());
        // The copy's private marks stay out of the document and its file.
        QCOMPARE(PageText().count(QStringLiteral("data-brindle")), 0);
        QFile file(FPagePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), FPageBytes);
    }

    void anUnsavedStyleSheetIsShownFromTheEditor() {
        FrameForm->OpenDocument(FDir.filePath(QStringLiteral("site/style.css")));
        TEditForm* sheet = FrameForm->FindDocument(FDir.filePath(QStringLiteral("site/style.css")));
        QVERIFY(sheet);
        sheet->Editor->setFocus();
        sheet->Editor->SetSelStart(0);
        QTest::keyClicks(sheet->Editor, QStringLiteral("h1 { color: rgb(0, 0, 255) !important }"));
        QTRY_VERIFY(Preview()->Busy());
        QVERIFY(WaitForUpdate());
        // The sheet's window keeps the page that links it.
        QCOMPARE(Preview()->PageEditor(), FPage->Editor);
        QCOMPARE(
            Eval(QStringLiteral("getComputedStyle(document.querySelector('h1')).color")).toString(),
            QStringLiteral("rgb(0, 0, 255)"));
        FrameForm->ActivateDocument(FPage);
    }

    void theCaretAndTheElementFollowEachOther() {
        // The caret in the bold word outlines the b element.
        const int bold = PageText().indexOf(QStringLiteral("<b>"));
        FPage->Editor->SetSelStart(bold + 4);
        QTRY_COMPARE(Eval(QStringLiteral("(function(){var e=document.querySelector("
                                         "'[data-brindle-caret]');return e?e.tagName:''})()"))
                         .toString(),
                     QStringLiteral("B"));
        // After the b, in the paragraph: the paragraph.
        FPage->Editor->SetSelStart(PageText().indexOf(QStringLiteral(" word")) + 1);
        QTRY_COMPARE(
            Eval(QStringLiteral("document.querySelector('[data-brindle-caret]').id")).toString(),
            QStringLiteral("first"));
        // Far down the page: the heading is scrolled into view.
        FPage->Editor->SetSelStart(PageText().indexOf(QStringLiteral("Low")) + 3);
        QTRY_COMPARE(
            Eval(QStringLiteral("document.querySelector('[data-brindle-caret]').id")).toString(),
            QStringLiteral("low"));
        QTRY_VERIFY(Eval(QStringLiteral("window.scrollY")).toDouble() > 1000);

        // An edit keeps the scroll position.
        Eval(QStringLiteral("window.scrollTo(0, 1500)"));
        QTest::qWait(200); // the page tells where it is scrolled
        QTest::keyClicks(FPage->Editor, QStringLiteral("er "));
        QTRY_VERIFY(Preview()->Busy());
        QVERIFY(WaitForUpdate());
        QCOMPARE(Eval(QStringLiteral("document.getElementById('low').textContent")).toString(),
                 QStringLiteral("Lower "));
        QTRY_COMPARE(Eval(QStringLiteral("window.scrollY")).toDouble(), 1500.0);

        // A click on the heading puts the caret at its start tag.
        FPage->Editor->SetSelStart(0);
        const QVariantList box =
            Eval(QStringLiteral(
                     "(function(){var e=document.getElementById('low');"
                     "e.scrollIntoView();var r=e.getBoundingClientRect();return [r.left+r.width/2,"
                     "r.top+r.height/2]})()"))
                .toList();
        QCOMPARE(box.size(), 2);
        QWidget* surface = Preview()->View()->focusProxy();
        QVERIFY(surface);
        const QPoint at(box[0].toInt(), box[1].toInt());
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        QTRY_COMPARE(FPage->Editor->SelStart(), int(PageText().indexOf(QStringLiteral("<h2"))));

        // A link opens in the browser, as a file; the preview stays on the page.
        QList<QUrl> opened;
        testing::SetUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        Eval(QStringLiteral("document.getElementById('away').click()"));
        QTRY_COMPARE(opened.size(), 1);
        QUrl expected = QUrl::fromLocalFile(FDir.filePath(QStringLiteral("site/other.html")));
        expected.setFragment(QStringLiteral("part"));
        QCOMPARE(opened.first(), expected);
        QCOMPARE(Preview()->Page()->url().path(), FPagePath);
        QCOMPARE(FPage->Editor->SelStart(), int(PageText().indexOf(QStringLiteral("<a "))));
        testing::SetUrlOpener(nullptr);
    }

    void keysTypedWhileTheCopyIsMadeGoInAndAreShown() {
        // The copy of the page is held on the worker thread while more keys come.
        QSemaphore hold;
        std::atomic<int> made{0};
        TLivePreview::SetBuildHook([&] {
            ++made;
            hold.acquire();
        });
        auto unhook = qScopeGuard([&] {
            hold.release(100);
            TLivePreview::SetBuildHook(nullptr);
        });
        FPage->Editor->SetSelStart(PageText().indexOf(QStringLiteral("Title</h1>")));
        QTest::keyClicks(FPage->Editor, QStringLiteral("A"));
        QTRY_VERIFY(Preview()->Building());
        QTest::keyClicks(FPage->Editor, QStringLiteral("B"));
        QVERIFY(PageText().contains(QStringLiteral("<h1>ABTitle</h1>")));
        QVERIFY(Preview()->Building());
        // The copy of "A" alone is dropped; the page is shown with both keys.
        hold.release(100);
        QVERIFY(WaitForUpdate());
        QCOMPARE(made.load(), 2);
        QCOMPARE(Eval(QStringLiteral("document.querySelector('h1').textContent")).toString(),
                 QStringLiteral("ABTitle"));
    }
};

QTEST_MAIN(AppPreviewTest)
#include "app_preview_test.moc"
