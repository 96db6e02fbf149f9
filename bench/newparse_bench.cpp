// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the tokenizers over the corpus: every token scanned, with and without
// asking for its text, as the syntax filters do.
#include "colouring/Tokenizers.h"
#include "core/Testing.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace brindle;

namespace {

// Whatever ReadCorpus returns for a name, an empty string included, is kept in the static map and
// never read again; the reference stays valid because inserting into a std::map does not move the
// nodes already in it.
const std::string& Corpus(const std::string& name) {
    static std::map<std::string, std::string> files;
    auto it = files.find(name);
    if (it == files.end()) {
        it = files.emplace(name, bench::ReadCorpus(name)).first;
    }
    return it->second;
}

using Factory = std::function<std::unique_ptr<TCustomParser>(TStream*)>;

// Each call of the returned factory builds a new parser of type P over the stream it is given.
template <class P> Factory Make() {
    return [](TStream* s) { return std::make_unique<P>(s); };
}

// Scans the whole file once per iteration with the given tokenizer window, which is set before the
// loop and put back to 0 after it, so that it does not carry into the next benchmark.
void Tokenize(benchmark::State& state, const std::string& file, const Factory& make, bool withText,
              int32_t window) {
    const std::string& data = Corpus(file);
    if (data.empty()) {
        state.SkipWithError(("missing corpus file " + file).c_str());
        return;
    }
    brindle::testing::EnableUnitTestMode();
    brindle::testing::SetTokenizerBufferSize(window);
    int64_t tokens = 0;
    size_t textBytes = 0;
    for (auto _ : state) {
        // A fresh stream for each iteration, so that every pass starts at the first byte.
        TViewStream s(data);
        try {
            auto p = make(&s);
            while (p->Token != tkEnd) {
                if (withText)
                    textBytes += p->TokenText().size();
                p->NextToken();
                ++tokens;
            }
        } catch (const EParserError& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    brindle::testing::SetTokenizerBufferSize(0);
    // Keeps textBytes in use, so the TokenText calls are measured rather than dropped.
    benchmark::DoNotOptimize(textBytes);
    // Throughput is iterations times file size; for example, 5 passes over a 10 MB file count as
    // 50 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(data.size()));
    // tokens is summed over all iterations and then divided by their number, so 3 passes of 1000
    // tokens each report 1000.
    state.counters["tokens"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}

struct Parser {
    const char* name;
    Factory make;
};

// Whether the tokenizer reads the whole file without an error (the Pascal tokenizers stop
// at the first apostrophe of running text, for instance); only such pairs are measured.
bool ReadsWhole(const std::string& file, const Factory& make, int32_t window) {
    const std::string& data = Corpus(file);
    if (data.empty())
        return false;
    brindle::testing::SetTokenizerBufferSize(window);
    bool ok = true;
    try {
        TViewStream s(data);
        auto p = make(&s);
        while (p->NextToken() != tkEnd) {
        }
    } catch (const EParserError&) {
        ok = false;
    }
    brindle::testing::SetTokenizerBufferSize(0);
    return ok;
}

// Pairs every parser with every file and registers only the pairs that ReadsWhole accepts, each
// twice: for example "css/rtd-theme.css/text/wide" is the text-reading run with the wide window.
void Register() {
    const Parser parsers[] = {
        {"html", Make<THtmlParser>()},     {"css", Make<TCSSParser>()},
        {"text", Make<TTextParser>()},     {"csv", Make<TCSVParser>()},
        {"exp", Make<TExpParser>()},       {"pas", Make<TPasParser>()},
        {"enhpas", Make<TEnhPasParser>()},
    };
    // The minified style sheet has lines of up to 130 KB, longer than the 4096-byte window;
    // it runs with a window wide enough for its lines.
    const struct {
        const char* file;
        int32_t window;
    } files[] = {
        {"r-exts.html", ParseBufferSize},
        {"py10m.html", ParseBufferSize},
        {"bootstrap.css", ParseBufferSize},
        {"rtd-theme.css", 1 << 18},
    };
    for (const auto& p : parsers)
        for (const auto& f : files) {
            const std::string file = f.file;
            if (!ReadsWhole(file, p.make, f.window))
                continue;
            for (bool withText : {false, true}) {
                const std::string name = std::string(p.name) + "/" + file +
                                         (withText ? "/text" : "") +
                                         (f.window != ParseBufferSize ? "/wide" : "");
                // The lambda copies file, make, withText and f, because it runs after Register
                // returns and these locals are gone.
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                    Tokenize(st, file, p.make, withText, f.window);
                })->Unit(benchmark::kMillisecond);
            }
        }
}

} // namespace

int main(int argc, char** argv) {
    // Without the corpus, the program registers nothing and exits with success.
    if (!brindle::bench::HaveCorpus())
        return 0;
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
