/*
 * Keeps one device's possible routes in a table keyed by source and flips their enabled flags
 * rather than erasing entries, so a route switched off can be switched on again. Edits touch only
 * the table; the routing implementation learns of them when apply replays the whole table between
 * begin and commit. For soft routing, attachOutput also makes a composite output on first use and
 * registers it as the implementation's listener.
 */
#include "videoio/TessarayRouter.h"

#include "videoio/CompositeOutputStreamer.h"
#include "videoio/SoftRoutingEngine.h"
#include "videoio/TessarayVideoIODevice.h"

TessarayRouter::TessarayRouter(TessarayRoutingImpl* routingImpl) : m_routingImpl(routingImpl) {}

TessarayRouter::~TessarayRouter()
{
    // The engine must drop its listener while the composite still exists. This goes straight to
    // the engine because the owning device destroys m_routingImpl before the router.
    if (m_composite)
        softRoutingEngine().removeListener(m_composite.get());
}

void TessarayRouter::addRoute(int32_t source, int32_t destination, bool enabled)
{
    m_current.emplace(source, RouteTarget{destination, enabled});
}

void TessarayRouter::setRoute(int32_t source, int32_t destination, bool enabled)
{
    const auto [first, last] = m_current.equal_range(source);
    RouteTarget* disabled = nullptr;
    // Take two entries 1 to 2, the first disabled and the second enabled. Switching the pair off
    // clears the second; switching it on again then sets the first, since both are disabled and
    // the earlier one wins.
    for (auto it = first; it != last; ++it) {
        if (it->second.destination != destination)
            continue;
        if (it->second.enabled) {
            it->second.enabled = enabled;
            return;
        }
        if (!disabled)
            disabled = &it->second;
    }
    if (disabled)
        disabled->enabled = enabled;
}

void TessarayRouter::clearRoutesTo(int32_t destination)
{
    for (auto& [source, target] : m_current) {
        if (target.destination == destination)
            target.enabled = false;
    }
}

int32_t TessarayRouter::countRoutesTo(int32_t destination) const
{
    int32_t count = 0;
    // Duplicate enabled entries of one pair count separately.
    for (const auto& [source, target] : m_current)
        count += target.destination == destination && target.enabled;
    return count;
}

bool TessarayRouter::hasRoute(int32_t source, int32_t destination) const
{
    const auto [first, last] = m_current.equal_range(source);
    for (auto it = first; it != last; ++it) {
        if (it->second.destination == destination && it->second.enabled)
            return true;
    }
    return false;
}

bool TessarayRouter::apply()
{
    if (!m_routingImpl || !m_routingImpl->device()->supportsRouting() || m_current.empty())
        return false;
    m_routingImpl->beginRouting();
    for (const auto& [source, target] : m_current)
        m_routingImpl->route(source, target);
    m_routingImpl->commitRouting();
    return true;
}

bool TessarayRouter::attachOutput(TessarayOutputStreamer* streamer)
{
    if (!m_routingImpl || m_routingImpl->kind() != kSoftRouting)
        return false;
    if (!m_composite) {
        const uint64_t index = m_routingImpl->device()->deviceIndex();
        m_composite = std::make_unique<CompositeOutputStreamer>(index, index);
        m_routingImpl->setListener(m_composite.get());
    }
    return m_composite->attach(streamer);
}

int32_t TessarayRouter::kind() const
{
    // 0 matches neither kCardRouting (1) nor kSoftRouting (2).
    return m_routingImpl ? m_routingImpl->kind() : 0;
}

int64_t TessarayRouter::deviceIndex() const
{
    return m_routingImpl ? int64_t(m_routingImpl->device()->deviceIndex()) : -1;
}

int32_t TessarayRouter::inputCount() const
{
    return m_routingImpl ? int32_t(m_routingImpl->device()->inputs().size()) : 0;
}

int32_t TessarayRouter::outputCount() const
{
    return m_routingImpl ? int32_t(m_routingImpl->device()->outputs().size()) : 0;
}
