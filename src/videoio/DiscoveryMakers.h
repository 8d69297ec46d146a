#pragma once
// The card makers whose libraries sit above this one register how discovery reaches their
// cards; a maker that has not registered has no cards. DeckLink cards are reached through the
// DeckLink card interface directly.

#include "videoio/BluefishLayout.h"

#include <functional>
#include <memory>
#include <string>

class TessarayVideoIODevice;
class VideoIOManager;

// Scans for AJA cards, logs what it finds and adds an unopened device per card; false when
// there is none. Discovery opens the devices later.
using AjaScanner = std::function<bool(VideoIOManager& manager)>;

class BluefishCardLibrary {
public:
    virtual ~BluefishCardLibrary() = default;
    virtual std::string version() = 0;
    // Counts the cards; a nonzero result is a failure, with `count` as far as it got.
    virtual int enumerate(int& count) = 0;
    // The information of card `cardNumber` (from 1).
    virtual BluefishCardInfo readCard(int cardNumber) = 0;
    // The device of a layout entry, unopened; null when it cannot be made.
    virtual std::unique_ptr<TessarayVideoIODevice> createDevice(const BluefishDeviceSpec& spec,
                                                                const BluefishCardInfo& card) = 0;
};

// An empty scanner or a null library unregisters.
void setAjaScanner(AjaScanner scanner);
void setBluefishCardLibrary(std::shared_ptr<BluefishCardLibrary> library);
AjaScanner ajaScanner();
std::shared_ptr<BluefishCardLibrary> bluefishCardLibrary();
