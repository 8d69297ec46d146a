#include "buffers/BlackFrames.h"

#include "base/TessarayDbg.h"
#include "utils/AudioCadence.h"
#include "utils/FrameGeometry.h"
#include "utils/PixelValues.h"

#include <cstring>

namespace {

// A block of `size` bytes, or null after a log line. Null for 0 bytes is no failure: the
// buffer is then simply empty.
void* takeBlock(TessarayAllocator& allocator, uint64_t size, const char* what, bool& refused)
{
    void* block = size ? allocator.alloc(size) : nullptr;
    refused = size && !block;
    if (refused)
        TSY_LOG("%s: cannot allocate %llu bytes", what, static_cast<unsigned long long>(size));
    return block;
}

} // namespace

std::shared_ptr<TessarayVideoFrameBuffer> fillBlackVideoFrame(const std::shared_ptr<TessarayAllocator>& allocator,
                                                              const TessarayVideoFormat& format)
{
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, format.resolution);
    const int32_t pitch = getPitch(format.pixelFormat, width, false);
    bool refused = false;
    void* block = takeBlock(*allocator, uint64_t(height) * uint32_t(pitch), "fillBlackVideoFrame", refused);
    if (refused)
        return {};
    auto buffer = std::make_shared<TessarayVideoFrameBuffer>(block, uint32_t(height), uint32_t(pitch), nullptr, true,
                                                             allocator);
    fillBlack(buffer->data(), buffer->size(), format.pixelFormat);
    buffer->setUsedLength(buffer->size());
    return buffer;
}

std::shared_ptr<TessarayAudioFrameBuffer> fillSilentAudioFrame(const std::shared_ptr<TessarayAllocator>& allocator,
                                                               const TessarayVideoFormat& format, uint32_t channels)
{
    constexpr uint32_t bytesPerSample = 3;
    const uint32_t samples =
        getAudioSamplesForFrame(0, format.rate, isInterlacedFormat(format.resolution, format.rate));
    bool refused = false;
    void* block =
        takeBlock(*allocator, uint64_t(samples) * channels * bytesPerSample, "fillSilentAudioFrame", refused);
    if (refused)
        return {};
    auto buffer = std::make_shared<TessarayAudioFrameBuffer>(block, channels, samples, bytesPerSample, nullptr, 0,
                                                             true, allocator);
    if (buffer->data())
        std::memset(buffer->data(), 0, buffer->size());
    buffer->setUsedLength(buffer->size());
    return buffer;
}
