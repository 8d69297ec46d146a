#pragma once
// The packed ancillary data that a movie reader attaches to a picture from the picture's
// caption sample: the sample without its 8-byte caption atom header, as caption packets (DID
// 0x61) on line 9. A packet's data count is one byte, so data longer than 255 bytes is split
// into several packets back to back; what does not fit in the block is refused whole.

#include "utils/MediaCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The size of the block the reader attaches.
constexpr size_t kMovCaptionBlockBytes = 4096;

// Writes the packets for `sample` into `block` and returns the bytes written: 0 when the sample
// holds no caption data (8 bytes or fewer) or when its packets would not fit in `block`. The
// SDID is 2 (CEA-608) for the standard-definition resolutions, else 1 (caption distribution).
size_t packMovCaptionSample(std::span<const uint8_t> sample, TessarayResolution_t resolution,
                            std::span<uint8_t> block);
