#pragma once
// What both output managers share: the headphones' first pair, the 4K standards, their
// allocators' block sizes and making, the copy of a pushed frame, the test of whether a
// new record needs new output processing, the record an output is opened with and its refusal
// of it, and the thumbnails' interval.

#include "videoio/TessarayOutputStreamer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TessarayFrame;
class TessarayMediaAllocator;

// The headphones' pair until one is chosen: channel 0 left, channel 1 right.
constexpr uint32_t kMonitorFirstTwoChannels = 0x10000;

// Two blocks of each, 4096-byte aligned.
constexpr size_t kOutputPictureBlock = 0x870000;
constexpr size_t kOutputAudioBlock = 0x3E900; // 16 channels x 4 bytes x 4004 samples

inline bool is4KResolution(int32_t resolution)
{
    return resolution == 7 || resolution == 16;
}

std::shared_ptr<TessarayMediaAllocator> makeOutputAllocator(size_t block, const std::string& name);

// The manager's own copy of a pushed frame: it shares the picture and has a copy of the audio
// in a block of `allocator` (none when there is no block), since the caller may reuse its audio
// buffer once the push returns.
std::shared_ptr<TessarayFrame> copyPushedFrame(const TessarayFrame& frame,
                                               const std::shared_ptr<TessarayMediaAllocator>& allocator);

// Whether two records ask for the same output processing; sizes and audio do not count.
bool sameOutputProcessing(const TessarayOutputStreamerSettings& a, const TessarayOutputStreamerSettings& b);

// The aspect mode in which both managers scale 4K material to 1080p: 4K is letterboxed, UHD halved.
constexpr int32_t kDownscaleAspectMode = 5;

// The record `output` is opened with when the manager feeds it pictures of `record`: a DeckLink
// output, whose pictures the managers write into its own frames, takes RGB pictures it cannot
// play as the 10-bit 4:2:2 it can, converted on the way; any other record is its own.
TessarayOutputStreamerSettings cardRecord(const TessarayOutputStreamer& output,
                                          const TessarayOutputStreamerSettings& record);

// Why `output` (null: none) cannot play pictures of the channel's record `material` that the
// manager hands it in `record` (4K material scaled to 1080p), after its name; empty when it can.
std::string outputRefusal(const TessarayOutputStreamer* output, const char* name,
                          const TessarayOutputStreamerSettings& material, const TessarayOutputStreamerSettings& record);

// Every how many frames a thumbnail is made: about six a second, `other` for a rate not known.
int32_t outputThumbnailInterval(const TessarayOutputStreamerSettings& settings, int32_t other);
