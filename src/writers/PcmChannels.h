#pragma once
// A frame's sound as the writers that store channels apart take it: which channels an insert
// records, when a sound buffer can be read, and how channels of it become the samples a file
// stores.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "encode/TessarayEncoderParams.h"

#include <cstdint>
#include <vector>

// False for a channel whose insert routing keeps the sound the file has.
bool insertRecordsChannel(const TessarayEncoderParams& params, uint32_t channel);

// Samples of 2 to 4 bytes, all inside the buffer.
bool isUsableSound(const TessarayAudioFrameBuffer& audio);

// `count` channels of the buffer from `first` on, interleaved, each sample moved to `width`
// bytes keeping its most significant bytes (narrower samples gain zero low bytes), stored
// little-endian or, with `bigEndian`, most significant byte first. The buffer must be usable
// and hold the channels.
std::vector<uint8_t> packChannels(const TessarayAudioFrameBuffer& audio, uint32_t first, uint32_t count, uint32_t width,
                                  bool bigEndian = false);
