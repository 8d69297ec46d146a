#include "input/BluefishSingleInputSrc.h"

#include "base/TessarayEventWait.h"
#include "buffers/TessarayVideoFrameBuffer.h"

#include <algorithm>

BluefishSingleInputSrc::BluefishSingleInputSrc(uint64_t deviceIndex, int32_t channelIndex,
                                               std::vector<BluefishChannelConfig> channels,
                                               std::shared_ptr<TessarayAllocator> videoAllocator,
                                               std::shared_ptr<TessarayAllocator> audioAllocator)
    : BluefishBaseInputSrc(deviceIndex, channelIndex, std::move(channels), std::move(videoAllocator),
                           std::move(audioAllocator), true)
{
    m_request.source = this;
}

BluefishSingleInputSrc::~BluefishSingleInputSrc()
{
    stop();
}

int32_t BluefishSingleInputSrc::start()
{
    if (!m_worker) {
        m_request.quit.reset();
        m_worker = startNamedThread("BluefishRead", &BluefishSingleInputSrc::readWorker, &m_request, nullptr);
        if (!m_worker)
            return TSY_E_FAIL;
    }
    return BluefishBaseInputSrc::start();
}

int32_t BluefishSingleInputSrc::stop()
{
    BluefishBaseInputSrc::stop();
    m_request.quit.set();
    m_worker.join();
    return 0;
}

uint32_t BluefishSingleInputSrc::readWorker(void* request)
{
    auto& r = *static_cast<ReadRequest*>(request);
    for (;;) {
        const TessarayResult woken = waitForAnyEvent({&r.quit, &r.readRequest}, TSY_INFINITE);
        if (woken == 0)
            break;
        if (woken != 1)
            continue;
        r.source->startChannelRead(0, r.buffer->data(), r.requestedBytes);
        r.transferredBytes = r.source->waitChannelRead(0);
        r.readDone.set();
    }
    return 0;
}

void BluefishSingleInputSrc::startVideoRead(TessarayVideoFrameBuffer& buffer)
{
    m_request.buffer = &buffer;
    m_request.requestedBytes = frameBytes();
    m_request.transferredBytes = 0;
    m_request.readRequest.set();
}

void BluefishSingleInputSrc::finishVideoRead(TessarayVideoFrameBuffer& buffer)
{
    m_request.readDone.wait(TSY_INFINITE);
    m_request.buffer = nullptr;
    // The card buffer may be larger than the picture; the picture is what the frame carries.
    buffer.setUsedLength(std::min<uint64_t>(m_request.transferredBytes, buffer.size()));
}
