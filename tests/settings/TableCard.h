#pragma once
// A card for the settings tests whose capabilities are tables: SDI (input 0) takes the listed
// resolutions, each at every rate the input-parameter table knows unless `rates` names its
// rates (possibly none), and the listed pixel formats, audio inputs and sync sources.

#include "videoio/TessarayVideoIODevice.h"

#include <map>
#include <set>

class TableCard final : public TessarayVideoIODevice {
public:
    TableCard() : TessarayVideoIODevice(0) {}
    bool open() override { return true; }
    int vendorType() const override { return 0; }
    int model() const override { return 0; }
    bool supportsVideoInput(TessarayVideoInput input) const override { return videoInputs.count(input) > 0; }
    bool supportsAudioInput(TessarayAudioInput input) const override { return audioInputs.count(input) > 0; }
    bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const override
    {
        return input == 0 && resolutions.count(resolution) > 0;
    }
    bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                           TessarayFramerate_t rate) const override
    {
        const auto listed = rates.find(resolution);
        return supportsResolution(input, resolution) && (listed == rates.end() || listed->second.count(rate) > 0);
    }
    bool supportsPixelFormat(TessarayVideoInput, TessarayResolution_t, TessarayFramerate_t,
                             TessarayPixelFormat_t format) const override
    {
        return pixelFormats.count(format) > 0;
    }
    bool supportsSyncSource(TessaraySyncSource source) const override { return syncSources.count(source) > 0; }
    bool supportsRouting() const override { return false; }

    std::set<int32_t> videoInputs{0, 1};
    std::set<int32_t> resolutions{TsyResolution::HD1080p, TsyResolution::HD1080i, TsyResolution::PAL,
                                  TsyResolution::PALp, TsyResolution::HD720p};
    std::set<int32_t> pixelFormats{TsyPixelFormat::YUV8, TsyPixelFormat::YUV10};
    std::set<int32_t> audioInputs{6, 2, 3, 7};
    std::set<int32_t> syncSources;
    std::map<int32_t, std::set<int32_t>> rates;
};
