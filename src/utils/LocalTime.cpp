#include "utils/LocalTime.h"

#include <ctime>

SystemTime toLocalTime(const SystemTime& utc)
{
    std::tm parts{};
    parts.tm_year = utc.year - 1900;
    parts.tm_mon = utc.month - 1;
    parts.tm_mday = utc.day;
    parts.tm_hour = utc.hour;
    parts.tm_min = utc.minute;
    parts.tm_sec = utc.second;
    const std::time_t seconds = timegm(&parts);
    std::tm local{};
    if (seconds == std::time_t(-1) || !localtime_r(&seconds, &local))
        return utc;
    return SystemTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec,  utc.milliseconds};
}
