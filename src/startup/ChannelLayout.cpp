#include "startup/ChannelLayout.h"

#include "startup/ChannelLayouts.h"
#include "utils/Syscfg.h"
#include "videoio/TessarayTimecodeDevice.h"
#include "videoio/VideoIOManager.h"

namespace {

bool firstTwoModels(const VideoIOManager& devices, int first, int second)
{
    return devices.deviceCount() >= 2 && devices.device(0).model() == first && devices.device(1).model() == second;
}

} // namespace

bool isVjHd4kHardware(const VideoIOManager& devices, HardwareFamily family)
{
    return family == HardwareFamily::VJ && firstTwoModels(devices, kModelBluefish2i2o, kModelBluefish4o);
}

bool isVj8InputHardware(const VideoIOManager& devices, HardwareFamily family, const std::string& syscfg)
{
    return family == HardwareFamily::VJ && firstTwoModels(devices, kModelBluefish4i, kModelBluefish4i) &&
           syscfg == "8_inputs";
}

std::vector<ChannelPlan> planChannels(const VideoIOManager& devices, const std::string& syscfg,
                                      HardwareFamily family)
{
    const bool anyDevice = devices.deviceCount() > 0;
    if (syscfg == "3d")
        return stereoLayout(devices, ChannelType::Stereo);
    if (syscfg == "raw")
        return stereoLayout(devices, ChannelType::Raw);
    if (syscfg == "4k")
        return fourKLayout(devices);
    if (syscfg == "duallink")
        return dualLinkLayout(devices);
    if (isVjHd4kHardware(devices, family))
        return vjHd4kLayout(devices);
    if (syscfg == "high_fps")
        return anyDevice ? highFpsLayout(devices) : ChannelPlans();
    if (syscfg == "3G_rgb")
        return anyDevice ? rgb3gLayout(devices) : ChannelPlans();
    if (isVj8InputHardware(devices, family, syscfg))
        return vj8InputLayout(devices);
    if (syscfg == "aja_1ch")
        return ajaLayout(devices, 1);
    if (syscfg == "2i2o_3g_rgb")
        return anyDevice ? firstInputLayout(devices) : ChannelPlans();
    if (syscfg == "one_4k_out")
        return anyDevice ? oneFourKOutLayout(devices) : ChannelPlans();
    if (syscfg == "6i2o")
        return sixInputLayout(devices);
    if (auto bluefish = bluefishLayout(devices, syscfg))
        return std::move(*bluefish);
    return generalLayout(devices);
}

void createChannels(const std::vector<ChannelPlan>& plans, const ChannelLayoutHost& host)
{
    for (const ChannelPlan& plan : plans) {
        if (plan.input && plan.sharedTimecode)
            plan.input->setTimecodeDevice(host.timecodeDevice());
        if (plan.input && plan.channelTimecodeIndex >= 0)
            plan.input->setChannelTimecodeDevice(host.acquireTimecodeDevice(plan.channelTimecodeIndex));
        host.createChannel(plan);
    }
}

void layOutChannels(const VideoIOManager& devices, const ChannelLayoutHost& host)
{
    createChannels(planChannels(devices, getSyscfg(), hardwareFamily()), host);
}
