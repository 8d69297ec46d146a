#include "qtui/ui/channel/EncodersPerChannel.h"

#include "base/SystemInfo.h"
#include "utils/Syscfg.h"

namespace {

bool isLargeMachine(int logicalProcessors)
{
    return logicalProcessors == 24 || logicalProcessors == 32 || logicalProcessors == 40 || logicalProcessors == 48;
}

} // namespace

size_t encodersPerChannel(bool wideChannel, const std::string& syscfg, int logicalProcessors)
{
    if (syscfg == "single" && isLargeMachine(logicalProcessors))
        return 8;
    if (wideChannel || syscfg == "single")
        return 4;
    if (syscfg == "8_inputs" || syscfg == "4i1o_h264")
        return 1;
    if (syscfg == "three_encoders")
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
