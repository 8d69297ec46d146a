#include "utils/GpsPosition.h"

#include <atomic>

namespace {
std::atomic<float> g_longitude{0};
std::atomic<float> g_latitude{0};
std::atomic<float> g_altitude{0};
} // namespace

GpsPosition gpsPosition()
{
    return {g_longitude.load(std::memory_order_relaxed), g_latitude.load(std::memory_order_relaxed),
            g_altitude.load(std::memory_order_relaxed)};
}

void setGpsPosition(const GpsPosition& position)
{
    g_longitude.store(position.longitude, std::memory_order_relaxed);
    g_latitude.store(position.latitude, std::memory_order_relaxed);
    g_altitude.store(position.altitude, std::memory_order_relaxed);
}
