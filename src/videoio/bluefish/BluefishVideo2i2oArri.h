#pragma once
// The 2-input card as one ARRI raw device: the two links of one 1080p raw signal on inputs A
// and B, with frame memory of its own. It captures ARRIRAW only, at 23.98 to 30 frames.

#include "videoio/bluefish/BluefishVideoIO.h"

namespace bluefish444 {

class BluefishVideo2i2oArri final : public BluefishVideoIO {
public:
    BluefishVideo2i2oArri(uint64_t deviceIndex, int32_t cardIndex, std::shared_ptr<const BluefishDeviceInfo> deviceInfo);

    // Only the SDI input at 1080p.
    bool supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const override;
    bool supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                           TessarayFramerate_t rate) const override;
    bool supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution, TessarayFramerate_t rate,
                             TessarayPixelFormat_t format) const override;

protected:
    void createConnections() override;
};

} // namespace bluefish444
