#pragma once
// A card audio packet made from analog samples (16-bit stereo, 4 bytes a sample frame), so
// that the frame path treats them like the card's own audio. Its single holder releases it
// once, which deletes it.

#include "sdk/decklink/DeckLinkAPI.h"

#include <cstdint>
#include <memory>

class DummyBMDAudioPacket final : public IDeckLinkAudioInputPacket {
public:
    // Copies the bytes into a block of its own.
    DummyBMDAudioPacket(const uint8_t* bytes, uint32_t length);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override;
    long GetSampleFrameCount() override { return long(m_length / 4); }
    HRESULT GetBytes(void** buffer) override;
    HRESULT GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) override;

private:
    ~DummyBMDAudioPacket() = default;

    std::unique_ptr<uint8_t[], void (*)(void*)> m_bytes;
    uint32_t m_length;
};
