// The encoders of each layout by hardware mode, and the COM port of a project's first channel.

#include "settings/EncoderLayouts.h"
#include "settings/ProjectSettings.h"

#include "../support/QtApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fields left out here keep the defaults of ProjectMachineFacts. The default arguments let most
// rows name just the hardware mode; a row spells out a flag when the choice of layout turns on it.
ProjectMachineFacts machine(const char* syscfg, bool pairAllowed = true, bool gpus = false)
{
    ProjectMachineFacts facts;
    facts.syscfg = syscfg;
    facts.masterProxyPairAllowed = pairAllowed;
    facts.knownGpuConfig = gpus;
    return facts;
}

// "profile/short/tag" with the flags that are set, one text per encoder.
std::vector<std::string> describe(const std::vector<EncoderDescriptor>& encoders)
{
    // An empty tag still leaves its slash, so "encode/M/ primary" has no tag, while "proxy/P/proxy
    // proxy" has the tag "proxy" followed by the proxy flag.
    std::vector<std::string> texts;
    for (const EncoderDescriptor& e : encoders) {
        std::string text = e.profile + "/" + e.shortProfile + "/" + e.tag;
        // The flags come out in this fixed order, so expected texts must list them the same way: "
        // primary h264 gpu", not " gpu h264".
        for (const auto& [on, flag] : {std::pair{e.isMaster, " primary"}, std::pair{e.isProxy, " proxy"},
                                       std::pair{e.isH264Only, " h264"}, std::pair{e.useGpu, " gpu"}})
            text += on ? flag : "";
        // Zero prints nothing, which keeps an unset scale apart from a scale of 1: in raw mode
        // "HD/HD/" has none and the H264 encoder shows x1.
        if (e.frameSizeScale)
            text += " x" + std::to_string(e.frameSizeScale);
        if (e.eye)
            text += " eye" + std::to_string(e.eye);
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(EncoderLayouts, EachLayoutTakesItsFirstRowThatTheMachineMeetsElseTheGenericList)
{
    // Some rows differ in one fact to show what decides. In layout 1, 8_inputs gives a master and
    // proxy pair with known GPUs and the generic encoder1 without; in layout 2, normal mode loses
    // its pair when pairs are not allowed. The layout number is not the length of the list: layout
    // 1 can give two encoders and layout 2 can give one.
    const struct {
        unsigned layout;
        ProjectMachineFacts machine;
        std::vector<std::string> encoders;
    } cases[] = {
        {1, machine("4i1o_h264"), {"encode/M/ primary h264 gpu"}},
        {1, machine("8_inputs", true, true), {"master/M/ primary", "proxy/P/ primary h264 gpu"}},
        {1, machine("8_inputs"), {"encoder1/E1/ primary"}}, // no known GPUs
        {2, machine("4i1o_h264"), {"encode/M/ primary h264 gpu"}},
        {2, machine("normal"), {"master/M/ primary", "proxy/P/proxy proxy"}},
        {2, machine("normal", false), {"encoder1/E1/ primary", "encoder2/E2/"}},
        {3, machine("three_encoders"), {"master/M/ primary", "proxy/P/proxy proxy", "h264/h264/ h264 gpu"}},
        {3, machine("normal"), {"encoder1/E1/ primary", "encoder2/E2/", "encoder3/E3/"}},
        {4, machine("4k"), {"4K/4K/ primary x4", "HD/HD/ x2", "proxy/P/proxy proxy x2", "H264/H264/ proxy x1"}},
        {4, machine("3d"),
         {"L Master/LM/ primary eye1", "R Master/RM/ eye2", "L Proxy/LP/proxy proxy eye1", "R Proxy/RP/proxy proxy eye2"}},
        {4, machine("raw"), {"RAW/RAW/ primary", "HD/HD/", "HD proxy/HD P/proxy proxy", "H264/H264/ proxy x1"}},
        {4, machine("single"), {"Master1/M1/ primary", "Master2/M2/ primary", "Proxy1/P1/ proxy", "Proxy2/P2/ proxy"}},
        {5, machine("4k"), {"encoder1/E1/ primary", "encoder2/E2/", "encoder3/E3/", "encoder4/E4/", "encoder5/E5/"}},
        {8, machine("normal"),
         {"master1/M1/ primary", "master2/M2/", "master3/M3/", "master4/M4/", "proxy1/P1/proxy proxy",
          "proxy2/P2/proxy proxy", "proxy3/P3/proxy proxy", "proxy4/P4/proxy proxy"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << row.layout << " in " << row.machine.syscfg);
        // Whole vectors are compared, so a missing, extra or reordered encoder fails the row.
        EXPECT_EQ(describe(encoderLayout(row.layout, row.machine)), row.encoders);
    }
}

TEST(EncoderLayouts, FirstComPortByMachineAndEveryChannelTheNextPort)
{
    // The processor count outranks the flags: 24 with both flags set still gives 9. It is a set of
    // counts and not a threshold, since 32 and 40 give 9 but 36 falls through to 2.
    const struct {
        int processors;
        bool vlb, vl3g;
        uint32_t port;
    } cases[] = {
        {24, true, true, 9}, {32, false, false, 9}, {48, false, false, 9}, {16, false, true, 5},
        {8, true, false, 1}, {8, false, false, 2},  {40, false, false, 9}, {36, false, false, 2},
    };
    for (const auto& row : cases) {
        ProjectMachineFacts facts;
        facts.logicalProcessors = row.processors;
        facts.vlb = row.vlb;
        facts.vl3g = row.vl3g;
        EXPECT_EQ(firstComPort(facts), row.port) << row.processors << " processors";
    }

    ensureQtApplication();
    // Eight channels starting at port 9 take ports 9 to 16, so the last one, channel 7, is at 9 +
    // 7 = 16.
    ProjectSettings project("x", nullptr, genericEncoderLayout(1), 8, nullptr, 9);
    EXPECT_EQ(project.channel(0)->comPort(), 9u);
    EXPECT_EQ(project.channel(7)->comPort(), 16u);
}
