#pragma once
// The program's own use of the machine: the memory it holds in RAM (its working set) and the
// processor time it has taken, with the system time they were read at. The monitor of the
// interface reads them once a second; tests hand it a source of their own.

#include <cstdint>
#include <memory>

// Times in 100-nanosecond units.
struct ProcessTimes {
    uint64_t wall = 0;   // the system time (since the epoch)
    uint64_t kernel = 0; // kernel-mode time of all the process's threads
    uint64_t user = 0;   // user-mode time of all the process's threads
};

class ProcessUsageSource {
public:
    virtual ~ProcessUsageSource() = default;
    ProcessUsageSource(const ProcessUsageSource&) = delete;
    ProcessUsageSource& operator=(const ProcessUsageSource&) = delete;

    // The bytes of the process's memory resident in RAM now; 0 when the system does not say.
    virtual uint64_t workingSetBytes() = 0;
    virtual ProcessTimes times() = 0;

protected:
    ProcessUsageSource() = default;
};

// The running process as the system reports it.
std::unique_ptr<ProcessUsageSource> createProcessUsageSource();
