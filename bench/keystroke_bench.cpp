// SPDX-License-Identifier: GPL-3.0-or-later
// One key typed in the middle of the coloured 10 MB page, with the live highlighting that
// follows every change (the search around the caret and the restyle of its span) and the
// paint: the time a user waits per keystroke.
#include "colouring/RtfConversions.h"
#include "editor/LiveHighlighting.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The control position just after the first occurrence of what at or after the middle.
int PositionInTheMiddle(const brindle::ui::TRichEdit& e, const QString& what) {
    const QString text = e.Text();
    const qsizetype at = text.indexOf(what, text.size() / 2);
    return at < 0 ? -1 : static_cast<int>(at + what.size());
}

void Keystroke(benchmark::State& state, const QString& where) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.LoadFromFile(QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string()));
    if (!e.LastLoadColoured()) {
        state.SkipWithError("the page did not load coloured");
        return;
    }
    const int pos = PositionInTheMiddle(e, where);
    if (pos < 0) {
        state.SkipWithError("no place to type");
        return;
    }
    QObject::connect(&e, &brindle::ui::TRichEdit::OnChange, [&e] { brindle::HighlightAtCaret(e); });
    e.SetSelStart(pos);
    e.ensureCursorVisible();
    e.repaint();
    QApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&e, &press);
        e.repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(times.back() / 1000.0);
    }
    state.counters["median_ms"] = Median(times);
}

void BM_KeystrokeInATag(benchmark::State& state) {
    Keystroke(state, QStringLiteral("<div"));
}
BENCHMARK(BM_KeystrokeInATag)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeInText(benchmark::State& state) {
    Keystroke(state, QStringLiteral("<p>"));
}
BENCHMARK(BM_KeystrokeInText)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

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
