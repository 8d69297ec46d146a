/*
 * Compares each take with the one before it; equality carries along the chain, and an empty or
 * single-take list passes.
 */
#include "qtui/ui/clips/TakeOutputSettings.h"

bool haveSameOutputSettings(const std::vector<TYDbTakeInfo>& takes)
{
    for (size_t i = 1; i < takes.size(); ++i) {
        const TYDbTakeInfo& a = takes[i - 1];
        const TYDbTakeInfo& b = takes[i];
        if (a.pixelFormat != b.pixelFormat || a.resolution != b.resolution || a.fps != b.fps ||
            a.videoChannels != b.videoChannels)
            return false;
    }
    return true;
}
