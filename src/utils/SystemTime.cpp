/*
 * Reads the system clock once and splits that instant into calendar fields, in UTC or local time.
 */
#include "utils/SystemTime.h"

#include <chrono>
#include <ctime>

namespace {

SystemTime systemTimeNow(bool local)
{
    // Seconds and milliseconds come from this one reading; two readings could pair an old second
    // with a new fraction.
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    // std::tm counts years from 1900 and months from 0.
    return SystemTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_wday, parts.tm_mday,
                      parts.tm_hour,        parts.tm_min,     parts.tm_sec,  static_cast<int32_t>(millis)};
}

} // namespace

SystemTime systemTimeUtcNow()
{
    return systemTimeNow(false);
}

SystemTime systemTimeLocalNow()
{
    return systemTimeNow(true);
}
