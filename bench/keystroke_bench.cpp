// SPDX-License-Identifier: GPL-3.0-or-later
// One key typed in the middle of the coloured 10 MB page and in the middle of a 5 MB minified
// style sheet on one line, with the live highlighting that follows every change (the search
// around the caret and the restyle of its span) and the paint: the time a user waits per
// keystroke, as median and 99th percentile. And Replace All of a word with thousands of
// occurrences in the 10 MB page, then its undo, each with its paint, with live colouring off
// and on.
#include "colouring/RtfConversions.h"
#include "editor/FindReplaceDialogs.h"
#include "editor/LiveHighlighting.h"
#include "platform/RichEdit.h"

#include "BenchCorpus.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace {

using brindle::bench::Median;
using brindle::bench::Percentile99;

// The control position just after the first occurrence of what at or after the middle.
int PositionInTheMiddle(const brindle::ui::TRichEdit& e, const QString& what) {
    const QString text = e.Text();
    const qsizetype at = text.indexOf(what, text.size() / 2);
    return at < 0 ? -1 : static_cast<int>(at + what.size());
}

const QString kPage = QString::fromStdString((brindle::bench::CorpusDir() / "py10m.html").string());

void Keystroke(benchmark::State& state, const QString& where, const QString& file = kPage) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.LoadFromFile(file);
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
    state.counters["p99_ms"] = Percentile99(times);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
}

void BM_KeystrokeInATag(benchmark::State& state) {
    Keystroke(state, QStringLiteral("<div"));
}
BENCHMARK(BM_KeystrokeInATag)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeInText(benchmark::State& state) {
    Keystroke(state, QStringLiteral("<p>"));
}
BENCHMARK(BM_KeystrokeInText)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// In the middle of the 5 MB line: after the first "{" from its middle on.
void BM_KeystrokeInLongLine(benchmark::State& state) {
    Keystroke(state, QStringLiteral("{"),
              QString::fromStdString(brindle::bench::MinifiedSheets()[2].path.string()));
}
BENCHMARK(BM_KeystrokeInLongLine)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// Replace All of "xref" (8,754 whole-word occurrences) by "yref" in the 10 MB page, then the
// undo of it, each with the paint after it; with live colouring on, each until the whole
// document has its colours again (the event loop runs the slices that colour what is off
// screen).
void ReplaceAllAndUndo(benchmark::State& state, bool live) {
    brindle::ui::TRichEdit e;
    e.resize(900, 700);
    e.show();
    e.LoadFromFile(kPage);
    if (live)
        e.SetLiveColouring(brindle::LiveLanguage::Html);
    e.repaint();
    QApplication::processEvents();
    while (!e.LiveColouringDone())
        QApplication::processEvents();
    brindle::TEditorSearch search(e);
    auto settle = [&e] {
        e.repaint();
        QApplication::processEvents();
        while (!e.LiveColouringDone())
            QApplication::processEvents();
    };
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int32_t count = brindle::ReplaceAll(search, u"xref", u"yref",
                                                  brindle::foWholeWord | brindle::foMatchCase);
        settle();
        const double replaceMs = t.nsecsElapsed() / 1e6;
        t.restart();
        e.Undo();
        settle();
        const double undoMs = t.nsecsElapsed() / 1e6;
        state.SetIterationTime((replaceMs + undoMs) / 1000.0);
        state.counters["replaced"] = count;
        state.counters["replace_all_ms"] = replaceMs;
        state.counters["undo_ms"] = undoMs;
    }
}

void BM_ReplaceAllAndUndo(benchmark::State& state) {
    ReplaceAllAndUndo(state, false);
}
BENCHMARK(BM_ReplaceAllAndUndo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReplaceAllAndUndoLive(benchmark::State& state) {
    ReplaceAllAndUndo(state, true);
}
BENCHMARK(BM_ReplaceAllAndUndoLive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int result = brindle::bench::RunWidgetBenchmarks(argc, argv);
    brindle::bench::RemoveMinifiedSheets();
    return result;
}
