/*
 * Gathers the separate machine tests into plain structs, evaluated once per call, so a result is a
 * snapshot that does not follow later changes to the device list.
 */
#include "videoio/MachineQueries.h"

#include "base/SystemInfo.h"
#include "utils/Syscfg.h"
#include "videoio/HardwareConfigs.h"
#include "videoio/MachineDevices.h"

QualityMachineFacts qualityMachineFacts(const VideoIOManager& devices)
{
    QualityMachineFacts facts;
    facts.h264AboveSdOnCpu = isVlDualOr6700K(devices);
    facts.cudaEncoding = isCudaH264Supported(devices);
    return facts;
}

ProjectMachineFacts projectMachineFacts(const VideoIOManager& devices, const std::string& syscfg)
{
    ProjectMachineFacts facts;
    // The mode comes from the caller and also decides the pair rule below: a vlb machine gets no
    // master and proxy pair when kSyscfgSingle is passed, but does with another mode.
    // isVlDualSingleInput, used for the flags, takes no such argument.
    facts.syscfg = syscfg;
    facts.logicalProcessors = logicalProcessorCount();
    facts.vlb = isVlb(devices);
    facts.vl3g = isVl3g(devices);
    facts.knownGpuConfig = isKnownGpuConfig(devices);
    // A master and a proxy need more than one card on an 8-processor machine, and more than
    // the small configurations offer in single mode.
    facts.masterProxyPairAllowed =
        !isVlSingleDeckLink(devices) && !((facts.vlb || facts.vl3g) && syscfg == kSyscfgSingle);
    return facts;
}

MachineFlags machineFlags(const VideoIOManager& devices)
{
    MachineFlags flags;
    // The family has one value, so vj and vl are never both set, and both stay false for another
    // family.
    flags.vj = hardwareFamily() == HardwareFamily::VJ;
    flags.vj_4k = isVj4k(devices);
    flags.vl3g = isVl3g(devices);
    flags.vl3g_4k = isVl3g4k(devices);
    flags.vlb = isVlb(devices);
    flags.vl = hardwareFamily() == HardwareFamily::VL;
    flags.vlc = isVlSingleDeckLink(devices);
    flags.vl_dual_single_input_mode = isVlDualSingleInput(devices);
    flags.vj_hd4k = isVjHd4k(devices);
    flags.vj_8input = isVj8Input(devices);
    return flags;
}
