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

    // Which element an edit replaces where it stands ("-": none, the page is loaded whole;
    // "": nothing changed). No engine needed.
    void anEditInsideOneElementIsPatched_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("replaced");
        const QString page = QStringLiteral("<html><head><title>T</title></head><body>%1</body>");
        const auto row = [&](const char* name, const char* before, const char* after,
                             const char* replaced) {
            QTest::addRow("%s", name)
                << page.arg(QString::fromUtf8(before)) << page.arg(QString::fromUtf8(after))
                << QString::fromUtf8(replaced);
        };
        row("no change", "<p>ab</p>", "<p>ab</p>", "");
        row("paragraph text", "<p>ab</p><p>c</p>", "<p>aXb</p><p>c</p>", "p");
        row("start tag attribute", "<p class=a>ab</p>", "<p class=bb>ab</p>", "p");
        row("phrase in a phrase", "<p>a<b>bold</b></p>", "<p>a<b>bo ld</b></p>", "b");
        row("element added inside", "<p>ab</p>", "<p>a<i>x</i>b</p>", "p");
        row("picture's address", "<p><img src=a.png></p>", "<p><img src=b.png></p>", "img");
        row("table cell", "<table><tr><td>a</td></tr></table>",
            "<table><tr><td>ab</td></tr></table>", "td");
        row("list item", "<ul><li>a</li></ul>", "<ul><li>b</li></ul>", "li");
        row("comment in a paragraph", "<p>a</p>", "<p><!-- x -->a</p>", "p");
        row("paragraph split", "<p>ab</p>", "<p>a</p><p>b</p>", "-");
        row("block in a paragraph", "<div><p>ab</p></div>", "<div><p>a<div>x</div>b</p></div>",
            "-");
        row("link in a link", "<p><a href=x>ab</a></p>", "<p><a href=x>a<a>y</a>b</a></p>", "-");
        row("element renamed", "<p>ab</p>", "<h1>ab</p>", "-");
        row("comment opened", "<p>ab</p><p>c</p>", "<p>a<!--b</p><p>c</p>", "-");
        row("script text", "<p>a</p><script>var a;</script>", "<p>a</p><script>var ab;</script>",
            "-");
        row("formatting left open before", "<p><b>x</p><p>y</p>", "<p><b>x</p><p>yz</p>", "-");
        row("list item without end tag", "<ul><li>a<li>b</ul>", "<ul><li>ax<li>b</ul>", "-");
        QTest::addRow("title changed")
            << page.arg(QString())
            << page.arg(QString()).replace(QStringLiteral(">T<"), QStringLiteral(">Tx<")) << "-";
    }
    void anEditInsideOneElementIsPatched() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, replaced);
        const std::u16string old = before.toStdU16String();
        const std::u16string now = after.toStdU16String();
        const std::optional<TPreviewPatch> patch =
            FindPreviewPatch(old, MakePreviewCopy(old).Tags, now, MakePreviewCopy(now).Tags);
        QCOMPARE(patch ? QString::fromStdU16String(patch->Name) : QStringLiteral("-"), replaced);
    }

    void aPatchCarriesTheMarkedElementAndMovesTheMarksAfterIt() {
        const std::u16string old = u"<body><p>ab</p><p>c</p></body>";
        const std::u16string now = u"<body><p>aXYb</p><p>c</p></body>";
        const std::optional<TPreviewPatch> patch =
            FindPreviewPatch(old, MakePreviewCopy(old).Tags, now, MakePreviewCopy(now).Tags);
        QVERIFY(patch);
        QCOMPARE(patch->Element, 6);
        QCOMPARE(QString::fromStdU16String(patch->Markup),
                 QStringLiteral("<p data-brindle-pos=\"6\">aXYb</p>"));
        QCOMPARE(patch->From, 10); // the "b" on: the second paragraph's mark moves
        QCOMPARE(patch->Shift, 2);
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

    void aSheetsWindowBeforeAnyPageIsShownSaysSo() {
        // The preview first shown from a style sheet's window: no page has been shown yet.
        const QString sheetPath = FDir.filePath(QStringLiteral("site/style.css"));
        FrameForm->OpenDocument(sheetPath);
        TEditForm* sheet = FrameForm->FindDocument(sheetPath);
        QVERIFY(sheet);
        FrameForm->ActivateDocument(sheet);
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Live &Preview")));
        QTRY_VERIFY(Preview()->Message().contains(QStringLiteral("style.css")));
        QVERIFY(!Preview()->PageEditor());
        QVERIFY(Preview()->View()->isHidden());
        // The page's window shows the page.
        FrameForm->ActivateDocument(FPage);
        QTRY_COMPARE(Preview()->PageEditor(), FPage->Editor);
        QVERIFY(WaitForUpdate());
        QVERIFY(Preview()->Message().isEmpty());
        QVERIFY(!Preview()->View()->isHidden());
        QCOMPARE(Eval(QStringLiteral("document.querySelector('h1').textContent")).toString(),
                 QStringLiteral("Title"));
        // Hidden again.
        QVERIFY(ChooseMenu(QStringLiteral("&View"), QStringLiteral("Live &Preview")));
        QVERIFY(FrameForm->LivePreviewDock->isHidden());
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
        // Another page shown meanwhile: the sheet's window goes back to the page that links it.
        const QString otherPath = FDir.filePath(QStringLiteral("site/plain.html"));
        Write(otherPath, "<p>plain</p>");
        FrameForm->OpenDocument(otherPath);
        TEditForm* other = FrameForm->FindDocument(otherPath);
        QVERIFY(other);
        QTRY_COMPARE(Preview()->PageEditor(), other->Editor);
        QVERIFY(WaitForUpdate());
        FrameForm->OpenDocument(FDir.filePath(QStringLiteral("site/style.css")));
        QTRY_COMPARE(Preview()->PageEditor(), FPage->Editor);
        QVERIFY(WaitForUpdate());
        // The sheet's changes restyle the page without loading it again.
        Eval(QStringLiteral("window.kept = 1"));
        const int loads = Preview()->WholeLoads();
        TEditForm* sheet = FrameForm->FindDocument(FDir.filePath(QStringLiteral("site/style.css")));
        QVERIFY(sheet);
        sheet->Editor->setFocus();
        sheet->Editor->SetSelStart(0);
        QTest::keyClicks(sheet->Editor, QStringLiteral("h1 { color: rgb(0, 0, 255) !important }"));
        QTRY_VERIFY(Preview()->Busy());
        QVERIFY(WaitForUpdate());
        // The sheet's window keeps the page that links it.
        QCOMPARE(Preview()->PageEditor(), FPage->Editor);
        QTRY_COMPARE(
            Eval(QStringLiteral("getComputedStyle(document.querySelector('h1')).color")).toString(),
            QStringLiteral("rgb(0, 0, 255)"));
        QCOMPARE(Preview()->WholeLoads(), loads);
        QCOMPARE(Eval(QStringLiteral("window.kept")).toInt(), 1);
        other->Close1Click(nullptr);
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
        QVERIFY(Preview()->Page()->url().path().endsWith(FPagePath));
        QCOMPARE(FPage->Editor->SelStart(), int(PageText().indexOf(QStringLiteral("<a "))));
        testing::SetUrlOpener(nullptr);
    }

    void smallEditsChangeThePageInPlaceAndTheTiesFollow() {
        // A value set on the page lives as long as the page is not loaded again.
        Eval(QStringLiteral("window.kept = 7"));
        const int loads = Preview()->WholeLoads();
        const int inPlace = Preview()->InPlaceUpdates();
        const auto type = [&](const QString& before, const QString& keys) {
            QVERIFY(PageText().contains(before));
            FPage->Editor->SetSelStart(int(PageText().indexOf(before)));
            FPage->Editor->textCursor().insertText(keys); // past the typing aids
            QTRY_VERIFY(Preview()->Busy());
            QVERIFY(WaitForUpdate());
        };
        // Text in a paragraph, a new phrase in it, an attribute, text after them all.
        type(QStringLiteral("bold</b>"), QStringLiteral("very "));
        type(QStringLiteral(" word</p>"), QStringLiteral(" <i id=\"added\">new</i>"));
        type(QStringLiteral(">Low"), QStringLiteral(" class=\"c\""));
        type(QStringLiteral("Lower"), QStringLiteral("Much "));
        QCOMPARE(Preview()->InPlaceUpdates(), inPlace + 4);
        QCOMPARE(Preview()->WholeLoads(), loads);
        QCOMPARE(Eval(QStringLiteral("window.kept")).toInt(), 7);
        QCOMPARE(Eval(QStringLiteral("document.getElementById('first').textContent")).toString(),
                 QStringLiteral("One very bold new word"));
        QCOMPARE(Eval(QStringLiteral("document.getElementById('low').textContent")).toString(),
                 QStringLiteral("Much Lower "));

        // Every mark in the page still names its element's start tag in the text.
        const QVariantList marks =
            Eval(QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                                "'[data-brindle-pos]'), function (e) {"
                                "return [+e.getAttribute('data-brindle-pos'), e.localName]; })"))
                .toList();
        QVERIFY(marks.size() > 10);
        for (const QVariant& mark : marks) {
            const QVariantList pair = mark.toList();
            QCOMPARE(PageText().mid(pair[0].toInt(), pair[1].toString().size() + 1),
                     QLatin1Char('<') + pair[1].toString());
        }
        // The caret finds the elements, changed or moved, and a click finds the caret.
        FPage->Editor->SetSelStart(int(PageText().indexOf(QStringLiteral(">new"))));
        QTRY_COMPARE(
            Eval(QStringLiteral("document.querySelector('[data-brindle-caret]').id")).toString(),
            QStringLiteral("added"));
        FPage->Editor->SetSelStart(int(PageText().indexOf(QStringLiteral("Much"))));
        QTRY_COMPARE(
            Eval(QStringLiteral("document.querySelector('[data-brindle-caret]').id")).toString(),
            QStringLiteral("low"));
        FPage->Editor->SetSelStart(0);
        const QVariantList box =
            Eval(QStringLiteral(
                     "(function(){var e=document.getElementById('low');"
                     "e.scrollIntoView();var r=e.getBoundingClientRect();return [r.left+r.width/2,"
                     "r.top+r.height/2]})()"))
                .toList();
        QCOMPARE(box.size(), 2);
        QTest::mouseClick(Preview()->View()->focusProxy(), Qt::LeftButton, {},
                          QPoint(box[0].toInt(), box[1].toInt()));
        QTRY_COMPARE(FPage->Editor->SelStart(), int(PageText().indexOf(QStringLiteral("<h2"))));

        // A paragraph split in two changes the page's structure: loaded whole.
        type(QStringLiteral(" <i id"), QStringLiteral("</p><p id=\"split\">"));
        QCOMPARE(Preview()->WholeLoads(), loads + 1);
        QCOMPARE(Eval(QStringLiteral("typeof window.kept")).toString(),
                 QStringLiteral("undefined"));
        QCOMPARE(Eval(QStringLiteral("document.getElementById('split').parentNode.localName"))
                     .toString(),
                 QStringLiteral("body"));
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
