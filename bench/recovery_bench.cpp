// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery files of the 10 MB page of the corpus while it is typed into: the time the UI
// thread spends on one recovery write, and the longest wait between two keystrokes typed
// every 10 ms for 30 seconds with a recovery write every 1.4 s. Arg 0 writes as the window
// once did, encoding and writing on the UI thread; arg 1 takes a snapshot of the whole
// document there and leaves encoding and writing to the writer thread; arg 2 takes the
// snapshot from the control's copy of the text that follows the edits, as the window does now.
#include "platform/RecoveryFiles.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Processor time of this thread, so that a loaded machine's waits are left out.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

const QString kPage = QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string());

void BM_RecoveryWhileTyping(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    const bool textCopy = state.range(0) == 2;
    QTemporaryDir state_home;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_home.path()));
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.LoadFromFile(kPage);
    const int line = e.LineCount() / 2;
    e.SetSelStart(e.document()->findBlockByNumber(line).position());
    e.setFocus();
    QApplication::processEvents();
    const QString file = brindle::ui::recovery::NewFileName(1);
    {
        // Processor time of this thread, so that a loaded machine's waits are left out.
        auto cpuMs = [] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
        };
        double at = cpuMs();
        const QString raw = e.document()->toRawText();
        state.counters["raw_text_cpu_ms"] = cpuMs() - at;
        at = cpuMs();
        const auto snapshot = e.TextSnapshot();
        state.counters["snapshot_cpu_ms"] = cpuMs() - at;
        at = cpuMs();
        brindle::ui::recovery::Entry entry;
        entry.bytes = e.SavedBytes(&entry.encoding);
        state.counters["encode_cpu_ms"] = cpuMs() - at;
    }

    if (textCopy) {
        e.KeepTextCopy(true);
        while (!e.TextCopyReady())
            QApplication::processEvents();
        const double at = ThreadCpuMs();
        const auto snapshot = e.TextSnapshot();
        state.counters["copy_snapshot_cpu_ms"] = ThreadCpuMs() - at;
    }
    std::vector<double> uiMs, uiCpuMs;
    auto writeRecovery = [&] {
        QElapsedTimer t;
        t.start();
        const double cpu = ThreadCpuMs();
        if (background) {
            auto snapshot =
                std::make_shared<brindle::ui::TRichEdit::TTextSnapshot>(e.TextSnapshot());
            brindle::ui::recovery::WriteLater(file,
                                              [snapshot] {
                                                  brindle::ui::recovery::Entry entry;
                                                  entry.bytes =
                                                      brindle::ui::TRichEdit::EncodeSnapshot(
                                                          *snapshot, &entry.encoding);
                                                  return entry;
                                              },
                                              {});
        } else {
            brindle::ui::recovery::Entry entry;
            entry.bytes = e.SavedBytes(&entry.encoding);
            brindle::ui::recovery::Write(file, entry);
        }
        uiMs.push_back(t.nsecsElapsed() / 1e6);
        uiCpuMs.push_back(ThreadCpuMs() - cpu);
    };

    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        QTimer keys, recovery;
        QObject::connect(&keys, &QTimer::timeout, [&] {
            longest = std::max(longest, since.nsecsElapsed() / 1e6);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(&e, &press);
            since.restart();
        });
        QObject::connect(&recovery, &QTimer::timeout, writeRecovery);
        keys.start(10);
        recovery.start(1400);
        QEventLoop loop;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        brindle::ui::recovery::Settle(file);
    }
    brindle::ui::recovery::Remove(file);
    state.counters["longest_key_gap_ms"] = longest;
    state.counters["ui_ms_per_write_max"] =
        uiMs.empty() ? 0 : *std::max_element(uiMs.begin(), uiMs.end());
    std::sort(uiMs.begin(), uiMs.end());
    state.counters["ui_ms_per_write_median"] = uiMs.empty() ? 0 : uiMs[uiMs.size() / 2];
    std::sort(uiCpuMs.begin(), uiCpuMs.end());
    state.counters["ui_cpu_ms_per_write_median"] =
        uiCpuMs.empty() ? 0 : uiCpuMs[uiCpuMs.size() / 2];
    state.counters["ui_cpu_ms_per_write_max"] = uiCpuMs.empty() ? 0 : uiCpuMs.back();
}
BENCHMARK(BM_RecoveryWhileTyping)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brindle::bench::RunWidgetBenchmarks(argc, argv);
}
