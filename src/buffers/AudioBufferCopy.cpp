#include "buffers/AudioBufferCopy.h"

#include "buffers/TessarayAllocator.h"
#include "utils/FastMemcpy.h"

std::shared_ptr<TessarayAudioFrameBuffer> copyAudioBuffer(const TessarayAudioFrameBuffer& audio,
                                                          const std::shared_ptr<TessarayAllocator>& allocator)
{
    const size_t bytes = size_t(audio.size());
    void* block = bytes && audio.data() ? allocator->alloc(bytes) : nullptr;
    if (!block)
        return nullptr;
    fastMemcpy(block, audio.data(), bytes);
    auto copy = std::make_shared<TessarayAudioFrameBuffer>(block, audio.channelCount(), audio.sampleCount(),
                                                           audio.bytesPerSample(), nullptr, audio.tag(), true, allocator);
    copy->setUsedLength(copy->size());
    return copy;
}
