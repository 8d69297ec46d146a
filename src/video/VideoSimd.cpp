#include "video/VideoSimd.h"

#include <algorithm>
#include <atomic>

namespace {

SimdLevel processorLevel()
{
    static const SimdLevel level = [] {
        __builtin_cpu_init(); // the answer may be wanted before the library's own start-up ran
        if (__builtin_cpu_supports("avx2"))
            return SimdLevel::Avx2;
        return __builtin_cpu_supports("sse4.1") ? SimdLevel::Sse41 : SimdLevel::Scalar;
    }();
    return level;
}

std::atomic<SimdLevel>& chosenLevel()
{
    static std::atomic<SimdLevel> level{processorLevel()};
    return level;
}

} // namespace

SimdLevel videoSimdLevel() { return chosenLevel().load(std::memory_order_relaxed); }

SimdLevel videoSimdBest() { return processorLevel(); }

void setVideoSimdLevel(SimdLevel level)
{
    chosenLevel().store(std::min(level, processorLevel()), std::memory_order_relaxed);
}

bool videoSimdEnabled() { return videoSimdLevel() != SimdLevel::Scalar; }

void setVideoSimdEnabled(bool enabled) { setVideoSimdLevel(enabled ? processorLevel() : SimdLevel::Scalar); }
