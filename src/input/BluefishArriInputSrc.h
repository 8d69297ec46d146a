#pragma once
// The Bluefish444 source of ARRI raw camera output over two SDI links of one card: each link
// carries one half of the raw frame (1080 lines of 1440 four-byte pixels); both halves land in
// one two-part picture buffer, link A first. Captures from the card's frame stores.

#include "input/BluefishTwoPartInputSrc.h"

class BluefishArriInputSrc final : public BluefishTwoPartInputSrc {
    Q_OBJECT

public:
    // `channels` holds link A's channel first, then link B's.
    BluefishArriInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                         std::shared_ptr<TessarayAllocator> videoAllocator,
                         std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops the capture thread, which calls this class's hooks.
    ~BluefishArriInputSrc() override;

protected:
    const char* sourceName() const override { return "BluefishARRIInput"; }
    // The fixed geometry of one half.
    uint32_t frameLines() const override { return 1080; }
    uint32_t linePixels() const override { return 1440; }
    uint32_t lineBytes() const override { return linePixels() * 4; }
    uint32_t frameBytes() const override { return lineBytes() * frameLines(); }
};
