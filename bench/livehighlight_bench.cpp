// SPDX-License-Identifier: GPL-3.0-or-later
// The search around the caret after a keystroke, on the 10 MB page: its cost must not grow
// with the document. Each iteration searches at one of many carets spread over the text.
#include "colouring/LiveHighlight.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

using namespace brindle;
using brindle::bench::ReadCorpus;

namespace {

void FindTagAtCaretOnLargePage(benchmark::State& state) {
    const std::string text = ReadCorpus("py10m.html");
    if (text.empty()) {
        state.SkipWithError("missing corpus file py10m.html");
        return;
    }
    const TByteTextSource source(text);
    const int32_t n = source.Length();
    int32_t caret = 1;
    int64_t spanChars = 0;
    for (auto _ : state) {
        const TTagSpan span = FindTagAtCaret(source, caret);
        benchmark::DoNotOptimize(HighlightStyle(source, span));
        spanChars += span.Count;
        caret = static_cast<int32_t>((int64_t{caret} * 7919 + 104729) % n) + 1;
    }
    state.counters["span chars"] =
        benchmark::Counter(static_cast<double>(spanChars), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FindTagAtCaretOnLargePage);

} // namespace

int main(int argc, char** argv) {
    if (!brindle::bench::HaveCorpus())
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
