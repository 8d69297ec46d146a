#pragma once
// Plays a 4K picture out of one Bluefish444 card whose firmware divides the picture among its
// SDI outputs itself by two-sample interleave: the whole 4K frame goes to the card in one DMA a
// frame through the first of two card objects, both on the card's first output channel. The
// open refuses a card that cannot do it. Every frame's HANC data is made for the nominal sample
// count of the video mode. Otherwise it plays as the quadrant output does (centring smaller
// pictures), without re-grouping any line.

#include "output/Bluefish4KOutputStreamer.h"

class Bluefish4K2SIOutputStreamer final : public Bluefish4KOutputStreamer {
    Q_OBJECT

public:
    Bluefish4K2SIOutputStreamer(uint64_t deviceIndex, uint64_t channelIndex, int32_t cardId, int32_t vendor,
                                int32_t model, std::shared_ptr<TessarayAllocator> videoAllocator,
                                std::shared_ptr<TessarayAllocator> audioAllocator);

    std::string outputName() const override { return "Bluefish4K2SIOut"; }
    bool acceptsCard(uint32_t cardType) override;
    bool configureChannel(size_t channel) override;
    bool waitsForInterruptAtOpen() const override { return false; }
    bool onChannelsReady() override { return prepare4KGeometry(); }
    bool configureAudio() override;
    uint32_t hancSampleCount(uint32_t samples) const override;

protected:
    size_t requiredChannels() const override { return 2; }
    bool splitsDci4KV210() const override { return false; }
    void writePicture(const uint8_t* picture) override;
};

// The audio samples of one frame of card video mode `videoMode`.
uint32_t bluefishNominalSamples(uint32_t videoMode);
