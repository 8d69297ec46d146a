#include "videoio/MachineQueries.h"

#include "base/SystemInfo.h"
#include "videoio/TessarayVideoIODevice.h"
#include "videoio/VideoIOManager.h"

namespace {

bool firstDeviceIs(const VideoIOManager& devices, int vendor)
{
    return devices.deviceCount() > 0 && devices.device(0).vendorType() == vendor;
}

} // namespace

bool isVlb(const VideoIOManager& devices)
{
    return logicalProcessorCount() == 8 && devices.deviceCount() >= 2 && firstDeviceIs(devices, kVendorDeckLink);
}

bool isVl3g(const VideoIOManager& devices)
{
    return logicalProcessorCount() == 8 && firstDeviceIs(devices, kVendorBluefish)
           && devices.device(0).model() == kModelBluefish2i2o;
}

bool isCpu6700K(const std::string& processorName)
{
    return processorName.find("6700K") != std::string::npos;
}

bool isCudaH264Supported()
{
    return false;
}

QualityMachineFacts qualityMachineFacts(const VideoIOManager& devices, const std::string& processorName)
{
    QualityMachineFacts facts;
    facts.h264AboveSdOnCpu = isVlb(devices) || isVl3g(devices) || isCpu6700K(processorName);
    facts.cudaEncoding = isCudaH264Supported();
    return facts;
}

ProjectMachineFacts projectMachineFacts(const VideoIOManager& devices, const std::string& syscfg)
{
    ProjectMachineFacts facts;
    facts.syscfg = syscfg;
    facts.logicalProcessors = logicalProcessorCount();
    facts.vlb = isVlb(devices);
    facts.vl3g = isVl3g(devices);
    // A master and a proxy need more than one card on an 8-processor machine, and more than
    // the small configurations offer in single mode.
    const bool loneDeckLink =
        facts.logicalProcessors == 8 && devices.deviceCount() == 1 && firstDeviceIs(devices, kVendorDeckLink);
    facts.masterProxyPairAllowed = !loneDeckLink && !((facts.vlb || facts.vl3g) && syscfg == "single");
    return facts;
}
