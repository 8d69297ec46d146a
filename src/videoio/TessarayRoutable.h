#pragma once
// The second base of every input source and output streamer: a routing identifier and whether
// the endpoint may be routed. The routing page sets both before the endpoints run; readers on
// other threads only read them.

#include <cstdint>

class TessarayRoutable {
public:
    TessarayRoutable() = default;
    virtual ~TessarayRoutable() = default;
    TessarayRoutable(const TessarayRoutable&) = delete;
    TessarayRoutable& operator=(const TessarayRoutable&) = delete;

    virtual void setRoutingId(int32_t id) { m_routingId = id; }
    virtual int32_t routingId() const { return m_routingId; }
    virtual void setRoutable(bool routable) { m_routable = routable; }
    virtual bool isRoutable() const { return m_routable; }

private:
    int32_t m_routingId = 0;
    bool m_routable = true;
};
