/*
 * Works out a stage's raster, checks that a frame's picture covers it, and allocates the picture a
 * stage writes its result into. Failure is reported by zero sizes or a null pointer, which callers
 * must test.
 */
#include "capture/StagePicture.h"

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FrameGeometry.h"

StageRaster stageRaster(TessarayResolution_t resolution, TessarayPixelFormat_t pixelFormat)
{
    StageRaster raster;
    raster.resolution = resolution;
    getFrameGeometry(raster.width, raster.height, raster.interlaced, resolution);
    // The pitch depends on the width just filled in; a code without geometry keeps 0, which
    // stageSource then rejects.
    raster.pitch = raster.width > 0 ? getPitch(pixelFormat, raster.width) : 0;
    return raster;
}

std::shared_ptr<TessarayVideoFrameBuffer> stageSource(const std::shared_ptr<TessarayFrameBuffer>& picture,
                                                      const StageRaster& raster)
{
    auto video = std::dynamic_pointer_cast<TessarayVideoFrameBuffer>(picture);
    // The cast gives null for a null picture as well as for another buffer type. Ruling out a
    // pitch of 0 or less here keeps the unsigned comparison below meaningful.
    if (!video || !video->data() || raster.width <= 0 || raster.pitch <= 0)
        return nullptr;
    if (video->pitch() < uint32_t(raster.pitch) || video->lines() < uint32_t(raster.height))
        return nullptr;
    return video;
}

std::shared_ptr<TessarayVideoFrameBuffer> newStagePicture(const TessarayVideoFrameBuffer& source, uint32_t lines,
                                                          uint32_t pitch,
                                                          const std::shared_ptr<TessarayAllocator>& allocator)
{
    // Widened first, so that the product is not cut to 32 bits.
    void* block = allocator ? allocator->alloc(size_t(lines) * pitch) : nullptr;
    if (!block)
        return nullptr;
    auto picture = std::make_shared<TessarayVideoFrameBuffer>(block, lines, pitch, nullptr, true, allocator);
    picture->setFormatInfo(source.formatInfo());
    picture->copyMetadataFrom(source);
    picture->setUsedLength(uint64_t(lines) * pitch);
    return picture;
}
