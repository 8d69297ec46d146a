#pragma once
// Where one channel shown by an audio level meter comes from, taken from the channel's audio
// routing: kind 0 silent, 1 tone generator, any other value a real input.

#include <cstdint>

struct MeterChannelSource {
    int32_t kind = 2;
    int32_t index = 0; // the source channel, from 0
    bool operator==(const MeterChannelSource&) const = default;
};
