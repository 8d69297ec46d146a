#include "video/VideoSimd.h"

#include <atomic>

namespace {

bool processorHasSse41()
{
    static const bool has = [] {
        __builtin_cpu_init(); // the answer may be wanted before the library's own start-up ran
        return __builtin_cpu_supports("sse4.1") != 0;
    }();
    return has;
}

std::atomic<bool>& simdSwitch()
{
    static std::atomic<bool> enabled{processorHasSse41()};
    return enabled;
}

} // namespace

bool videoSimdEnabled() { return simdSwitch().load(std::memory_order_relaxed); }

void setVideoSimdEnabled(bool enabled)
{
    simdSwitch().store(enabled && processorHasSse41(), std::memory_order_relaxed);
}
