// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the syntax filters (text to RTF body) and of the complete conversion on the
// corpus, in MB/s of input.
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

using namespace brindle;
using brindle::bench::ReadCorpus;

namespace {

// Each pass builds a fresh Filter over the whole text and takes its RTF body; a file that reads as
// empty skips the benchmark instead of measuring nothing.
template <class Filter> void Body(benchmark::State& state, const std::string& name) {
    const std::string text = ReadCorpus(name);
    if (text.empty()) {
        state.SkipWithError(("missing corpus file " + name).c_str());
        return;
    }
    size_t bodySize = 0;
    for (auto _ : state) {
        std::string body = Filter(text).RtfBody();
        bodySize = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    // Throughput counts input bytes, not body bytes, so the MB/s figure is of the text read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // The size of the last body over the input's, e.g. a 2 MB body from 1 MB of text gives 2.
    state.counters["body/input"] = static_cast<double>(bodySize) / static_cast<double>(text.size());
}

// The full conversion read through its stream interface in 64 KB chunks, as a reader of the stream
// would pull it.
void Conversion(benchmark::State& state, const std::string& name) {
    const std::string text = ReadCorpus(name);
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        TStringStream in(text);
        THtmlTagToRtf conversion;
        int64_t total = 0;
        // The loop ends on the first read that yields no bytes; the summed total keeps the reads
        // from being optimised away.
        while (const int32_t n = conversion.ConvertReadStream(in, buffer.data(), 65536))
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void HtmlBody(benchmark::State& state, const std::string& name) {
    Body<THtmlSyntaxFilter>(state, name);
}
void CssBody(benchmark::State& state, const std::string& name) {
    Body<TCSSSyntaxFilter>(state, name);
}

} // namespace

// The 10 MB page runs for at least two seconds.
BENCHMARK_CAPTURE(HtmlBody, html_py10m, std::string("py10m.html"))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(HtmlBody, html_r_exts, std::string("r-exts.html"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CssBody, css_bootstrap, std::string("bootstrap.css"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, htm_py10m, std::string("py10m.html"))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Without the corpus the program reports it and exits successfully before any benchmark is
    // registered to run.
    if (!brindle::bench::HaveCorpus())
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
