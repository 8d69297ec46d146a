#pragma once
// A broken-down calendar time as frames, timecodes and file-name templates carry it: the full
// year, month 1-12, day of week with Sunday 0, day of month, time of day and milliseconds.

#include <cstdint>

struct SystemTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t dayOfWeek = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t milliseconds = 0;
};

SystemTime systemTimeUtcNow();
SystemTime systemTimeLocalNow();
