// SPDX-License-Identifier: GPL-3.0-or-later
// The tag-builder library through its exported functions: each dialog scripted to OK and to
// Cancel through a scripted host, with the clipboard before and after; and the library alone,
// with no host.
#include "taglib/TagHelper.h"
#include "taglib/TagHelperHost.h"

#include <QtTest>
#include <QtWidgets>
#include <array>
#include <deque>
#include <dlfcn.h>
#include <functional>

using Call = std::function<TagWordBool()>;
using Script = std::function<void(QDialog*)>;
// These registrations let std::function values be passed as test-data columns through QVariant.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Script)

namespace {

// A host that takes its answers from queues the test fills and records every message; set in
// the library while it lives.
class ScriptedHost final : public TagHelperHost {
public:
    // Constructing a host makes it both the static current and the library's host, and destroying
    // it clears both. Each test therefore creates one host on the stack, so the library never
    // calls a destroyed host.
    ScriptedHost() {
        current = this;
        SetTagHelperHost(this);
    }
    ~ScriptedHost() override {
        SetTagHelperHost(nullptr);
        current = nullptr;
    }

    // Nested scripts, such as the one answering the colour dialog, reach the living host through
    // current without capturing it.
    static inline ScriptedHost* current = nullptr;

    // Answers given in order; a call with no answer left counts as unexpected and cancels.
    std::deque<int> messageAnswers;
    // File names returned one by one from OpenFileName, standing for the writer's choice in a file
    // dialog.
    std::deque<QString> openAnswers;
    // Each runs against the dialog about to be shown and returns Accepted or Rejected.
    std::deque<std::function<int(QDialog*)>> execAnswers;
    // What ActiveDocument returns on each call: the document's file name and its text.
    TagHelperDocument document;

    QStringList messages;     // texts of every message shown
    QList<MessageKind> kinds; // and their kinds
    // Counts calls that found no queued answer. The tests expect 0 so that every dialog and
    // message was foreseen.
    int unexpected = 0;

    // Nothing runs a modal loop here: the next answer is called with the dialog and its return is
    // the dialog's result. Answers are used in the order the dialogs appear, and are moved out
    // before popping.
    int ExecDialog(QDialog* dialog) override {
        if (execAnswers.empty()) {
            ++unexpected;
            return QDialog::Rejected;
        }
        const auto answer = std::move(execAnswers.front());
        execAnswers.pop_front();
        return answer(dialog);
    }

    // Each message is recorded. With no answer queued the reply is Cancel, and the call is counted
    // as unexpected.
    int Message(QWidget*, const QString& text, MessageKind kind, int) override {
        messages << text;
        kinds << kind;
        return Next(messageAnswers, int(Cancel));
    }

    // With no answer queued the result is an empty name, as when a file dialog is cancelled.
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return Next(openAnswers, QString());
    }

    TagHelperDocument ActiveDocument() override { return document; }

private:
    // Takes the front answer, or counts an unexpected call and returns the fallback.
    template <typename T> T Next(std::deque<T>& answers, T none) {
        if (answers.empty()) {
            ++unexpected;
            return none;
        }
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A file name as the library takes it: its length in the first byte, at most 255.
struct ShortString {
    // The file name is encoded with QFile::encodeName and cut to 255 bytes, so its length fits in
    // the leading byte. The zero-initialised buffer makes an empty name a length of 0.
    explicit ShortString(const QString& text) {
        const QByteArray bytes = QFile::encodeName(text).left(255);
        buffer[0] = static_cast<unsigned char>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), buffer.begin() + 1);
    }
    std::array<unsigned char, 256> buffer{};
    const unsigned char* get() const { return buffer.data(); }
};

// An answer that runs script on the dialog, then presses OK.
std::function<int(QDialog*)> PressOk(Script script) {
    // accept() sets the result to Accepted unless the dialog overrides accept and stays open.
    // Returning result() rather than Accepted lets the alt-text test see the dialog refuse.
    return [script](QDialog* dialog) {
        script(dialog);
        dialog->accept();
        return dialog->result();
    };
}

// An answer that runs script on the dialog, then presses Cancel.
std::function<int(QDialog*)> PressCancel(Script script = [](QDialog*) {}) {
    // Nothing is called on the dialog: returning Rejected is all that cancelling means to the
    // library.
    return [script](QDialog* dialog) {
        script(dialog);
        return int(QDialog::Rejected);
    };
}

// The child of a dialog or widget with this object name ("" for the first of its type).
template <typename T> T* Field(QObject* parent, const char* name) {
    // An empty name gives a null QString, which findChild takes as any name, so it returns the
    // first child of the type. The search is recursive. A missing field stops the whole run rather
    // than failing one check.
    T* field = parent->findChild<T*>(*name ? QString::fromLatin1(name) : QString());
    if (!field)
        qFatal("the dialog has no field %s", name);
    return field;
}

// setText emits textChanged but not textEdited. The dialogs have to react to the first for these
// scripts to take effect.
void Type(QObject* dialog, const char* name, const QString& text) {
    Field<QLineEdit>(dialog, name)->setText(text);
}

// On an editable combo box setCurrentText sets the edit text. On a non-editable one it selects an
// item only if that text is in the list.
void Choose(QObject* dialog, const char* name, const QString& text) {
    Field<QComboBox>(dialog, name)->setCurrentText(text);
}

// The clipboard is both the selection handed to a builder and where the built markup is left.
QString Clipboard() {
    return QGuiApplication::clipboard()->text();
}

void SetClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

// Runs act once on the next modal window other than outer, when it is up.
void OnModal(std::function<void(QWidget*)> act, QWidget* outer = nullptr) {
    // Polls every 10 ms until a visible modal widget other than outer is up. The timer stops and
    // is deleted before act runs, because act may open another modal loop in which the timer would
    // fire again. Passing outer lets a nested call wait for a message box over the dialog.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == outer || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Clicks a standard button of the dialog's first button box.
void Press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    Field<QDialogButtonBox>(dialog, "")->button(which)->click();
}

// The expected markup, one string a line, joined with no trailing newline.
QString Lines(const QStringList& lines) {
    return lines.join(u'\n');
}

// A stop of the Tab key as the test names it: its object name, a button by its text, else the
// named widget it is part of with its class.
QString StopName(QWidget* widget) {
    // Unnamed widgets are named by their parent's name plus their class, recursing up to a named
    // widget. A line edit inside the widget named colour gives "colour/QLineEdit". Names starting
    // with qt_ are skipped and '&' mnemonics are removed from button texts.
    if (!widget)
        return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
        return widget->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text().remove(u'&');
    if (qobject_cast<QTabBar*>(widget))
        return QStringLiteral("tab bar");
    return StopName(widget->parentWidget()) + u'/' + widget->metaObject()->className();
}

// What a field shows as text.
QString FieldText(QWidget* field) {
    // Any other widget type gives an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        return edit->toPlainText();
    return {};
}

} // namespace

class TaglibDialogsTest : public QObject {
    Q_OBJECT
private:
    // A temporary site shared by all tests, removed when the test object is destroyed.
    QTemporaryDir FSite;

    QString SitePath(const QString& relative) const { return FSite.filePath(relative); }

private slots:
    // The logo is 240 by 80 and named @2x, so the builder should show it as 120 by 40. The square
    // is 50 by 50.
    void initTestCase() {
        QVERIFY(FSite.isValid());
        QVERIFY(QDir(FSite.path()).mkpath("pages/img"));
        QImage picture(240, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(SitePath("pages/img/logo@2x.png")));
        QImage square(50, 50, QImage::Format_RGB32);
        square.fill(Qt::red);
        QVERIFY(square.save(SitePath("pages/img/square.jpg")));
    }

    // dladdr finds the shared object that holds DoTableBuilderDlg, and QLibrary opens that same
    // file. Each exported name must resolve to the very address the test linked against.
    void exportsOnlyItsFunctionsByName() {
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void*>(&DoTableBuilderDlg), &info) && info.dli_fname);
        QLibrary library(QString::fromLocal8Bit(info.dli_fname));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const std::pair<const char*, void*> functions[] = {
            {"DoTagHelperDlg", reinterpret_cast<void*>(&DoTagHelperDlg)},
            {"DoLinkBuilderDlg", reinterpret_cast<void*>(&DoLinkBuilderDlg)},
            {"DoTableBuilderDlg", reinterpret_cast<void*>(&DoTableBuilderDlg)},
            {"DoListBuilderDlg", reinterpret_cast<void*>(&DoListBuilderDlg)},
            {"DoFontBuilderDlg", reinterpret_cast<void*>(&DoFontBuilderDlg)},
            {"DoMetaTagBuilderDlg", reinterpret_cast<void*>(&DoMetaTagBuilderDlg)},
            {"DoImageTagBuilderDlg", reinterpret_cast<void*>(&DoImageTagBuilderDlg)},
            {"DoBodyTagBuilderDlg", reinterpret_cast<void*>(&DoBodyTagBuilderDlg)},
            {"SetTagHelperHost", reinterpret_cast<void*>(&SetTagHelperHost)},
        };
        for (const auto& [name, address] : functions)
            QCOMPARE(reinterpret_cast<void*>(library.resolve(name)), address);
        // The builders inside stay hidden.
        QVERIFY(!library.resolve("_ZN7brindle6taglib10BuildTableERKNS0_11TableFieldsE"));
    }

    // Each builder opens with its first field focused, so that typing at once goes in, and
    // Tab visits the fields in the order they are shown, then the preview and the buttons, and
    // comes round to the first field. (First of the builder tests: what the others leave for
    // the next time would change the fields shown.)
    void opensReadyToType_data() {
        // Each row gives the exported call and the names of its Tab stops, starting with the
        // focused field. The stops after Cancel are the ones Tab reaches before it comes back to
        // the first.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QStringList>("stops");
        // The image and body builders take the document name. The lambdas capture this ShortString
        // by value, so its buffer stays valid after the data slot returns.
        const ShortString page(SitePath("pages/index.htm"));
        QTest::newRow("tag helper")
            << Call(DoTagHelperDlg)
            << QStringList{"elementSearch", "elements", "preview", "Cancel", "tab bar"};
        QTest::newRow("link") << Call(DoLinkBuilderDlg)
                              << QStringList{"address", "file",   "text",      "title",
                                             "target",  "rel",    "keep",      "preview",
                                             "OK",      "Cancel", "webAddress"};
        QTest::newRow("table") << Call(DoTableBuilderDlg)
                               << QStringList{"rows",    "columns", "headerRow",   "headerColumn",
                                              "caption", "border",  "cellPadding", "cellSpacing",
                                              "width",   "preview", "OK",          "Cancel"};
        QTest::newRow("list") << Call(DoListBuilderDlg)
                              << QStringList{"items", "preview", "OK", "Cancel", "unordered"};
        // The colour field is a widget holding an unnamed line edit and tool button, so StopName
        // gives the stops as colour/QLineEdit and colour/QToolButton.
        QTest::newRow("font") << Call(DoFontBuilderDlg)
                              << QStringList{
                                     "face",    "size", "colour/QLineEdit", "colour/QToolButton",
                                     "fontTag", "text", "preview",          "OK",
                                     "Cancel"};
        QTest::newRow("meta") << Call(DoMetaTagBuilderDlg)
                              << QStringList{"charset",
                                             "viewport",
                                             "description",
                                             "keywords",
                                             "author",
                                             "robots",
                                             "themeColour/QLineEdit",
                                             "themeColour/QToolButton",
                                             "referrer",
                                             "refresh",
                                             "generator",
                                             "preview",
                                             "OK",
                                             "Cancel",
                                             "tab bar"};
        // Wrapping the call in a lambda gives it the Call signature with no arguments.
        QTest::newRow("image") << Call([page] {
            return DoImageTagBuilderDlg(page.get());
        }) << QStringList{"sourceEdit", "Browse...",  "width", "height", "keepRatio",
                          "alt",        "decorative", "title", "border", "align",
                          "lazy",       "preview",    "OK",    "Cancel"};
        QTest::newRow("body") << Call([page] { return DoBodyTagBuilderDlg(page.get()); })
                              << QStringList{"background/QLineEdit",
                                             "background/QToolButton",
                                             "text/QLineEdit",
                                             "text/QToolButton",
                                             "link/QLineEdit",
                                             "link/QToolButton",
                                             "visited/QLineEdit",
                                             "visited/QToolButton",
                                             "active/QLineEdit",
                                             "active/QToolButton",
                                             "image/QLineEdit",
                                             "Browse...",
                                             "style",
                                             "preview",
                                             "OK",
                                             "Cancel"};
    }
    // The scripted answer drives focus by hand and returns Rejected, so each call must return 0
    // and leave the dialog unused.
    void opensReadyToType() {
        QFETCH(Call, call);
        QFETCH(QStringList, stops);
        ScriptedHost host;
        host.document.text = QStringLiteral("<html><head></head><body>x</body></html>");
        // The clipboard holds the document text as the selection.
        SetClipboard(host.document.text);
        QStringList visited;
        QString typed;
        host.execAnswers.push_back([&](QDialog* d) {
            // ExecDialog runs no exec, so the dialog is shown here. Focus and key events need it
            // to be the active window; if it never activates, the answer is Rejected and the
            // checks below fail.
            d->show();
            if (!QTest::qWaitForWindowActive(d))
                return int(QDialog::Rejected);
            QWidget* first = QApplication::focusWidget();
            visited << StopName(first);
            // Typing "7" into the first focused widget and reading it back shows that typing at
            // once goes into a field.
            QTest::keyClicks(first, "7");
            typed = FieldText(first);
            // The loop stops when focus comes back to the first widget. The 60-step limit ends a
            // cycle that never comes back, and the stop list then fails to match.
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() == first)
                    break;
                visited << StopName(QApplication::focusWidget());
            }
            // The dialog was shown by hand, so it is hidden by hand before returning.
            d->hide();
            return int(QDialog::Rejected);
        });
        QCOMPARE(call(), TagWordBool(0));
        QCOMPARE(host.unexpected, 0);
        QVERIFY2(typed.contains(u'7'), qPrintable(typed));
        QCOMPARE(visited, stops);
    }

    // Each row gives an exported call, the selection put on the clipboard, a script that fills the
    // fields, and the markup expected on the clipboard after OK.
    void runsEachBuilder_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("markup");

        // Searching "emph" selects em. Attribute fields are named "attribute-" plus the attribute
        // name, and hidden is a check box written bare. The selection is wrapped raw.
        QTest::newRow("tag helper, element")
            << Call(DoTagHelperDlg) << "<b>word</b>" << Script([](QDialog* d) {
                   Type(d, "elementSearch", "emph");
                   Type(d, "attribute-class", "note");
                   Field<QCheckBox>(d, "attribute-hidden")->setChecked(true);
               })
            << "<em class=\"note\" hidden><b>word</b></em>";
        // A void element is added after the selection instead of wrapping it.
        QTest::newRow("tag helper, void element keeps the selection")
            << Call(DoTagHelperDlg) << "end"
            << Script([](QDialog* d) { Type(d, "elementSearch", "br"); }) << "end<br>";
        // The second tab searches character references. The selected character é is written as the
        // decimal code &#233;.
        QTest::newRow("tag helper, character")
            << Call(DoTagHelperDlg) << "e" << Script([](QDialog* d) {
                   Field<QTabWidget>(d, "tabs")->setCurrentIndex(1);
                   Type(d, "referenceSearch", "\u00e9");
                   Choose(d, "referenceForm", "Decimal code");
               })
            << "&#233;";
        // With an empty selection, the character typed in the search gives its named reference.
        QTest::newRow("tag helper, character by its name")
            << Call(DoTagHelperDlg) << "" << Script([](QDialog* d) {
                   Field<QTabWidget>(d, "tabs")->setCurrentIndex(1);
                   Type(d, "referenceSearch", "\u00e9");
                   Choose(d, "referenceForm", "Name");
               })
            << "&eacute;";
        // The address combo box is editable. In the output the title comes before the target.
        QTest::newRow("link") << Call(DoLinkBuilderDlg) << "Home" << Script([](QDialog* d) {
            Choose(d, "address", "index.htm");
            Choose(d, "target", "_blank");
            Type(d, "title", "Start");
        }) << "<a href=\"index.htm\" title=\"Start\" target=\"_blank\">Home</a>";
        // A selection that is an e-mail address checks the e-mail kind by itself. Clearing the
        // target leaves only the subject in the query.
        QTest::newRow("link from an e-mail address")
            << Call(DoLinkBuilderDlg) << "ann@example.com" << Script([](QDialog* d) {
                   QVERIFY(Field<QRadioButton>(d, "email")->isChecked());
                   Choose(d, "target", "");
                   Type(d, "subject", "Tea");
               })
            << "<a href=\"mailto:ann@example.com?subject=Tea\">ann@example.com</a>";
        // The CSV selection sets rows to 3 and columns to 4 by itself, and its trailing newline
        // adds no row. Padding -1 is left out, and without the header column "Tea" stays a td.
        QTest::newRow("table from csv")
            << Call(DoTableBuilderDlg) << "Item,Q1,Q2,Q3\nTea,1,2,3\nCake,4,5,6\n"
            << Script([](QDialog* d) {
                   QCOMPARE(Field<QSpinBox>(d, "rows")->value(), 3);
                   QCOMPARE(Field<QSpinBox>(d, "columns")->value(), 4);
                   Field<QCheckBox>(d, "headerRow")->setChecked(true);
                   Field<QSpinBox>(d, "cellPadding")->setValue(-1);
                   Field<QSpinBox>(d, "border")->setValue(1);
               })
            << Lines({"<table border=\"1\">",
                      "  <thead>",
                      "    <tr>",
                      "      <th>Item</th>",
                      "      <th>Q1</th>",
                      "      <th>Q2</th>",
                      "      <th>Q3</th>",
                      "    </tr>",
                      "  </thead>",
                      "  <tbody>",
                      "    <tr>",
                      "      <td>Tea</td>",
                      "      <td>1</td>",
                      "      <td>2</td>",
                      "      <td>3</td>",
                      "    </tr>",
                      "    <tr>",
                      "      <td>Cake</td>",
                      "      <td>4</td>",
                      "      <td>5</td>",
                      "      <td>6</td>",
                      "    </tr>",
                      "  </tbody>",
                      "</table>"});
        // Clicking the grid picks the table's size, and a one-row table without a header and
        // border gets no thead, tbody or attributes.
        QTest::newRow("table picked on the grid")
            << Call(DoTableBuilderDlg) << "" << Script([](QDialog* d) {
                   auto* grid = d->findChild<QWidget*>("grid");
                   QVERIFY(grid);
                   // The cell two across and one down: 1 row of 2 columns.
                   const int step = grid->sizeHint().width() / 10;
                   // The step assumes the grid is 10 cells wide. With a width of 200 the step is
                   // 20, and the click at (30, 10) falls in the second column of the first row.
                   QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(step * 3 / 2, step / 2));
                   QCOMPARE(Field<QSpinBox>(d, "rows")->value(), 1);
                   QCOMPARE(Field<QSpinBox>(d, "columns")->value(), 2);
                   Field<QCheckBox>(d, "headerRow")->setChecked(false);
                   Field<QSpinBox>(d, "border")->setValue(-1);
               })
            << Lines(
                   {"<table>", "  <tr>", "    <td></td>", "    <td></td>", "  </tr>", "</table>"});
        // The bullet markers and the blank line are dropped, and the numbering entry "i, ii, iii"
        // gives type i.
        QTest::newRow("list") << Call(DoListBuilderDlg) << "- Tea\n\n- Cake"
                              << Script([](QDialog* d) {
                                     Field<QRadioButton>(d, "ordered")->setChecked(true);
                                     Choose(d, "numbering", "i, ii, iii");
                                 })
                              << Lines({"<ol type=\"i\">", "  <li>Tea</li>", "  <li>Cake</li>",
                                        "</ol>"});
        // The colour dialog's answer is queued before the click, so it is the next exec answer
        // after the builder's own, which is already taken. The answer checks the dialog's type and
        // rejects any other dialog.
        QTest::newRow("font with the colour dialog")
            << Call(DoFontBuilderDlg) << "Hi" << Script([](QDialog* d) {
                   ScriptedHost::current->execAnswers.push_back([](QDialog* colours) {
                       auto* dialog = qobject_cast<QColorDialog*>(colours);
                       if (!dialog)
                           return int(QDialog::Rejected);
                       dialog->setCurrentColor(Qt::red);
                       return int(QDialog::Accepted);
                   });
                   Choose(d, "face", "Georgia, serif");
                   Field<QRadioButton>(d, "span")->setChecked(true);
                   Field<QToolButton>(Field<QWidget>(d, "colour"), "")->click();
               })
            << "<span style=\"font-family: Georgia, serif; color: #ff0000\">Hi</span>";
        // Clearing face, size and colour leaves the selection exactly as it was.
        QTest::newRow("font with no property")
            << Call(DoFontBuilderDlg) << "<b>Hi</b>" << Script([](QDialog* d) {
                   Choose(d, "face", "");
                   Choose(d, "size", "");
                   Type(Field<QWidget>(d, "colour"), "", "");
               })
            << "<b>Hi</b>";
        // With no meta tags in the page, charset starts as UTF-8 and the default viewport is
        // written. ogTitle and twitterCard are reached on other tab pages, because Field searches
        // every child.
        QTest::newRow("meta")
            << Call(DoMetaTagBuilderDlg) << "" << Script([](QDialog* d) {
                   QCOMPARE(Field<QComboBox>(d, "charset")->currentText(), QStringLiteral("UTF-8"));
                   Type(d, "description", "Tea & cake");
                   Type(d, "ogTitle", "Tea");
                   Choose(d, "twitterCard", "summary");
               })
            << Lines({"<meta charset=\"UTF-8\">",
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
                      "<meta name=\"description\" content=\"Tea &amp; cake\">",
                      "<meta property=\"og:title\" content=\"Tea\">",
                      "<meta name=\"twitter:card\" content=\"summary\">", ""});
        // Meta tags in the selection fill the fields, and the charset is not defaulted. The robots
        // tag read as noindex comes back as "noindex, follow".
        QTest::newRow("meta from the selection")
            << Call(DoMetaTagBuilderDlg)
            << "<META NAME=\"robots\" CONTENT=\"noindex\"><meta name=author content=Ann>"
            << Script([](QDialog* d) {
                   QCOMPARE(Field<QComboBox>(d, "charset")->currentText(), QString());
                   Type(d, "keywords", "tea");
               })
            << Lines({"<meta name=\"keywords\" content=\"tea\">",
                      "<meta name=\"author\" content=\"Ann\">",
                      "<meta name=\"robots\" content=\"noindex, follow\">", ""});
        // The clipboard holds a whole document, and only the rebuilt body tag is put back. bgcolor
        // is lowercased and quoted, while class=x keeps its unquoted spelling.
        QTest::newRow("body")
            << Call([] { return DoBodyTagBuilderDlg(ShortString("Untitled").get()); })
            << "<html>\n<BODY BGCOLOR=\"#ffffff\" class=x>\n<p>Hi</p></body>"
            << Script([](QDialog* d) {
                   QCOMPARE(Field<QLineEdit>(Field<QWidget>(d, "background"), "")->text(),
                            QStringLiteral("#ffffff"));
                   QVERIFY(Field<QRadioButton>(d, "attributes")->isChecked());
                   Type(Field<QWidget>(d, "text"), "", "navy");
               })
            << "<body bgcolor=\"#ffffff\" text=\"navy\" class=x>";
    }
    // Cancel must return 0 and leave the clipboard as it was. OK must return non-zero, leave the
    // markup, use up every queued answer and show no message.
    void runsEachBuilder() {
        QFETCH(Call, call);
        QFETCH(QString, clipboard);
        QFETCH(Script, script);
        QFETCH(QString, markup);
        ScriptedHost host;

        SetClipboard(clipboard);
        host.execAnswers.push_back(PressCancel());
        QCOMPARE(call(), TagWordBool(0));
        QCOMPARE(Clipboard(), clipboard);

        host.execAnswers.push_back(PressOk(script));
        QVERIFY(call() != 0);
        QCOMPARE(Clipboard(), markup);
        QCOMPARE(host.unexpected, 0);
        QVERIFY(host.execAnswers.empty());
        QVERIFY(host.messages.isEmpty());
    }

    // Each label of the Meta builder's fields names its field, and its Alt key goes there.
    void metaLabelsReachTheirFields() {
        // A label with an '&' mnemonic must have a buddy. Alt with the letter after '&' must move
        // focus to the buddy or into it, as into a colour field's line edit. Each page is made
        // current first, because widgets on a hidden page cannot take focus.
        ScriptedHost host;
        SetClipboard(QString());
        QStringList unlabelled;
        QStringList unreached;
        host.execAnswers.push_back([&](QDialog* d) {
            d->show();
            if (!QTest::qWaitForWindowActive(d))
                return int(QDialog::Rejected);
            auto* tabs = Field<QTabWidget>(d, "tabs");
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                for (QLabel* label : tabs->widget(page)->findChildren<QLabel*>()) {
                    if (!label->text().contains(u'&'))
                        continue;
                    if (!label->buddy()) {
                        unlabelled << label->text();
                        continue;
                    }
                    // The letter after the first '&' is the mnemonic key, pressed with Alt as its
                    // upper-case Latin-1 character.
                    const qsizetype amp = label->text().indexOf(u'&');
                    const QChar key = label->text().at(amp + 1).toUpper();
                    QTest::keyClick(d, key.toLatin1(), Qt::AltModifier);
                    if (QApplication::focusWidget() != label->buddy() &&
                        !label->buddy()->isAncestorOf(QApplication::focusWidget()))
                        unreached << label->text();
                }
            }
            d->hide();
            return int(QDialog::Rejected);
        });
        QCOMPARE(DoMetaTagBuilderDlg(), TagWordBool(0));
        QCOMPARE(unlabelled, QStringList());
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(", ")));
        QCOMPARE(host.unexpected, 0);
    }

    // What the page already has, the builder leaves out. The document has a charset, a viewport
    // and a description, so those fields start empty and their notes show, while keywords has no
    // note. isVisibleTo checks against the dialog, because it is never shown.
    void metaLeavesOutWhatThePageHas() {
        ScriptedHost host;
        host.document.text = QStringLiteral(
            "<html><head><meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width\">\n"
            "<META NAME=\"description\" CONTENT=\"Old\"><title>T</title></head></html>");
        SetClipboard(QString());
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            // Start empty, and say why.
            for (const char* name : {"charset", "viewport"}) {
                QCOMPARE(Field<QComboBox>(d, name)->currentText(), QString());
                QVERIFY(!Field<QComboBox>(d, name)->isEnabled());
            }
            QCOMPARE(Field<QLineEdit>(d, "description")->text(), QString());
            for (const char* note : {"charsetNote", "viewportNote", "descriptionNote"})
                QVERIFY2(Field<QLabel>(d, note)->isVisibleTo(d), note);
            QVERIFY(!Field<QLabel>(d, "keywordsNote")->isVisibleTo(d));
            // Whatever is in the boxes, no second charset or viewport is written.
            Choose(d, "charset", "ISO-8859-1");
            Choose(d, "viewport", "width=device-width");
            Type(d, "keywords", "tea");
        }));
        QVERIFY(DoMetaTagBuilderDlg() != 0);
        const QString built = Clipboard();
        QVERIFY2(built.contains(QStringLiteral("<meta name=\"keywords\" content=\"tea\">")),
                 qPrintable(built));
        QVERIFY2(!built.contains(QStringLiteral("charset")) &&
                     !built.contains(QStringLiteral("viewport")) &&
                     !built.contains(QStringLiteral("description")),
                 qPrintable(built));

        // Selected meta tags are the ones being edited: their fields are filled.
        const QString selected = QStringLiteral("<meta charset=\"utf-8\">");
        // When the selection is the page's own meta tag, it is the tag being edited. Its charset
        // is filled and written back, followed by one newline.
        host.document.text = selected + QStringLiteral("\n<p>x</p>");
        SetClipboard(selected);
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            QCOMPARE(Field<QComboBox>(d, "charset")->currentText(), QStringLiteral("utf-8"));
            QVERIFY(!Field<QLabel>(d, "charsetNote")->isVisibleTo(d));
        }));
        QVERIFY(DoMetaTagBuilderDlg() != 0);
        QCOMPARE(Clipboard(), QStringLiteral("<meta charset=\"utf-8\">\n"));
        QCOMPARE(host.unexpected, 0);
    }

    // Each row gives where the document is and the image source expected for the same picture.
    void imageTagFromAPictureFile_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("source");
        QTest::newRow("named document") << "pages/index.htm"
                                        << "img/logo@2x.png";
        QTest::newRow("document in another folder") << "other/index.htm"
                                                    << "../pages/img/logo@2x.png";
        QTest::newRow("untitled document") << ""
                                           << "file://" + SitePath("pages/img/logo@2x.png");
    }
    // A first cancelled run must leave the clipboard as it was. The second presses the unnamed
    // push button inside the source widget, which asks the host for a file name.
    void imageTagFromAPictureFile() {
        QFETCH(QString, document);
        QFETCH(QString, source);
        ScriptedHost host;
        const ShortString name(document.isEmpty() ? QString() : SitePath(document));
        SetClipboard("not used");

        host.execAnswers.push_back(PressCancel());
        QCOMPARE(DoImageTagBuilderDlg(name.get()), TagWordBool(0));
        QCOMPARE(Clipboard(), QStringLiteral("not used"));

        host.openAnswers.push_back(SitePath("pages/img/logo@2x.png"));
        host.execAnswers.push_back(PressOk([&](QDialog* d) {
            Field<QPushButton>(Field<QWidget>(d, "source"), "")->click();
            QCOMPARE(Field<QLineEdit>(d, "sourceEdit")->text(), source);
            // 240 by 80 pixels, halved for its @2x name; the proportions kept.
            QCOMPARE(Field<QSpinBox>(d, "width")->value(), 120);
            QCOMPARE(Field<QSpinBox>(d, "height")->value(), 40);
            // With the ratio kept, a width of 60 gives 60 * 40 / 120 = 20.
            Field<QCheckBox>(d, "keepRatio")->setChecked(true);
            Field<QSpinBox>(d, "width")->setValue(60);
            QCOMPARE(Field<QSpinBox>(d, "height")->value(), 20);
            Type(d, "alt", "Logo");
        }));
        QVERIFY(DoImageTagBuilderDlg(name.get()) != 0);
        QCOMPARE(Clipboard(),
                 "<img src=\"" + source + "\" alt=\"Logo\" width=\"60\" height=\"20\">");
        QCOMPARE(host.unexpected, 0);
    }

    // Each row gives a file name, its bytes, and the natural size the builder should read from
    // them.
    void readsTheSizeOfEachPictureFormat_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        // Encodes a plain picture of the given size in memory, in the given format.
        auto saved = [](const char* format, QSize size) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, format);
            return bytes;
        };
        // Qt writes no GIF: a red 3 by 2 picture, byte by byte.
        const char gif[] = "GIF89a\x03\x00\x02\x00\xf0\x00\x00\xff\x00\x00\x00\x00\x00"
                           "\x21\xf9\x04\x00\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x03\x00"
                           "\x02\x00\x00\x02\x02\x84\x5f\x00\x3b";
        QTest::newRow("png") << "a.png" << saved("PNG", {31, 17}) << QSize(31, 17);
        QTest::newRow("jpeg") << "a.jpeg" << saved("JPEG", {40, 30}) << QSize(40, 30);
        // The byte count is given explicitly because the bytes hold NULs, where the const char*
        // constructor would stop. sizeof minus 1 leaves out the literal's terminating NUL.
        QTest::newRow("gif") << "a.gif" << QByteArray(gif, sizeof gif - 1) << QSize(3, 2);
        QTest::newRow("webp") << "a.webp" << saved("WEBP", {64, 48}) << QSize(64, 48);
        // An SVG's size is read from its width and height attributes.
        QTest::newRow("svg") << "a.svg"
                             << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                           "width=\"120\" height=\"90\"><circle r=\"40\" "
                                           "cx=\"60\" cy=\"45\"/></svg>")
                             << QSize(120, 90);
    }
    // The file is written into the site, and its relative name is typed into the source field.
    // These names have no @2x, so the width and height boxes show the natural size. A thumbnail
    // must load as well.
    void readsTheSizeOfEachPictureFormat() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFile out(SitePath("pages/img/" + file));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();

        ScriptedHost host;
        const ShortString name(SitePath("pages/index.htm"));
        host.execAnswers.push_back(PressCancel([&](QDialog* d) {
            Type(d, "sourceEdit", "img/" + file);
            QCOMPARE(
                QSize(Field<QSpinBox>(d, "width")->value(), Field<QSpinBox>(d, "height")->value()),
                size);
            QVERIFY(!Field<QLabel>(d, "thumbnail")->pixmap().isNull());
        }));
        QCOMPARE(DoImageTagBuilderDlg(name.get()), TagWordBool(0));
        QCOMPARE(host.unexpected, 0);
    }

    // The answers are queued No, then Yes. The script's own accept() gets No, so the dialog stays
    // open and its result stays Rejected. PressOk's accept() then gets Yes and closes it, which
    // makes two questions.
    void imageWarnsWhenTheAltTextIsMissing() {
        ScriptedHost host;
        const ShortString name(SitePath("pages/index.htm"));
        host.messageAnswers = {TagHelperHost::No, TagHelperHost::Yes};
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            Type(d, "sourceEdit", "img/square.jpg");
            QCOMPARE(Field<QSpinBox>(d, "width")->value(), 50);
            QVERIFY(!Field<QLabel>(d, "altWarning")->isHidden());
            d->accept(); // answered No: the dialog stays open
            QCOMPARE(d->result(), int(QDialog::Rejected));
        }));
        QVERIFY(DoImageTagBuilderDlg(name.get()) != 0); // answered Yes
        QCOMPARE(host.messages.size(), 2);
        QCOMPARE(host.kinds, QList({TagHelperHost::Question, TagHelperHost::Question}));
        QCOMPARE(
            Clipboard(),
            QStringLiteral("<img src=\"img/square.jpg\" alt=\"\" width=\"50\" height=\"50\">"));

        // A decorative picture needs no question.
        host.messages.clear();
        // A decorative picture hides the warning and asks nothing when OK is pressed.
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            Type(d, "sourceEdit", "img/square.jpg");
            Field<QCheckBox>(d, "decorative")->setChecked(true);
            QVERIFY(Field<QLabel>(d, "altWarning")->isHidden());
        }));
        QVERIFY(DoImageTagBuilderDlg(name.get()) != 0);
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(host.unexpected, 0);
    }

    // The address list offers the document's anchors in order, with the CRLF between them causing
    // no problem. The file button's choice is written relative to the document's folder.
    void linkOffersTheDocumentsAnchorsAndRelativeFiles() {
        ScriptedHost host;
        host.document = {SitePath("pages/index.htm"),
                         "<h1 id=\"top\">T</h1>\r\n<a name=\"news\"></a>"};
        SetClipboard("Logo");
        host.openAnswers.push_back(SitePath("pages/img/logo@2x.png"));
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            auto* address = Field<QComboBox>(d, "address");
            QStringList items;
            for (int i = 0; i < address->count(); ++i)
                items << address->itemText(i);
            QCOMPARE(items, QStringList({"#top", "#news"}));
            Field<QPushButton>(d, "file")->click();
        }));
        QVERIFY(DoLinkBuilderDlg() != 0);
        QCOMPARE(Clipboard(), QStringLiteral("<a href=\"img/logo@2x.png\">Logo</a>"));
        QCOMPARE(host.unexpected, 0);
    }

    // Alone, the library runs its dialogs and messages as plain modal Qt and has no document.
    void runsInteractivelyWithoutAHost() {
        // With no host the library runs real modal loops, so OnModal drives each dialog from a
        // timer while the exported call blocks.
        SetTagHelperHost(nullptr);
        SetClipboard("Home");
        OnModal([](QWidget* d) {
            auto* address = Field<QComboBox>(d, "address");
            // With no host there is no document, so no anchors are offered.
            QCOMPARE(address->count(), 0); // no document to offer anchors of
            address->setCurrentText("https://example.org/");
            Press(d, QDialogButtonBox::Ok);
        });
        QVERIFY(DoLinkBuilderDlg() != 0);
        QCOMPARE(Clipboard(), QStringLiteral("<a href=\"https://example.org/\">Home</a>"));

        // OK without alternative text asks first, in a message box.
        const ShortString name(SitePath("pages/index.htm"));
        QString question;
        // Pressing OK without alt text opens a message box over the dialog. The nested OnModal
        // passes the dialog as outer so that it waits for the box, reads the box's text label, and
        // answers Yes.
        OnModal([&](QWidget* d) {
            Type(d, "sourceEdit", "img/square.jpg");
            OnModal(
                [&](QWidget* box) {
                    question = box->findChild<QLabel*>("qt_msgbox_label")->text();
                    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                },
                d);
            Press(d, QDialogButtonBox::Ok);
        });
        QVERIFY(DoImageTagBuilderDlg(name.get()) != 0);
        QVERIFY2(question.contains("alternative text"), qPrintable(question));
        QCOMPARE(
            Clipboard(),
            QStringLiteral("<img src=\"img/square.jpg\" alt=\"\" width=\"50\" height=\"50\">"));

        // Cancel leaves the clipboard holding the earlier image tag.
        OnModal([](QWidget* d) { Press(d, QDialogButtonBox::Cancel); });
        QCOMPARE(DoTableBuilderDlg(), TagWordBool(0));
        QCOMPARE(
            Clipboard(),
            QStringLiteral("<img src=\"img/square.jpg\" alt=\"\" width=\"50\" height=\"50\">"));
    }

    // A link starts with the default target and rel unless the writer keeps the last ones.
    void linkKeepsItsTargetOnlyWhenAsked() {
        // The first run sets a target without keep, so the second starts empty. The second sets
        // target and rel with keep, so the third starts with them. The third clears keep, so the
        // fourth starts empty again.
        ScriptedHost host;
        SetClipboard("Home");
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            Choose(d, "address", "index.htm");
            Choose(d, "target", "_blank");
        }));
        QVERIFY(DoLinkBuilderDlg() != 0);
        SetClipboard("Home");
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            QCOMPARE(Field<QComboBox>(d, "target")->currentText(), QString());
            QVERIFY(!Field<QCheckBox>(d, "keep")->isChecked());
            Choose(d, "address", "index.htm");
            Choose(d, "target", "_top");
            Choose(d, "rel", "nofollow");
            Field<QCheckBox>(d, "keep")->setChecked(true);
        }));
        QVERIFY(DoLinkBuilderDlg() != 0);
        QCOMPARE(Clipboard(),
                 QStringLiteral("<a href=\"index.htm\" target=\"_top\" rel=\"nofollow\">Home</a>"));
        SetClipboard("Home");
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            QCOMPARE(Field<QComboBox>(d, "target")->currentText(), QStringLiteral("_top"));
            QCOMPARE(Field<QComboBox>(d, "rel")->currentText(), QStringLiteral("nofollow"));
            QVERIFY(Field<QCheckBox>(d, "keep")->isChecked());
            Choose(d, "address", "index.htm");
            Field<QCheckBox>(d, "keep")->setChecked(false);
        }));
        QVERIFY(DoLinkBuilderDlg() != 0);
        SetClipboard("Home");
        host.execAnswers.push_back(PressCancel([](QDialog* d) {
            QCOMPARE(Field<QComboBox>(d, "target")->currentText(), QString());
            QCOMPARE(Field<QComboBox>(d, "rel")->currentText(), QString());
        }));
        QCOMPARE(DoLinkBuilderDlg(), TagWordBool(0));
        QCOMPARE(host.unexpected, 0);
    }

    // After OK, rows and border are remembered for the next dialog but the caption is not. Changes
    // in a cancelled dialog, here rows 7, are dropped.
    void remembersSettingsForTheSession() {
        ScriptedHost host;
        SetClipboard("");
        host.execAnswers.push_back(PressOk([](QDialog* d) {
            Field<QSpinBox>(d, "rows")->setValue(5);
            Field<QSpinBox>(d, "border")->setValue(0);
            Type(d, "caption", "Once");
        }));
        QVERIFY(DoTableBuilderDlg() != 0);
        SetClipboard("");
        host.execAnswers.push_back(PressCancel([](QDialog* d) {
            QCOMPARE(Field<QSpinBox>(d, "rows")->value(), 5);
            QCOMPARE(Field<QSpinBox>(d, "border")->value(), 0);
            QCOMPARE(Field<QLineEdit>(d, "caption")->text(), QString());
            Field<QSpinBox>(d, "rows")->setValue(7);
        }));
        QCOMPARE(DoTableBuilderDlg(), TagWordBool(0));
        // What a cancelled dialog showed is not kept.
        host.execAnswers.push_back(
            PressCancel([](QDialog* d) { QCOMPARE(Field<QSpinBox>(d, "rows")->value(), 5); }));
        QCOMPARE(DoTableBuilderDlg(), TagWordBool(0));
        QCOMPARE(host.unexpected, 0);
    }
};

// Widgets and the clipboard need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TaglibDialogsTest)
#include "taglib_dialogs_test.moc"
