#include "videoio/bluefish/BluefishVideo2i2oStereo3D.h"

#include "input/Bluefish3DInputSrc.h"
#include "output/Bluefish3DOutputStreamer.h"
#include "videoio/BluefishConversions.h"
#include "videoio/bluefish/BluefishChannelDescriptions.h"

namespace bluefish444 {

namespace {

// One 2K eye of 8-bit RGBA.
constexpr size_t kStereoVideoFrameBytes = 8847360;

} // namespace

BluefishVideo2i2o_stereo3d::BluefishVideo2i2o_stereo3d(uint64_t deviceIndex, int32_t cardIndex,
                                                       std::shared_ptr<const BluefishDeviceInfo> deviceInfo)
    : BluefishVideoIO(deviceIndex, cardIndex, std::move(deviceInfo), 2)
{
}

void BluefishVideo2i2o_stereo3d::createConnections()
{
    // The stereo input and output alone hold their frame memory; it is not one of the device's
    // 4K allocators.
    InputPair pair = inputPair(kStereoVideoFrameBytes);
    m_inputs.push_back(
        std::make_shared<Bluefish3DInputSrc>(m_deviceIndex, 0, std::move(pair.channels), pair.video, pair.audio));
    // Each eye's output carries the connector id of the same-lettered input.
    const auto card = uint32_t(m_cardIndex);
    std::vector<BluefishOutputChannelInfo> eyes = {
        defaultOutputChannel(card, 0, int32_t(getBluefishInputConnector(0))),
        defaultOutputChannel(card, 1, int32_t(getBluefishInputConnector(1)))};
    m_outputs.push_back(std::make_shared<Bluefish3DOutputStreamer>(m_deviceIndex, 0, kVendorBluefish,
                                                                   kModelBluefish2i2o, std::move(eyes),
                                                                   std::move(pair.video), std::move(pair.audio)));
}

} // namespace bluefish444
