#pragma once
// The machine as its video devices and processor count make it: the workstation classes that
// decide the hardware modes offered, the channel layout and the encoder choices. Device i is
// entry i of the list in discovery order; no device is looked at unless the list is long enough.

class VideoIOManager;

// The devices whose vendor is Bluefish444.
int getBluefishDeviceCount(const VideoIOManager& devices);
// The input sources of all devices together.
int getInputSourceCount(const VideoIOManager& devices);

// VJ machine, and devices 0 and 1 both Bluefish444 four-input cards, or the mode is "4k".
bool isVj4k(const VideoIOManager& devices);
// VJ machine, device 0 of model 4 and device 1 of model 7.
bool isVjHd4k(const VideoIOManager& devices);
// VJ machine, devices 0 and 1 of model 6, in the mode "8_inputs".
bool isVj8Input(const VideoIOManager& devices);
// VL machine, at least two devices, the first a DeckLink card.
bool isVlb(const VideoIOManager& devices);
// VL machine, the first device a Bluefish444 card of model 4.
bool isVl3g(const VideoIOManager& devices);
// VL machine, the first device a Bluefish444 card of model 6 or 7.
bool isVl3g4k(const VideoIOManager& devices);
// isVl3g in the mode "3d".
bool isVl3g3d(const VideoIOManager& devices);
// isVlb or isVl3g, in the mode "single".
bool isVlDualSingleInput(const VideoIOManager& devices);
// isVlb or isVl3g, or a 6700K processor.
bool isVlDualOr6700K(const VideoIOManager& devices);
// VL machine with exactly one device, a DeckLink card.
bool isVlSingleDeckLink(const VideoIOManager& devices);
// Devices 0 and 1 of models 6 and 7, in either order.
bool isUhd1i1oCapable(const VideoIOManager& devices);
