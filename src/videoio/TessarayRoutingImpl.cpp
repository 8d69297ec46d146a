/*
 * Forwards a device's routing round to the process-wide soft routing engine, which waits for every
 * registered device to begin before it commits.
 */
#include "videoio/TessarayRoutingImpl.h"

#include "videoio/SoftRoutingEngine.h"
#include "videoio/TessarayVideoIODevice.h"

TessarayRoutingImpl::TessarayRoutingImpl(TessarayVideoIODevice* device, int32_t kind) : m_device(device), m_kind(kind)
{
}

TessaraySoftRoutingImpl::TessaraySoftRoutingImpl(TessarayVideoIODevice* device)
    : TessarayRoutingImpl(device, kSoftRouting)
{
}

void TessaraySoftRoutingImpl::beginRouting()
{
    softRoutingEngine().begin();
}

void TessaraySoftRoutingImpl::route(int32_t source, const RouteTarget& target)
{
    // Disabled entries end here: the router hands over its whole table, but the engine, emptied at
    // the round's first begin, must learn only the enabled routes.
    if (device()->supportsRouting() && target.enabled)
        softRoutingEngine().addRoute(int32_t(device()->deviceIndex()), source, target.destination);
}

void TessaraySoftRoutingImpl::commitRouting()
{
    softRoutingEngine().commitWhenAllBegun();
}

void TessaraySoftRoutingImpl::setListener(CompositeOutputStreamer* listener)
{
    TessarayRoutingImpl::setListener(listener);
    softRoutingEngine().addListener(listener);
}
