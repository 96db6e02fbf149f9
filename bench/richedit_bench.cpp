// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text control on the 10 MB page of the corpus: opening it coloured against the
// same widget showing it as plain text, one keystroke in the middle with the restyle of the
// tag around it, and the memory the open document takes.
#include "colouring/RtfConversions.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Loads the page and paints it once; returns the time that took.
Timing OpenAndShow(brindle::ui::TRichEdit& e, bool plain) {
    e.SetPlainText(plain);
    QElapsedTimer t;
    const double cpu = CpuMs();
    t.start();
    e.LoadFromFile(kPage);
    e.repaint();
    QApplication::processEvents();
    return {t.nsecsElapsed() / 1e6, CpuMs() - cpu};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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
void BM_OpenColouredVersusPlain(benchmark::State& state) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    OpenAndShow(e, true); // warm-up: fonts, allocator
    std::vector<double> plain, coloured, plainCpu, colouredCpu;
    for (auto _ : state) {
        const Timing p = OpenAndShow(e, true);
        const Timing c = OpenAndShow(e, false);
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
    state.counters["cpu_ratio"] = Median(colouredCpu) / Median(plainCpu);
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

} // namespace

int main(int argc, char** argv) {
    if (!brindle::bench::HaveCorpus())
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    brindle::RegisterConversions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
