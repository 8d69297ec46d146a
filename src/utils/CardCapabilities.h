#pragma once
// What a card can capture, as the input settings ask it: every video device answers these, and
// the settings see the first card through this interface alone, below the card classes.

#include "utils/MediaCodes.h"

class CardCapabilities {
public:
    virtual ~CardCapabilities() = default;
    virtual bool supportsVideoInput(TessarayVideoInput input) const = 0;
    virtual bool supportsAudioInput(TessarayAudioInput input) const = 0;
    virtual bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const = 0;
    virtual bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                                   TessarayFramerate_t rate) const = 0;
    virtual bool supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution,
                                     TessarayFramerate_t rate, TessarayPixelFormat_t format) const = 0;
    virtual bool supportsSyncSource(TessaraySyncSource source) const = 0;
};
