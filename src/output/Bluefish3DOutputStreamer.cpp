/*
 * Allocates frames with one block for each eye and sends the two blocks to channels 0 and 1. Both
 * eyes have the same geometry, so one byte count serves both transfers.
 */
#include "output/Bluefish3DOutputStreamer.h"

#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayStereoVideoFrameBuffer.h"

TessarayVideoFrameBuffer* Bluefish3DOutputStreamer::allocVideoFrame()
{
    const std::shared_ptr<TessarayAllocator>& allocator = videoAllocator();
    if (!allocator || bytesPerFrame() == 0)
        return nullptr;
    void* left = allocator->alloc(bytesPerFrame());
    if (!left)
        return nullptr;
    void* right = allocator->alloc(bytesPerFrame());
    if (!right) {
        // No buffer object owns the left block yet, so it must be given back here or it would
        // leak.
        allocator->free(left);
        return nullptr;
    }
    return new TessarayStereoVideoFrameBuffer(left, right, linesPerFrame(), bytesPerLine(), nullptr, nullptr, true,
                                              allocator);
}

int32_t Bluefish3DOutputStreamer::writeVideoFrame(const TessarayVideoFrameBuffer& buffer)
{
    const uint8_t* right = buffer.rightEyeData() ? buffer.rightEyeData() : buffer.data();
    writeChannel(0, buffer.data(), bytesPerFrame());
    writeChannel(1, right, bytesPerFrame());
    return 0;
}
