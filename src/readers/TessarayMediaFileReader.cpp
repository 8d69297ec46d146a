/*
 * Does the work that the concrete readers share: it answers format questions from m_facts and
 * makes, shrinks and takes back the buffers that carry frames. Each buffer is a heap-allocated
 * wrapper over a page-pool block that it does not own, so giveBack() has to free both parts.
 */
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

// The outputs are written even while no clip is open, so only the return value tells whether they
// mean anything.
bool TessarayMediaFileReader::getCodecInfo(int32_t& codec, int32_t& quality)
{
    codec = m_facts.codec;
    quality = m_facts.quality;
    return m_facts.isOpen;
}

bool TessarayMediaFileReader::getVideoFormat(TessarayResolution_t& resolution, TessarayFramerate_t& frameRate,
                                             TessarayPixelFormat_t& pixelFormat, bool& interlaced)
{
    resolution = m_facts.resolution;
    frameRate = m_facts.frameRate;
    pixelFormat = m_facts.pixelFormat;
    interlaced = m_facts.interlaced;
    return m_facts.isOpen;
}

bool TessarayMediaFileReader::getStartTimecode(bool& dropFrame, TessarayTimecode& timecode)
{
    dropFrame = m_facts.dropFrame;
    timecode = m_facts.startTimecode;
    return m_facts.isOpen;
}

bool TessarayMediaFileReader::giveBack(TessarayFrameBuffer* buffer)
{
    if (!buffer)
        return false;
    // The block goes first, while the wrapper can still say where it lies.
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
    // A block cannot grow, so an equal or larger size returns the buffer unchanged. Otherwise only
    // address and size pass to the new wrapper, and the caller sets the used length afterwards.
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
    // Multiplied in 64 bits and checked against the pool's limit before the cast to 32. Two
    // channels of 1920 three-byte samples need 11520 bytes.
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
