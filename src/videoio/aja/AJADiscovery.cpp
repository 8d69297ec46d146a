/*
 * Lists the AJA cards through the NTV2 scanner, logs what each one can do and adds one AJAVideoIO
 * per card to the manager. Each card is opened briefly to read its supported video formats, which
 * go with the scanner's description into the device's constructor. The scan reaches discovery as a
 * function handed to setAjaScanner, so registration has to come before the scans run.
 */
#include "videoio/aja/AJADiscovery.h"

#include "base/TessarayDbg.h"
#include "sdk/ntv2/NTV2.h"
#include "utils/Syscfg.h"
#include "videoio/DiscoveryMakers.h"
#include "videoio/VideoIOManager.h"
#include "videoio/aja/AJAVideoIO.h"

namespace {

constexpr uint32_t kMaxDevices = 256;

// Carries its own spaces because the log formats join it directly: "output:%ssupported" becomes
// "output: supported" or "output: not supported".
const char* supported(bool can)
{
    return can ? " " : " not ";
}

} // namespace

bool scanAjaCards(VideoIOManager& manager)
{
    CNTV2DeviceScanner scanner(true, kMaxDevices);
    scanner.ScanHardware(kMaxDevices);
    const uint32_t count = scanner.GetNumDevices();
    TSY_LOG("AJA NTV2 SDK version %d.%d.%d (0x%08X) build %d build on %s", kNTV2SdkVersionMajor, kNTV2SdkVersionMinor,
            kNTV2SdkVersionPoint, kNTV2SdkVersion, kNTV2SdkVersionBuild, NTV2SdkBuildDate());
    TSY_LOG("Devices supported:  %s", NTV2GetSupportedDeviceIDsText().c_str());
    if (count == 0) {
        TSY_LOG("No AJA devices found");
        return false;
    }
    const bool fourK = isSyscfg4k();
    // The loop has no bound of its own: an empty name ends it, and i == count yields one without
    // indexing past the list. With two named cards, i = 2 breaks.
    for (uint32_t i = 0;; ++i) {
        const std::string name = i < count ? NTV2DeviceIDToString(scanner.GetDeviceInfoList()[i].deviceID) : "";
        if (name.empty())
            break;
        TSY_LOG("AJA device %d is called '%s'", int(i), name.c_str());
        const NTV2DeviceInfo info = scanner.GetDeviceInfoList()[i];
        TSY_LOG("\tdevice ID = 0x%08X", info.deviceID);
        TSY_LOG("\tSDI (%d in, %d out)", int(info.numVidInputs), int(info.numVidOutputs));
        TSY_LOG("\tHDMI (%d in, %d out)", int(info.numHDMIVidInputs), int(info.numHDMIVidOutputs));
        TSY_LOG("\tEmbedded Audio (%d in, %d out)", int(info.numEmbeddedAudioInputChannels),
                int(info.numEmbeddedAudioOutputChannels));
        TSY_LOG("\t%d up-converters %d down-converters", int(info.numUpConverters), int(info.numDownConverters));
        TSY_LOG("\tdifferent signal formats on each input/output:%ssupported", supported(info.multiFormat));
        CNTV2Card card;
        if (!card.Open(info.deviceIndex)) {
            TSY_LOG("Cannot open AJA device %d", int(info.deviceIndex));
            // A card that cannot be opened gets no device, but the cards after it are still
            // scanned.
            continue;
        }
        const NTV2DeviceID id = card.GetDeviceID();
        NTV2VideoFormatSet formats;
        card.GetSupportedVideoFormats(formats);
        TSY_LOG("\tdelay audio:%ssupported", supported(NTV2DeviceCanDoAudioDelay(id)));
        // This card object serves the queries only; the device opens its own in open().
        card.Close();
        manager.addDevice(std::make_unique<AJAVideoIO>(info, formats, fourK));
    }
    // True means that cards were listed, not that a device was added.
    return true;
}

void registerAjaScanner()
{
    setAjaScanner(scanAjaCards);
}
