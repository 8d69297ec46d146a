/*
 * Keeps one position behind one mutex; both functions copy the whole struct while holding it.
 */
#include "utils/GpsPosition.h"

#include <mutex>

namespace {
std::mutex g_lock;
GpsPosition g_position{kGpsNoPosition, kGpsNoPosition, kGpsNoPosition, 0};
} // namespace

GpsPosition gpsPosition()
{
    const std::lock_guard hold(g_lock);
    return g_position;
}

void setGpsPosition(const GpsPosition& position)
{
    const std::lock_guard hold(g_lock);
    g_position = position;
}
