#pragma once
// Which vector kernels of this folder run. Each has a scalar twin that gives the same bytes; the
// widest form the processor has is used (AVX2, else SSE4.1, else scalar), unless a narrower
// one is chosen. The processor's flags are read once.

enum class SimdLevel { Scalar = 0, Sse41 = 1, Avx2 = 2 };

SimdLevel videoSimdLevel();
// The widest level the processor has.
SimdLevel videoSimdBest();
// Chooses a level, capped at what the processor has. Not meant to be changed while conversions
// run on other threads (tests, benchmarks and diagnostics).
void setVideoSimdLevel(SimdLevel level);

// Shorthands: any vector level, and switching between the best one and scalar.
bool videoSimdEnabled();
void setVideoSimdEnabled(bool enabled);
