// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Files over the corpus folder (12 MB of pages and sheets), as the results panel's
// thread runs it: the folder listed, every file read, decoded and searched. A plain word in
// any case, a whole word, and a regular expression with a group, each with the replacement
// made for every match; the figure is printed beside the target of one second.
#include "platform/TextMatcher.h"
#include "tools/FileSearch.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

void BM_SearchCorpusFolder(benchmark::State& state) {
    if (!brindle::bench::HaveCorpus()) {
        state.SkipWithError("no corpus");
        return;
    }
    struct Case {
        const char* find;
        const char* replacement;
        brindle::TFindOptions options;
        bool regex;
    };
    static const Case cases[] = {{"class", "klass", 0, false},
                                 {"div", "section", brindle::foWholeWord, false},
                                 {"<(h[1-6])[^>]*>", "<$1>", 0, true}};
    const Case& c = cases[state.range(0)];
    const brindle::ui::TTextSearch search(QString::fromUtf8(c.find),
                                          QString::fromUtf8(c.replacement), c.options, c.regex);
    const std::string folder = brindle::bench::CorpusDir().string();
    const auto patterns = brindle::SplitFilePatterns("*.html;*.htm;*.css");
    double worst = 0;
    int matches = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const brindle::TFolderListing listing = brindle::ListFiles(folder, patterns);
        const brindle::TFolderSearch result =
            brindle::SearchFiles(listing.files, search, true, nullptr, nullptr);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, s);
        matches = result.summary.matches;
        benchmark::DoNotOptimize(result.files.data());
    }
    state.counters["matches"] = matches;
    state.counters["worst_s"] = worst;
    state.counters["target_s"] = 1.0;
    std::printf("%s: %d matches, slowest run %.3f s against 1 s\n", c.find, matches, worst);
}
BENCHMARK(BM_SearchCorpusFolder)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
