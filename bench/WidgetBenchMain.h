// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a benchmark program that drives the program's widgets: offscreen (or on the
// platform given), with the conversions registered, and nothing measured without the full
// corpus.
#pragma once

#include "colouring/RtfConversions.h"

#include "BenchCorpus.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace brindle::bench {

inline int RunWidgetBenchmarks(int argc, char** argv, const char* platform = "offscreen") {
    if (!HaveCorpus())
        return 0;
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    RegisterConversions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace brindle::bench
