// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text control as a user meets it: the 10 MB page of the corpus and the 50 MB page
// (the same five times) opened coloured against the same widget showing them as plain text,
// one keystroke in the middle with the restyle of the tag around it, a change of colour
// scheme, the memory the open
// document takes; and the minified style sheets (one line of 440 KB to 20 MB) opened coloured
// against plain, with their memory, the longest wait of Ctrl+End, Page Down and scrolling,
// and the processor time the control takes while the caret rests in the line.
#include "colouring/RtfConversions.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

const QString kPage = QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string());

// Resident and peak resident memory of the process, in MB.
double StatusMb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            mb = std::atof(line + std::strlen(key)) / 1024.0;
    std::fclose(f);
    return mb;
}

// Processor time of the process (all its threads), in milliseconds.
double CpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

// Starts a new peak of resident memory at what the process holds now, having handed the
// memory it freed back to the system.
void ResetPeak() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Loads the page and paints it once; returns the time that took.
Timing OpenAndShow(brindle::ui::TRichEdit& e, bool plain, const QString& file = kPage) {
    e.SetPlainText(plain);
    QElapsedTimer t;
    const double cpu = CpuMs();
    t.start();
    e.LoadFromFile(file);
    e.repaint();
    QApplication::processEvents();
    return {t.nsecsElapsed() / 1e6, CpuMs() - cpu};
}

using brindle::bench::Median;

// Runs first, in a fresh process, so the peak is this document's.
void BM_PeakMemoryOpenColoured(benchmark::State& state) {
    for (auto _ : state) {
        const double before = StatusMb("VmRSS:");
        brindle::ui::TRichEdit e;
        e.resize(900, 700);
        e.show();
        OpenAndShow(e, false);
        const double peak = StatusMb("VmHWM:");
        const double fileMb = QFileInfo(kPage).size() / (1024.0 * 1024.0);
        state.counters["rss_before_mb"] = before;
        state.counters["peak_rss_mb"] = peak;
        state.counters["peak_over_file"] = (peak - before) / fileMb;
        state.counters["coloured"] = e.LastLoadColoured();
    }
}
BENCHMARK(BM_PeakMemoryOpenColoured)->Iterations(1)->Unit(benchmark::kMillisecond);

// Plain and coloured opens alternate, so a change of the machine's load hits both alike.
void OpenColouredVersusPlain(benchmark::State& state, const QString& file) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    OpenAndShow(e, true, file); // warm-up: fonts, allocator
    std::vector<double> plain, coloured, plainCpu, colouredCpu;
    for (auto _ : state) {
        const Timing p = OpenAndShow(e, true, file);
        const Timing c = OpenAndShow(e, false, file);
        if (!e.LastLoadColoured())
            state.SkipWithError("the page did not load coloured");
        plain.push_back(p.wallMs);
        coloured.push_back(c.wallMs);
        plainCpu.push_back(p.cpuMs);
        colouredCpu.push_back(c.cpuMs);
        state.SetIterationTime(c.wallMs / 1000.0);
    }
    state.counters["plain_ms"] = Median(plain);
    state.counters["coloured_ms"] = Median(coloured);
    state.counters["ratio"] = Median(coloured) / Median(plain);
    state.counters["ratio_of_best"] = *std::min_element(coloured.begin(), coloured.end()) /
                                      *std::min_element(plain.begin(), plain.end());
    // Processor time counts the conversion's thread as well.
    state.counters["plain_cpu_ms"] = Median(plainCpu);
    state.counters["coloured_cpu_ms"] = Median(colouredCpu);
    state.counters["cpu_ratio"] = Median(colouredCpu) / Median(plainCpu);
}

void BM_OpenColouredVersusPlain(benchmark::State& state) {
    OpenColouredVersusPlain(state, kPage);
}
BENCHMARK(BM_OpenColouredVersusPlain)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A key typed in the middle of the coloured page, the tag around it restyled as the live
// highlighting does, and the widget painted.
void BM_KeystrokeInTheMiddle(benchmark::State& state) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    OpenAndShow(e, false);
    const int middle = e.TextLength() / 2;
    const int line = e.LineFromChar(middle);
    // The caret inside the first tag on a line from the middle on.
    int pos = -1;
    for (int l = line; pos < 0 && l < e.LineCount(); ++l) {
        const int at = static_cast<int>(e.Line(l).indexOf(u'<'));
        if (at >= 0) {
            int start = 0;
            for (int k = 0; k < l; ++k)
                start += static_cast<int>(e.Line(k).size()) + 2;
            pos = start + at + 1;
        }
    }
    e.SetSelStart(pos);
    e.ensureCursorVisible();
    QApplication::processEvents();
    brindle::TextFormat bold = e.FormatAt(pos - 1);
    bold.bold = true;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&e, &press);
        const int caret = e.SelStart();
        e.RestyleRange(pos - 1, caret - pos + 2, bold, brindle::ui::fpStyle);
        e.repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000.0);
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(BM_KeystrokeInTheMiddle)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// A change of colour scheme on the open, coloured 10 MB page, with the paint after it: once
// just opened, and once the caret has been to the end and back.
void BM_SchemeSwitch(benchmark::State& state) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    OpenAndShow(e, false);
    if (state.range(0) == 1) {
        e.SetSelStart(e.TextLength());
        e.ensureCursorVisible();
        e.repaint();
        e.SetSelStart(0);
        e.ensureCursorVisible();
        e.repaint();
    }
    std::vector<double> times;
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        QElapsedTimer t;
        t.start();
        e.SetColourScheme(dark ? brindle::SchemeId::Dark : brindle::SchemeId::Classic);
        e.repaint();
        QApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000.0);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end());
}
BENCHMARK(BM_SchemeSwitch)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 10 MB page five times over.
const QString& BigPage() {
    static const QString path = [] {
        const std::string page = brindle::bench::ReadCorpus("py10m.html");
        std::string five;
        for (int i = 0; i < 5; ++i)
            five += page;
        const auto file =
            brindle::bench::MinifiedSheets().front().path.parent_path() / "py50m.html";
        std::ofstream(file, std::ios::binary) << five;
        return QString::fromStdString(file.string());
    }();
    return path;
}

// The peak memory of opening the file coloured, and of opening it plain in the same widget
// beside it; each peak starts from what the process holds before the open.
void PeakMemory(benchmark::State& state, const QString& file) {
    const double fileMb = QFileInfo(file).size() / (1024.0 * 1024.0);
    auto open = [&](bool plain, Timing* timing, bool* coloured) {
        ResetPeak();
        const double before = StatusMb("VmRSS:");
        {
            brindle::ui::TRichEdit e;
            e.resize(900, 700);
            e.show();
            *timing = OpenAndShow(e, plain, file);
            *coloured = e.LastLoadColoured();
        }
        return StatusMb("VmHWM:") - before;
    };
    for (auto _ : state) {
        Timing t{};
        bool coloured = false;
        const double growth = open(false, &t, &coloured);
        state.counters["open_ms"] = t.wallMs;
        state.counters["open_cpu_ms"] = t.cpuMs;
        state.counters["coloured"] = coloured;
        state.counters["file_mb"] = fileMb;
        state.counters["peak_growth_mb"] = growth;
        state.counters["peak_over_file"] = growth / fileMb;
        state.counters["plain_peak_over_file"] = open(true, &t, &coloured) / fileMb;
    }
}

void BM_PeakMemoryOpen50MbPage(benchmark::State& state) {
    PeakMemory(state, BigPage());
}
BENCHMARK(BM_PeakMemoryOpen50MbPage)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Open50MbPageColouredVersusPlain(benchmark::State& state) {
    OpenColouredVersusPlain(state, BigPage());
}
BENCHMARK(BM_Open50MbPageColouredVersusPlain)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

QString Sheet(int64_t index) {
    return QString::fromStdString(
        brindle::bench::MinifiedSheets()[static_cast<size_t>(index)].path.string());
}

void SheetNames(benchmark::internal::Benchmark* b) {
    b->ArgName("sheet");
    for (size_t i = 0; i < 5; ++i)
        b->Arg(static_cast<int64_t>(i));
}

// Argument: 0 bootstrap on one line (440 KB), 1 the same to 2 MB, 2 to 5 MB, 3 to 20 MB,
// 4 rtd-theme.css.
void BM_MinifiedPeakMemory(benchmark::State& state) {
    PeakMemory(state, Sheet(state.range(0)));
}
BENCHMARK(BM_MinifiedPeakMemory)->Apply(SheetNames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MinifiedOpenColouredVersusPlain(benchmark::State& state) {
    OpenColouredVersusPlain(state, Sheet(state.range(0)));
}
BENCHMARK(BM_MinifiedOpenColouredVersusPlain)
    ->Apply(SheetNames)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A key sent to the control and the repaint that follows; returns the milliseconds.
double KeyAndPaint(brindle::ui::TRichEdit& e, int key, Qt::KeyboardModifiers mods) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&e, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(&e, &release);
    e.repaint();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// The longest the control keeps input waiting while moving through a minified sheet:
// Ctrl+End and Ctrl+Home, twenty Page Downs from the top, twenty turns of the wheel, and a
// drag of the scroll bar to ten places.
void BM_MinifiedNavigation(benchmark::State& state) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    OpenAndShow(e, false, Sheet(state.range(0)));
    for (auto _ : state) {
        double end = 0, home = 0, pageDown = 0, wheel = 0, drag = 0;
        QElapsedTimer all;
        all.start();
        end = KeyAndPaint(e, Qt::Key_End, Qt::ControlModifier);
        home = KeyAndPaint(e, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 20; ++i)
            pageDown = std::max(pageDown, KeyAndPaint(e, Qt::Key_PageDown, Qt::NoModifier));
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            const QPointF at(100, 100);
            QWheelEvent w(at, e.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(e.viewport(), &w);
            e.repaint();
            QApplication::processEvents();
            wheel = std::max(wheel, t.nsecsElapsed() / 1e6);
        }
        QScrollBar* bar = e.verticalScrollBar();
        for (int i = 1; i <= 10; ++i) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->maximum() * i / 10);
            e.repaint();
            QApplication::processEvents();
            drag = std::max(drag, t.nsecsElapsed() / 1e6);
        }
        state.SetIterationTime(all.nsecsElapsed() / 1e9);
        state.counters["ctrl_end_ms"] = end;
        state.counters["ctrl_home_ms"] = home;
        state.counters["page_down_max_ms"] = pageDown;
        state.counters["wheel_max_ms"] = wheel;
        state.counters["scrollbar_max_ms"] = drag;
        state.counters["worst_ms"] = std::max({end, home, pageDown, wheel, drag});
    }
}
BENCHMARK(BM_MinifiedNavigation)
    ->ArgName("sheet")
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The processor time the control takes in three seconds with the caret resting (blinking) in
// the middle of the 5 MB line, as a share of one core.
void BM_MinifiedIdleCpu(benchmark::State& state) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    QApplication::setActiveWindow(&e);
    e.setFocus();
    OpenAndShow(e, false, Sheet(2));
    e.SetSelStart(e.TextLength() / 2);
    e.ensureCursorVisible();
    e.repaint();
    QApplication::processEvents();
    for (auto _ : state) {
        const double cpu = CpuMs();
        QElapsedTimer t;
        t.start();
        QEventLoop rest;
        QTimer::singleShot(3000, &rest, &QEventLoop::quit);
        rest.exec();
        state.counters["core_share_pct"] = (CpuMs() - cpu) / t.elapsed() * 100;
        state.counters["focused"] = e.hasFocus();
    }
}
BENCHMARK(BM_MinifiedIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int result = brindle::bench::RunWidgetBenchmarks(argc, argv);
    brindle::bench::RemoveMinifiedSheets();
    return result;
}
