/*
 * Collects routes between begin and commit, then rewrites the selection of each listener from
 * them. Listeners are plain pointers that must be removed before they are destroyed.
 */
#include "videoio/SoftRoutingEngine.h"

#include "base/TessarayDbg.h"
#include "videoio/CompositeOutputStreamer.h"
#include "videoio/RouteConnectors.h"

#include <algorithm>

void SoftRoutingEngine::begin()
{
    if (!m_routingInProgress) {
        m_beginCount = 0;
        m_routes.clear();
        m_routingInProgress = true;
    }
    ++m_beginCount;
}

void SoftRoutingEngine::commitWhenAllBegun()
{
    // Needs exact equality, so the number of begins in a round has to match the number of
    // listeners.
    if (m_beginCount == m_listeners.size()) {
        commit();
        m_beginCount = 0;
    }
}

void SoftRoutingEngine::addRoute(int32_t channel, int32_t source, int32_t destination)
{
    if (isInputConnector(source))
        return;
    TSY_LOG("SoftRoutingEngine: channel: %d from: %s to %s", channel, connectorName(source),
            connectorName(destination));
    // A multimap keeps several destinations for one source, which is how one output feeds several
    // channels.
    m_routes.emplace(source, destination);
}

void SoftRoutingEngine::commit()
{
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        CompositeOutputStreamer* listener = m_listeners[i];
        const int32_t own = i < size_t(kConnectorsPerGroup) ? kFirstOutputConnector + int32_t(i) : 0;
        // Clears the ids of the previous round; a listener without routes stays unmapped. For a
        // route 6 to 8, listener 0 has own = 6 and receives channel (8 - 1) % 5 = 2.
        listener->setMapped(false);
        const auto [first, last] = m_routes.equal_range(own);
        for (auto it = first; it != last; ++it) {
            const int32_t channel = connectorChannel(it->second);
            TSY_LOG("SoftRoutingEngine: Routing channel: %d to %s", channel, connectorName(own));
            // Must come before setMapped(true), which refuses an empty selection.
            listener->addCurrent(uint64_t(channel));
            listener->setMapped(true);
        }
    }
    m_routes.clear();
    m_routingInProgress = false;
}

void SoftRoutingEngine::addListener(CompositeOutputStreamer* listener)
{
    if (listener && !hasListener(listener))
        m_listeners.push_back(listener);
}

void SoftRoutingEngine::removeListener(CompositeOutputStreamer* listener)
{
    std::erase(m_listeners, listener);
}

bool SoftRoutingEngine::hasListener(const CompositeOutputStreamer* listener) const
{
    return std::ranges::find(m_listeners, listener) != m_listeners.end();
}

SoftRoutingEngine& softRoutingEngine()
{
    static SoftRoutingEngine engine;
    return engine;
}
