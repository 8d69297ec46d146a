/*
 * Joins two lists on demand: the attached streamers and the current ids, an id selecting the
 * streamer whose getDeviceIndex() equals it. Calls meant for the whole selection go through
 * forEachCurrent, while queries with a single answer go to the streamer at position 0, so the
 * order of the current ids decides who answers. Mapped implies at least one current id, and the
 * selection methods keep that rule. The streamers are held as plain pointers and not owned, so
 * each must outlive its attachment.
 */
#include "videoio/CompositeOutputStreamer.h"

#include "base/TessarayDbg.h"

#include <algorithm>

namespace {

constexpr uint64_t kNoIndex = ~uint64_t{0};

} // namespace

// The first id is selected before any streamer is attached, so position 0 gives null until a
// streamer with that device index arrives.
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

TessarayOutputStreamer* CompositeOutputStreamer::streamerAt(size_t i) const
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
    std::lock_guard lock(m_mutex);
    return m_mapped && !m_currents.empty() ? m_currents.front() : kNoIndex;
}

bool CompositeOutputStreamer::isCurrent(uint64_t id) const
{
    std::lock_guard lock(m_mutex);
    return holdsCurrent(id);
}

// Does not map the composite: after setMapped(false), ids are added first and setMapped(true)
// follows. A repeated id is dropped, otherwise its streamer would receive each frame twice.
void CompositeOutputStreamer::addCurrent(uint64_t id)
{
    std::lock_guard lock(m_mutex);
    if (!holdsCurrent(id))
        m_currents.push_back(id);
}

void CompositeOutputStreamer::removeCurrent(uint64_t id)
{
    std::lock_guard lock(m_mutex);
    // The other ids keep their order, so removing the first one makes the next the streamer that
    // answers the single-answer queries.
    std::erase(m_currents, id);
    if (m_currents.empty())
        m_mapped = false;
}

void CompositeOutputStreamer::setMapped(bool mapped)
{
    std::lock_guard lock(m_mutex);
    if (mapped && m_currents.empty()) {
        TSY_LOG("CompositeOutput[%d]: cannot map an output without a current channel", int(m_index));
        return;
    }
    m_mapped = mapped;
    if (!mapped)
        m_currents.clear();
}

bool CompositeOutputStreamer::isMapped() const
{
    std::lock_guard lock(m_mutex);
    return m_mapped;
}

size_t CompositeOutputStreamer::currentCount() const
{
    std::lock_guard lock(m_mutex);
    return m_currents.size();
}

bool CompositeOutputStreamer::holdsCurrent(uint64_t id) const
{
    return std::ranges::find(m_currents, id) != m_currents.end();
}

// With current ids {2, 0}, position 0 gives the streamer of device 2, whatever the order of
// attachment; if two attached streamers report the same index, the earlier one is found.
// getDeviceIndex() runs here under the mutex, which is not recursive, so an attached streamer must
// not answer it by calling this composite.
TessarayOutputStreamer* CompositeOutputStreamer::findStreamer(size_t i) const
{
    if (i >= m_currents.size())
        return nullptr;
    const auto it = std::ranges::find_if(m_streamers, [id = m_currents[i]](TessarayOutputStreamer* s) {
        return s->getDeviceIndex() == id;
    });
    return it == m_streamers.end() ? nullptr : *it;
}

// An id without an attached streamer is skipped, so a mapped composite that finds none returns 0,
// not -1. With results 0, 5 from the first two streamers, 5 is returned and a third is not called;
// nothing is undone on the first.
template <typename Call>
int32_t CompositeOutputStreamer::forEachCurrent(Call call)
{
    // A copy of the selection, so a call that changes the lists cannot disturb the loop that is
    // running.
    std::vector<TessarayOutputStreamer*> currents;
    {
        std::lock_guard lock(m_mutex);
        if (!m_mapped)
            return -1;
        for (size_t i = 0; i < m_currents.size(); ++i) {
            if (TessarayOutputStreamer* streamer = findStreamer(i))
                currents.push_back(streamer);
        }
    }
    for (TessarayOutputStreamer* streamer : currents) {
        if (const int32_t result = call(*streamer))
            return result;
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
    // The pointer is copied for each call, not moved, because the next streamer needs it too; all
    // of them share one frame object.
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
    TessarayOutputStreamer* first = streamerAt(0);
    return first && first->isRunning();
}

bool CompositeOutputStreamer::tellsAiredFrames() const
{
    // Unlike the forwarded calls, this one asks the streamers while holding the mutex, so their
    // answer must not come back into this composite.
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; m_mapped && i < m_currents.size(); ++i) {
        if (const TessarayOutputStreamer* streamer = findStreamer(i); streamer && streamer->tellsAiredFrames())
            return true;
    }
    return false;
}

// Only the first current streamer lends. The mutex is released during its call and taken again to
// record the loan, and the assignment replaces an older entry for the same address.
TessarayVideoFrameBuffer* CompositeOutputStreamer::allocVideoFrame()
{
    TessarayOutputStreamer* first = streamerAt(0);
    TessarayVideoFrameBuffer* frame = first ? first->allocVideoFrame() : nullptr;
    if (frame) {
        std::lock_guard lock(m_mutex);
        m_lenders[frame] = first;
    }
    return frame;
}

void CompositeOutputStreamer::freeVideoFrame(TessarayVideoFrameBuffer* frame)
{
    TessarayOutputStreamer* lender = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_lenders.find(frame); it != m_lenders.end()) {
            lender = it->second;
            // The entry goes before the frame is handed back: once returned, the lender may lend
            // the same address again, and a later erase would drop the record of that new loan. A
            // second free of one frame finds no entry and only logs.
            m_lenders.erase(it);
        }
    }
    if (lender)
        lender->freeVideoFrame(frame);
    else
        TSY_LOG("CompositeOutput[%d]: a video frame that no streamer of this output lent is not given back", int(m_index));
}

const TessarayOutputStreamerSettings* CompositeOutputStreamer::getSettings()
{
    TessarayOutputStreamer* first = streamerAt(0);
    // Without a first streamer the answer comes from the base class's own settings.
    return first ? first->getSettings() : TessarayOutputStreamer::getSettings();
}

// This is the index of the streamer routed here, not m_index, so it can change with the routing.
uint64_t CompositeOutputStreamer::getDeviceIndex()
{
    TessarayOutputStreamer* first = streamerAt(0);
    return first ? first->getDeviceIndex() : kNoIndex;
}

uint64_t CompositeOutputStreamer::getChannelIndex()
{
    TessarayOutputStreamer* first = streamerAt(0);
    return first ? first->getChannelIndex() : kNoIndex;
}

void CompositeOutputStreamer::setRoutingId(int32_t id)
{
    // Without a first streamer the id is dropped, not kept for a later one.
    if (TessarayOutputStreamer* first = streamerAt(0))
        first->setRoutingId(id);
}

int32_t CompositeOutputStreamer::routingId() const
{
    TessarayOutputStreamer* first = streamerAt(0);
    return first ? first->routingId() : 0;
}

void CompositeOutputStreamer::setRoutable(bool routable)
{
    forEachCurrent([routable](TessarayOutputStreamer& s) {
        s.setRoutable(routable);
        // Always zero, so the loop reaches every current streamer; isRoutable then asks just the
        // first.
        return 0;
    });
}

bool CompositeOutputStreamer::isRoutable() const
{
    TessarayOutputStreamer* first = streamerAt(0);
    return first && first->isRoutable();
}
