// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/RtfConversions.h"
#include "platform/Clipboard.h"
#include "platform/RichEdit.h"
#include "platform/Testing.h"
#include "tests/RealPages.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using brindle::TextFormat;
using namespace brindle::ui;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

TextFormat Fmt(int half, bool bold, bool italic, uint32_t color, std::string name = "Serif") {
    TextFormat f;
    f.fontName = std::move(name);
    f.sizeHalfPoints = half;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    return f;
}

const TextFormat kRed = Fmt(24, true, false, 0xFF0000);
const TextFormat kBlue = Fmt(16, false, true, 0x0000FF);

} // namespace

class RichEditTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString Path(const QString& name) const { return FDir.filePath(name); }

    // Opens the bytes as a file of the given name and saves them to another file of the same
    // extension; returns what was saved.
    QByteArray OpenAndSave(TRichEdit& e, const QString& name, const QByteArray& bytes) {
        const QString in = Path(name);
        WriteAll(in, bytes);
        e.LoadFromFile(in);
        const QString out = Path(QStringLiteral("saved-") + name);
        e.SaveToFile(out);
        SnapshotGivesTheSavedBytes(e);
        return ReadAll(out);
    }

    // The snapshot taken for writing elsewhere encodes to what a save writes now.
    static void SnapshotGivesTheSavedBytes(const TRichEdit& e) {
        brindle::TextEncoding saved{}, fromSnapshot{};
        const std::string bytes = e.SavedBytes(&saved);
        QCOMPARE(TRichEdit::EncodeSnapshot(e.TextSnapshot(), &fromSnapshot), bytes);
        QCOMPARE(fromSnapshot, saved);
    }

    static void AddPageRows(const std::filesystem::path& dir) {
        QTest::addColumn<QString>("file");
        for (const char* name : brindle::pages::Names)
            QTest::newRow(name) << QString::fromStdString((dir / name).string());
    }
    // Opens the page and saves it; the saved bytes are the page's, and every page opens
    // coloured, the minified style sheet with its byte-order mark and long lines too.
    void ComesBackUnchanged() {
        QFETCH(QString, file);
        TRichEdit e;
        e.LoadFromFile(file);
        const QString out = Path(QStringLiteral("page-") + QFileInfo(file).fileName());
        e.SaveToFile(out);
        QVERIFY(ReadAll(out) == ReadAll(file));
        QVERIFY2(e.LastLoadColoured(), qPrintable(e.LastLoadNote()));
    }

private slots:
    void initTestCase() {
        QVERIFY(FDir.isValid());
        brindle::RegisterConversions();
        RegisterRtfClipboardFormat();
    }

    void openThenSaveGivesTheSameBytes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray high;
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(static_cast<char>(b));
        const QByteArray page = "<html>\r\n<body class=\"x\">caf\xC3\xA9 &amp; \xE2\x82\xAC"
                                "<!-- note\r\n -->\r\n\t<p>tab\tand  spaces  \r\n</body>";
        for (const char* ext : {"html", "txt"}) {
            auto row = [&](const char* what, const QByteArray& bytes) {
                const QString name =
                    QStringLiteral("%1.%2").arg(QLatin1String(what), QLatin1String(ext));
                QTest::newRow(qPrintable(name)) << name << bytes;
            };
            row("utf8", page);
            row("utf8-bom", "\xEF\xBB\xBF" + page);
            row("cp1252", "<p>" + high + "</p>\r\n" + high);
            row("lf", QByteArray(page).replace("\r\n", "\n"));
            row("no-final-break", "<p>\r\nlast line");
            row("final-break", "<p>\r\nlast line\r\n\r\n");
            row("mixed-breaks", "a\nb\r\nc\rd\n\re");
            row("empty", "");
            row("separators", "line\xE2\x80\xA8same\xE2\x80\xA9next\xC2\xA0nbsp\x0C\x01");
            row("whitespace-only", "  \t \r\n\r\n   ");
        }
    }
    void openThenSaveGivesTheSameBytes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        TRichEdit e;
        QCOMPARE(OpenAndSave(e, name, bytes), bytes);
        QCOMPARE(e.LastLoadColoured(), name.endsWith(QLatin1String(".html")));
        QVERIFY2(e.LastLoadNote().isEmpty(), qPrintable(e.LastLoadNote()));
    }

    // Real pages: the slices always, the full corpus when there is one. ctest runs the full
    // corpus as a test of its own and sets BRINDLE_FULL_CORPUS_APART for the others.
    void pagesComeBackUnchanged_data() { AddPageRows(brindle::pages::SlicesDir()); }
    void pagesComeBackUnchanged() { ComesBackUnchanged(); }

    void corpusFilesComeBackUnchanged_data() {
        if (qEnvironmentVariableIsSet("BRINDLE_FULL_CORPUS_APART"))
            QSKIP("the full corpus runs as a test of its own");
        const std::filesystem::path dir = brindle::pages::FullCorpusDir();
        if (dir.empty())
            QSKIP(brindle::pages::NoCorpusMessage().c_str());
        AddPageRows(dir);
    }
    void corpusFilesComeBackUnchanged() { ComesBackUnchanged(); }

    void fileWithNulBytesIsRefused() {
        const QString name = Path(QStringLiteral("binary.html"));
        WriteAll(name, QByteArray("<p>before", 9) + QByteArray(1, '\0') + "after");
        TRichEdit e;
        e.SetText(QStringLiteral("old text"));
        try {
            e.LoadFromFile(name);
            QFAIL("a file with a zero byte was loaded");
        } catch (const ENotTextError& err) {
            QCOMPARE(QString::fromUtf8(err.what()),
                     QDir::toNativeSeparators(name) +
                         QStringLiteral(" contains NUL bytes and cannot be edited as text"));
        }
        QCOMPARE(e.Text(), QString());
        QVERIFY_THROWS_EXCEPTION(ERichEditError,
                                 e.LoadFromFile(Path(QStringLiteral("missing.htm"))));
    }

    // UTF-16 files with a byte-order mark open coloured and are written back in their own
    // encoding, byte for byte, also after an edit; zero bytes that are not UTF-16 (an odd
    // length, a lone surrogate) or a U+0000 in UTF-16 keep the file refused.
    void utf16FilesOpenColouredAndSaveBackInTheirEncoding() {
        const QString text = QStringLiteral("<p>caf\u00E9 \U0001F600</p>\r\n<b>x</b>\n");
        for (brindle::TextEncoding encoding :
             {brindle::TextEncoding::Utf16Le, brindle::TextEncoding::Utf16Be}) {
            const bool big = encoding == brindle::TextEncoding::Utf16Be;
            auto encode = [big](const QString& t) {
                QByteArray out = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
                for (QChar c : t) {
                    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
                    out.append(big ? hi : lo).append(big ? lo : hi);
                }
                return out;
            };
            const QString name = Path(big ? QStringLiteral("be.html") : QStringLiteral("le.html"));
            WriteAll(name, encode(text));
            TRichEdit e;
            e.LoadFromFile(name);
            QCOMPARE(e.Encoding(), encoding);
            QVERIFY(e.LastLoadColoured());
            QCOMPARE(e.Text(), QStringLiteral("<p>caf\u00E9 \U0001F600</p>\r\n<b>x</b>\r\n"));
            QVERIFY(e.FormatAt(0).bold); // the tag is coloured as a tag
            e.SaveToFile(name);
            QCOMPARE(ReadAll(name), encode(text));
            e.SetSelStart(3);
            e.SetSelText(QStringLiteral("\u65E5"));
            e.SaveToFile(name);
            QCOMPARE(ReadAll(name),
                     encode(QStringLiteral("<p>\u65E5caf\u00E9 \U0001F600</p>\r\n<b>x</b>\n")));
        }
        for (const QByteArray& bytes :
             {QByteArray("\xFF\xFE<\0p", 5), QByteArray("\xFF\xFE\0\xDE", 4),
              QByteArray("\xFF\xFE<\0\0\0", 6)}) {
            const QString name = Path(QStringLiteral("nul.html"));
            WriteAll(name, bytes);
            TRichEdit e;
            QVERIFY_THROWS_EXCEPTION(ENotTextError, e.LoadFromFile(name));
        }
    }

    // The text document's own frame marks U+FDD0 and U+FDD1 stay characters: visible, on
    // their line, and written back as they were, also after typing.
    void frameMarksStayCharactersThroughTyping() {
        const QByteArray bytes = "<p>a\xEF\xB7\x90"
                                 "b</p>\n<p>c\xEF\xB7\x91"
                                 "d</p>\n"
                                 "\xEF\xA3\x90\xEF\xB7\x91\xE2\x80\xA9"
                                 "end";
        for (const char* name : {"marks.html", "marks.txt"}) {
            TRichEdit e;
            const QString in = Path(QLatin1String(name));
            WriteAll(in, bytes);
            e.LoadFromFile(in);
            QCOMPARE(e.LineCount(), 4);
            QCOMPARE(e.Line(0).size(), 10);
            QVERIFY(!e.Line(0).contains(QChar(0xFDD0)));
            QCOMPARE(e.Line(0).at(4), QChar(0xF8D0)); // drawn as a box, never as nothing
            QTextCursor c = e.textCursor();
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral("!"));
            const QString out = Path(QStringLiteral("typed-") + QLatin1String(name));
            e.SaveToFile(out);
            QCOMPARE(ReadAll(out), bytes + "!");
            SnapshotGivesTheSavedBytes(e);
        }
    }

    // Only the stand-ins of the file's frame marks go back to U+FDD0 and U+FDD1: a U+F8D0
    // typed (also right after a stand-in) or pasted stays U+F8D0, and a pasted U+FDD0 stays
    // one character on its line. The mark travels with copies and undo.
    void onlyFrameMarksStandInsGoBack() {
        const QString in = Path(QStringLiteral("stand-ins.html"));
        WriteAll(in, "a\xEF\xB7\x90|\xEF\xA3\x91\n");
        TRichEdit e;
        e.LoadFromFile(in);
        const QString out = Path(QStringLiteral("stand-ins-out.html"));
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out), ReadAll(in));

        e.SetSelStart(2); // right after the file's U+FDD0
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QStringLiteral("\uF8D0"));
        QApplication::sendEvent(&e, &typed);
        e.SetSelStart(0);
        QApplication::clipboard()->setText(QStringLiteral("<\uFDD0\uF8D1>"));
        e.PasteFromClipboard();
        QCOMPARE(e.LineCount(), 2);
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out), "<\xEF\xB7\x90\xEF\xA3\x91>a\xEF\xB7\x90\xEF\xA3\x90|"
                               "\xEF\xA3\x91\n");

        // Copy a stand-in and the typed character, paste them at the end; delete the
        // file's stand-in and undo that.
        e.SetSelStart(5);
        e.SetSelLength(2);
        e.CopyToClipboard();
        e.SetSelStart(e.Line(0).size());
        e.PasteFromClipboard();
        e.SetSelStart(5);
        e.SetSelLength(1);
        e.ClearSelection();
        e.Undo();
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out), "<\xEF\xB7\x90\xEF\xA3\x91>a\xEF\xB7\x90\xEF\xA3\x90|"
                               "\xEF\xA3\x91\xEF\xB7\x90\xEF\xA3\x90\n");
    }

    // Random texts of the characters that are easiest to lose (noncharacters, separators, a
    // byte-order mark inside the text, lone CRs, C1 controls, the private-use stand-ins, pairs
    // of surrogates) come back byte for byte, as UTF-8 and as Windows-1252.
    void awkwardCharactersComeBackUnchanged() {
        std::vector<char32_t> awkward = {
            0xFDD0,  0xFDD1,  0xFDEF, 0xFFFE, 0xFFFF, 0x2028, 0x2029, 0xFEFF,  0xFFFC,
            0xFFFD,  0xF8D0,  0xF8D1, 0xE000, 0x0085, 0x0080, 0x009F, 0x1FFFE, 0x10FFFF,
            0x100D0, 0x1F600, 0x00A0, 0x200B, 0x0301, 0x000B, 0x000C, 0x001B,  0x007F};
        for (char32_t plane = 1; plane <= 16; plane += 5)
            awkward.push_back(plane * 0x10000 + 0xFFFF);
        const char32_t plain[] = {U'a', U'<', U'>', U'&', U' ', U'\t', U'\r', U'\n', U'\u00E9'};
        QRandomGenerator random(11);
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes;
            const int n = random.bounded(1, 40);
            for (int i = 0; i < n; ++i) {
                const char32_t cp = random.bounded(3) == 0
                                        ? plain[random.bounded(int(std::size(plain)))]
                                        : awkward[random.bounded(int(awkward.size()))];
                bytes += QString::fromUcs4(&cp, 1).toUtf8();
            }
            if (round % 7 == 0)
                bytes.prepend("\xEF\xBB\xBF");
            const QString name =
                QStringLiteral("awkward%1.%2").arg(round).arg(round % 2 ? "html" : "txt");
            TRichEdit e;
            QCOMPARE(OpenAndSave(e, name, bytes), bytes);
        }
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes;
            for (int i = random.bounded(1, 60); i > 0; --i)
                bytes.append(static_cast<char>(random.bounded(1, 256)));
            if (brindle::IsValidUtf8(bytes.toStdString()))
                bytes.append('\xFF');
            TRichEdit e;
            QCOMPARE(OpenAndSave(e, QStringLiteral("cp1252-%1.html").arg(round), bytes), bytes);
        }
    }

    // Only regular files open: a FIFO (which would wait for a writer), a link to a device
    // (which would read without end) and a folder are refused at once by name. A writer that
    // comes after 1.5 seconds ends a wait that should not have happened.
    void onlyRegularFilesOpen() {
        const QString fifo = Path(QStringLiteral("fifo.html"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.html"))));
        QVERIFY(QDir(FDir.path()).mkdir(QStringLiteral("folder.html")));
        std::jthread unblock([fifo] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        });
        for (const char* name : {"fifo.html", "zero.html", "folder.html"}) {
            QElapsedTimer timer;
            timer.start();
            TRichEdit e;
            e.SetText(QStringLiteral("old"));
            const QString path = Path(QLatin1String(name));
            QString message;
            try {
                e.LoadFromFile(path);
            } catch (const ERichEditError& err) {
                message = QString::fromUtf8(err.what());
            }
            const QString shown = QDir::toNativeSeparators(path);
            QCOMPARE(message,
                     name == QLatin1String("folder.html")
                         ? QStringLiteral("Cannot open file \"%1\". It is a folder.").arg(shown)
                         : shown + QStringLiteral(" is not a regular file"));
            QVERIFY2(timer.elapsed() < 700, name);
            QCOMPARE(e.Text(), QString());
        }
    }

    void styleSheetWithAByteOrderMarkLoadsColoured() {
        const QByteArray css = "\xEF\xBB\xBF/* c */ a { color: red }\n";
        TRichEdit e;
        QCOMPARE(OpenAndSave(e, QStringLiteral("bom.css"), css), css);
        QVERIFY2(e.LastLoadColoured(), qPrintable(e.LastLoadNote()));
        QVERIFY(e.FormatAt(0).italic);
    }

    void longLinesLoadColoured() {
        const QByteArray css = "a { color: red }\n" + QByteArray(6000, 'x') + " { }\n";
        TRichEdit e;
        QCOMPARE(OpenAndSave(e, QStringLiteral("minified.css"), css), css);
        QVERIFY(e.LastLoadColoured());
        QVERIFY(e.LastLoadNote().isEmpty());
        QCOMPARE(e.LineCount(), 3);
        // The selector on the long line is bold, its block purple.
        QVERIFY(e.FormatAt(20).bold);
        QCOMPARE(e.FormatAt(18 + 6001).color, 0x800080u);
    }

    // A line far longer than the screen is kept as pieces (Qt would lay it out whole on every
    // keystroke); the pieces show nowhere: not in the text, positions, lines, search, colours,
    // editing keys or the saved bytes.
    void longLinePiecesActAsOneLine() {
        QString rule;
        for (int i = 0; i < 1700; ++i)
            rule += QStringLiteral("a{color:red}");
        // A word with no place to cut, then a short line.
        const QString word = QString(2047, u'x') + QString(3000, u'y');
        QString expected = rule + QStringLiteral("\r\n") + word + QStringLiteral("\r\nend");
        TRichEdit e;
        // An emoji where a cut would fall stays whole.
        const QByteArray emoji = QByteArray(2047, 'x') + "\xF0\x9F\x98\x80" + QByteArray(3000, 'y');
        QCOMPARE(OpenAndSave(e, QStringLiteral("emoji.txt"), emoji), emoji);
        QCOMPARE(e.Text(), QString::fromUtf8(emoji));
        QVERIFY(e.document()->blockCount() > 1);

        QCOMPARE(OpenAndSave(e, QStringLiteral("long.css"), expected.toUtf8()), expected.toUtf8());
        QVERIFY2(e.LastLoadColoured(), qPrintable(e.LastLoadNote()));
        QVERIFY(e.document()->blockCount() > 10); // it is cut into pieces
        auto same = [&] {
            QCOMPARE(e.Text(), expected);
            QCOMPARE(e.TextLength(), expected.size());
            const QStringList lines = expected.split(QStringLiteral("\r\n"));
            QCOMPARE(e.LineCount(), lines.size());
            QCOMPARE(e.Lines(), lines);
            int start = 0;
            for (int i = 0; i < lines.size(); ++i) {
                QCOMPARE(e.Line(i), lines[i]);
                QCOMPARE(e.LineStart(i), start);
                QCOMPARE(e.LineLength(i), lines[i].size());
                start += static_cast<int>(lines[i].size()) + 2;
            }
            for (int p = 0; p + 7 < expected.size(); p += 331) {
                if (expected[p] == u'\n' ||
                    (p > 0 && expected[p - 1] == u'\r' && expected[p] == u'\n'))
                    continue;
                e.SetSelection(p, 7);
                QCOMPARE(e.SelStart(), p);
                QCOMPARE(e.SelText(), expected.mid(p, 7));
                QCOMPARE(e.LineFromChar(p), static_cast<int>(expected.left(p).count(u'\n')));
                char16_t read[7];
                e.ReadText(p, 7, read);
                QCOMPARE(QString::fromUtf16(read, 7), expected.mid(p, 7));
            }
        };
        same();
        // The found text crosses the cut after the first piece.
        const int across = static_cast<int>(expected.indexOf(QStringLiteral("red}a{col"), 2030));
        QCOMPARE(e.FindText(QStringLiteral("red}a{col"), 2030, 2000, 0), across);
        // Colours reach every piece: the selectors bold, the declarations purple.
        for (int k : {1, 300, 1699}) {
            QVERIFY(e.FormatAt(12 * k).bold);
            QCOMPARE(e.FormatAt(12 * k + 3).color, 0x800080u);
        }
        // Typing in the middle comes in plain; Backspace at the start of a piece
        // and Delete at the end of one take the character beyond the cut.
        e.SetSelStart(12 * 900 + 3);
        QTest::keyClicks(&e, QStringLiteral("Zz"));
        expected.insert(12 * 900 + 3, QStringLiteral("Zz"));
        QCOMPARE(e.FormatAt(12 * 900 + 4), e.DefAttributes().Format());
        QTextCursor c(e.document()->findBlockByNumber(1));
        e.setTextCursor(c);
        const int cutAt = e.SelStart();
        QTest::keyClick(&e, Qt::Key_Backspace);
        expected.remove(cutAt - 1, 1);
        c = QTextCursor(e.document()->findBlockByNumber(2));
        c.movePosition(QTextCursor::PreviousCharacter);
        e.setTextCursor(c);
        const int end = e.SelStart();
        QTest::keyClick(&e, Qt::Key_Delete);
        expected.remove(end, 1);
        // A line break typed inside a piece, and a selection across cuts deleted.
        e.SetSelStart(5000);
        QTest::keyClick(&e, Qt::Key_Return);
        expected.insert(5000, QStringLiteral("\r\n"));
        e.SetSelection(6000, 6000);
        e.ClearSelection();
        expected.remove(6000, 6000);
        const QString out = Path(QStringLiteral("long-edited.css"));
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out), expected.toUtf8());
        SnapshotGivesTheSavedBytes(e);
        same();
        // Undo brings the pieces back as pieces, not as line breaks; redo the edits.
        while (e.CanUndo())
            e.Undo();
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out), ReadAll(Path(QStringLiteral("long.css"))));
        while (e.CanRedo())
            e.Redo();
        same();
    }

    void loadsColouredByExtension() {
        const QByteArray page = "<B>x</B> &amp; <!-- c --> <#t>";
        TRichEdit e;
        for (const char* name : {"page.htm", "PAGE.HTM", "t.tpl"}) {
            OpenAndSave(e, QLatin1String(name), page);
            QVERIFY2(e.LastLoadColoured(), name);
            QCOMPARE(e.FormatAt(0), Fmt(18, true, false, 0, "MS Sans Serif"));         // tag
            QCOMPARE(e.FormatAt(3), Fmt(20, false, false, 0, "MS Sans Serif"));        // text
            QCOMPARE(e.FormatAt(9), Fmt(20, false, false, 0x008000, "MS Sans Serif")); // entity
            QCOMPARE(e.FormatAt(15), Fmt(20, false, true, 0x000080, "MS Sans Serif")); // comment
            QCOMPARE(e.FormatAt(26), Fmt(18, true, false, 0x800080, "MS Sans Serif")); // <# tag
        }
        OpenAndSave(e, QStringLiteral("page.asp"), page);
        QVERIFY(!e.LastLoadColoured());
        QVERIFY(e.LastLoadNote().isEmpty());
        e.SetPlainText(true);
        OpenAndSave(e, QStringLiteral("again.htm"), page);
        QVERIFY(!e.LastLoadColoured());
    }

    // Qt needs time growing with the square of a word's length to wrap it: a document with a
    // word far longer than a line (an inline image, a minified script) wraps anywhere.
    void aVeryLongWordWrapsAnywhere() {
        TRichEdit e;
        e.SetText(QStringLiteral("<p>short words</p>\n") + QString(20000, u'x') + u'\n');
        QCOMPARE(e.wordWrapMode(), QTextOption::WrapAnywhere);
        e.SetText(QString(20000, u'x')
                      .replace(QStringLiteral("xxxxxxxxxx"), QStringLiteral("xxxxxxxxx ")));
        QCOMPARE(e.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    void positionsCountLineBreaksAsTwoCharacters() {
        TRichEdit e;
        e.SetText(QStringLiteral("ab\ncd\r\n\r\nef"));
        QCOMPARE(e.Text(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
        QCOMPARE(e.TextLength(), 12);
        QCOMPARE(e.LineCount(), 4);
        QCOMPARE(e.Lines(), QStringList({"ab", "cd", "", "ef"}));
        QCOMPARE(e.Line(3), QStringLiteral("ef"));
        QCOMPARE(e.LineFromChar(4), 1);
        QCOMPARE(e.LineFromChar(10), 3);
        struct Sel {
            int start, length;
            const char* text;
        };
        for (const Sel& s : {Sel{4, 2, "cd"}, Sel{1, 4, "b\r\nc"}, Sel{0, 12, "ab\r\ncd\r\n\r\nef"},
                             Sel{8, 4, "\r\nef"}, Sel{10, 99, "ef"}}) {
            e.SetSelection(s.start, s.length);
            QCOMPARE(e.SelText(), QString::fromLatin1(s.text));
            QCOMPARE(e.SelStart(), s.start);
            QCOMPARE(e.SelLength(), static_cast<int>(qstrlen(s.text)));
        }
        e.SetSelStart(3); // between CR and LF: the end of the line
        QCOMPARE(e.SelStart(), 2);
        QCOMPARE(e.SelLength(), 0);
        e.SetSelStart(6);
        e.SetSelLength(4);
        QCOMPARE(e.SelText(), QStringLiteral("\r\n\r\n"));

        e.SetText(QStringLiteral("Cat scatter\ncat CAT"));
        const int all = e.TextLength();
        QCOMPARE(e.FindText("cat", 0, all, 0), 0);
        QCOMPARE(e.FindText("cat", 0, all, stMatchCase), 5);
        QCOMPARE(e.FindText("cat", 1, all - 1, stWholeWord), 13);
        QCOMPARE(e.FindText("cat", 0, all, stWholeWord | stMatchCase), 13);
        QCOMPARE(e.FindText("CAT", 14, all - 14, stWholeWord | stMatchCase), 17);
        QCOMPARE(e.FindText("r\r\nc", 0, all, 0), 10);
        QCOMPARE(e.FindText("cat", 5, 2, 0), -1); // must lie wholly in the range
        QCOMPARE(e.FindText("dog", 0, all, 0), -1);
    }

    void selectionAttributesReadAndWrite() {
        TRichEdit e;
        e.DefAttributes().SetName(QStringLiteral("Serif"));
        e.DefAttributes().SetSize(11);
        e.SetText(QStringLiteral("hello world\nnext"));
        e.SetSelection(6, 5);
        e.SelAttributes().SetStyle(fsBold | fsUnderline);
        e.SelAttributes().SetColor(QColor(255, 0, 0));
        QCOMPARE(e.SelAttributes().Style(), TFontStyles(fsBold | fsUnderline));
        QCOMPARE(e.SelAttributes().Color(), QColor(255, 0, 0));
        QCOMPARE(e.SelAttributes().Size(), 11);
        QCOMPARE(e.FormatAt(5).bold, false);
        QVERIFY(e.FormatAt(6).bold && e.FormatAt(10).underline);
        QCOMPARE(e.FormatAt(10).color, 0xFF0000u);
        QCOMPARE(e.FormatAt(13).bold, false);
        // Resetting the selection to the defaults, which then follow the defaults.
        e.SetSelection(8, 2);
        e.SelAttributes().Assign(e.DefAttributes());
        QCOMPARE(e.FormatAt(8), e.DefAttributes().Format());
        QVERIFY(e.FormatAt(7).bold && e.FormatAt(10).bold);
        e.DefAttributes().SetSize(14);
        QCOMPARE(e.FormatAt(8).sizeHalfPoints, 28);
        QCOMPARE(e.FormatAt(0).sizeHalfPoints, 28);
        QCOMPARE(e.FormatAt(7).sizeHalfPoints, 22);
        // With nothing selected the attributes are those of the character before the caret.
        e.SetSelStart(7);
        QCOMPARE(e.SelAttributes().Style(), TFontStyles(fsBold | fsUnderline));
    }

    void restylingIsNoEdit() {
        TRichEdit e;
        e.SetText(QStringLiteral("<p>one</p>\n<b>two</b>"));
        QSignalSpy changes(&e, &TRichEdit::OnChange);
        for (int i = 0; i < 5; ++i)
            e.RestyleRange(i, 12, i % 2 ? kRed : kBlue, fpAll);
        e.RestyleRange(0, 3, kRed, fpColor);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!e.Modified());
        QVERIFY(!e.CanUndo());

        e.SetSelStart(3);
        e.SetSelText(QStringLiteral("X"));
        QCOMPARE(changes.count(), 1);
        QVERIFY(e.Modified() && e.CanUndo());
        e.RestyleRange(0, 20, kRed, fpAll);
        e.RestyleRange(2, 3, kBlue, fpStyle);
        QCOMPARE(changes.count(), 1);
        e.Undo();
        QCOMPARE(e.Text(), QStringLiteral("<p>one</p>\r\n<b>two</b>"));
        QVERIFY(!e.CanUndo()); // the restyles left no steps of their own
        QVERIFY(!e.Modified());
    }

    void typedTextComesInPlain() {
        TRichEdit e;
        e.resize(400, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.SetText(QStringLiteral("<b>\nplain"));
        e.RestyleRange(0, 3, kRed);
        e.RestyleRange(3, 2, kBlue); // the line break
        QSignalSpy changes(&e, &TRichEdit::OnChange);
        e.SetSelStart(3);
        QTest::keyClicks(&e, QStringLiteral("xy"));
        QCOMPARE(e.Text(), QStringLiteral("<b>xy\r\nplain"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(e.FormatAt(2), kRed);
        QCOMPARE(e.FormatAt(3), e.DefAttributes().Format());
        QCOMPARE(e.FormatAt(4), e.DefAttributes().Format());
        QCOMPARE(e.FormatAt(7), e.DefAttributes().Format());
        // Shift+Return breaks the line like Return, with no separator inside it.
        QTest::keyClick(&e, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(e.LineCount(), 3);
        QVERIFY(!e.Text().contains(QChar::LineSeparator));
        QTest::keyClicks(&e, QStringLiteral("z"));
        QCOMPARE(e.Text(), QStringLiteral("<b>xy\r\nz\r\nplain"));
        QCOMPARE(e.FormatAt(7), e.DefAttributes().Format()); // also on a new line
        QCOMPARE(e.FormatAt(10), e.DefAttributes().Format());
    }

    // Random edits through the control's own operations, checked against a model of the text
    // and the format of each character: an edit must never move or lose the formats of the
    // characters it does not touch.
    void formatsStayOnTheirCharactersThroughEdits() {
        TRichEdit e;
        auto* rng = QRandomGenerator::global();
        QString text = QStringLiteral("<p>first line</p>\nsecond\n\n<b>fourth</b> line\nend");
        e.SetText(text);
        // Model: the control's text with "\n" breaks and the format of each character; new
        // text comes in plain.
        const TextFormat plain = e.DefAttributes().Format();
        std::vector<std::optional<TextFormat>> fmt(static_cast<size_t>(text.size()), plain);
        const TextFormat formats[] = {kRed, kBlue, Fmt(20, false, false, 0x00AA00)};
        auto ctl = [&](int p) { return p + static_cast<int>(text.left(p).count(u'\n')); };
        for (int step = 0; step < 400; ++step) {
            const int op = rng->bounded(10);
            const int a = rng->bounded(static_cast<int>(text.size()) + 1);
            const int b = std::min<int>(text.size(), a + rng->bounded(12));
            if (op < 3) { // restyle
                const TextFormat& f = formats[rng->bounded(3)];
                e.RestyleRange(ctl(a), ctl(b) - ctl(a), f);
                for (int i = a; i < b; ++i)
                    fmt[static_cast<size_t>(i)] = f;
            } else if (op < 9) { // replace [a, b) by new text
                static const QString pieces[] = {"x", "yz", "\n", "q\nr", "\r\n", "", "long text "};
                const QString piece = pieces[rng->bounded(7)];
                QString added = piece;
                added.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                e.SetSelection(ctl(a), ctl(b) - ctl(a));
                e.SetSelText(piece);
                text.replace(a, b - a, added);
                fmt.erase(fmt.begin() + a, fmt.begin() + b);
                fmt.insert(fmt.begin() + a, static_cast<size_t>(added.size()), plain);
            } else { // insert and undo it
                const QString beforeText = text;
                e.ClearUndo(); // so the insertion is an undo step of its own
                e.SetSelStart(ctl(a));
                e.SetSelText(QStringLiteral("u\nv"));
                e.Undo();
                QCOMPARE(e.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                         beforeText);
            }
            QCOMPARE(e.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), text);
            for (int i = 0; i < text.size(); ++i) {
                if (!fmt[static_cast<size_t>(i)])
                    continue;
                if (!(e.FormatAt(ctl(i)) == *fmt[static_cast<size_t>(i)]))
                    QFAIL(qPrintable(
                        QStringLiteral("step %1: format of character %2 of \"%3\" changed")
                            .arg(step)
                            .arg(i)
                            .arg(text)));
            }
        }
    }

    // The copy of the text kept for quick snapshots follows every edit, undo and redo, also
    // while it is still being built in slices, across the pieces of a long line and CR LF and
    // LF breaks: its snapshot always encodes to what a save writes.
    void textCopyFollowsEdits() {
        QByteArray bytes;
        for (int i = 0; i < 40000; ++i)
            bytes += i % 3 ? "<p>line</p>\r\n" : "x\n";
        QByteArray longLine;
        for (int i = 0; i < 900; ++i)
            longLine += "<b id=x>y</b>";
        bytes += longLine + "\r\nend";
        TRichEdit e;
        OpenAndSave(e, QStringLiteral("copy.html"), bytes);
        QVERIFY(e.document()->blockCount() > 40005); // the long line is in pieces
        QRandomGenerator rng(27);
        static const QString pieces[] = {QStringLiteral("x"),      QStringLiteral("\r\n"),
                                         QStringLiteral("q\r\nr"), QString(),
                                         QString(5000, u'w'),      QStringLiteral("\u00E9\n")};
        e.KeepTextCopy(true);
        int checked = 0;
        bool editedWhileBuilding = false;
        for (int step = 0; step < 300; ++step) {
            const int op = rng.bounded(10);
            if (op < 7) {
                // Near the end (the long line) or anywhere.
                const int length = e.TextLength();
                const int a = rng.bounded(2) ? length - rng.bounded(std::min(length, 20000) + 1)
                                             : rng.bounded(length + 1);
                const int cut = rng.bounded(4) ? rng.bounded(8) : rng.bounded(6000);
                e.SetSelection(a, std::min(cut, length - a));
                e.SetSelText(pieces[rng.bounded(6)]);
            } else if (op < 9) {
                e.Undo();
            } else {
                e.Redo();
            }
            if (!e.TextCopyReady())
                editedWhileBuilding = true;
            if (step % 5 == 0)
                QApplication::processEvents(); // a slice of the building
            // Edits came while it was built; the rest follow a copy that is done, however
            // slowly this build runs.
            if (step == 20)
                QTRY_VERIFY_WITH_TIMEOUT(e.TextCopyReady(), 60000);
            if (e.TextCopyReady()) {
                const TRichEdit::TTextSnapshot snapshot = e.TextSnapshot();
                QVERIFY(!snapshot.blocks.empty());
                // Readers of the whole text see the document's, whichever way it was taken.
                if (step % 25 == 0)
                    QCOMPARE(snapshot.Joined(), e.document()->toRawText());
                SnapshotGivesTheSavedBytes(e);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
                ++checked;
            }
        }
        QVERIFY(editedWhileBuilding);
        QVERIFY(checked > 200);
        // A new text (a reload) builds the copy again.
        e.SetText(QStringLiteral("a\r\nb"));
        QTRY_VERIFY(e.TextCopyReady());
        SnapshotGivesTheSavedBytes(e);
        e.KeepTextCopy(false);
        QVERIFY(!e.TextCopyReady());
        QVERIFY(e.TextSnapshot().blocks.empty());
    }

    void pastesRtfWithItsFormats() {
        TRichEdit e;
        e.SetText(QStringLiteral("[]"));
        QSignalSpy changes(&e, &TRichEdit::OnChange);
        const QByteArray rtf =
            "{\\rtf1{\\fonttbl{\\f0 Serif;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\f0\\fs24{\\b\\cf1 bold}\\par caf\xC3\xA9 \\u8364?}";
        SetClipboardRtfAndText(rtf, QStringLiteral("not this"));
        e.SetSelection(1, 0);
        e.PasteFromClipboard();
        QCOMPARE(e.Text(), QStringLiteral("[bold\r\ncaf\u00E9 \u20AC]"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(e.SelStart(), 13);
        QCOMPARE(e.FormatAt(1), Fmt(24, true, false, 0xFF0000));
        QCOMPARE(e.FormatAt(7), Fmt(24, false, false, 0));
        QVERIFY(e.Modified());

        // Under the platform's own name for RTF too; it replaces the selection.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("Rich Text Format"), "{\\rtf1 {\\i it}}");
        QApplication::clipboard()->setMimeData(data);
        e.SetSelection(1, 4);
        e.PasteFromClipboard();
        QVERIFY(e.Text().startsWith(QStringLiteral("[it\r\n")));
        QVERIFY(e.FormatAt(1).italic);

        // Plain text when there is no RTF.
        QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
        e.SetSelStart(0);
        e.PasteFromClipboard();
        QVERIFY(e.Text().startsWith(QStringLiteral("a\r\nb[it")));
    }

    // A pasted long line goes in as pieces too, its colours and line breaks where they were.
    void pastedLongLinesGoInAsPieces() {
        TRichEdit e;
        e.SetText(QStringLiteral("<p>\r\nend"));
        QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Serif;}}{\\colortbl;\\red255\\green0\\blue0;}"
                         "\\f0\\fs24 ";
        QString line;
        for (int i = 0; i < 3000; ++i) {
            rtf += "{\\b\\cf1 ab}cd ";
            line += QStringLiteral("abcd ");
        }
        rtf += "\\par tail\\par}";
        SetClipboardRtfAndText(rtf, QStringLiteral("not this"));
        e.SetSelection(3, 0);
        e.PasteFromClipboard();
        const QString expected =
            QStringLiteral("<p>") + line + QStringLiteral("\r\ntail\r\n\r\nend");
        QCOMPARE(e.Text(), expected);
        QCOMPARE(e.LineCount(), 4);
        QVERIFY(e.document()->blockCount() > 8);
        for (int k : {0, 1500, 2999}) {
            QCOMPARE(e.FormatAt(3 + 5 * k), Fmt(24, true, false, 0xFF0000));
            QCOMPARE(e.FormatAt(3 + 5 * k + 2), Fmt(24, false, false, 0));
        }
        QCOMPARE(e.FormatAt(expected.indexOf(QStringLiteral("tail"))), Fmt(24, false, false, 0));
        const QString out = Path(QStringLiteral("pasted.txt"));
        e.SaveToFile(out);
        QCOMPARE(ReadAll(out),
                 QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
        e.Undo();
        QCOMPARE(e.Text(), QStringLiteral("<p>\r\nend"));
        QCOMPARE(e.document()->blockCount(), 2);
    }

    void copyPutsTextAndRtfOnTheClipboard() {
        TRichEdit e;
        e.SetText(QStringLiteral("x<b>\u65E5\n\u20AC</b>y"));
        e.RestyleRange(1, 4, kRed);
        e.SetSelection(1, 10);
        e.CopyToClipboard();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("<b>\u65E5\n\u20AC</b"));
        for (const QString& name : {RtfClipboardFormat, QStringLiteral("Rich Text Format")}) {
            const QByteArray rtf = data->data(name);
            QVERIFY2(rtf.startsWith("{\\rtf1"), qPrintable(name));
            for (char c : rtf)
                QVERIFY(static_cast<unsigned char>(c) < 0x80);
        }
        // Pasting it back elsewhere gives the same text and formats.
        e.SetSelStart(e.TextLength());
        e.PasteFromClipboard();
        QCOMPARE(e.Text(), QStringLiteral("x<b>\u65E5\r\n\u20AC</b>y<b>\u65E5\r\n\u20AC</b"));
        QCOMPARE(e.FormatAt(13), kRed);
        QCOMPARE(e.FormatAt(19), e.DefAttributes().Format());
        e.SetSelection(0, 1);
        e.CutToClipboard();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x"));
        QVERIFY(e.Text().startsWith(QStringLiteral("<b>")));
    }

    void charactersWindows1252CannotHoldSwitchTheFileToUtf8() {
        TRichEdit e;
        const QString name = Path(QStringLiteral("latin.txt"));
        WriteAll(name, "caf\xE9\r\n");
        e.LoadFromFile(name);
        QCOMPARE(e.Encoding(), brindle::TextEncoding::Windows1252);
        TSaveResult r = e.SaveToFile(name);
        QVERIFY(!r.switchedToUtf8);
        e.SetSelStart(4);
        e.SetSelText(QStringLiteral(" \u65E5\u672C"));
        SnapshotGivesTheSavedBytes(e);
        r = e.SaveToFile(name);
        QVERIFY(r.switchedToUtf8);
        QVERIFY(!r.notice.isEmpty());
        QCOMPARE(ReadAll(name), QByteArray("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n"));
        QCOMPARE(e.Encoding(), brindle::TextEncoding::Utf8);
    }

    void failedSaveLeavesTheOldFileWhole() {
        const QString name = Path(QStringLiteral("keep.html"));
        WriteAll(name, "old contents");
        TRichEdit e;
        QString text;
        for (int i = 0; i < 30000; ++i)
            text += QString(99, QChar(u'a' + i % 26)) + u'\n';
        e.SetText(text); // several pieces
        brindle::testing::SetSaveWriter([](QIODevice& f, const char* data, qint64 size) {
            static int calls = 0;
            return ++calls == 2 ? size / 2 : f.write(data, size); // a short second write
        });
        QVERIFY_THROWS_EXCEPTION(ERichEditError, e.SaveToFile(name));
        brindle::testing::SetSaveWriter([](QIODevice&, const char*, qint64) { return qint64(-1); });
        QVERIFY_THROWS_EXCEPTION(ERichEditError, e.SaveToFile(name));
        brindle::testing::SetSaveWriter(nullptr);
        QCOMPARE(ReadAll(name), QByteArray("old contents"));
        QCOMPARE(QDir(FDir.path()).entryList({"keep.html*"}, QDir::Files | QDir::Hidden),
                 QStringList{"keep.html"});
    }

    // A save keeps what the file had: its other names (hard links), set-id bits, owner and
    // group; a writable file in a folder the user cannot write is written in place; a file
    // without write permission is refused as read-only and stays as it was.
    void saveKeepsLinksModeAndOwner() {
        TRichEdit e;
        e.SetText(QStringLiteral("new"));
        const QString a = Path(QStringLiteral("linked-a.html"));
        const QString b = Path(QStringLiteral("linked-b.html"));
        WriteAll(a, "old");
        QVERIFY(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()) == 0);
        e.SaveToFile(a);
        QCOMPARE(ReadAll(b), QByteArray("new"));
        struct stat sa {
        }, sb{};
        QVERIFY(::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
                ::stat(QFile::encodeName(b).constData(), &sb) == 0);
        QCOMPARE(sa.st_ino, sb.st_ino);

        const QString setId = Path(QStringLiteral("setid.html"));
        WriteAll(setId, "old");
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(setId).constData(), 4321, 4322), 0);
        QCOMPARE(::chmod(QFile::encodeName(setId).constData(), 06750), 0); // after chown
        e.SaveToFile(setId);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(setId).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(06750));
        if (::geteuid() == 0) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
        QCOMPARE(ReadAll(setId), QByteArray("new"));

        const QString readOnly = Path(QStringLiteral("readonly.html"));
        WriteAll(readOnly, "old");
        QVERIFY(QFile::setPermissions(readOnly,
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY_THROWS_EXCEPTION(EReadOnlyError, e.SaveToFile(readOnly));
        QCOMPARE(ReadAll(readOnly), QByteArray("old"));
        QCOMPARE(QFileInfo(readOnly).permissions() & 0x7077, QFileDevice::Permissions(0x4044));

        if (::geteuid() != 0) { // the superuser may write in any folder
            const QString ro = Path(QStringLiteral("ro"));
            QVERIFY(QDir().mkpath(ro));
            WriteAll(ro + "/f.htm", "old");
            QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
            e.SaveToFile(ro + "/f.htm");
            QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(ReadAll(ro + "/f.htm"), QByteArray("new"));
            QCOMPARE(QDir(ro).entryList(QDir::Files | QDir::Hidden), QStringList{"f.htm"});
        }
    }

    // A failed save names the system's cause; the old file stays whole.
    void failedSaveNamesTheCause() {
        const QString name = Path(QStringLiteral("cause.html"));
        WriteAll(name, "old contents");
        TRichEdit e;
        e.SetText(QStringLiteral("new text"));
        static int failWith = 0;
        const std::pair<int, const char*> causes[] = {{ENOSPC, "No space left on device"},
                                                      {EDQUOT, "Disk quota exceeded"},
                                                      {EROFS, "Read-only file system"},
                                                      {EACCES, "Permission denied"}};
        for (const auto& [error, text] : causes) {
            failWith = error;
            brindle::testing::SetSaveWriter([](QIODevice&, const char*, qint64) {
                errno = failWith;
                return qint64(-1);
            });
            QString message;
            try {
                e.SaveToFile(name);
            } catch (const ERichEditError& err) {
                message = QString::fromUtf8(err.what());
            }
            brindle::testing::SetSaveWriter(nullptr);
            QCOMPARE(message, QStringLiteral("Cannot save \"%1\". %2")
                                  .arg(QDir::toNativeSeparators(name), QLatin1String(text)));
            QCOMPARE(ReadAll(name), QByteArray("old contents"));
        }
    }

    void saveKeepsPermissionsAndSymbolicLinks() {
        const QString target = Path(QStringLiteral("real.htm"));
        const QString link = Path(QStringLiteral("link.htm"));
        WriteAll(target, "old");
        const QFileDevice::Permissions perms =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(target, perms));
        QVERIFY(QFile::link(target, link));
        TRichEdit e;
        e.LoadFromFile(link);
        e.SetSelStart(3);
        e.SetSelText(QStringLiteral(" new"));
        e.SaveToFile(link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(target), QByteArray("old new"));
        QFileDevice::Permissions got = QFile::permissions(target);
        got &= ~QFileDevice::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(got, perms);
    }

    void printsToAFile() {
        TRichEdit e;
        e.SetText(QStringLiteral("<p>printed</p>\nline two"));
        e.RestyleRange(0, 3, kRed);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path(QStringLiteral("out.pdf")));
        e.Print(QStringLiteral("title"), printer);
        QVERIFY(ReadAll(Path(QStringLiteral("out.pdf"))).startsWith("%PDF"));
    }
};

QTEST_MAIN(RichEditTest)
#include "richedit_test.moc"
