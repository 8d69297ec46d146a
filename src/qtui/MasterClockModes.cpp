/*
 * Turns a capability mask into a list of modes by walking a fixed table of bit and mode pairs. The
 * row order of the table sets the order of the result.
 */
#include "qtui/MasterClockModes.h"

#include "videoio/TessarayTimecodeDevice.h"

namespace {

// N is deduced from the table, so a new mode needs only a new row.
template <class Mode, size_t N>
std::vector<Mode> offered(int32_t capabilities, const std::pair<int32_t, Mode> (&bits)[N])
{
    std::vector<Mode> modes;
    for (const auto& [bit, mode] : bits) {
        // With only the LTC and IRIG reader bits set, the device list is LTC reader, then IRIG
        // reader; a mask with none of the table's bits gives an empty list.
        if (capabilities & bit)
            modes.push_back(mode);
    }
    return modes;
}

} // namespace

MasterClockDeviceModeList masterClockDeviceModesOf(int32_t capabilities)
{
    static constexpr std::pair<int32_t, MasterClockDeviceMode> kBits[] = {
        {TimecodeCapLtcReader, MasterClockLtcReader},
        {TimecodeCapLtcGenerator, MasterClockLtcGenerator},
        {TimecodeCapIrigReader, MasterClockIrigReader},
        {TimecodeCapIrigGenerator, MasterClockIrigGenerator},
    };
    return offered(capabilities, kBits);
}

MasterClockGenModeList masterClockGenModesOf(int32_t capabilities)
{
    static constexpr std::pair<int32_t, MasterClockGenMode> kBits[] = {
        {TimecodeCapGenExtJamSync, MasterClockExtJamSync},
        {TimecodeCapGenPreset, MasterClockPreset},
    };
    return offered(capabilities, kBits);
}
