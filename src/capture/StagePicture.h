#pragma once
// What the picture stages share: the raster a recording is encoded at, and the new picture a
// stage makes instead of writing into the frame's own, which the preview and the outputs may
// still be showing.

#include "encode/TessarayEncoderParams.h"

#include <cstdint>
#include <memory>

class TessarayAllocator;
class TessarayFrameBuffer;
class TessarayVideoFrameBuffer;

struct StageRaster {
    TessarayResolution_t resolution = -1;
    int32_t width = 0; // 0 x 0 for a code without geometry
    int32_t height = 0;
    bool interlaced = false;
    int32_t pitch = 0; // of the recording's pixel format; 0 without geometry
};

// The raster of a resolution code in a pixel format.
StageRaster stageRaster(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat);

// The frame's picture when it is an uncompressed picture holding at least the raster's lines at
// its pitch, else null: a stage leaves any other picture as it is rather than read past its end.
std::shared_ptr<TessarayVideoFrameBuffer> stageSource(const std::shared_ptr<TessarayFrameBuffer>& picture,
                                                      const StageRaster& raster);

// A new picture of `lines` lines of `pitch` bytes from the allocator, whose block goes back to
// the allocator with the picture, carrying the source's format information and metadata; null
// when the allocator has no block.
std::shared_ptr<TessarayVideoFrameBuffer> newStagePicture(const TessarayVideoFrameBuffer& source, uint32_t lines,
                                                          uint32_t pitch,
                                                          const std::shared_ptr<TessarayAllocator>& allocator);
