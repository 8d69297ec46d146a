#pragma once
// Installs a rig of virtual DeckLink-shaped boards for a test, and the stand-in input maker
// that DeckLink devices of the device-layer tests build their input with.

#include "sdk/decklink/ComObject.h"
#include "sdk/decklink/DeckLinkAPI.h"

#include "sdk/vcard/Rig.h"
#include "sdk/vcard/RigFile.h"
#include "videoio/DeckLinkEndpointMakers.h"

#include <gtest/gtest.h>

namespace videoiotest {

class ActiveRig {
public:
    explicit ActiveRig(const vcard::RigDescription& spec)
    {
        std::string error;
        m_rig = vcard::Rig::create(spec, error);
        EXPECT_TRUE(m_rig) << error;
        vcard::setActiveRig(m_rig);
    }
    ~ActiveRig() { vcard::setActiveRig(nullptr); }
    ActiveRig(const ActiveRig&) = delete;
    ActiveRig& operator=(const ActiveRig&) = delete;

    vcard::Board& board(size_t i = 0) const { return *m_rig->boards().at(i); }

private:
    std::shared_ptr<vcard::Rig> m_rig;
};

// The first card the card library lists.
inline decklink::ComPtr<IDeckLink> firstCard()
{
    void* out = nullptr;
    EXPECT_EQ(CreateDeckLinkInstance(CLSID_CDeckLinkIterator, IID_IDeckLinkIterator, &out), S_OK);
    auto iterator = decklink::ComPtr<IDeckLinkIterator>::adopt(static_cast<IDeckLinkIterator*>(out));
    IDeckLink* card = nullptr;
    EXPECT_EQ(iterator->Next(&card), S_OK);
    return decklink::ComPtr<IDeckLink>::adopt(card);
}

// A manual-clock board of the model with `ports` inputs and outputs.
inline vcard::RigDescription boardOf(const std::string& model, int ports = 1, uint32_t inputConnections = vcard::kConnectorSdi)
{
    vcard::BoardDescription board;
    board.model = model;
    board.manualClock = true;
    board.inputConnections = inputConnections;
    board.inputs.resize(size_t(ports));
    board.outputs.resize(size_t(ports));
    return vcard::RigDescription{{board}};
}

// Registers an input maker for the scope of the object: `make` says what it returns.
class InputMakerScope {
public:
    explicit InputMakerScope(DeckLinkInputMaker make) { setDeckLinkInputMaker(std::move(make)); }
    ~InputMakerScope() { setDeckLinkInputMaker(nullptr); }
    InputMakerScope(const InputMakerScope&) = delete;
    InputMakerScope& operator=(const InputMakerScope&) = delete;
};

} // namespace videoiotest
