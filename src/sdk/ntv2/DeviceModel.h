#pragma once
// What the rig tells of a board of maker "aja", as the library reads it.

#include "sdk/ntv2/NTV2Types.h"
#include "sdk/vcard/RigDescription.h"

#include <optional>

namespace ntv2 {

constexpr const char* kMaker = "aja";

// The description of the first "aja" board of the active rig with the device id.
std::optional<vcard::BoardDescription> describedDevice(NTV2DeviceID id);
// The video formats the board takes, ascending: its listed ones that the library names (all
// of them when it lists none), without 4K and UHD formats when it cannot do 4K.
NTV2VideoFormatSet supportedFormats(const vcard::BoardDescription& board);
// The channels a board serves: one per SDI connector of its larger side, at most 8.
uint32_t channelCount(const vcard::BoardDescription& board);
NTV2DeviceInfo deviceInfo(const vcard::BoardDescription& board, uint32_t deviceIndex);

} // namespace ntv2
