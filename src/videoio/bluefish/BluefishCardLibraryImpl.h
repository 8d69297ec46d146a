#pragma once
// How discovery reaches Bluefish444 cards: through the card library, reading each card's
// information once and making the device of each layout entry on it. Discovery calls it on
// its own thread, one call at a time.

#include "videoio/BluefishDeviceInfo.h"
#include "videoio/DiscoveryMakers.h"

#include <map>
#include <memory>

namespace bluefish444 {

class BluefishCardLibraryImpl final : public BluefishCardLibrary {
public:
    std::string version() override;
    int enumerate(int& count) override;
    // Reads the card's information and keeps it for the devices made on the card.
    BluefishCardInfo readCard(int cardNumber) override;
    // The plain device in the entry's mode, or the stereo 3D or ARRI device of the card.
    std::unique_ptr<TessarayVideoIODevice> createDevice(const BluefishDeviceSpec& spec,
                                                        const BluefishCardInfo& card) override;

private:
    std::shared_ptr<const BluefishDeviceInfo> deviceInfo(int cardNumber);

    std::map<int, std::shared_ptr<const BluefishDeviceInfo>> m_cards;
};

} // namespace bluefish444

// Makes discovery find the cards of the card library.
void registerBluefishCardLibrary();
