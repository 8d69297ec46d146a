#pragma once
// The process-wide state of soft routing: the routes of every soft-routed device collected
// during one routing round, and the composite outputs of the channels in registration order
// (listener i stands for channel i, whose own output is connector "output_a" + i). A commit
// tells each composite which devices' outputs it sends to. Not locked: routing runs on the
// interface thread with the outputs stopped.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CompositeOutputStreamer;

class SoftRoutingEngine {
public:
    // A device begins: the first begin of a round empties the routes; every begin is counted.
    void begin();
    // Ignores routes from input connectors; logs and keeps the others.
    void addRoute(int32_t channel, int32_t source, int32_t destination);
    // A device commits: once every listener's device has begun, the round is committed.
    void commitWhenAllBegun();
    // Maps every listener to the channels routed from its own output connector, then empties
    // the routes and ends the round.
    void commit();

    void addListener(CompositeOutputStreamer* listener);
    // A composite leaves the list when its router is destroyed, so no commit reaches it.
    void removeListener(CompositeOutputStreamer* listener);
    bool hasListener(const CompositeOutputStreamer* listener) const;
    size_t listenerCount() const { return m_listeners.size(); }

    bool routingInProgress() const { return m_routingInProgress; }
    const std::multimap<int32_t, int32_t>& routes() const { return m_routes; }

private:
    bool m_routingInProgress = false;
    size_t m_beginCount = 0;
    std::multimap<int32_t, int32_t> m_routes; // source -> destination connector
    std::vector<CompositeOutputStreamer*> m_listeners;
};

SoftRoutingEngine& softRoutingEngine();
