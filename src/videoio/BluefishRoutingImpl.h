#pragma once
// The card crosspoint form of routing for a Bluefish444 device: it joins the card's SDI inputs
// to its SDI outputs and switches outputs between their channel and black. The device does
// not support routing, so its router never applies a table; the object still lives with the
// device, holding a card object attached to the device's card.

#include "videoio/BluefishCardProperty.h"
#include "videoio/TessarayRoutingImpl.h"

namespace bluefish444 {

class RoutingImpl final : public TessarayRoutingImpl {
public:
    // `device` owns this object; `cardIndex` is its card (from 1). The attach is not checked.
    RoutingImpl(TessarayVideoIODevice* device, int32_t cardIndex);
    ~RoutingImpl() override;

    // Joins input i to output i for every output, marks every endpoint with routing id 1.
    void beginRouting() override;
    // Joins `source` to an enabled target's connector; only while the device supports routing.
    void route(int32_t source, const RouteTarget& target) override;
    // Makes the first two inputs and outputs routable as the routes asked, shows black on an
    // output without a route.
    void commitRouting() override;

private:
    void crossConnect(int32_t source, int32_t destination);
    void applyOutput(int32_t n, bool enabled);

    int32_t m_cardIndex;
    BluefishSdk m_sdk;
    bool m_pendingOutput0 = false;
    bool m_pendingOutput1 = false;
};

} // namespace bluefish444
