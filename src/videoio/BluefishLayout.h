#pragma once
// How the Bluefish444 cards of a machine are laid out as devices: how many devices, which card
// each drives and in which device mode. It depends on the machine class (24, 32, 40 or 48
// logical processors make a VJ machine, any other count a VL3g machine), the number of cards,
// each card's mode (its firmware variant) and type, and the hardware configuration name
// ("syscfg"). Pure: the discovery logs the plan's lines and makes its devices.

#include <cstdint>
#include <string>
#include <vector>

struct BluefishCardInfo {
    std::string name;
    int32_t cardMode = 0; // 1 2i2o, 2 1i3o, 3 0i4o, 4 4i0o, 5 0i1o
    int32_t cardType = 0;
    int32_t firmwareVersion = 0;
};

enum class BluefishDeviceKind {
    Modes,    // the plain device with a device mode
    Stereo3D, // the 2-input 2-output stereo 3D variant
    Arri,     // the 2-input 2-output ARRI raw variant
};

struct BluefishDeviceSpec {
    BluefishDeviceKind kind = BluefishDeviceKind::Modes;
    uint64_t deviceIndex = 0;
    int32_t cardNumber = 1; // the card library's 1-based number
    int32_t card = 0;       // the card whose information the device gets, from 0
    int32_t mode = 0;       // device mode of the plain device
    bool operator==(const BluefishDeviceSpec&) const = default;
};

struct BluefishLayout {
    std::vector<BluefishDeviceSpec> devices;
    std::vector<std::string> lines; // what the discovery logs, in order
    bool ok = true;                 // false: the devices stay unopened
};

// The SDI inputs and outputs of a card mode; 0 and 0 for an unknown mode.
void bluefishCardDirections(int32_t cardMode, int32_t& inputs, int32_t& outputs);

BluefishLayout planBluefishLayout(const std::vector<BluefishCardInfo>& cards, int logicalProcessors,
                                  const std::string& syscfg);
