#pragma once
// One device's table of possible routes, each with an enabled flag, plus a backup copy (taken
// when the routing page opens, restored on cancel) and a default copy (restored on reset). The
// routing page edits the current routes and applies them through the device's routing
// implementation. Not locked: the page works on the interface thread with the inputs and
// outputs stopped.

#include "videoio/TessarayRoutingImpl.h"

#include <map>
#include <memory>

class TessarayOutputStreamer;

// Source connector -> target; entries of one source keep the order they were added in, and
// the same pair may occur more than once.
using RouteTable = std::multimap<int32_t, RouteTarget>;

class TessarayRouter {
public:
    // `routingImpl` is the device's, not owned.
    explicit TessarayRouter(TessarayRoutingImpl* routingImpl);
    virtual ~TessarayRouter();
    TessarayRouter(const TessarayRouter&) = delete;
    TessarayRouter& operator=(const TessarayRouter&) = delete;

    void addRoute(int32_t source, int32_t destination, bool enabled);
    // Sets the flag of the first entry of the pair that is enabled, else of the first that is
    // disabled; a pair without an entry changes nothing.
    void setRoute(int32_t source, int32_t destination, bool enabled);
    // Disables every entry to `destination`.
    void clearRoutesTo(int32_t destination);
    int32_t countRoutesTo(int32_t destination) const;
    bool hasRoute(int32_t source, int32_t destination) const;

    void saveBackup() { m_backup = m_current; }
    void restoreBackup() { m_current = m_backup; }
    void saveDefaults() { m_defaults = m_current; }
    void restoreDefaults() { m_current = m_defaults; }

    // Hands every current entry (disabled ones too) to the routing implementation between
    // begin and commit. False, with nothing handed over, without an implementation, for a
    // device that does not support routing, or with no routes.
    virtual bool apply();
    // Soft routing only: attaches the streamer to the device's composite output, made and
    // registered on first use. False for other routing kinds.
    bool attachOutput(TessarayOutputStreamer* streamer);

    const RouteTable& routes() const { return m_current; }
    // 0 without a routing implementation.
    int32_t kind() const;
    // -1 without a routing implementation.
    int64_t deviceIndex() const;
    int32_t inputCount() const;
    int32_t outputCount() const;
    CompositeOutputStreamer* compositeOutput() const { return m_composite.get(); }

private:
    RouteTable m_current;
    RouteTable m_backup;
    RouteTable m_defaults;
    TessarayRoutingImpl* m_routingImpl;
    std::unique_ptr<CompositeOutputStreamer> m_composite;
};
