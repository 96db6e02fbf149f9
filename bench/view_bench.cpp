// SPDX-License-Identifier: GPL-3.0-or-later
// What the view's furniture (gutter with line numbers, change marks and fold markers, the
// current line's background, folding) costs where it matters, each figure beside the same
// with all of it off, measured in the same run: a key typed in the middle of the 10 MB page,
// opening that page, and moving through a 5 MB minified line; and the fold scan of the page
// that runs once typing pauses.
#include "editor/LiveHighlighting.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using brindle::ui::TRichEdit;
using brindle::ui::TViewOptions;

const QString kPage = QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string());

using brindle::bench::Median;
using brindle::bench::Percentile99;

TViewOptions Furnished() {
    TViewOptions o;
    o.lineNumbers = o.currentLine = o.changeMarks = o.folding = true;
    return o;
}

std::unique_ptr<TRichEdit> Editor(bool furnished) {
    auto e = std::make_unique<TRichEdit>();
    e->resize(900, 700);
    e->SetFoldLanguage(brindle::FoldLanguage::Html);
    e->SetViewOptions(furnished ? Furnished() : TViewOptions{});
    e->show();
    return e;
}

void Settle(TRichEdit& e) {
    e.repaint();
    QApplication::processEvents();
}

// The wall time of a step and the processor time of the thread that runs it (the UI thread),
// in milliseconds; the second tells the control's own work from the wait of a loaded machine.
struct TStepClock {
    QElapsedTimer wall;
    double cpu0 = ThreadCpuMs();
    TStepClock() { wall.start(); }
    double Wall() const { return wall.nsecsElapsed() / 1e6; }
    double Cpu() const { return ThreadCpuMs() - cpu0; }
    static double ThreadCpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
};

// A key typed in text in the middle of the page, with the live highlighting that follows it
// and the paint, alternately in a control with the furniture and in one without; a few
// regions folded above the caret in the first.
void BM_KeystrokeFurnishedVersusPlain(benchmark::State& state) {
    std::unique_ptr<TRichEdit> editors[2] = {Editor(false), Editor(true)};
    double scanMs = 0;
    std::vector<double> foldMs; // each region folded above the caret
    for (auto& e : editors) {
        e->LoadFromFile(kPage);
        if (!e->LastLoadColoured()) {
            state.SkipWithError("the page did not load coloured");
            return;
        }
        const QString text = e->Text();
        const qsizetype at = text.indexOf(QStringLiteral("<p>"), text.size() / 2);
        QObject::connect(e.get(), &TRichEdit::OnChange,
                         [ed = e.get()] { brindle::HighlightAtCaret(*ed); });
        QElapsedTimer t;
        t.start();
        e->UpdateFolds();
        scanMs = std::max(scanMs, t.nsecsElapsed() / 1e6);
        e->SetSelStart(static_cast<int>(at + 3));
        const int line = e->LineFromChar(static_cast<int>(at));
        for (const brindle::FoldRegion& r : e->FoldRegions())
            if (r.last < line - 10 && r.first > line - 2000) {
                const TStepClock clock;
                e->Fold(r.first);
                foldMs.push_back(clock.Wall());
            }
        e->ensureCursorVisible();
        Settle(*e);
    }
    std::vector<double> times[2];
    std::vector<double> cpu[2];
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const TStepClock clock;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(editors[k].get(), &press);
            editors[k]->repaint();
            QApplication::processEvents();
            times[k].push_back(clock.Wall());
            cpu[k].push_back(clock.Cpu());
        }
        state.SetIterationTime(times[1].back() / 1000.0);
    }
    state.counters["plain_median_ms"] = Median(times[0]);
    state.counters["plain_p99_ms"] = Percentile99(times[0]);
    state.counters["furnished_median_ms"] = Median(times[1]);
    state.counters["furnished_p99_ms"] = Percentile99(times[1]);
    state.counters["furnished_max_ms"] = *std::max_element(times[1].begin(), times[1].end());
    state.counters["plain_cpu_median_ms"] = Median(cpu[0]);
    state.counters["plain_cpu_p99_ms"] = Percentile99(cpu[0]);
    state.counters["furnished_cpu_median_ms"] = Median(cpu[1]);
    state.counters["furnished_cpu_p99_ms"] = Percentile99(cpu[1]);
    state.counters["fold_scan_ms"] = scanMs;
    if (!foldMs.empty())
        state.counters["fold_median_ms"] = Median(foldMs);
    state.counters["folds"] = static_cast<double>(editors[1]->FoldRegions().size());
}
BENCHMARK(BM_KeystrokeFurnishedVersusPlain)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Opening the page with its paint, alternately without and with the furniture.
void BM_OpenFurnishedVersusPlain(benchmark::State& state) {
    std::unique_ptr<TRichEdit> editors[2] = {Editor(false), Editor(true)};
    editors[0]->LoadFromFile(kPage); // warm-up: fonts, allocator
    Settle(*editors[0]);
    std::vector<double> times[2];
    bool furnishedFirst = false; // each round swaps the order, so neither side always goes first
    for (auto _ : state) {
        for (int k : {furnishedFirst ? 1 : 0, furnishedFirst ? 0 : 1}) {
            QElapsedTimer t;
            t.start();
            editors[k]->LoadFromFile(kPage);
            Settle(*editors[k]);
            times[k].push_back(t.nsecsElapsed() / 1e6);
            editors[k]->Clear();
            Settle(*editors[k]);
        }
        state.SetIterationTime(times[1].back() / 1000.0);
        furnishedFirst = !furnishedFirst;
    }
    state.counters["plain_ms"] = Median(times[0]);
    state.counters["furnished_ms"] = Median(times[1]);
    state.counters["ratio"] = Median(times[1]) / Median(times[0]);
}
BENCHMARK(BM_OpenFurnishedVersusPlain)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void KeyAndPaint(TRichEdit& e, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&e, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(&e, &release);
    e.repaint();
    QApplication::processEvents();
}

// The longest wait for twenty Page Downs, twenty wheel turns and ten scroll-bar positions in
// the 5 MB minified line, with its paint, wrapped and not, without and with the furniture:
// in all and for each kind of move, with the UI thread's processor time beside the wait.
void BM_MinifiedNavigationFurnishedVersusPlain(benchmark::State& state) {
    const QString sheet = QString::fromStdString(brindle::bench::MinifiedSheets()[2].path.string());
    const bool wrap = state.range(0) != 0;
    static const char* const kKinds[3] = {"pgdn", "wheel", "bar"};
    for (auto _ : state) {
        double wall[2][3] = {{0, 0, 0}, {0, 0, 0}};
        double cpu[2][3] = {{0, 0, 0}, {0, 0, 0}};
        for (int k = 0; k < 2; ++k) {
            std::unique_ptr<TRichEdit> e = Editor(k == 1);
            TViewOptions o = e->ViewOptions();
            o.wordWrap = wrap;
            e->SetFoldLanguage(brindle::FoldLanguage::Css);
            e->SetViewOptions(o);
            e->LoadFromFile(sheet);
            Settle(*e);
            e->UpdateFolds();
            auto step = [&](int kind, auto&& move) {
                const TStepClock clock;
                move();
                Settle(*e);
                wall[k][kind] = std::max(wall[k][kind], clock.Wall());
                cpu[k][kind] = std::max(cpu[k][kind], clock.Cpu());
            };
            for (int i = 0; i < 20; ++i)
                step(0, [&] { KeyAndPaint(*e, Qt::Key_PageDown, Qt::NoModifier); });
            for (int i = 0; i < 20; ++i)
                step(1, [&] {
                    const QPointF at(100, 100);
                    QWheelEvent w(at, e->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(e->viewport(), &w);
                });
            QScrollBar* bar = e->verticalScrollBar();
            for (int i = 1; i <= 10; ++i)
                step(2, [&] { bar->setValue(bar->maximum() * i / 10); });
        }
        const double worst[2] = {*std::max_element(wall[0], wall[0] + 3),
                                 *std::max_element(wall[1], wall[1] + 3)};
        state.SetIterationTime(worst[1] / 1000.0);
        state.counters["plain_worst_ms"] = worst[0];
        state.counters["furnished_worst_ms"] = worst[1];
        for (int j = 0; j < 3; ++j) {
            const std::string kind = kKinds[j];
            state.counters["plain_" + kind + "_ms"] = wall[0][j];
            state.counters["furnished_" + kind + "_ms"] = wall[1][j];
            state.counters["plain_" + kind + "_cpu_ms"] = cpu[0][j];
            state.counters["furnished_" + kind + "_cpu_ms"] = cpu[1][j];
        }
    }
}
BENCHMARK(BM_MinifiedNavigationFurnishedVersusPlain)
    ->ArgName("wrap")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int result = brindle::bench::RunWidgetBenchmarks(argc, argv);
    brindle::bench::RemoveMinifiedSheets();
    return result;
}
