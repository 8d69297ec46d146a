/*
 * Classifies the machine by combining its family, the vendor and model of the first one or two
 * devices, and the configured mode. The small helpers check the list length before they read an
 * entry, so a missing device makes a test false. The classes are separate predicates, and more
 * than one can be true at once.
 */
#include "videoio/MachineDevices.h"

#include "base/SystemInfo.h"
#include "utils/Syscfg.h"
#include "videoio/TessarayVideoIODevice.h"
#include "videoio/VideoIOManager.h"

namespace {

bool deviceIs(const VideoIOManager& devices, size_t index, int vendor)
{
    return devices.deviceCount() > index && devices.device(index).vendorType() == vendor;
}

bool modelIs(const VideoIOManager& devices, size_t index, int model)
{
    return devices.deviceCount() > index && devices.device(index).model() == model;
}

bool firstTwoModels(const VideoIOManager& devices, int first, int second)
{
    return modelIs(devices, 0, first) && modelIs(devices, 1, second);
}

} // namespace

int getBluefishDeviceCount(const VideoIOManager& devices)
{
    int count = 0;
    for (size_t i = 0; i < devices.deviceCount(); ++i)
        count += devices.device(i).vendorType() == kVendorBluefish ? 1 : 0;
    return count;
}

int getInputSourceCount(const VideoIOManager& devices)
{
    size_t count = 0;
    for (size_t i = 0; i < devices.deviceCount(); ++i)
        count += devices.device(i).inputs().size();
    return static_cast<int>(count);
}

bool isVj4k(const VideoIOManager& devices)
{
    const bool twoFourInputCards = deviceIs(devices, 0, kVendorBluefish) && deviceIs(devices, 1, kVendorBluefish) &&
                                   firstTwoModels(devices, kModelBluefish4i, kModelBluefish4i);
    // The mode by itself is enough on a VJ machine, with no look at the cards.
    return isVjMachine() && (twoFourInputCards || isSyscfg4k());
}

bool isVjHd4k(const VideoIOManager& devices)
{
    return isVjMachine() && firstTwoModels(devices, kModelBluefish2i2o, kModelBluefish4o);
}

// Tests models but not vendors. Two Bluefish four-input cards in this mode also satisfy isVj4k, so
// a caller that tells the two apart must choose which to ask first.
bool isVj8Input(const VideoIOManager& devices)
{
    return isVjMachine() && firstTwoModels(devices, kModelBluefish4i, kModelBluefish4i) && isSyscfg8Inputs();
}

bool isVlb(const VideoIOManager& devices)
{
    // deviceIs only guarantees one device, hence the separate count; the second device may be of
    // any vendor. With a single DeckLink device isVlSingleDeckLink holds instead, so the two never
    // hold together.
    return isVlMachine() && devices.deviceCount() >= 2 && deviceIs(devices, 0, kVendorDeckLink);
}

bool isVl3g(const VideoIOManager& devices)
{
    return isVlMachine() && deviceIs(devices, 0, kVendorBluefish) && modelIs(devices, 0, kModelBluefish2i2o);
}

bool isVl3g4k(const VideoIOManager& devices)
{
    return isVlMachine() && deviceIs(devices, 0, kVendorBluefish) &&
           (modelIs(devices, 0, kModelBluefish4i) || modelIs(devices, 0, kModelBluefish4o));
}

bool isVl3g3d(const VideoIOManager& devices)
{
    return isVl3g(devices) && isSyscfg3d();
}

bool isVlDualSingleInput(const VideoIOManager& devices)
{
    return (isVlb(devices) || isVl3g(devices)) && isSyscfgSingle();
}

// The processor test stands outside the machine class: a 6700K gives true on any family and with
// any devices.
bool isVlDualOr6700K(const VideoIOManager& devices)
{
    return isVlb(devices) || isVl3g(devices) || is6700KCpu();
}

bool isVlSingleDeckLink(const VideoIOManager& devices)
{
    return isVlMachine() && devices.deviceCount() == 1 && deviceIs(devices, 0, kVendorDeckLink);
}

// No machine family is required here, nor is the vendor tested. firstTwoModels depends on order,
// so both orders are spelled out.
bool isUhd1i1oCapable(const VideoIOManager& devices)
{
    return firstTwoModels(devices, kModelBluefish4i, kModelBluefish4o) ||
           firstTwoModels(devices, kModelBluefish4o, kModelBluefish4i);
}
