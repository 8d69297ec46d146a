#pragma once
// A Bluefish-shaped rig for the device tests, the card information read from it, and small
// allocators in place of the locked arenas the devices ask for, recorded with their sizes.

#include "../../support/QtApplication.h"
#include "../BluefishRig.h"
#include "../DeckLinkRig.h"
#include "input/BluefishChannelConfig.h"
#include "videoio/BluefishDeviceInfo.h"
#include "videoio/bluefish/BluefishAllocators.h"

#include <memory>
#include <string>
#include <vector>

namespace videoiotest {

struct AllocatorRequest {
    size_t frameSize;
    size_t alignment;
    size_t count;
    std::shared_ptr<TessarayMediaAllocator> allocator;
};

// Records every allocator a device asks for while it lives; each gets no arena of its own.
class AllocatorRecorder {
public:
    AllocatorRecorder()
    {
        setBluefishAllocatorMaker([this](size_t frameSize, size_t alignment, size_t count) {
            auto allocator = std::make_shared<TessarayMediaAllocator>(frameSize, alignment, 0);
            requests.push_back({frameSize, alignment, count, allocator});
            return allocator;
        });
    }
    ~AllocatorRecorder() { setBluefishAllocatorMaker(nullptr); }
    AllocatorRecorder(const AllocatorRecorder&) = delete;
    AllocatorRecorder& operator=(const AllocatorRecorder&) = delete;

    std::vector<AllocatorRequest> requests;
};

// `cards` boards of the identity given, active for the scope; the guard's timer needs an
// application object.
class BluefishCards {
public:
    explicit BluefishCards(const vcard::CardIdentity& identity, size_t cards = 1) : m_rig(describe(identity, cards))
    {
        ensureQtApplication();
    }

    // The information of card `cardNumber` (from 1), as discovery reads it.
    std::shared_ptr<const bluefish444::BluefishDeviceInfo> info(int32_t cardNumber = 1) const
    {
        return std::make_shared<const bluefish444::BluefishDeviceInfo>(attachedCard(cardNumber).get(), cardNumber);
    }
    vcard::Board& board(size_t i = 0) const { return m_rig.board(i); }

private:
    static vcard::RigDescription describe(const vcard::CardIdentity& identity, size_t cards)
    {
        return vcard::RigDescription{std::vector<vcard::BoardDescription>(cards, bluefishBoard(identity))};
    }

    ActiveRig m_rig;
};

inline BluefishCrosspoint X(uint32_t source, uint32_t destination, uint32_t link = 0x3000)
{
    return {source, destination, link};
}

// Eight routes, input audio channel `firstInput` + i to AES channel `firstAes` + i.
inline std::vector<BluefishAudioRoute> routes(uint32_t firstInput, uint32_t firstAes, uint32_t count)
{
    std::vector<BluefishAudioRoute> made;
    for (uint32_t i = 0; i < count; ++i)
        made.push_back({0, firstInput + i, firstAes + i});
    return made;
}

} // namespace videoiotest
