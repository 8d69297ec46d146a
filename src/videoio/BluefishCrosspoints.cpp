/*
 * Builds crosspoint words and passes them to the card property layer, for writes and for queries
 * alike. Only the plain setter takes the link type from its caller; the logged setter, the query
 * and the default connections use a single link.
 */
#include "videoio/BluefishCrosspoints.h"

#include "base/TessarayDbg.h"
#include "videoio/BluefishCardProperty.h"
#include "videoio/BluefishConversions.h"
#include "videoio/BluefishNames.h"

void setBluefishCrosspoint(BlueVelvet4* sdk, uint32_t source, uint32_t destination, uint32_t link)
{
    setBluefishCardProperty(sdk, kBluefishCrosspointProperty, bluefishCrosspointWord(source, destination, link));
}

void setBluefishCrosspointLogged(BlueVelvet4* sdk, uint32_t source, uint32_t destination)
{
    TSY_LOG("BluefishroutingImpl: EPOCH_SET_ROUTING src=%s dest=%s link=%s",
            getBluefishRoutingElementName(source).c_str(), getBluefishRoutingElementName(destination).c_str(),
            getBluefishLinkName(BluefishLink::Single).c_str());
    setBluefishCrosspoint(sdk, source, destination, BluefishLink::Single);
}

uint32_t queryBluefishCrosspointSource(BlueVelvet4* sdk, uint32_t destination)
{
    // A query uses the same word layout as a write with the source byte left 0, so destination 9
    // puts 0x09 in bits 8-15; the mask below keeps the low byte of the reply as the source.
    const uint32_t query = bluefishCrosspointWord(0, destination, BluefishLink::Single);
    return queryBluefishCardProperty(sdk, kBluefishCrosspointProperty, query) & 0xFF;
}

void setDefaultBluefishCrosspoints(BlueVelvet4* sdk, int32_t cardMode)
{
    int32_t outputs = 0;
    switch (cardMode) {
    case 1:
        outputs = 2;
        break;
    case 2:
        outputs = 3;
        break;
    case 3:
        outputs = 4;
        break;
    default:
        return;
    }
    // Card mode 2 joins channels 0, 1 and 2; outputs beyond the count are not written.
    for (int32_t n = 0; n < outputs; ++n)
        setBluefishCrosspoint(sdk, getBluefishOutputMemElement(n), getBluefishSdiOutputElement(n), BluefishLink::Single);
}
