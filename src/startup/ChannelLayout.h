#pragma once
// The channels of the interface, laid out once at start-up from the video devices by the
// hardware mode ("syscfg") and the mix of cards. The layout decides (ChannelLayouts.h); the
// interface makes each channel from its record through the host's calls, after the input's
// timecode devices are attached.

#include "startup/ChannelLayoutPlan.h"

#include <functional>
#include <memory>
#include <vector>

class TessarayTimecodeDevice;
class VideoIOManager;

// What the layout needs of the interface; every call must be set.
struct ChannelLayoutHost {
    // The interface's LTC device, or none.
    std::function<std::shared_ptr<TessarayTimecodeDevice>()> timecodeDevice;
    // The device the interface's pool hands out for a channel index, or none without a pool.
    std::function<std::shared_ptr<TessarayTimecodeDevice>(int index)> acquireTimecodeDevice;
    // Makes the channel and registers it with the interface, which owns it.
    std::function<void(const ChannelPlan& plan)> createChannel;
};

// The channels of the first layout whose condition holds, in the order to make them, by the
// hardware mode and the machine class.
std::vector<ChannelPlan> planChannels(const VideoIOManager& devices);
// Attaches each input's timecode devices and then has the host make the channel, in order.
void createChannels(const std::vector<ChannelPlan>& plans, const ChannelLayoutHost& host);
// The start-up's step: plans the channels and makes them.
void layOutChannels(const VideoIOManager& devices, const ChannelLayoutHost& host);
