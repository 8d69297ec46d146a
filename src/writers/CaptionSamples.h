#pragma once
// The caption sample of one frame for a QuickTime caption track: an atom of its own (32-bit
// size, "ccdp") around the frame's CEA-708 caption distribution packet. The packet comes from
// the frame's ancillary data; a frame without one gets a packet that carries only padding, so
// every frame has exactly one sample.

#include "buffers/TessarayFrameBuffer.h"

#include <cstdint>
#include <vector>

// The sample for a frame: the first caption packet (DID 0x61 with SDID 1 or 2, or DID 0x80) of
// the ancillary data, else a packet without captions for the rate code.
std::vector<uint8_t> captionSample(const FrameBufferMetadata& metadata, unsigned frameRateCode,
                                   uint16_t sequenceCounter);
