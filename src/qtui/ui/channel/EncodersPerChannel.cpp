/*
 * Turns the hardware configuration into a slot count through ordered tests, the first match
 * winning, with 2 as the fallback.
 */
#include "qtui/ui/channel/EncodersPerChannel.h"

#include "base/SystemInfo.h"
#include "utils/Syscfg.h"

size_t encodersPerChannel(bool wideChannel, const std::string& syscfg, int logicalProcessors)
{
    // Must come before the next test, which would give this single configuration 4.
    if (syscfg == kSyscfgSingle && hardwareFamilyOf(logicalProcessors) == HardwareFamily::VJ)
        return 8;
    if (wideChannel || syscfg == kSyscfgSingle)
        return 4;
    if (syscfg == kSyscfg8Inputs || syscfg == kSyscfg4i1oH264)
        return 1;
    if (syscfg == kSyscfgThreeEncoders)
        return 3;
    return 2;
}

ProjectMachineFacts channelMachineFacts()
{
    ProjectMachineFacts facts;
    facts.syscfg = getSyscfg();
    facts.logicalProcessors = logicalProcessorCount();
    return facts;
}
