#include "filter/OutputStreamerFilter.h"

#include "base/TessarayDbg.h"
#include "buffers/BlackFrames.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayMediaAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "utils/FastMemcpy.h"
#include "utils/FrameGeometry.h"
#include "utils/MediaCodeTexts.h"
#include "utils/PixelValues.h"
#include "video/RgbToV210.h"

#include <algorithm>

namespace {
constexpr int32_t kDeckLinkVendor = 2;
constexpr int kPrimingBlackFrames = 3;
constexpr int32_t kBlackTimecodeKey = 1;
// A frame's silence at the most samples a frame has (2002), 32 channels and 3 bytes a sample.
constexpr size_t kSilenceBlock = 2002 * 32 * 3;
} // namespace

OutputStreamerFilter::OutputStreamerFilter(TessarayOutputStreamer* streamer, TessarayOutputStreamerCallback* callback,
                                           std::string name)
    : TessaraySinkFilter(std::move(name))
    , m_streamer(streamer)
    , m_callback(callback)
    , m_copyToDeviceFrames(streamer->vendor() == kDeckLinkVendor)
{
}

std::shared_ptr<TessarayVideoFrameBuffer> OutputStreamerFilter::deviceFrame()
{
    TessarayVideoFrameBuffer* frame = m_streamer->allocVideoFrame();
    if (!frame) {
        if (!m_noDeviceFrame)
            TSY_LOG("%s: the output has no device frame; frames are not sent until it has", logName());
        m_noDeviceFrame = true;
        return nullptr;
    }
    m_noDeviceFrame = false;
    return {frame, OutputDeleter{m_streamer}};
}

bool OutputStreamerFilter::open(const TessarayFilterSettings* settings)
{
    if (state() != FilterState::Idle)
        return false;
    setState(FilterState::Open);
    const auto* output = dynamic_cast<const OutputStreamerFilterSettings*>(settings);
    if (!output) {
        TSY_LOG("%s: invalid streamer settings passed!", logName());
        return false;
    }
    // Only pictures written into device frames can be converted on the way.
    if (output->pictureFormat != output->settings.pixelFormat &&
        (!m_copyToDeviceFrames || output->settings.pixelFormat != TsyPixelFormat::YUV10 ||
         !isRgbPixelFormat(output->pictureFormat))) {
        TSY_LOG("%s: no conversion of %s pictures to %s", logName(), pixelFormatToString(output->pictureFormat).c_str(),
                pixelFormatToString(output->settings.pixelFormat).c_str());
        return false;
    }
    if (m_streamer->open(output->settings, m_callback) != 0) {
        TSY_LOG("%s: failed to open output streamer!", logName());
        return false;
    }
    m_output = output->settings;
    m_pictureFormat = output->pictureFormat;
    if (!m_copyToDeviceFrames)
        return true;

    std::shared_ptr<TessarayVideoFrameBuffer> black = deviceFrame();
    if (!black)
        return true; // no priming then
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, output->settings.resolution);
    const TessarayPixelFormat_t format = output->settings.pixelFormat;
    const uint64_t bytes = std::min(uint64_t(std::max(height, 0)) * uint64_t(std::max(getPitch(format, width), 0)),
                                    black->size());
    fillBlack(black->data(), bytes, format);
    black->setUsedLength(bytes);
    m_blackFrame = std::make_shared<TessarayFrame>(0);
    m_blackFrame->setVideoBuffer(std::move(black));
    // With its frame's worth of silence: the output schedules sound one frame after another, so
    // a primed frame without any would put every later frame's sound out of step.
    const TessarayVideoFormat video{output->settings.resolution, output->settings.frameRate, format};
    m_blackFrame->setAudioBuffer(fillSilentAudioFrame(std::make_shared<TessarayMediaAllocator>(kSilenceBlock, 4096, 1),
                                                      video, uint32_t(std::max(0, output->settings.audioChannels))));
    m_blackFrame->setTimecodeKey(kBlackTimecodeKey);
    m_blackFrame->setTimecode(kBlackTimecodeKey, TessarayTimecode()); // 00:00:00:00 at base 30
    return true;
}

bool OutputStreamerFilter::close()
{
    if (!TessaraySinkFilter::close())
        return false;
    m_blackFrame.reset(); // its device frame goes back while the output is still open
    m_streamer->close();
    return true;
}

bool OutputStreamerFilter::run()
{
    if (!TessaraySinkFilter::run())
        return false;
    m_streamer->run();
    for (int i = 0; m_blackFrame && i < kPrimingBlackFrames; ++i)
        m_streamer->sendFrame(m_blackFrame);
    return true;
}

bool OutputStreamerFilter::stop()
{
    if (!TessaraySinkFilter::stop())
        return false;
    m_streamer->stop();
    return true;
}

bool OutputStreamerFilter::push(std::shared_ptr<TessarayFrame> frame)
{
    const std::shared_ptr<TessarayFrameBuffer> picture = frame->videoBuffer();
    if (!m_copyToDeviceFrames || !picture) {
        m_streamer->sendFrame(std::move(frame));
        return true;
    }
    std::shared_ptr<TessarayVideoFrameBuffer> device = deviceFrame();
    if (!device)
        return true;
    writePicture(*picture, *device);
    device->copyMetadataFrom(*picture);
    auto copy = std::make_shared<TessarayFrame>(*frame);
    copy->setVideoBuffer(std::move(device));
    m_streamer->sendFrame(std::move(copy));
    return true;
}

void OutputStreamerFilter::writePicture(const TessarayFrameBuffer& picture, TessarayVideoFrameBuffer& device)
{
    if (m_pictureFormat == m_output.pixelFormat) {
        const uint64_t bytes = std::min(picture.size(), device.size());
        if (picture.data())
            fastMemcpy(device.data(), picture.data(), bytes);
        device.setUsedLength(bytes);
        return;
    }
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, m_output.resolution);
    const auto* source = dynamic_cast<const TessarayVideoFrameBuffer*>(&picture);
    const int32_t sourcePitch = source && source->pitch() ? int32_t(source->pitch()) : getPitch(m_pictureFormat, width);
    const int32_t pitch = device.pitch() ? int32_t(device.pitch()) : m_output.rowBytes;
    const bool converted = convertRgbToV210(picture.data(), picture.size(), sourcePitch, m_pictureFormat,
                                            device.data(), device.size(), pitch, width, height);
    // A picture that cannot be converted goes out as black: its own bytes are not in the
    // output's format, and a frame not sent would be a tick the output's clock never gives.
    if (!converted) {
        if (!m_pictureRefused)
            TSY_LOG("%s: a %s picture does not fill the output's %dx%d; black goes out in its place", logName(),
                    pixelFormatToString(m_pictureFormat).c_str(), int(width), int(height));
        fillBlack(device.data(), device.size(), m_output.pixelFormat);
    }
    m_pictureRefused = !converted;
    device.setUsedLength(std::min(uint64_t(pitch) * uint64_t(height), device.size()));
}

std::shared_ptr<TessarayFilter> createOutputStreamerFilter(TessarayOutputStreamer* streamer,
                                                           TessarayOutputStreamerCallback* callback, std::string name)
{
    return std::make_shared<OutputStreamerFilter>(streamer, callback, std::move(name));
}
