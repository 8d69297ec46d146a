#include "videoio/CompositeOutputStreamer.h"

#include "base/TessarayDbg.h"

#include <algorithm>

namespace {

constexpr uint64_t kNoIndex = ~uint64_t{0};

} // namespace

CompositeOutputStreamer::CompositeOutputStreamer(uint64_t index, uint64_t firstCurrentId)
    : TessarayOutputStreamer(index, firstCurrentId, 0, 0), m_index(index), m_currents{firstCurrentId}
{
}

bool CompositeOutputStreamer::attach(TessarayOutputStreamer* streamer)
{
    std::lock_guard lock(m_mutex);
    if (!streamer || std::ranges::find(m_streamers, streamer) != m_streamers.end())
        return false;
    m_streamers.push_back(streamer);
    TSY_LOG("CompositeOutput[%d]: output streamer [%d:%d] has been attached", int(m_index),
            int(streamer->getDeviceIndex()), int(streamer->getChannelIndex()));
    return true;
}

bool CompositeOutputStreamer::detach(TessarayOutputStreamer* streamer)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::ranges::find(m_streamers, streamer);
    if (!streamer || it == m_streamers.end())
        return false;
    m_streamers.erase(it);
    TSY_LOG("CompositeOutput[%d]: output streamer [%d:%d] has been detached", int(m_index),
            int(streamer->getDeviceIndex()), int(streamer->getChannelIndex()));
    return true;
}

TessarayOutputStreamer* CompositeOutputStreamer::streamerAt(size_t i)
{
    std::lock_guard lock(m_mutex);
    return m_mapped ? findStreamer(i) : nullptr;
}

size_t CompositeOutputStreamer::streamerCount()
{
    std::lock_guard lock(m_mutex);
    return m_streamers.size();
}

uint64_t CompositeOutputStreamer::currentId() const
{
    return m_mapped && !m_currents.empty() ? m_currents.front() : kNoIndex;
}

bool CompositeOutputStreamer::isCurrent(uint64_t id) const
{
    return std::ranges::find(m_currents, id) != m_currents.end();
}

void CompositeOutputStreamer::addCurrent(uint64_t id)
{
    if (!isCurrent(id))
        m_currents.push_back(id);
}

void CompositeOutputStreamer::removeCurrent(uint64_t id)
{
    std::erase(m_currents, id);
    if (m_currents.empty())
        m_mapped = false;
}

void CompositeOutputStreamer::setMapped(bool mapped)
{
    if (mapped && m_currents.empty()) {
        TSY_LOG("CompositeOutput[%d]: cannot map an output without a current channel", int(m_index));
        return;
    }
    m_mapped = mapped;
    if (!mapped)
        m_currents.clear();
}

TessarayOutputStreamer* CompositeOutputStreamer::findStreamer(size_t i) const
{
    if (i >= m_currents.size())
        return nullptr;
    const auto it = std::ranges::find_if(m_streamers, [id = m_currents[i]](TessarayOutputStreamer* s) {
        return s->getDeviceIndex() == id;
    });
    return it == m_streamers.end() ? nullptr : *it;
}

template <typename Call>
int32_t CompositeOutputStreamer::forEachCurrent(Call call)
{
    std::lock_guard lock(m_mutex);
    if (!m_mapped)
        return -1;
    for (size_t i = 0; i < m_currents.size(); ++i) {
        if (TessarayOutputStreamer* streamer = findStreamer(i)) {
            if (const int32_t result = call(*streamer))
                return result;
        }
    }
    return 0;
}

int32_t CompositeOutputStreamer::open(const TessarayOutputStreamerSettings& settings,
                                      TessarayOutputStreamerCallback* callback)
{
    TSY_LOG("CompositeOutput[%d]: open", int(m_index));
    return forEachCurrent([&](TessarayOutputStreamer& s) { return s.open(settings, callback); });
}

int32_t CompositeOutputStreamer::close()
{
    TSY_LOG("CompositeOutput[%d]: close", int(m_index));
    return forEachCurrent([](TessarayOutputStreamer& s) { return s.close(); });
}

int32_t CompositeOutputStreamer::sendFrame(std::shared_ptr<TessarayFrame> frame)
{
    return forEachCurrent([&](TessarayOutputStreamer& s) { return s.sendFrame(frame); });
}

int32_t CompositeOutputStreamer::flush()
{
    return forEachCurrent([](TessarayOutputStreamer& s) { return s.flush(); });
}

int32_t CompositeOutputStreamer::run()
{
    TSY_LOG("CompositeOutput[%d]: run", int(m_index));
    return forEachCurrent([](TessarayOutputStreamer& s) { return s.run(); });
}

int32_t CompositeOutputStreamer::stop()
{
    TSY_LOG("CompositeOutput[%d]: stop", int(m_index));
    return forEachCurrent([](TessarayOutputStreamer& s) { return s.stop(); });
}

bool CompositeOutputStreamer::isRunning()
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first && first->isRunning();
}

TessarayVideoFrameBuffer* CompositeOutputStreamer::allocVideoFrame()
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first ? first->allocVideoFrame() : nullptr;
}

void CompositeOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    std::lock_guard lock(m_mutex);
    if (TessarayOutputStreamer* first = firstCurrent())
        first->freeVideoFrame(frame);
    else
        TSY_LOG("CompositeOutput[%d]: no current output streamer to give a video frame back to", int(m_index));
}

const TessarayOutputStreamerSettings* CompositeOutputStreamer::getSettings()
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first ? first->getSettings() : TessarayOutputStreamer::getSettings();
}

uint64_t CompositeOutputStreamer::getDeviceIndex()
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first ? first->getDeviceIndex() : kNoIndex;
}

uint64_t CompositeOutputStreamer::getChannelIndex()
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first ? first->getChannelIndex() : kNoIndex;
}

void CompositeOutputStreamer::setRoutingId(int32_t id)
{
    std::lock_guard lock(m_mutex);
    if (TessarayOutputStreamer* first = firstCurrent())
        first->setRoutingId(id);
}

int32_t CompositeOutputStreamer::routingId() const
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first ? first->routingId() : 0;
}

void CompositeOutputStreamer::setRoutable(bool routable)
{
    std::lock_guard lock(m_mutex);
    if (!m_mapped)
        return;
    for (size_t i = 0; i < m_currents.size(); ++i) {
        if (TessarayOutputStreamer* streamer = findStreamer(i))
            streamer->setRoutable(routable);
    }
}

bool CompositeOutputStreamer::isRoutable() const
{
    std::lock_guard lock(m_mutex);
    TessarayOutputStreamer* first = firstCurrent();
    return first && first->isRoutable();
}
