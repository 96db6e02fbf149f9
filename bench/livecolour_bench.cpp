// SPDX-License-Identifier: GPL-3.0-or-later
// Live colouring: one key typed in the middle of the coloured 10 MB page with the recolouring
// that follows it, beside the same key with live colouring off (the caret's tag restyled);
// and "/*" typed at the top of a 10 MB style sheet, which makes all the rest a comment: the
// time the keys take, the time until the whole sheet is coloured while keys go on being
// typed, and the same for "*/" typed right after. And a page of 10 MB with large scripts in
// it, coloured as the editor shows it (its style sheets and scripts too) beside coloured as
// the syntax filter colours it: the time to open it, and a key typed in a script and in the
// page's text.
#include "colouring/RtfConversions.h"
#include "editor/LiveHighlighting.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

// Types text as key presses and paints; returns the milliseconds it took.
double Type(brindle::ui::TRichEdit& e, const QString& text) {
    QElapsedTimer t;
    t.start();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&e, &press);
    }
    e.repaint();
    return t.nsecsElapsed() / 1e6;
}

void Keystroke(benchmark::State& state, bool live) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.SetLiveColouring(live ? brindle::LiveLanguage::Html : brindle::LiveLanguage::None);
    e.LoadFromFile(QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string()));
    e.CompleteLiveColouring();
    if (!e.LastLoadColoured()) {
        state.SkipWithError("the page did not load coloured");
        return;
    }
    if (!live)
        QObject::connect(&e, &brindle::ui::TRichEdit::OnChange,
                         [&e] { brindle::HighlightAtCaret(e); });
    const QString text = e.Text();
    e.SetSelStart(static_cast<int>(text.indexOf(QStringLiteral("<p>"), text.size() / 2) + 1));
    e.ensureCursorVisible();
    e.repaint();
    QApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(Type(e, QStringLiteral("a")));
        state.SetIterationTime(times.back() / 1000.0);
    }
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
}

void BM_KeystrokeLiveColouring(benchmark::State& state) {
    Keystroke(state, true);
}
BENCHMARK(BM_KeystrokeLiveColouring)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeLiveColouringOff(benchmark::State& state) {
    Keystroke(state, false);
}
BENCHMARK(BM_KeystrokeLiveColouringOff)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Types text at a place of the sheet, then a key every 10 ms until the whole sheet is
// coloured; reports the time of text's keys, of the slowest key typed meanwhile, and until
// the sheet was whole.
void TypeAt(benchmark::State& state, brindle::ui::TRichEdit& e, int at, const QString& text,
            const char* name) {
    e.SetSelStart(at);
    const int before = e.TextLength();
    const double input = Type(e, text);
    if (e.TextLength() != before + text.size())
        state.SkipWithError("the keys did not type");
    QElapsedTimer whole;
    whole.start();
    double slowest = 0;
    QElapsedTimer sinceKey;
    sinceKey.start();
    const int caret = e.SelStart();
    int typed = 0;
    while (!e.LiveColouringDone()) {
        QApplication::processEvents();
        if (sinceKey.elapsed() >= 10) {
            slowest = std::max(slowest, Type(e, QStringLiteral(" ")));
            ++typed;
            sinceKey.restart();
        }
    }
    const double done = whole.nsecsElapsed() / 1e6;
    // The spaces go again.
    e.SetSelection(caret, typed);
    e.ClearSelection();
    e.CompleteLiveColouring();
    state.counters[std::string(name) + "_input_ms"] = input;
    state.counters[std::string(name) + "_whole_ms"] = done;
    state.counters[std::string(name) + "_slowest_key_ms"] = slowest;
}

void CommentOpener(benchmark::State& state, bool withComments) {
    std::string sheet = brindle::bench::ReadCorpus("bootstrap.css");
    if (!withComments) {
        // Without comments, "/*" at the top makes all the rest a comment.
        for (const char* mark : {"/*", "*/"})
            for (size_t at; (at = sheet.find(mark)) != std::string::npos;)
                sheet.erase(at, 2);
    }
    std::string big;
    while (big.size() < 10'000'000)
        big += sheet;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.css"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(big.data(), qint64(big.size())) != qint64(big.size())) {
        state.SkipWithError("cannot write the sheet");
        return;
    }
    f.close();
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.SetLiveColouring(brindle::LiveLanguage::Css);
    e.LoadFromFile(path);
    e.CompleteLiveColouring();
    e.repaint();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TypeAt(state, e, 0, QStringLiteral("/*"), "open");
        TypeAt(state, e, 2, QStringLiteral("*/"), "close");
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        e.SetSelection(0, 4);
        e.ClearSelection();
        e.CompleteLiveColouring();
    }
}
void BM_CommentOpenerAtTheTopOfALargeSheet(benchmark::State& state) {
    CommentOpener(state, true);
}
BENCHMARK(BM_CommentOpenerAtTheTopOfALargeSheet)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CommentOpenerAtTheTopOfALargeSheetWithoutComments(benchmark::State& state) {
    CommentOpener(state, false);
}
BENCHMARK(BM_CommentOpenerAtTheTopOfALargeSheetWithoutComments)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 10 MB page with a script of about 400 KB put before every tenth "<h2", 3 MB in all,
// written to a temporary folder.
QString PageWithScripts(QTemporaryDir& dir) {
    const std::string page = brindle::bench::ReadCorpus("py10m.html");
    std::string script = "<script>\n";
    const std::string piece =
        "/* A comment that runs over\n   two lines { } */\n"
        "function f(a, b) {\n  const re = /[a-z]+\\/x/gi, s = `line ${a + `in ${b}`}\n"
        "  more ${ {k: 1}.k } end`;\n  if (a / b > 2) return 'it\\'s </p>' + \"q\" // done\n"
        "  return re.exec(s) && 0x1F + 1.5e-3;\n}\n";
    while (script.size() < 400'000)
        script += piece;
    script += "</script>\n";
    std::string out;
    out.reserve(page.size() + 4'000'000);
    size_t from = 0;
    int heading = 0;
    for (size_t at; (at = page.find("<h2", from)) != std::string::npos; from = at + 3) {
        out.append(page, from, at + 3 - from);
        if (++heading % 10 == 0 && out.size() < 13'000'000) {
            out.resize(out.size() - 3);
            out += script;
            out += "<h2";
        }
    }
    out.append(page, from, std::string::npos);
    const QString path = dir.filePath(QStringLiteral("scripts.html"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(out.data(), qint64(out.size()));
    return path;
}

// Opens the page with scripts, as the editor shows it (embedded) or as the filter colours it;
// then types keys in the middle of a script and of the text.
void ScriptsPage(benchmark::State& state, bool embedded) {
    QTemporaryDir dir;
    const QString path = PageWithScripts(dir);
    std::vector<double> opens;
    std::vector<double> inScript;
    std::vector<double> inText;
    for (auto _ : state) {
        brindle::ui::TRichEdit e;
        e.resize(900, 700);
        e.show();
        e.SetEmbeddedColouring(embedded);
        const brindle::LiveLanguage language =
            embedded ? brindle::LiveLanguage::Page : brindle::LiveLanguage::Html;
        e.SetLiveColouring(language);
        QElapsedTimer t;
        t.start();
        e.LoadFromFile(path);
        e.repaint();
        opens.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(opens.back() / 1000.0);
        if (!e.LastLoadColoured()) {
            state.SkipWithError("the page did not load coloured");
            return;
        }
        e.CompleteLiveColouring();
        const QString text = e.Text();
        for (auto [where, times] :
             {std::pair{text.indexOf(QStringLiteral("re.exec(s)"), text.size() / 2), &inScript},
              std::pair{text.indexOf(QStringLiteral("<p>"), text.size() / 2) + 3, &inText}}) {
            e.SetSelStart(static_cast<int>(where));
            e.ensureCursorVisible();
            e.repaint();
            QApplication::processEvents();
            for (int k = 0; k < 40; ++k)
                times->push_back(Type(e, k % 2 ? QStringLiteral("`") : QStringLiteral("a")));
            e.CompleteLiveColouring();
        }
    }
    state.counters["open_ms"] = Percentile(opens, 0.5);
    state.counters["key_in_script_median_ms"] = Percentile(inScript, 0.5);
    state.counters["key_in_script_p99_ms"] = Percentile(inScript, 0.99);
    state.counters["key_in_text_median_ms"] = Percentile(inText, 0.5);
}

void BM_PageWithScriptsEmbedded(benchmark::State& state) {
    ScriptsPage(state, true);
}
BENCHMARK(BM_PageWithScriptsEmbedded)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PageWithScriptsAsTheFilterColours(benchmark::State& state) {
    ScriptsPage(state, false);
}
BENCHMARK(BM_PageWithScriptsAsTheFilterColours)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opens the page with scripts in a new widget as the editor shows it (embedded) or as the
// filter colours it, and paints it; the wall and processor milliseconds that took (processor
// time counts the colouring thread).
std::pair<double, double> OpenScriptsPage(const QString& path, bool embedded, bool& coloured) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.SetEmbeddedColouring(embedded);
    e.SetLiveColouring(embedded ? brindle::LiveLanguage::Page : brindle::LiveLanguage::Html);
    QApplication::processEvents();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer t;
    t.start();
    e.LoadFromFile(path);
    e.repaint();
    const double wall = t.nsecsElapsed() / 1e6;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto ms = [](const rusage& r) {
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
               (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
    };
    coloured = e.LastLoadColoured();
    return {wall, ms(after) - ms(before)};
}

// The open of the page with scripts, as the editor shows it and as the filter colours it,
// alternately in one run: the medians of both and their ratio, in wall and processor time.
void BM_PageWithScriptsOpenVersusFilter(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = PageWithScripts(dir);
    bool coloured = false;
    OpenScriptsPage(path, true, coloured); // warm-up: fonts, allocator
    std::vector<double> layer, filter, layerCpu, filterCpu;
    for (auto _ : state) {
        const auto [fw, fc] = OpenScriptsPage(path, false, coloured);
        const auto [lw, lc] = OpenScriptsPage(path, true, coloured);
        if (!coloured) {
            state.SkipWithError("the page did not load coloured");
            return;
        }
        filter.push_back(fw);
        filterCpu.push_back(fc);
        layer.push_back(lw);
        layerCpu.push_back(lc);
        state.SetIterationTime(lw / 1000.0);
    }
    using brindle::bench::Median;
    state.counters["filter_ms"] = Median(filter);
    state.counters["embedded_ms"] = Median(layer);
    state.counters["ratio"] = Median(layer) / Median(filter);
    state.counters["ratio_of_best"] = *std::min_element(layer.begin(), layer.end()) /
                                      *std::min_element(filter.begin(), filter.end());
    state.counters["filter_cpu_ms"] = Median(filterCpu);
    state.counters["embedded_cpu_ms"] = Median(layerCpu);
    state.counters["cpu_ratio"] = Median(layerCpu) / Median(filterCpu);
}
BENCHMARK(BM_PageWithScriptsOpenVersusFilter)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunWidgetBenchmarks(argc, argv);
}
