#pragma once
// The audio routing list a frame carries: one entry per output channel, in channel order, naming
// where that channel's audio comes from. The audio router rebuilds the frame's audio from it.

#include <cstdint>
#include <vector>

struct TessarayAudioRoutingEntry {
    int32_t source = -1; // -1 off, 0 silent, 1 test tone, 2 file, 3 digital input, 4 analog input
    int32_t value = 0;   // the input channel (digital, analog) or the tone's frequency in hertz
};

using TessarayAudioRoutingData = std::vector<TessarayAudioRoutingEntry>;

// The routing a channel starts with: one entry per recorded channel, the first ones straight
// from the digital input channels of the same number, the rest silent.
void makeDefaultAudioRouting(TessarayAudioRoutingData& routing, uint16_t channelCount, int32_t digitalChannelCount);
