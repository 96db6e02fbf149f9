// SPDX-License-Identifier: GPL-3.0-or-later
// The full corpus of real pages the benchmarks read. Without one a benchmark program says how
// to make it and ends without measuring anything.
#pragma once

#include "tests/RealPages.h"

#include <cstdio>
#include <filesystem>
#include <string>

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

} // namespace brindle::bench
