#pragma once
// One DeckLink card, or one sub-device of a card that the card library lists as several. It
// reads the card's attributes once at open, answers the capability queries from them, and
// builds one input (the card's input source behind the test-signal generator) and one output
// streamer with frame memory of its own; its routing goes through the soft routing engine.

#include "sdk/decklink/DeckLinkAPI.h"
#include "videoio/TessarayVideoIODevice.h"

class TessarayVideoIO_BMD final : public TessarayVideoIODevice {
public:
    // Takes its own reference to `deckLink` (may be null: open then fails).
    TessarayVideoIO_BMD(IDeckLink* deckLink, uint64_t deviceIndex);
    // Closes the input sources and lets go of the card.
    ~TessarayVideoIO_BMD() override;

    bool open() override;
    int vendorType() const override { return kVendorDeckLink; }
    int model() const override { return m_model; }
    bool supportsVideoInput(TessarayVideoInput input) const override;
    bool supportsAudioInput(TessarayAudioInput input) const override;
    bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const override;
    bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                           TessarayFramerate_t rate) const override;
    bool supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution, TessarayFramerate_t rate,
                             TessarayPixelFormat_t format) const override;
    bool supportsSyncSource(TessaraySyncSource source) const override;
    bool supportsRouting() const override { return false; }

    // The model code of a card's model name: 2, 3 or 0.
    static int modelCodeOf(const std::string& modelName);

private:
    bool readAttributes();
    bool buildOutput();
    // Closes every input source and lets go of the inputs and outputs.
    void closeDevice();

    IDeckLink* m_deckLink;
    uint64_t m_inputConnections = 0;
    int64_t m_maxAudioChannels = 0;
    int m_model = kModelOther;
};
