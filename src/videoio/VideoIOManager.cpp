/*
 * Finds the video cards, one scan per maker, and collects their devices in a single list. The AJA
 * scan is delegated to a registered scanner, the Bluefish scan turns card descriptions into a
 * planned layout of devices, and the DeckLink scan walks the card library's iterator. Order
 * matters: scanBluefish opens devices from the start of the list, while scanDeckLink opens its own
 * before adding them, so the DeckLink scan has to come after it.
 */
#include "videoio/VideoIOManager.h"

#include "sdk/decklink/DeckLinkAPI.h"

#include "sdk/decklink/ComObject.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"
#include "utils/Syscfg.h"
#include "videoio/DiscoveryMakers.h"
#include "videoio/TessarayVideoIO_BMD.h"

#include <stdexcept>

VideoIOManager::~VideoIOManager() = default;

void VideoIOManager::addDevice(std::unique_ptr<TessarayVideoIODevice> device)
{
    // Rejecting null here lets logDevices and the opening loop use the entries without a check.
    if (!device)
        throw std::invalid_argument("VideoIOManager: a device list takes no null device");
    m_devices.push_back(std::move(device));
}

TessarayVideoIODevice& VideoIOManager::device(size_t index) const
{
    // at throws std::out_of_range for an index past the end.
    return *m_devices.at(index);
}

void VideoIOManager::logDevices() const
{
    TSY_LOG("%d video i/o device(s) found!", int(m_devices.size()));
    for (size_t i = 0; i < m_devices.size(); ++i)
        TSY_LOG("%d: [%d] %s", int(i), m_devices[i]->vendorType(), m_devices[i]->name().c_str());
}

bool VideoIOManager::scanAJA()
{
    TSY_LOG("Scanning for AJA devices...");
    const AjaScanner scan = ajaScanner();
    if (scan)
        return scan(*this);
    TSY_LOG("No AJA devices found");
    return false;
}

bool VideoIOManager::scanBluefish()
{
    TSY_LOG("Scanning for Bluefish devices...");
    const std::shared_ptr<BluefishCardLibrary> library = bluefishCardLibrary();
    std::vector<BluefishCardInfo> cards;
    if (library) {
        TSY_LOG("BlueVelvet version: %s", library->version().c_str());
        int count = 0;
        if (library->enumerate(count) != 0)
            TSY_LOG("cannot enumerate any Bluefish devices");
        TSY_LOG("found %d Bluefish devices", count);
        // The library numbers cards from 1 while the vector starts at 0, so card k lands in
        // cards[k - 1]. Below, spec.card is the vector index and spec.cardNumber is used for the
        // log.
        for (int k = 1; k <= count; ++k) {
            cards.push_back(library->readCard(k));
            const BluefishCardInfo& card = cards.back();
            int32_t inputs = 0, outputs = 0;
            bluefishCardDirections(card.cardMode, inputs, outputs);
            if (card.cardMode < 1 || card.cardMode > 5)
                TSY_LOG("Bluefish444: unknown card mode");
            TSY_LOG("Bluefish card %d: %s with %di%do firmware version %d", k, card.name.c_str(), inputs, outputs,
                    card.firmwareVersion);
        }
    } else {
        TSY_LOG("found 0 Bluefish devices (no Bluefish444 card library)");
    }

    // Marks where this scan's devices will begin, so that a refused plan can leave them unopened.
    const size_t before = m_devices.size();
    const BluefishLayout plan = planBluefishLayout(cards, logicalProcessorCount(), getSyscfg());
    for (const std::string& line : plan.lines)
        TSY_LOG("%s", line.c_str());
    for (const BluefishDeviceSpec& spec : plan.devices) {
        auto made = library->createDevice(spec, cards.at(size_t(spec.card)));
        if (made)
            addDevice(std::move(made));
        else
            TSY_LOG("Bluefish444: cannot make the device for card %d", spec.cardNumber);
    }
    // Devices found before this scan (AJA cards) are opened even when the Bluefish444 layout is
    // refused: they do not depend on it.
    const size_t opened = plan.ok ? m_devices.size() : before;
    // With two earlier devices and three made here, an accepted plan opens five and a refused one
    // opens the first two. A device whose open fails stays in the list and does not change the
    // result.
    for (size_t i = 0; i < opened; ++i)
        m_devices[i]->open();
    return plan.ok;
}

bool VideoIOManager::scanDeckLink()
{
    TSY_LOG("Scanning for BlackMagic DeckLink devices...");
    void* out = nullptr;
    decklink::ComPtr<IDeckLinkAPIInformation> information;
    // The version is only logged; failing to get it does not stop the scan.
    if (CreateDeckLinkInstance(CLSID_CDeckLinkAPIInformation, IID_IDeckLinkAPIInformation, &out) == S_OK && out) {
        information = decklink::ComPtr<IDeckLinkAPIInformation>::adopt(static_cast<IDeckLinkAPIInformation*>(out));
        std::string version;
        information->GetString(BMDDeckLinkAPIVersion, &version);
        TSY_LOG("BlackMagic API version: %s", version.c_str());
        int64_t numericVersion = 0;
        information->GetInt(BMDDeckLinkAPIVersion, &numericVersion);
    }
    // Cleared because the variable is reused: a pointer left from the first call would defeat the
    // null check below.
    out = nullptr;
    if (CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator, &out) != S_OK || !out) {
        TSY_LOG("Cannot get DeckLink iterator instance");
        return false;
    }
    auto iterator = decklink::ComPtr<IDeckLinkIterator>::adopt(static_cast<IDeckLinkIterator*>(out));
    // Numbering continues from the devices already listed, so the device index equals the list
    // position: after three earlier devices the first DeckLink card gets 3.
    uint64_t index = m_devices.size();
    IDeckLink* card = nullptr;
    while (iterator->Next(&card) == S_OK && card) {
        auto device = std::make_unique<TessarayVideoIO_BMD>(card, index);
        card->Release(); // the device holds its own reference
        // One card that fails to open ends the scan, but the cards added before it stay in the
        // list. Finding no card at all still counts as success.
        if (!device->open()) {
            TSY_LOG("Cannot initialize TessarayVideoIO_BMD!");
            return false;
        }
        addDevice(std::move(device));
        ++index;
    }
    return true;
}
