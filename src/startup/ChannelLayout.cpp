/*
 * Turns the hardware mode and the cards into a list of channel plans, then has the host make each
 * one. planChannels is a chain of tests in which the first match returns, so the order of the
 * tests sets the priority. It makes nothing itself; createChannels walks the finished list and
 * carries out the side effects.
 */
#include "startup/ChannelLayout.h"

#include "startup/ChannelLayouts.h"
#include "utils/Syscfg.h"
#include "videoio/MachineDevices.h"
#include "videoio/TessarayTimecodeDevice.h"
#include "videoio/VideoIOManager.h"

std::vector<ChannelPlan> planChannels(const VideoIOManager& devices)
{
    const std::string syscfg = getSyscfg();
    const bool anyDevice = devices.deviceCount() > 0;
    if (syscfg == kSyscfg3d)
        return stereoLayout(devices, ChannelType::Stereo);
    if (syscfg == kSyscfgRaw)
        return stereoLayout(devices, ChannelType::Raw);
    if (syscfg == kSyscfg4k)
        return fourKLayout(devices);
    if (syscfg == kSyscfgDualLink)
        return dualLinkLayout(devices);
    // Goes by the cards, not by the mode, so the four modes above win over this machine class,
    // while it wins over all modes below.
    if (isVjHd4k(devices))
        return vjHd4kLayout(devices);
    if (syscfg == kSyscfgHighFps)
        return anyDevice ? highFpsLayout(devices) : ChannelPlans();
    if (syscfg == kSyscfg3GRgb)
        return anyDevice ? rgb3gLayout(devices) : ChannelPlans();
    if (isVj8Input(devices))
        return vj8InputLayout(devices);
    if (syscfg == kSyscfgAja1ch)
        return ajaLayout(devices, 1);
    if (syscfg == kSyscfg2i2o3gRgb)
        return anyDevice ? firstInputLayout(devices) : ChannelPlans();
    if (syscfg == kSyscfgOne4kOut)
        return anyDevice ? oneFourKOutLayout(devices) : ChannelPlans();
    if (syscfg == kSyscfg6i2o)
        return sixInputLayout(devices);
    // Only an empty optional falls through to the general layout; a list that is present but empty
    // still ends the choice here.
    if (auto bluefish = bluefishLayout(devices, syscfg))
        return std::move(*bluefish);
    return generalLayout(devices);
}

void createChannels(const std::vector<ChannelPlan>& plans, const ChannelLayoutHost& host)
{
    for (const ChannelPlan& plan : plans) {
        if (plan.input && plan.sharedTimecode)
            plan.input->setTimecodeDevice(host.timecodeDevice());
        // Index 0 is a real pool index, hence the test for 0 and up; -1 asks for no channel
        // device.
        if (plan.input && plan.channelTimecodeIndex >= 0)
            plan.input->setChannelTimecodeDevice(host.acquireTimecodeDevice(plan.channelTimecodeIndex));
        host.createChannel(plan);
    }
}

void layOutChannels(const VideoIOManager& devices, const ChannelLayoutHost& host)
{
    createChannels(planChannels(devices), host);
}
