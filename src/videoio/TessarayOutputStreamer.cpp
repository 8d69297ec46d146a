/*
 * Holds the state common to the output streamers: identity, settings record, callback and open
 * flag. These defaults touch no device and always return 0; the actual playing is left to derived
 * classes.
 */
#include "videoio/TessarayOutputStreamer.h"

TessarayOutputStreamer::TessarayOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t vendor,
                                               int32_t model)
    : m_deviceIndex(deviceIndex), m_channelIndex(channelIndex), m_vendor(vendor), m_model(model)
{
}

TessarayOutputStreamer::~TessarayOutputStreamer() = default;

int32_t TessarayOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                     TessarayOutputStreamerCallback* callback)
{
    m_settings = settings;
    m_callback = callback;
    m_open = true;
    return 0;
}

bool TessarayOutputStreamer::isOpen() const
{
    return m_open;
}

// The settings record survives the close, so getSettings still answers with the last one.
int32_t TessarayOutputStreamer::close()
{
    m_open = false;
    m_callback = nullptr;
    return 0;
}

int32_t TessarayOutputStreamer::setValue(uint64_t value)
{
    m_value = value;
    return 0;
}

// Points at the member itself: the next open overwrites the record in place under whoever holds
// it.
const TessarayOutputStreamerSettings* TessarayOutputStreamer::getSettings()
{
    return &m_settings;
}

uint64_t TessarayOutputStreamer::getDeviceIndex()
{
    return m_deviceIndex;
}

uint64_t TessarayOutputStreamer::getChannelIndex()
{
    return m_channelIndex;
}
