#pragma once
// The interface benchmarks run once with the channels' pictures off (argument 0: the window
// drawn in software, which shows no pictures) and once on (1: drawn with OpenGL, which draws
// every strip's picture), one whole-program run a case.

#include "../tests/startup/helpers/ProbeRun.h"

#include <benchmark/benchmark.h>

inline ProbeDrawing drawing(const benchmark::State& state)
{
    return state.range(0) ? ProbeDrawing::OpenGl : ProbeDrawing::Software;
}

inline void withAndWithoutPreview(benchmark::internal::Benchmark* cases)
{
    cases->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}
