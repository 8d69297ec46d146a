#include "prores/ProResSimd.h"

#include <atomic>

namespace {
std::atomic<bool> g_scalarOnly{false};
}

bool proResSimdAvailable()
{
    static const bool available = __builtin_cpu_supports("sse4.1");
    return available;
}

void setProResScalarOnly(bool scalarOnly) { g_scalarOnly.store(scalarOnly, std::memory_order_relaxed); }

bool proResUseSimd() { return proResSimdAvailable() && !g_scalarOnly.load(std::memory_order_relaxed); }

bool proResAvx2Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool proResUseAvx2() { return proResAvx2Available() && proResUseSimd(); }
