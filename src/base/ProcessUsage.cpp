/*
 * Reads the process's resident memory from /proc and its processor times from getrusage,
 * converting them to bytes and to 100-nanosecond units. Nothing is kept between calls, so each
 * call reports the values of that moment.
 */
#include "base/ProcessUsage.h"

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr uint64_t kUnitsPerSecond = 10'000'000;

// One microsecond is ten units: 2 s and 500000 µs give 20000000 + 5000000 = 25000000.
uint64_t units(const timeval& time)
{
    return static_cast<uint64_t>(time.tv_sec) * kUnitsPerSecond + static_cast<uint64_t>(time.tv_usec) * 10;
}

class OwnProcessUsage final : public ProcessUsageSource {
public:
    uint64_t workingSetBytes() override
    {
        // The second number of statm counts the resident pages.
        FILE* statm = std::fopen("/proc/self/statm", "re");
        if (!statm)
            return 0;
        unsigned long long size = 0;
        unsigned long long resident = 0;
        const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
        std::fclose(statm);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (read != 2 || pageSize <= 0)
            return 0;
        // statm counts pages, not bytes: 1000 resident pages of 4096 bytes give 4096000.
        return resident * static_cast<uint64_t>(pageSize);
    }

    ProcessTimes times() override
    {
        // The fields start at 0, and a clock that cannot be read leaves its own at 0. The wall
        // time follows the settable system clock, so it can jump.
        ProcessTimes result;
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) == 0)
            result.wall =
                static_cast<uint64_t>(now.tv_sec) * kUnitsPerSecond + static_cast<uint64_t>(now.tv_nsec) / 100;
        rusage usage{};
        if (getrusage(RUSAGE_SELF, &usage) == 0) {
            result.kernel = units(usage.ru_stime);
            result.user = units(usage.ru_utime);
        }
        return result;
    }
};

} // namespace

std::unique_ptr<ProcessUsageSource> createProcessUsageSource()
{
    return std::make_unique<OwnProcessUsage>();
}
