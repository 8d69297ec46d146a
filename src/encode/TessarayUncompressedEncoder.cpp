#include "encode/TessarayUncompressedEncoder.h"

#include "buffers/AlignedAllocator.h"

#include <cstring>

TessarayUncompressedEncoder::TessarayUncompressedEncoder(TessarayResolution_t resolution,
                                                         TessarayPixelFormat_t pixelFormat, int32_t quality)
    : TessarayVideoEncoder(resolution, pixelFormat, quality)
{
}

TessarayUncompressedEncoder::~TessarayUncompressedEncoder()
{
    clearPending();
}

bool TessarayUncompressedEncoder::open(bool async)
{
    if (async)
        clearPending();
    m_async = async;
    m_opened = true;
    return true;
}

int TessarayUncompressedEncoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t& encodedSize,
                                           int32_t /*frameNumber*/, const std::string& /*timecodeText*/,
                                           int64_t /*captureTime*/)
{
    if (!data || frameSize() == 0)
        return 0;
    uint8_t* target = output.allocate(uint64_t(frameSize()));
    if (!target)
        return 0;
    std::memcpy(target, data, size_t(frameSize()));
    encodedSize = uint32_t(frameSize());
    return 1;
}

bool TessarayUncompressedEncoder::submitAsync(const uint8_t* data, int32_t frameNumber,
                                              const std::string& /*timecodeText*/, int64_t /*captureTime*/)
{
    if (!m_opened || !m_async || !data || frameSize() == 0 || m_pending.size() >= size_t(kAsyncDepth))
        return false;
    auto* block = static_cast<uint8_t*>(alignedMalloc(size_t(frameSize()), kAlignedBlockAlignment));
    if (!block)
        return false;
    std::memcpy(block, data, size_t(frameSize()));
    m_pending.push_back({frameNumber, block});
    return true;
}

bool TessarayUncompressedEncoder::getAsyncResult(void** handle, const uint8_t** data, uint32_t* size,
                                                 int32_t* frameNumber, bool /*wait*/)
{
    if (m_pending.empty()) {
        *size = 0;
        return false;
    }
    const Pending front = m_pending.front();
    m_pending.pop_front();
    *handle = front.block;
    *data = front.block;
    *size = uint32_t(frameSize());
    *frameNumber = front.frameNumber;
    return true;
}

void TessarayUncompressedEncoder::releaseAsync(void* handle)
{
    alignedFree(handle);
}

void TessarayUncompressedEncoder::clearPending()
{
    for (const Pending& entry : m_pending)
        alignedFree(entry.block);
    m_pending.clear();
}
