/*
 * Connects discovery to the Bluefish444 card library. Discovery counts the cards, reads each one
 * and asks for devices; the information read is kept per card number and shared with the devices
 * made on that card. Each query uses a short-lived library object of its own.
 */
#include "videoio/bluefish/BluefishCardLibraryImpl.h"

#include "sdk/bluefish/BlueVelvet.h"
#include "videoio/BluefishCardProperty.h"
#include "videoio/bluefish/BluefishVideo2i2oArri.h"
#include "videoio/bluefish/BluefishVideo2i2oStereo3D.h"
#include "videoio/bluefish/BluefishVideoIO.h"

namespace bluefish444 {

std::string BluefishCardLibraryImpl::version()
{
    return BlueVelvet4::GetVersion();
}

// Gives -1 and a count of 0 when no library object can be made. Otherwise the library's result and
// count are both passed on, whatever the result is.
int BluefishCardLibraryImpl::enumerate(int& count)
{
    count = 0;
    const BluefishSdk sdk = makeBluefishSdk();
    if (!sdk)
        return -1;
    int32_t found = 0;
    const int result = sdk->Enumerate(found);
    count = found;
    return result;
}

BluefishCardInfo BluefishCardLibraryImpl::readCard(int cardNumber)
{
    // The information is read through a card object attached for the purpose and let go after.
    const BluefishSdk sdk = makeBluefishSdk();
    const bool attached = sdk && sdk->Attach(cardNumber, 0) == 0;
    // If attaching failed, the record is built from null and still stored and returned. It
    // outlives the attachment, so it must not use the pointer after its constructor.
    auto info = std::make_shared<const BluefishDeviceInfo>(attached ? sdk.get() : nullptr, cardNumber);
    if (attached)
        sdk->Detach();
    m_cards[cardNumber] = info;
    return {info->name(), info->cardMode(), info->cardType(), info->firmwareVersion()};
}

// Reads the card only on the first request. readCard stores an entry even when it cannot attach,
// so at() finds one.
std::shared_ptr<const BluefishDeviceInfo> BluefishCardLibraryImpl::deviceInfo(int cardNumber)
{
    const auto found = m_cards.find(cardNumber);
    if (found != m_cards.end())
        return found->second;
    readCard(cardNumber);
    return m_cards.at(cardNumber);
}

std::unique_ptr<TessarayVideoIODevice> BluefishCardLibraryImpl::createDevice(const BluefishDeviceSpec& spec,
                                                                             const BluefishCardInfo&)
{
    // The layout's `card` counts from 0, the library's numbers from 1.
    std::shared_ptr<const BluefishDeviceInfo> info = deviceInfo(spec.card + 1);
    switch (spec.kind) {
    case BluefishDeviceKind::Stereo3D:
        return std::make_unique<BluefishVideo2i2o_stereo3d>(spec.deviceIndex, spec.cardNumber, std::move(info));
    case BluefishDeviceKind::Arri:
        return std::make_unique<BluefishVideo2i2oArri>(spec.deviceIndex, spec.cardNumber, std::move(info));
    case BluefishDeviceKind::Modes:
        // Leaves the switch for the plain device below, the only kind that takes the entry's mode.
        break;
    }
    return std::make_unique<BluefishVideoIO>(spec.deviceIndex, spec.cardNumber, std::move(info), spec.mode);
}

} // namespace bluefish444

void registerBluefishCardLibrary()
{
    setBluefishCardLibrary(std::make_shared<bluefish444::BluefishCardLibraryImpl>());
}
