// The known workstation configurations by GPU list, Bluefish444 card count and processor, and
// the GPU H.264 encoder that needs one of them and a GPU encode context to give.

#include "MachineProfile.h"

#include "videoio/HardwareConfigs.h"

#include <gtest/gtest.h>

using namespace videoiotest;

namespace {

const char* const kE5_2650 = "Intel(R) Xeon(R) CPU E5-2650 v2 @ 2.60GHz";
const char* const kE5_2670 = "Intel(R) Xeon(R) CPU E5-2670 0 @ 2.60GHz";
const char* const kE5_2690 = "Intel(R) Xeon(R) CPU E5-2690 v4 @ 2.60GHz";
const char* const kE5_2687 = "Intel(R) Xeon(R) CPU E5-2687W v4 @ 3.00GHz";
const char* const k6700K = "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz";
const char* const k6700 = "Intel(R) Core(TM) i7-6700 CPU @ 3.40GHz";

MachineSpec machine(std::vector<int> gpus, int bluefishCards, const char* processorName, int contexts = 0)
{
    MachineSpec spec;
    spec.gpus = std::move(gpus);
    spec.cards.assign(size_t(bluefishCards), Card{kVendorBluefish, kModelBluefish2i2o});
    spec.cards.push_back({kVendorDeckLink, kModelDeckLinkSdi}); // other cards do not count
    spec.processorName = processorName;
    spec.cudaContextSlots = contexts;
    return spec;
}

// The numbers of the configurations that hold, and "known" for the known GPU configuration.
std::string configsHolding(const VideoIOManager& devices)
{
    std::string names;
    const auto add = [&names](const std::string& name) { names += names.empty() ? name : " " + name; };
    for (int number = 0; number <= 13; ++number) {
        if (isHwConfig(number, devices))
            add(std::to_string(number));
    }
    if (isKnownGpuConfig(devices))
        add("known");
    return names;
}

} // namespace

TEST(HardwareConfigs, RowsMatchTheGpuListTheBluefishCountAndTheProcessor)
{
    const struct {
        MachineSpec spec;
        const char* holding;
    } rows[] = {
        // Rows 6 and 8 hold on any E5-2650 or E5-2690 class processor, 10 on any E5-2670.
        {machine({2}, 1, kE5_2650), "1 6 8"},
        {machine({2}, 2, kE5_2650), "2 6 8"},
        {machine({3}, 1, kE5_2670), "3 10"},
        {machine({3}, 1, k6700K), ""},
        {machine({7}, 1, kE5_2650), "4 6 8"},
        {machine({7, 5}, 2, kE5_2650), "5 6 8"},
        {machine({5, 7}, 2, kE5_2650), "6 8"},
        {machine({5}, 1, kE5_2670), "6 10"},
        {machine({8}, 1, k6700K), "7"},
        {machine({8}, 2, k6700K), ""},
        {machine({8}, 1, k6700), ""},
        {machine({8, 8}, 1, k6700K), ""},
        {machine({8, 1}, 1, kE5_2670), "8 10"},
        {machine({2}, 2, kE5_2690), "6 8 9"},
        {machine({5}, 2, kE5_2690), "6 8 10"},
        {machine({7}, 3, kE5_2690), "6 8 11"},
        {machine({5, 7}, 2, kE5_2690), "6 8 12"},
        {machine({8, 8}, 2, kE5_2690), "6 8 known"},
        {machine({}, 0, kE5_2687), "6 8"},
        {machine({0}, 1, k6700K), ""},
        {machine({}, 0, k6700K), ""},
    };
    for (const auto& row : rows) {
        MachineProfile profile(row.spec);
        EXPECT_EQ(configsHolding(profile.devices()), row.holding)
            << row.spec.gpus.size() << " GPUs, " << row.spec.cards.size() - 1 << " Bluefish, "
            << row.spec.processorName;
    }
}

TEST(HardwareConfigs, TheGpuEncoderNeedsAKnownConfigurationAndAFreeEncodeContext)
{
    const struct {
        MachineSpec spec;
        bool supported;
    } rows[] = {
        {machine({}, 0, kE5_2650, 0), false}, // the processor's rows hold, but there is no GPU
        {machine({}, 0, kE5_2650, 1), true},
        {machine({}, 0, kE5_2687, 0), false},
        {machine({}, 0, kE5_2687, 4), true},
        {machine({8}, 1, k6700K, 0), false},
        {machine({8}, 1, k6700K, 4), true},
        {machine({8}, 2, k6700K, 4), false},
        {machine({7, 7}, 2, k6700, 8), false},
    };
    for (const auto& row : rows) {
        MachineProfile profile(row.spec);
        EXPECT_EQ(isCudaH264Supported(profile.devices()), row.supported)
            << row.spec.processorName << ", " << row.spec.cudaContextSlots << " contexts";
    }
}
