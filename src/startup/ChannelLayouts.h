#pragma once
// The channel layouts of the hardware modes: each turns the video device list (in its order:
// AJA, Bluefish444, DeckLink) into the channels of the interface, numbered from 0 in the order
// they are to be made. A layout never fails: where it asks for an input position that a device
// does not have, the channel is made without an input (it still plays out on its outputs), and
// an output it asks for that is not there is none. ChannelLayout.h chooses the layout.

#include "startup/ChannelLayoutPlan.h"

#include <optional>
#include <string>
#include <vector>

class VideoIOManager;

using ChannelPlans = std::vector<ChannelPlan>;

// One channel of `type` (Stereo or Raw) per Bluefish444 card that has an input: its first
// input and first output. Logs an empty device list and every card without an input.
ChannelPlans stereoLayout(const VideoIOManager& devices, ChannelType type);
// One Quad channel on device 0's first input and output, the second output being the first
// output of the devices after it; without a Bluefish444 card, the AJA layout of one channel.
ChannelPlans fourKLayout(const VideoIOManager& devices);
// A channel per Bluefish444 input, with the output at the same position of its card.
ChannelPlans dualLinkLayout(const VideoIOManager& devices);
// The Bluefish444 inputs with the Bluefish444 outputs and the outputs of DeckLink SDI cards as
// second outputs; then one Quad playout channel when outputs are left over.
ChannelPlans vjHd4kLayout(const VideoIOManager& devices);
// The first input and output of each Bluefish444 or model-4 card.
ChannelPlans highFpsLayout(const VideoIOManager& devices);
// A channel per input of every device, with the output at the same position.
ChannelPlans rgb3gLayout(const VideoIOManager& devices);
// The Bluefish444 inputs, each group of four of the first eight in reverse order, with a
// channel timecode device each.
ChannelPlans vj8InputLayout(const VideoIOManager& devices);
// At most `maxChannels` channels on the first AJA card's inputs; empty when there is no AJA
// card or it has no input.
ChannelPlans ajaLayout(const VideoIOManager& devices, int maxChannels);
// A channel per device on its first input and output.
ChannelPlans firstInputLayout(const VideoIOManager& devices);
// One playout channel on device 0's first output; needs at least one device.
ChannelPlans oneFourKOutLayout(const VideoIOManager& devices);
// The inputs of the four-input Bluefish444 cards without outputs, then those of the model-4
// cards with their outputs.
ChannelPlans sixInputLayout(const VideoIOManager& devices);
// The layout of every other mode `syscfg` on Bluefish444 cards (or AJA cards when there are
// none); nothing when it does not handle the devices. In "single" mode a machine without a
// Bluefish444 input gets no input channel.
std::optional<ChannelPlans> bluefishLayout(const VideoIOManager& devices, const std::string& syscfg);
// A channel per input of every device, then one playout channel per device with more outputs
// than inputs.
ChannelPlans generalLayout(const VideoIOManager& devices);
