/*
 * Passes the source interface down to an implementation object that holds the state and the
 * capture thread. Calls also travel the other way: the implementation keeps a reference to this
 * object and calls its virtual hooks. The geometry getters return the configured mode's values
 * unless a derived class overrides them.
 */
#include "input/BluefishBaseInputSrc.h"

#include "input/BluefishBaseInputSrcImpl.h"

#include "buffers/TessarayVideoFrameBuffer.h"

// The implementation receives this object before the derived part exists, so its constructor must
// not call the hooks, some of which are still pure virtual.
BluefishBaseInputSrc::BluefishBaseInputSrc(uint64_t deviceIndex, int32_t channelIndex,
                                           std::vector<BluefishChannelConfig> channels,
                                           std::shared_ptr<TessarayAllocator> videoAllocator,
                                           std::shared_ptr<TessarayAllocator> audioAllocator, bool fifoCapture)
    : TessarayInputSrc(deviceIndex, channelIndex)
    , m_impl(std::make_unique<BluefishBaseInputSrcImpl>(*this, std::move(channels), std::move(videoAllocator),
                                                        std::move(audioAllocator), fifoCapture))
{
}

// Defaulted here because deleting the implementation needs its complete type, which the header
// only declares.
BluefishBaseInputSrc::~BluefishBaseInputSrc() = default;

int32_t BluefishBaseInputSrc::open(const TessarayInputSrcSettings& settings, TessarayInputSink* sink)
{
    return m_impl->open(settings, sink);
}

int32_t BluefishBaseInputSrc::close()
{
    return m_impl->close();
}

int32_t BluefishBaseInputSrc::start()
{
    return m_impl->start();
}

int32_t BluefishBaseInputSrc::stop()
{
    return m_impl->stop();
}

bool BluefishBaseInputSrc::isStreaming() const
{
    return m_impl->isStreaming();
}

bool BluefishBaseInputSrc::isStarted() const
{
    return m_impl->isStarted();
}

bool BluefishBaseInputSrc::isOpen() const
{
    return m_impl->isOpen();
}

bool BluefishBaseInputSrc::isGenlocked() const
{
    return m_impl->isGenlocked();
}

bool BluefishBaseInputSrc::isDropFrame() const
{
    return m_impl->isDropFrame();
}

const TessarayInputSrcSettings* BluefishBaseInputSrc::settings() const
{
    return &m_impl->settings();
}

bool BluefishBaseInputSrc::getDetectedFormat(DetectedFormat& format) const
{
    return m_impl->detectedFormat(format);
}

const std::vector<BluefishChannelConfig>& BluefishBaseInputSrc::channels() const
{
    return m_impl->channels();
}

std::shared_ptr<TessarayVideoFrameBuffer> BluefishBaseInputSrc::allocVideoBuffer()
{
    // The sizes come through the virtual getters, so a derived class with fixed geometry gets
    // matching buffers without overriding this method.
    return m_impl->allocVideoBuffer(frameLines(), lineBytes(), frameBytes());
}

uint32_t BluefishBaseInputSrc::frameLines() const
{
    return m_impl->frameLines();
}

uint32_t BluefishBaseInputSrc::linePixels() const
{
    return m_impl->linePixels();
}

uint32_t BluefishBaseInputSrc::lineBytes() const
{
    return m_impl->lineBytes();
}

uint32_t BluefishBaseInputSrc::frameBytes() const
{
    return m_impl->frameBytes();
}

const std::shared_ptr<TessarayAllocator>& BluefishBaseInputSrc::videoAllocator() const
{
    return m_impl->videoAllocator();
}

const std::shared_ptr<TessarayAllocator>& BluefishBaseInputSrc::audioAllocator() const
{
    return m_impl->audioAllocator();
}

void BluefishBaseInputSrc::startChannelRead(uint32_t index, void* destination, uint32_t bytes)
{
    // The destination must stay valid until waitChannelRead has returned for the same index, since
    // the transfer goes on after this call.
    m_impl->startChannelRead(index, destination, bytes);
}

uint32_t BluefishBaseInputSrc::waitChannelRead(uint32_t index)
{
    return m_impl->waitChannelRead(index);
}
