#pragma once
// The caption sample of one frame for a QuickTime caption track: an atom of its own (32-bit
// size, "ccdp") around the frame's CEA-708 caption distribution packet. The packet comes from
// the frame's ancillary data; a frame without one gets a packet that carries only padding, so
// every frame has exactly one sample.

#include "buffers/TessarayFrameBuffer.h"
#include "utils/MediaCodes.h"

#include <cstdint>
#include <vector>

// The caption-distribution frame-rate code (1 = 23.98 ... 8 = 60) of a movie's frame rate in
// time units; 0 for a rate that has none.
int cdpFrameRateCode(int32_t timeScale, int32_t frameDuration);

// A packet without captions: header, a caption-data section of padding constructs, footer
// with its checksum.
std::vector<uint8_t> makeFillerCdp(int frameRateCode, uint16_t sequenceCounter);

// The sample for a frame: the first packet with DID 0x61 and SDID 1 or 2 (or DID 0x80) in the
// ancillary data, else a filler packet.
std::vector<uint8_t> captionSample(const FrameBufferMetadata& metadata, int frameRateCode, uint16_t sequenceCounter);
