#pragma once
// The Bluefish444 sources whose picture comes in two parts over two card channels of one card
// (a stereo pair, the two halves of an ARRI raw frame): both parts land in one stereo picture
// buffer, the first channel's first, read from the same frame store of both channels at once.
// They capture from the card's four rotating frame stores.

#include "input/BluefishBaseInputSrc.h"

class BluefishTwoPartInputSrc : public BluefishBaseInputSrc {
    Q_OBJECT

public:
    BluefishTwoPartInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                            std::shared_ptr<TessarayAllocator> videoAllocator,
                            std::shared_ptr<TessarayAllocator> audioAllocator);

protected:
    // Two blocks of frameBytes; empty when either cannot be had.
    std::shared_ptr<TessarayVideoFrameBuffer> allocVideoBuffer() override;
    void startVideoRead(TessarayVideoFrameBuffer& buffer) override;
    // Both parts count as whole, whatever the transfers returned.
    void finishVideoRead(TessarayVideoFrameBuffer& buffer) override;
};
