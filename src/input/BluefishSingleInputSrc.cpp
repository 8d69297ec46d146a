/*
 * Hands each picture transfer from the capture thread to one read worker. startVideoRead stores
 * the request and wakes the worker, whose job reads channel 0 and records the byte count;
 * finishVideoRead waits for it before using that count. The members are shared without a lock, so
 * this begin and finish order is what keeps them consistent.
 */
#include "input/BluefishSingleInputSrc.h"

#include "buffers/TessarayVideoFrameBuffer.h"

#include <algorithm>

BluefishSingleInputSrc::BluefishSingleInputSrc(uint64_t deviceIndex, int32_t channelIndex,
                                               std::vector<BluefishChannelConfig> channels,
                                               std::shared_ptr<TessarayAllocator> videoAllocator,
                                               std::shared_ptr<TessarayAllocator> audioAllocator)
    : BluefishBaseInputSrc(deviceIndex, channelIndex, std::move(channels), std::move(videoAllocator),
                           std::move(audioAllocator), true)
{
}

BluefishSingleInputSrc::~BluefishSingleInputSrc()
{
    stop();
}

int32_t BluefishSingleInputSrc::start()
{
    // A worker that is still running is reused.
    if (!m_reader.running()) {
        const bool launched = m_reader.launch("BluefishRead", [this] {
            startChannelRead(0, m_readBuffer->data(), m_requestedBytes);
            m_transferredBytes = waitChannelRead(0);
        });
        if (!launched)
            return TSY_E_FAIL;
    }
    return BluefishBaseInputSrc::start();
}

int32_t BluefishSingleInputSrc::stop()
{
    // The capture thread goes first because it may still be waiting in finishVideoRead for the
    // worker.
    BluefishBaseInputSrc::stop();
    m_reader.quit();
    return 0;
}

void BluefishSingleInputSrc::startVideoRead(TessarayVideoFrameBuffer& buffer)
{
    m_readBuffer = &buffer;
    m_requestedBytes = frameBytes();
    m_transferredBytes = 0;
    // The request must be complete before this call, as the worker may read it at once.
    m_reader.begin();
}

void BluefishSingleInputSrc::finishVideoRead(TessarayVideoFrameBuffer& buffer)
{
    m_reader.finish();
    m_readBuffer = nullptr;
    // The card buffer may be larger than the picture; the picture is what the frame carries.
    buffer.setUsedLength(std::min<uint64_t>(m_transferredBytes, buffer.size()));
}
