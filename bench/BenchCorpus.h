// SPDX-License-Identifier: GPL-3.0-or-later
// The full corpus of real pages the benchmarks read. Without one a benchmark program says how
// to make it and ends without measuring anything.
#pragma once

#include "tests/RealPages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace brindle::bench {

inline const std::filesystem::path& CorpusDir() {
    static const std::filesystem::path dir = pages::FullCorpusDir();
    return dir;
}

// Whether there is a full corpus; if not, says so on standard error.
inline bool HaveCorpus() {
    if (!CorpusDir().empty())
        return true;
    std::fprintf(stderr, "benchmarks skipped: %s\n", pages::NoCorpusMessage().c_str());
    return false;
}

// The bytes of one of the corpus's files; empty when it cannot be read.
inline std::string ReadCorpus(const std::string& name) {
    return pages::ReadBytes(CorpusDir() / name);
}

// A minified style sheet made from the corpus, with its name and size.
struct Minified {
    std::string name;
    std::filesystem::path path;
    size_t bytes = 0;
};

// The minified sheets: bootstrap.css with its line breaks removed (one line of 440 KB), the
// same repeated whole to one line of at least 2, 5 and 20 MB, and the corpus's rtd-theme.css
// as it is. Written once per process into a folder under the system's temporary folder.
inline const std::vector<Minified>& MinifiedSheets() {
    static const std::vector<Minified> sheets = [] {
        std::vector<Minified> out;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("brindle-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string one;
        for (char ch : ReadCorpus("bootstrap.css"))
            if (ch != '\n' && ch != '\r')
                one += ch;
        auto write = [&](const std::string& name, const std::string& bytes) {
            const std::filesystem::path path = dir / name;
            std::ofstream(path, std::ios::binary) << bytes;
            out.push_back({name, path, bytes.size()});
        };
        write("bootstrap-1line.css", one);
        for (const auto& [name, mb] :
             {std::pair{"min-2mb.css", 2}, {"min-5mb.css", 5}, {"min-20mb.css", 20}}) {
            std::string many;
            while (many.size() < static_cast<size_t>(mb) * 1000 * 1000)
                many += one;
            write(name, many);
        }
        out.push_back({"rtd-theme.css", CorpusDir() / "rtd-theme.css",
                       std::filesystem::file_size(CorpusDir() / "rtd-theme.css")});
        return out;
    }();
    return sheets;
}

// Removes the folder MinifiedSheets wrote.
inline void RemoveMinifiedSheets() {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("brindle-bench-" + std::to_string(::getpid())),
                                error);
}

// The middle and the 99th percentile of measurements (0 for none).
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double Percentile99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

} // namespace brindle::bench
