// SPDX-License-Identifier: GPL-3.0-or-later
// Real pages for the tests and benchmarks: the slices kept in tests/data/pages, always there,
// and the full corpus they were cut from, which a clone may not have.
//
// The full corpus is looked for in BRINDLE_CORPUS_DIR (set when configuring; by default
// ../shared/corpus beside the source tree), then in BRINDLE_MADE_CORPUS_DIR (build/corpus,
// where scripts/make-corpus.sh puts it).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace brindle::pages {

// The names of the four files, the same in the slices' folder and the full corpus.
inline constexpr const char* Names[] = {"r-exts.html", "py10m.html", "bootstrap.css",
                                        "rtd-theme.css"};

#ifdef BRINDLE_TESTDATA_DIR
inline std::filesystem::path SlicesDir() {
    return std::filesystem::path(BRINDLE_TESTDATA_DIR) / "pages";
}
#endif

// The first folder that holds all four files, or an empty path when neither does.
inline std::filesystem::path FullCorpusDir() {
    for (const char* dir : {BRINDLE_CORPUS_DIR, BRINDLE_MADE_CORPUS_DIR}) {
        bool all = true;
        for (const char* name : Names) {
            std::error_code error;
            all = all && std::filesystem::is_regular_file(std::filesystem::path(dir) / name, error);
        }
        if (all)
            return dir;
    }
    return {};
}

// Why there is no full corpus, and how to make one.
inline std::string NoCorpusMessage() {
    return "no full corpus in " BRINDLE_CORPUS_DIR " or " BRINDLE_MADE_CORPUS_DIR
           "; scripts/make-corpus.sh makes it in build/corpus (or configure with "
           "-DBRINDLE_CORPUS_DIR=folder)";
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace brindle::pages
