// The machine questions behind the optional encoder qualities and a project's encoders.

#include "MachineProfile.h"

#include "videoio/MachineQueries.h"

#include <gtest/gtest.h>

using namespace videoiotest;

TEST(MachineQueries, H264BeyondSdOnTheProcessorOnlyOnTheKnownConfigurations)
{
    const struct {
        int processors;
        std::vector<Card> devices;
        const char* processorName;
        bool h264AboveSdOnCpu;
    } machines[] = {
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", true},
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false}, // one device is not enough
        {16, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false},
        {8, {{kVendorAja, kModelAja}, {kVendorDeckLink, kModelDeckLinkSdi}}, "Xeon", false},
        {8, {{kVendorBluefish, kModelBluefish2i2o}}, "Xeon", true},
        {8, {{kVendorBluefish, kModelBluefish4i}}, "Xeon", false},
        {12, {}, "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", true},
        {8, {}, "Intel(R) Core(TM) i7-6700 CPU @ 3.40GHz", false},
    };
    for (const auto& m : machines) {
        SCOPED_TRACE(testing::Message() << m.processors << " processors, " << m.devices.size() << " devices, "
                                        << m.processorName);
        MachineProfile machine(machineWith(m.processors, m.devices, "", m.processorName));
        const QualityMachineFacts facts = qualityMachineFacts(machine.devices());
        EXPECT_EQ(facts.h264AboveSdOnCpu, m.h264AboveSdOnCpu);
        EXPECT_FALSE(facts.cudaEncoding);
    }
}

TEST(MachineQueries, ProjectFactsAllowAMasterAndProxyPairExceptOnTheSmallConfigurations)
{
    const struct {
        int processors;
        std::vector<Card> devices;
        const char* syscfg;
        bool vlb, vl3g, pairAllowed;
    } machines[] = {
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}}, "normal", false, false, false}, // one DeckLink
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "normal", true, false, true},
        {8, {{kVendorDeckLink, kModelDeckLinkSdi}, {kVendorDeckLink, kModelDeckLinkSdi}}, "single", true, false, false},
        {8, {{kVendorBluefish, kModelBluefish2i2o}}, "single", false, true, false},
        {16, {{kVendorDeckLink, kModelDeckLinkSdi}}, "single", false, false, true},
    };
    for (const auto& m : machines) {
        SCOPED_TRACE(testing::Message() << m.processors << " processors, " << m.devices.size() << " devices, "
                                        << m.syscfg);
        MachineProfile machine(machineWith(m.processors, m.devices));
        const ProjectMachineFacts facts = projectMachineFacts(machine.devices(), m.syscfg);
        EXPECT_EQ(facts.syscfg, m.syscfg);
        EXPECT_EQ(facts.logicalProcessors, m.processors);
        EXPECT_EQ(facts.vlb, m.vlb);
        EXPECT_EQ(facts.vl3g, m.vl3g);
        EXPECT_EQ(facts.masterProxyPairAllowed, m.pairAllowed);
        EXPECT_FALSE(facts.knownGpuConfig);
    }
}
