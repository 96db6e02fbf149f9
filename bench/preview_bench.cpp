// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview with the corpus's pages: the time from the last key to the page drawn
// again (the 1 MB page), and the cost of a key typed in the 10 MB page while the preview is
// shown, beside the same key with no preview, with the longest the event loop waits while an
// update is made. The browser engine draws in software, as under Xvfb.
#include "platform/RichEdit.h"
#include "preview/LivePreview.h"

#include "WidgetBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using brindle::bench::Median;
using brindle::bench::Percentile99;

// Processor time of this process (its engine threads included), in milliseconds.
double OwnCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time of the calling thread, in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time of the engine's helper processes (every descendant), in milliseconds: on a
// busy machine the wall-clock figures wait for the processor, these do not.
double HelperCpuMs() {
    std::map<long, long> parent;
    std::map<long, double> ticks;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const long pid = std::strtol(entry->d_name, nullptr, 10);
            if (pid <= 0)
                continue;
            std::ifstream in("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            if (!std::getline(in, line))
                continue;
            const size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields(line.substr(close + 2));
            std::string state;
            long ppid = 0;
            fields >> state >> ppid;
            std::string skip;
            for (int i = 0; i < 9; ++i)
                fields >> skip;
            double utime = 0, stime = 0;
            fields >> utime >> stime;
            parent[pid] = ppid;
            ticks[pid] = utime + stime;
        }
        closedir(proc);
    }
    const long self = getpid();
    double total = 0;
    for (const auto& [pid, t] : ticks) {
        for (long p = parent[pid]; p > 1; p = parent.count(p) ? parent[p] : 0) {
            if (p == self) {
                total += t;
                break;
            }
        }
    }
    return total * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A page open in a control beside its preview, as the frame ties them.
struct Bench {
    QWidget window;
    brindle::ui::TRichEdit* editor;
    brindle::TLivePreview* preview;
    QString file;
    int updates = 0;
    int paints = 0;
    // Wakes the waits below, which sleep until an event comes: a wait that spins on the event
    // loop would count its own spinning as the process's processor time.
    QTimer tick;

    explicit Bench(const char* name) {
        file = QString::fromStdString((brindle::bench::CorpusDir() / name).string());
        auto* layout = new QHBoxLayout(&window);
        editor = new brindle::ui::TRichEdit(&window);
        preview = new brindle::TLivePreview(&window);
        layout->addWidget(editor);
        layout->addWidget(preview);
        tick.start(5);
        window.resize(1400, 800);
        window.show();
        editor->LoadFromFile(file);
        preview->OpenEditors = [this] { return QList<brindle::ui::TRichEdit*>{editor}; };
        preview->FileNameOf = [this](const brindle::ui::TRichEdit*) { return file; };
        QObject::connect(editor, &brindle::ui::TRichEdit::OnChange, preview,
                         [this] { preview->DocumentChanged(editor); });
        QObject::connect(preview, &brindle::TLivePreview::Updated, preview, [this] { ++updates; });
        QObject::connect(preview, &brindle::TLivePreview::Painted, preview, [this] { ++paints; });
    }

    // Shows the preview and waits for the page.
    bool Show() {
        preview->SetDocument(editor);
        preview->SetActive(true);
        return WaitForUpdate(nullptr);
    }

    // Waits for the update after the last change; the longest the event loop was held, in
    // wall-clock time and in this thread's processor time (which a busy machine does not
    // stretch).
    bool WaitForUpdate(double* longestMs, double* longestCpuMs = nullptr) {
        const int before = updates;
        QElapsedTimer overall;
        overall.start();
        while (updates == before || preview->Busy()) {
            QElapsedTimer one;
            one.start();
            const double cpu = ThreadCpuMs();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (longestMs)
                *longestMs = std::max(*longestMs, one.nsecsElapsed() / 1e6);
            if (longestCpuMs)
                *longestCpuMs = std::max(*longestCpuMs, ThreadCpuMs() - cpu);
            if (overall.elapsed() > 600000)
                return false;
        }
        return true;
    }

    void Key() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(editor, &press);
        editor->repaint();
    }

    void PlaceCaretInTheMiddle() {
        const QString text = editor->Text();
        const qsizetype at = text.indexOf(QStringLiteral("<p>"), text.size() / 2);
        editor->SetSelStart(int(at < 0 ? text.size() / 2 : at + 3));
        editor->ensureCursorVisible();
        editor->repaint();
    }
};

// Resident memory of this process in kilobytes, and whether the browser engine is mapped.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

bool EngineMapped() {
    std::ifstream in("/proc/self/maps");
    std::string line;
    while (std::getline(in, line))
        if (line.find("libQt6WebEngine") != std::string::npos)
            return true;
    return false;
}

// The 1 MB page typed in with the preview hidden: what the hidden preview costs. Runs first,
// before any engine is loaded.
void BM_PreviewHidden_1MB(benchmark::State& state) {
    Bench b("r-exts.html");
    b.preview->hide();
    b.preview->SetDocument(b.editor);
    b.PlaceCaretInTheMiddle();
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            b.Key();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 2 * brindle::TLivePreview::UpdateDelay)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["rss_mb"] = ResidentKb() / 1024.0;
    state.counters["engine_mapped"] = EngineMapped() ? 1 : 0;
    state.counters["engines_made"] = brindle::TLivePreview::EnginesMade();
}
BENCHMARK(BM_PreviewHidden_1MB)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument 1: a key in a paragraph changes it in place; 0: the page is loaded whole, as
// before in-place updates.
void BM_PreviewUpdateAfterLastKey_1MB(benchmark::State& state) {
    Bench b("r-exts.html");
    b.preview->InPlace = state.range(0) != 0;
    if (!b.Show()) {
        state.SkipWithError("the preview did not load the page");
        return;
    }
    b.PlaceCaretInTheMiddle();
    std::vector<double> times;
    std::vector<double> ownCpu;
    std::vector<double> helperCpu;
    std::vector<double> loaded;    // to the end of the load
    std::vector<double> loadedCpu; // this process's processor time to the end of the load
    bool drawn = true;             // every update was seen drawn
    for (auto _ : state) {
        b.Key();
        QElapsedTimer t;
        t.start();
        const double own = OwnCpuMs();
        const double helper = HelperCpuMs();
        if (!b.WaitForUpdate(nullptr)) {
            state.SkipWithError("no update");
            return;
        }
        loaded.push_back(t.nsecsElapsed() / 1e6);
        loadedCpu.push_back(OwnCpuMs() - own);
        // Drawn: the engine has drawn a frame of the page loaded.
        const int paints = b.paints;
        while (b.paints == paints && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (b.paints == paints)
            drawn = false;
        times.push_back(t.nsecsElapsed() / 1e6);
        ownCpu.push_back(OwnCpuMs() - own);
        helperCpu.push_back(HelperCpuMs() - helper);
        state.SetIterationTime(times.back() / 1000.0);
    }
    // To the page drawn (-1: the engine drew nothing to see, as offscreen).
    state.counters["median_ms"] = drawn ? Median(times) : -1;
    state.counters["max_ms"] = drawn ? *std::max_element(times.begin(), times.end()) : -1;
    state.counters["own_cpu_ms"] = Median(ownCpu);
    state.counters["helper_cpu_ms"] = Median(helperCpu);
    state.counters["loaded_ms"] = Median(loaded);
    state.counters["loaded_own_cpu_ms"] = Median(loadedCpu);
    state.counters["load_avg"] = [] {
        double load[1] = {0};
        return getloadavg(load, 1) == 1 ? load[0] : 0.0;
    }();
    state.counters["delay_ms"] = brindle::TLivePreview::UpdateDelay;
    state.counters["limit_ms"] = 300;
    state.counters["in_place"] = b.preview->InPlaceUpdates();
    state.counters["whole"] = b.preview->WholeLoads() - 1; // less the first show
}
BENCHMARK(BM_PreviewUpdateAfterLastKey_1MB)
    ->ArgName("in_place")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeWithPreviewShown_10MB(benchmark::State& state) {
    Bench b("py10m.html");
    if (!b.Show()) {
        state.SkipWithError("the preview did not load the page");
        return;
    }
    b.PlaceCaretInTheMiddle();
    std::vector<double> shown;
    std::vector<double> without;
    double longest = 0;
    double longestCpu = 0;
    for (auto _ : state) {
        // A burst of keys 30 ms apart, as a typist's, then the update that follows.
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            b.Key();
            shown.push_back(t.nsecsElapsed() / 1e6);
            QElapsedTimer gap;
            gap.start();
            while (gap.elapsed() < 30)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (!b.WaitForUpdate(&longest, &longestCpu)) {
            state.SkipWithError("no update");
            return;
        }
        state.SetIterationTime(Median(shown) / 1000.0);
    }
    // The same keys at the same pace with the preview hidden: keys typed back to back would
    // leave out the editor's own work between keys, and compare unlike with like.
    b.preview->SetActive(false);
    for (int i = 0; i < 20 * int(state.iterations()); ++i) {
        QElapsedTimer t;
        t.start();
        b.Key();
        without.push_back(t.nsecsElapsed() / 1e6);
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 30)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["median_ms"] = Median(shown);
    state.counters["p99_ms"] = Percentile99(shown);
    state.counters["hidden_median_ms"] = Median(without);
    state.counters["limit_ms"] = 5;
    state.counters["update_stall_ms"] = longest;
    state.counters["update_stall_cpu_ms"] = longestCpu;
    // What making the marked copy costs, which runs on the worker thread beside the event
    // loop (it ran on the event loop before).
    const QString text = b.editor->Text();
    QElapsedTimer copy;
    copy.start();
    const brindle::TPreviewCopy made = brindle::MakePreviewCopy(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    const QByteArray bytes = QStringView(made.Text.data(), qsizetype(made.Text.size())).toUtf8();
    state.counters["copy_off_loop_ms"] = copy.nsecsElapsed() / 1e6;
}
BENCHMARK(BM_KeystrokeWithPreviewShown_10MB)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    qputenv("QT_QUICK_BACKEND", "software");
    // The engine draws frames only on a display (run under xvfb-run); offscreen, the time to
    // the page drawn is not measured.
    return brindle::bench::RunWidgetBenchmarks(
        argc, argv, qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "offscreen");
}
