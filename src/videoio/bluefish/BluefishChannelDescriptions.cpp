/*
 * Builds the records that tell input sources and output streamers which card channel to use and
 * how the crosspoints connect it. The input variants start from the same channel identity and
 * differ in routes, audio routes and link set-up. Nothing here touches the card or checks n, so
 * callers must keep it within 0 to 3.
 */
#include "videoio/bluefish/BluefishChannelDescriptions.h"

#include "videoio/BluefishConversions.h"

namespace bluefish444 {

namespace {

// The output channel of the two-link 3G captures.
constexpr uint32_t kThreeGOutputChannel = 30;

// Sets only the card and the channel's own ids; crosspoints, audio routes and link set-up are left
// at their defaults for the caller to fill.
BluefishChannelConfig channelIdentity(uint32_t cardIndex, int32_t n)
{
    BluefishChannelConfig config;
    config.cardIndex = cardIndex;
    config.inputChannel = getBluefishInputChannel(n);
    config.outputChannel = getBluefishOutputChannel(n);
    config.channelId = getBluefishInputConnector(n);
    return config;
}

} // namespace

BluefishChannelConfig defaultInputChannel(uint32_t cardIndex, int32_t n)
{
    BluefishChannelConfig config = channelIdentity(cardIndex, n);
    config.crosspoints = {
        {getBluefishSdiInputElement(n), getBluefishInputMemElement(n), BluefishLink::Single},
        {getBluefishOutputMemElement(n), getBluefishSdiOutputElement(n), BluefishLink::Single},
    };
    return config;
}

// Both channel numbers advance together: (8, 4, 2) gives {0, 8, 4} and {0, 9, 5}. A count of 0
// gives an empty list.
std::vector<BluefishAudioRoute> bluefishAudioRoutes(uint32_t firstInput, uint32_t firstAes, uint32_t count)
{
    std::vector<BluefishAudioRoute> routes;
    for (uint32_t i = 0; i < count; ++i)
        routes.push_back({0, firstInput + i, firstAes + i});
    return routes;
}

BluefishChannelConfig dualLinkInputChannel(uint32_t cardIndex, uint32_t secondLinkSource, uint32_t secondLinkOutput,
                                           uint32_t dualLink)
{
    BluefishChannelConfig config = channelIdentity(cardIndex, 0);
    const uint32_t inputMem = getBluefishInputMemElement(0);
    const uint32_t outputMem = getBluefishOutputMemElement(0);
    // Both incoming links end in the same input memory and both outgoing links start from the same
    // output memory; only the link tag tells the two halves apart.
    config.crosspoints = {
        {getBluefishSdiInputElement(0), inputMem, BluefishLink::DualLink1},
        {secondLinkSource, inputMem, BluefishLink::DualLink2},
        {outputMem, getBluefishSdiOutputElement(0), BluefishLink::DualLink1},
        {outputMem, secondLinkOutput, BluefishLink::DualLink2},
    };
    config.audioRoutes = bluefishAudioRoutes(0, 0, 8);
    config.dualLink = dualLink;
    return config;
}

BluefishChannelConfig threeGInputChannel(uint32_t cardIndex, int32_t n)
{
    BluefishChannelConfig config = channelIdentity(cardIndex, n);
    // Replaces the output channel that channelIdentity derived from n, so it must come after that
    // call. Every n gets the same output channel.
    config.outputChannel = kThreeGOutputChannel;
    config.crosspoints = {
        {getBluefishSdiInputElement(n), getBluefishInputMemElement(n), BluefishLink::DualLink1},
        {getBluefishSecondLinkInputElement(n), getBluefishInputMemElement(n), BluefishLink::DualLink2},
    };
    config.dualLink = 2;
    return config;
}

BluefishChannelConfig captureOnlyInputChannel(uint32_t cardIndex, int32_t n)
{
    BluefishChannelConfig config = channelIdentity(cardIndex, n);
    // The output channel from channelIdentity stays in the record; it is the absent output
    // crosspoint that makes this capture only.
    config.crosspoints = {{getBluefishSdiInputElement(n), getBluefishInputMemElement(n), BluefishLink::Single}};
    return config;
}

// The values are positional and all int32_t, so a swap would compile unnoticed. The SDI output
// element comes before the memory element here, the reverse of the crosspoints above.
BluefishOutputChannelInfo defaultOutputChannel(uint32_t cardIndex, int32_t n, int32_t channelValue)
{
    return {int32_t(cardIndex), int32_t(getBluefishOutputChannel(n)), int32_t(getBluefishSdiOutputElement(n)),
            int32_t(getBluefishOutputMemElement(n)), channelValue};
}

} // namespace bluefish444
