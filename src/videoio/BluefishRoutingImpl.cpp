/*
 * Carries out a routing round in three steps: beginRouting writes a default connection for each
 * output and clears the pending flags, route writes connections and records which of the first two
 * outputs were asked for, and commitRouting applies those flags. Connections are written as soon
 * as route is called; only the routable flags and the black generator wait for the commit.
 * Crosspoint work uses the card object held by the instance, while applyOutput opens its own each
 * time.
 */
#include "videoio/BluefishRoutingImpl.h"

#include "base/TessarayDbg.h"
#include "sdk/bluefish/BlueVelvet.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishCrosspoints.h"
#include "videoio/RouteConnectors.h"
#include "videoio/TessarayVideoIODevice.h"

namespace bluefish444 {

namespace {

constexpr uint32_t kDefaultOutputChannelProperty = 44;
constexpr uint32_t kBlackGeneratorProperty = 41;

// Our output connector (6 to 9) of an output memory element read back from the crosspoint.
int32_t outputConnectorOfMemElement(uint32_t element)
{
    for (int32_t n = 0; n < 4; ++n) {
        if (getBluefishOutputMemElement(n) == element)
            return kFirstOutputConnector + n;
    }
    return 0;
}

// The pointer is borrowed from the device's list; an index outside it gives null, so a device with
// a single output is handled.
template <typename Endpoint>
Endpoint* endpointAt(const std::vector<std::shared_ptr<Endpoint>>& endpoints, int32_t n)
{
    return n >= 0 && size_t(n) < endpoints.size() ? endpoints[size_t(n)].get() : nullptr;
}

} // namespace

RoutingImpl::RoutingImpl(TessarayVideoIODevice* device, int32_t cardIndex)
    : TessarayRoutingImpl(device, kCardRouting), m_cardIndex(cardIndex), m_sdk(makeBluefishSdk())
{
    if (m_sdk)
        m_sdk->Attach(m_cardIndex, 0);
}

RoutingImpl::~RoutingImpl()
{
    if (m_sdk)
        m_sdk->Detach();
}

void RoutingImpl::beginRouting()
{
    const int32_t outputs = int32_t(device()->outputs().size());
    for (int32_t i = 0; i < outputs; ++i) {
        const bool inRange = i < kConnectorsPerGroup;
        // Outputs past the connector group pass 0 for both ends.
        crossConnect(inRange ? kFirstInputConnector + i : 0, inRange ? kFirstOutputConnector + i : 0);
    }
    for (const auto& input : device()->inputs())
        input->setRoutingId(1);
    for (const auto& output : device()->outputs())
        output->setRoutingId(1);
    m_pendingOutput0 = false;
    m_pendingOutput1 = false;
}

void RoutingImpl::route(int32_t source, const RouteTarget& target)
{
    if (!device()->supportsRouting())
        return;
    // The source's channel must exist on the device: an input connector is checked against the
    // inputs, any other against the outputs.
    const size_t available = isInputConnector(source) ? device()->inputs().size() : device()->outputs().size();
    if (size_t(connectorChannel(source)) >= available)
        return;
    if (!target.enabled)
        return;
    // Only the first two outputs have a flag; a route to another destination does not affect the
    // commit.
    if (target.destination == kFirstOutputConnector)
        m_pendingOutput0 = true;
    else if (target.destination == kFirstOutputConnector + 1)
        m_pendingOutput1 = true;
    crossConnect(source, target.destination);
}

void RoutingImpl::crossConnect(int32_t source, int32_t destination)
{
    if (destination == kFirstOutputConnector + 2) {
        const uint32_t from = queryBluefishCrosspointSource(m_sdk.get(), getBluefishOutputMemElement(connectorChannel(source)));
        source = outputConnectorOfMemElement(from);
    }
    setBluefishCrosspointLogged(m_sdk.get(), getBluefishInputMemElement(connectorChannel(source)),
                                getBluefishSdiOutputElement(connectorChannel(destination)));
}

void RoutingImpl::commitRouting()
{
    const bool pending[] = {m_pendingOutput0, m_pendingOutput1};
    for (int32_t n = 0; n < 2; ++n) {
        TSY_LOG("Bluefish routing impl: set: %d to the %d. isInput: %d", n, int(pending[n]), 1);
        if (TessarayInputSrc* input = endpointAt(device()->inputs(), n)) {
            // One flag serves both input n and output n: a route to the second output makes both
            // second endpoints routable, and no route makes both unroutable.
            input->setRoutable(pending[n]);
            input->setRoutingId(1);
        }
        applyOutput(n, pending[n]);
    }
    m_pendingOutput0 = false;
    m_pendingOutput1 = false;
}

void RoutingImpl::applyOutput(int32_t n, bool enabled)
{
    TSY_LOG("Bluefish routing impl: set: %d to the %d. isInput: %d", n, int(enabled), 0);
    if (TessarayOutputStreamer* output = endpointAt(device()->outputs(), n)) {
        output->setRoutable(enabled);
        output->setRoutingId(1);
    }
    const BluefishSdk sdk = makeBluefishSdk();
    // The endpoint's flags are already set when the attach fails; only the card writes are
    // skipped.
    if (!sdk || sdk->Attach(m_cardIndex, 0) != 0) {
        TSY_LOG("Bluefish routing impl: failed to attach to the device: %d", m_cardIndex);
        return;
    }
    // The channel is written first, then the black generator: 0 for a routed output, 1 for one
    // without a route.
    setBluefishCardProperty(sdk.get(), kDefaultOutputChannelProperty, getBluefishOutputChannel(n));
    setBluefishCardProperty(sdk.get(), kBlackGeneratorProperty, enabled ? 0 : 1);
    sdk->Detach();
}

} // namespace bluefish444
