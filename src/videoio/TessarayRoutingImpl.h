#pragma once
// How a router applies its routes: begin, one call per route, commit. The card crosspoint
// form drives a card's routing hardware; the soft form hands the routes to the process-wide
// soft routing engine, which tells each channel's composite output where to send its frames.
// None of this locks: the routing page calls it on the interface thread with the inputs and
// outputs stopped.

#include <cstdint>

class CompositeOutputStreamer;
class TessarayVideoIODevice;

struct RouteTarget {
    int32_t destination = 0;
    bool enabled = false;
};

constexpr int32_t kCardRouting = 1;
constexpr int32_t kSoftRouting = 2;

class TessarayRoutingImpl {
public:
    // `device` is not owned; it owns this object.
    TessarayRoutingImpl(TessarayVideoIODevice* device, int32_t kind);
    virtual ~TessarayRoutingImpl() = default;
    TessarayRoutingImpl(const TessarayRoutingImpl&) = delete;
    TessarayRoutingImpl& operator=(const TessarayRoutingImpl&) = delete;

    virtual void beginRouting() = 0;
    virtual void route(int32_t source, const RouteTarget& target) = 0;
    virtual void commitRouting() = 0;
    virtual void setListener(CompositeOutputStreamer* listener) { m_listener = listener; }

    TessarayVideoIODevice* device() const { return m_device; }
    CompositeOutputStreamer* listener() const { return m_listener; }
    int32_t kind() const { return m_kind; }

private:
    TessarayVideoIODevice* m_device;
    CompositeOutputStreamer* m_listener = nullptr;
    int32_t m_kind;
};

// Soft routing of a device that has one channel (a DeckLink device).
class TessaraySoftRoutingImpl final : public TessarayRoutingImpl {
public:
    explicit TessaraySoftRoutingImpl(TessarayVideoIODevice* device);

    // The first begin of a round empties the engine; every device counts itself in.
    void beginRouting() override;
    // Enabled targets go to the engine when the device supports routing.
    void route(int32_t source, const RouteTarget& target) override;
    // Commits the engine once every registered device has begun.
    void commitRouting() override;
    // Registers the listener with the engine (once).
    void setListener(CompositeOutputStreamer* listener) override;
};
