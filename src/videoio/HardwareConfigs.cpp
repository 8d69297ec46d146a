/*
 * Tests the machine against a table of rows. A row holds when the processor is in its cpuAlone
 * set, or when the GPU list, the Bluefish count and the processor all match. Processors and GPU
 * codes are bit sets, so one row can accept several models with a single mask.
 */
#include "videoio/HardwareConfigs.h"

#include "base/SystemInfo.h"
#include "videoio/MachineDevices.h"

#include <vector>

namespace {

// Processor models, as bits of a set.
enum Cpu : unsigned { kNoCpu = 0, kE5_2650 = 1, kE5_2670 = 2, kE5_2690 = 4, k6700K = 8 };

// The GPU codes a place of the list accepts, as bits of a set.
constexpr unsigned gpu(int code) { return 1u << code; }
constexpr unsigned kGtx750 = gpu(2);
constexpr unsigned kGtx760 = gpu(3);
constexpr unsigned kGtx980 = gpu(5);
// Bits 5 and 7, 32 | 128 = 160: code 7 gives 128 and matches, code 8 gives 256 and does not.
constexpr unsigned kGtx980Or1080 = gpu(5) | gpu(7);
constexpr unsigned kQuadro = gpu(8);
constexpr unsigned kGt710 = gpu(1);

struct HwConfig {
    std::vector<unsigned> gpus; // the list must have exactly these places
    int bluefishDevices;
    unsigned cpu;
    unsigned cpuAlone; // processor models that make the row true whatever the rest
};

// Rows 1 to 12, then the known GPU configuration; tested in this order.
const HwConfig kConfigs[] = {
    {{kGtx750}, 1, kE5_2650, kNoCpu},
    {{kGtx750}, 2, kE5_2650, kNoCpu},
    {{kGtx760}, 1, kE5_2670, kNoCpu},
    {{kGtx980Or1080}, 1, kE5_2650, kNoCpu},
    {{kGtx980Or1080, kGtx980}, 2, kE5_2650, kNoCpu},
    {{kGtx980Or1080}, 1, kE5_2670, kE5_2650 | kE5_2690},
    {{kQuadro}, 1, k6700K, kNoCpu},
    {{kQuadro, kGt710}, 1, kE5_2670, kE5_2650 | kE5_2690},
    {{kGtx750}, 2, kE5_2690, kNoCpu},
    {{kGtx980Or1080}, 2, kE5_2690, kE5_2670},
    {{kGtx980Or1080}, 3, kE5_2690, kNoCpu},
    {{kGtx980Or1080, kGtx980Or1080}, 2, kE5_2690, kNoCpu},
    {{kQuadro, kQuadro}, 2, kE5_2690, kNoCpu},
};
// Also the index of the last row, which isKnownGpuConfig reads. A new numbered row goes before
// that one, and this count rises with it.
constexpr int kNumberedConfigs = 12;

unsigned processorModels()
{
    return (isE5_2650Cpu() ? kE5_2650 : 0u) | (isE5_2670Cpu() ? kE5_2670 : 0u) | (isE5_2690Cpu() ? kE5_2690 : 0u) |
           (is6700KCpu() ? k6700K : 0u);
}

// Compares place by place, so the order of the GPUs matters as well as their number.
bool gpusMatch(const std::vector<unsigned>& places, const std::vector<int>& models)
{
    if (places.size() != models.size())
        return false;
    for (size_t i = 0; i < places.size(); ++i) {
        // The range test comes first because shifting a 32-bit value by a negative count or by
        // more than 31 is undefined.
        if (models[i] < 0 || models[i] > 31 || (places[i] & gpu(models[i])) == 0)
            return false;
    }
    return true;
}

bool holds(const HwConfig& config, const VideoIOManager& devices)
{
    // Zero for a processor that is none of the four models; no row can then hold, since both masks
    // need a common bit.
    const unsigned cpus = processorModels();
    if ((cpus & config.cpuAlone) != 0)
        return true;
    return gpusMatch(config.gpus, gpuModels()) && getBluefishDeviceCount(devices) == config.bluefishDevices &&
           (cpus & config.cpu) != 0;
}

} // namespace

bool isHwConfig(int number, const VideoIOManager& devices)
{
    return number >= 1 && number <= kNumberedConfigs && holds(kConfigs[number - 1], devices);
}

bool isKnownGpuConfig(const VideoIOManager& devices)
{
    return holds(kConfigs[kNumberedConfigs], devices);
}

bool isSixInputHost(const VideoIOManager& devices)
{
    return isHwConfig(10, devices);
}

bool isCudaH264Supported(const VideoIOManager& devices)
{
    if (cudaContextSlotCount() <= 0)
        return false;
    for (const HwConfig& config : kConfigs) {
        if (holds(config, devices))
            return true;
    }
    return false;
}
