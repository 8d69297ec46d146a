#pragma once
// Ready-made black pictures and silent audio, for pre-roll, gaps and outputs without a source.

#include "buffers/TessarayAudioFrameBuffer.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/MediaCodes.h"

#include <memory>

// The three codes that describe a picture format.
struct TessarayVideoFormat {
    TessarayResolution_t resolution = 0;
    TessarayFramerate_t rate = 0;
    TessarayPixelFormat_t pixelFormat = 0;
};

// A black picture of the format (lines x pitch, packed) taken from `allocator`, owning its
// block; used length = size. Empty when the allocator refuses.
std::shared_ptr<TessarayVideoFrameBuffer> fillBlackVideoFrame(const std::shared_ptr<TessarayAllocator>& allocator,
                                                              const TessarayVideoFormat& format);
// The first frame's worth of silent 24-bit audio (48 kHz) for `channels` channels at the
// format's rate, owning its block; used length = size. Empty when the allocator refuses.
std::shared_ptr<TessarayAudioFrameBuffer> fillSilentAudioFrame(const std::shared_ptr<TessarayAllocator>& allocator,
                                                               const TessarayVideoFormat& format, uint32_t channels);
