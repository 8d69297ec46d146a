// The machine questions behind the optional encoder qualities.

#include "VideoIOTestSupport.h"

#include "base/SystemInfo.h"
#include "videoio/MachineQueries.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

using namespace videoiotest;

namespace {

struct Machine {
    int processors;
    std::vector<std::pair<int, int>> devices; // vendor, model
    const char* processorName;
    bool h264AboveSdOnCpu;
};

} // namespace

TEST(MachineQueries, H264BeyondSdOnTheProcessorOnlyOnTheKnownConfigurations)
{
    const Machine machines[] = {
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", true},
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false}, // one device is not enough
        {16, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false},
        {8, {{kVendorAja, kModelAja}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false},
        {8, {{kVendorBluefish, kModelBluefish2i2o}}, "Xeon", true},
        {8, {{kVendorBluefish, kModelBluefish4i}}, "Xeon", false},
        {12, {}, "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", true},
        {8, {}, "Intel(R) Core(TM) i7-6700 CPU @ 3.40GHz", false},
    };
    for (const Machine& m : machines) {
        SCOPED_TRACE(testing::Message() << m.processors << " processors, " << m.devices.size() << " devices, "
                                        << m.processorName);
        overrideLogicalProcessorCount(m.processors);
        VideoIOManager devices;
        uint64_t index = 0;
        for (const auto& [vendor, model] : m.devices)
            devices.addDevice(std::make_unique<FakeDevice>(index++, true, vendor, model));
        const QualityMachineFacts facts = qualityMachineFacts(devices, m.processorName);
        EXPECT_EQ(facts.h264AboveSdOnCpu, m.h264AboveSdOnCpu);
        EXPECT_FALSE(facts.cudaEncoding);
    }
    overrideLogicalProcessorCount(0);
}
