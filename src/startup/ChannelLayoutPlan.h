#pragma once
// What the channel layout decides for one channel of the interface: its kind, the card input
// and outputs it is bound to, its index and how its input gets its timecodes. The start-up
// hands each record to the interface, which makes the channel from it.

#include <memory>

class TessarayInputSrc;
class TessarayOutputStreamer;

// The interface's channel kinds, numbered as the interface numbers them.
enum class ChannelType { Hidden = 0, Single = 1, Dual = 2, Stereo = 3, Quad = 4, Raw = 5 };

struct ChannelPlan {
    ChannelType type = ChannelType::Single;
    int index = 0;
    std::shared_ptr<TessarayInputSrc> input; // none for a channel that only plays out
    std::shared_ptr<TessarayOutputStreamer> output;
    std::shared_ptr<TessarayOutputStreamer> secondOutput;
    // Applied to the input before the channel is made: the interface's shared LTC device,
    // and, from 0 up, the device the interface's pool hands out for that index.
    bool sharedTimecode = false;
    int channelTimecodeIndex = -1;
};
