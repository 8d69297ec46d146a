/*
 * Presents the card's first two inputs as a single ARRIRAW source. The three capability tests
 * narrow one another: supportsPixelFormat() asks supportsFrameRate(), which asks
 * supportsResolution(), so a format passes only for input 0 at 1080p and a rate from 23.98 to 30.
 * createConnections() replaces the base class's choice by device mode and builds that source and
 * no output.
 */
#include "videoio/bluefish/BluefishVideo2i2oArri.h"

#include "input/BluefishArriInputSrc.h"

namespace bluefish444 {

namespace {

// One 1080 frame of 24-bit samples.
constexpr size_t kArriVideoFrameBytes = 6220800;

} // namespace

BluefishVideo2i2oArri::BluefishVideo2i2oArri(uint64_t deviceIndex, int32_t cardIndex,
                                             std::shared_ptr<const BluefishDeviceInfo> deviceInfo)
    : BluefishVideoIO(deviceIndex, cardIndex, std::move(deviceInfo), 2)
{
}

bool BluefishVideo2i2oArri::supportsResolution(TessarayVideoInput input, TessarayResolution_t resolution) const
{
    return input == 0 && resolution == TsyResolution::HD1080p;
}

bool BluefishVideo2i2oArri::supportsFrameRate(TessarayVideoInput input, TessarayResolution_t resolution,
                                              TessarayFramerate_t rate) const
{
    return supportsResolution(input, resolution) && rate >= TsyRate::Fps23_98 && rate <= TsyRate::Fps30;
}

bool BluefishVideo2i2oArri::supportsPixelFormat(TessarayVideoInput input, TessarayResolution_t resolution,
                                                TessarayFramerate_t rate, TessarayPixelFormat_t format) const
{
    return supportsFrameRate(input, resolution, rate) && format == TsyPixelFormat::ARRIRAW;
}

void BluefishVideo2i2oArri::createConnections()
{
    // The pair is moved whole into the source, so the device keeps no reference to this frame
    // memory in its own allocator lists.
    InputPair pair = inputPair(kArriVideoFrameBytes);
    m_inputs.push_back(std::make_shared<BluefishArriInputSrc>(m_deviceIndex, 0, std::move(pair.channels),
                                                              std::move(pair.video), std::move(pair.audio)));
}

} // namespace bluefish444
