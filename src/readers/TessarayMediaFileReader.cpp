#include "readers/TessarayMediaFileReader.h"

#include "buffers/PagePool.h"

bool TessarayMediaFileReader::releaseVideoFrame(TessarayFrameBuffer* buffer)
{
    return giveBack(buffer);
}

bool TessarayMediaFileReader::releaseAudioFrame(TessarayAudioFrameBuffer* buffer)
{
    return giveBack(buffer);
}

bool TessarayMediaFileReader::giveBack(TessarayFrameBuffer* buffer)
{
    if (!buffer)
        return false;
    pagePoolFree(buffer->data());
    delete buffer;
    return true;
}

TessarayFrameBuffer* TessarayMediaFileReader::newVideoBuffer(uint32_t size)
{
    void* block = pagePoolAlloc(size, false);
    if (!block)
        return nullptr;
    return new TessarayFrameBuffer(block, size, nullptr, false, nullptr);
}

TessarayFrameBuffer* TessarayMediaFileReader::narrowVideoBuffer(TessarayFrameBuffer* buffer, uint32_t size)
{
    if (!buffer || size >= buffer->size())
        return buffer;
    // The wrapper does not own the block: deleting it leaves the block to the new one.
    auto* narrowed = new TessarayFrameBuffer(buffer->data(), size, nullptr, false, nullptr);
    delete buffer;
    return narrowed;
}

TessarayAudioFrameBuffer* TessarayMediaFileReader::newAudioBuffer(uint32_t channels, uint32_t samples,
                                                                  uint32_t bytesPerSample)
{
    const uint64_t size = uint64_t(channels) * samples * bytesPerSample;
    if (size > kPagePoolMaxLength)
        return nullptr;
    void* block = pagePoolAlloc(uint32_t(size), true);
    if (!block)
        return nullptr;
    return new TessarayAudioFrameBuffer(block, channels, samples, bytesPerSample, nullptr, 0, false, nullptr);
}

TessarayTimecode TessarayMediaFileReader::frameTimecode(const TessarayTimecode& start, uint32_t frameIndex)
{
    TessarayTimecode timecode = start;
    timecode += frameIndex;
    return timecode;
}
