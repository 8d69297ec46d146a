#pragma once
// The 2-input card as one stereo 3D device: inputs A and B are the left and right eyes of one
// source, with frame memory of its own.

#include "videoio/bluefish/BluefishVideoIO.h"

namespace bluefish444 {

class BluefishVideo2i2o_stereo3d final : public BluefishVideoIO {
public:
    BluefishVideo2i2o_stereo3d(uint64_t deviceIndex, int32_t cardIndex,
                               std::shared_ptr<const BluefishDeviceInfo> deviceInfo);

protected:
    void createConnections() override;
};

} // namespace bluefish444
