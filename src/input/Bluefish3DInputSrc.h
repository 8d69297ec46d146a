#pragma once
// The Bluefish444 source of a stereo pair: the left eye on its first card channel, the right eye
// on the second, both captured into one stereo picture buffer from the card's frame stores.

#include "input/BluefishTwoPartInputSrc.h"

class Bluefish3DInputSrc final : public BluefishTwoPartInputSrc {
    Q_OBJECT

public:
    // `channels` holds the left eye's channel first, then the right eye's.
    Bluefish3DInputSrc(uint64_t deviceIndex, int32_t channelIndex, std::vector<BluefishChannelConfig> channels,
                       std::shared_ptr<TessarayAllocator> videoAllocator,
                       std::shared_ptr<TessarayAllocator> audioAllocator);
    // Stops the capture thread, which calls this class's hooks.
    ~Bluefish3DInputSrc() override;

    bool isStereo3D() const override { return true; }

protected:
    const char* sourceName() const override { return "Bluefish3DInput"; }
};
