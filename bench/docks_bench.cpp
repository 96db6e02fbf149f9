// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Check Page over the 1 MB and 10 MB corpus pages and a style sheet, and the outline
// of the 10 MB page, each through the document window as the program runs them: the text
// taken from the control, checked (a page in the checker process) or read, and for the
// outline the panel's slices run by the event loop until the list is filled. Both also
// report the longest time the event loop waited in one go, which is what typing could notice.
// And the processor time of a key typed into a tag with the outline shown and hidden.
#include "colouring/RtfConversions.h"
#include "editor/DocumentWindow.h"
#include "editor/OutlinePanel.h"
#include "editor/PageCheck.h"
#include "tools/PageOutline.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// This thread's processor time in milliseconds: on a loaded machine the wall clock also
// counts the time other programs had the processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::unique_ptr<brindle::TEditForm> OpenForm(benchmark::State& state, const char* name) {
    auto form = std::make_unique<brindle::TEditForm>();
    form->resize(900, 700);
    form->OpenFile(QString::fromStdString((brindle::bench::CorpusDir() / name).string()));
    if (form->Editor->document()->characterCount() < 1000)
        state.SkipWithError("the corpus file did not load");
    return form;
}

// From the command to the list, with the check in its process: the wall time, and the
// longest the event loop waited in one go meanwhile (what typing could notice).
void CheckPage(benchmark::State& state, const char* name) {
    qputenv("BRINDLE_PAGECHECK", BRINDLE_PAGECHECK);
    const auto form = OpenForm(state, name);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    size_t messages = 0;
    bool failed = false;
    QObject::connect(form.get(), &brindle::TEditForm::PageChecked,
                     [&](const std::vector<brindle::TCheckMessage>& m) { messages = m.size(); });
    brindle::TPageCheckRun* run = brindle::TPageCheckRun::Of(form.get());
    QObject::connect(run, &brindle::TPageCheckRun::Failed, [&](const QString&) { failed = true; });
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer turn;
        turn.start();
        form->CheckPage1Click(nullptr);
        longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        while (run->Running()) {
            turn.start();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        }
        state.SetIterationTime(total.nsecsElapsed() / 1e9);
    }
    if (failed)
        state.SkipWithError("the check failed");
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["longest_turn_ms"] = longest;
}

void BM_CheckPage_1MB(benchmark::State& state) {
    CheckPage(state, "r-exts.html");
}
BENCHMARK(BM_CheckPage_1MB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckPage_10MB(benchmark::State& state) {
    CheckPage(state, "py10m.html");
}
BENCHMARK(BM_CheckPage_10MB)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckStyleSheet_Bootstrap(benchmark::State& state) {
    CheckPage(state, "bootstrap.css");
}
BENCHMARK(BM_CheckStyleSheet_Bootstrap)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Outline_10MB(benchmark::State& state) {
    const auto form = OpenForm(state, "py10m.html");
    brindle::TOutlinePanel panel;
    // Whatever the control still has to do after loading is not the outline's.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    double longest = 0;
    double longestCpu = 0;
    int turns = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        panel.SetDocument(nullptr);
        panel.SetDocument(form.get());
        turns = 0;
        while (panel.Busy()) {
            QElapsedTimer turn;
            turn.start();
            const double cpu = ThreadCpuMs();
            QApplication::processEvents();
            longestCpu = std::max(longestCpu, ThreadCpuMs() - cpu);
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
            ++turns;
        }
        state.SetIterationTime(total.nsecsElapsed() / 1e9);
    }
    state.counters["entries"] = panel.Rows().size();
    state.counters["turns"] = turns;
    state.counters["longest_turn_ms"] = longest;
    state.counters["longest_turn_cpu_ms"] = longestCpu;
    state.counters["longest_slice_ms"] = panel.LongestSliceMs();
}
BENCHMARK(BM_Outline_10MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Taking the text from the control: the one part of the path not done in slices.
void BM_OutlineSnapshot_10MB(benchmark::State& state) {
    const auto form = OpenForm(state, "py10m.html");
    for (auto _ : state)
        benchmark::DoNotOptimize(form->Editor->document()->toPlainText().toUtf8());
}
BENCHMARK(BM_OutlineSnapshot_10MB)->Iterations(5)->Unit(benchmark::kMillisecond);

// The scan alone over the page's bytes, beside the whole path above.
void BM_OutlineScanOnly_10MB(benchmark::State& state) {
    const std::string page = brindle::bench::ReadCorpus("py10m.html");
    size_t entries = 0;
    for (auto _ : state)
        entries = brindle::ScanOutline(page, brindle::TOutlineLanguage::Html).size();
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_OutlineScanOnly_10MB)->Iterations(5)->Unit(benchmark::kMillisecond);

// One key typed into a tag in the middle of the page, everything it sets off run until the
// editor and the panel are quiet, its processor time taken; with the outline shown and hidden
// in turn, key for key, so that both see the same machine. Printed side by side.
void KeyInATag(benchmark::State& state, const char* name) {
    const auto form = OpenForm(state, name);
    form->show();
    brindle::TOutlinePanel panel;
    panel.SetDocument(form.get());
    brindle::ui::TRichEdit* editor = form->Editor;
    // Runs the event loop for ms, sleeping while nothing is due.
    auto idle = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    auto settle = [&] {
        while (panel.Busy() || !editor->LiveColouringDone())
            idle(10);
        idle(10);
    };
    settle();
    const QString text = editor->document()->toPlainText();
    qsizetype at = text.indexOf(QStringLiteral("<div"), text.size() / 2);
    if (at < 0)
        at = text.indexOf(QStringLiteral("<p"), text.size() / 2);
    if (at < 0) {
        state.SkipWithError("no tag to type in");
        return;
    }
    QTextCursor c(editor->document());
    c.setPosition(static_cast<int>(at + 2));
    editor->setTextCursor(c);
    settle();
    std::vector<double> shown, hidden;
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            panel.SetActive(on);
            settle();
            const double cpu = ThreadCpuMs();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(editor, &press);
            // Both wait as long as the outline waits for typing to pause, so that both count
            // what the event loop does meanwhile.
            idle(2 * brindle::TOutlinePanel::DelayMs);
            settle();
            (on ? shown : hidden).push_back(ThreadCpuMs() - cpu);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["cpu_ms_shown"] = median(shown);
    state.counters["cpu_ms_hidden"] = median(hidden);
    state.counters["shown_per_hidden"] = median(hidden) > 0 ? median(shown) / median(hidden) : 0.0;
    state.counters["entries"] = panel.Rows().size();
}

void BM_KeyInATagOutline_1MB(benchmark::State& state) {
    KeyInATag(state, "r-exts.html");
}
BENCHMARK(BM_KeyInATagOutline_1MB)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_KeyInATagOutline_10MB(benchmark::State& state) {
    KeyInATag(state, "py10m.html");
}
BENCHMARK(BM_KeyInATagOutline_10MB)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunWidgetBenchmarks(argc, argv);
}
