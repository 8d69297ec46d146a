#include "capture/ResizeStage.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "encode/EncoderFactory.h"
#include "video/ConvertFrame.h"

namespace {

// ConvertFrame's 1080-to-SD operations.
constexpr int32_t kCentreCut = 4;
constexpr int32_t kLetterbox = 5;
constexpr int32_t kResizeStripes = 4;

// The down-conversions ConvertFrame offers: 1080 lines of 8- or 10-bit 4:2:2 (YUV8, v210), or a
// picture already of the SD size.
bool conversionOffered(const StageRaster& source, const StageRaster& target, TessarayPixelFormat_t format)
{
    if (source.width == target.width && source.height == target.height)
        return true;
    const bool from1080 = source.resolution == TsyResolution::HD1080i || source.resolution == TsyResolution::HD1080p;
    return from1080 && (format == TsyPixelFormat::YUV8 || format == TsyPixelFormat::YUV10);
}

// A frame whose picture could not be brought to the SD raster: the encoder reads pictures of that
// raster only, so the frame ends failed and its picture goes back to its owner now.
void refuse(TessarayEncodeMgrImpl::EncodeFrame& current)
{
    current.resultCode = TessarayEncodeMgrImpl::EncodeFrame::kFailed;
    current.frame->setVideoBuffer(nullptr);
}

} // namespace

TessarayEncodeMgrImpl::Resizer::Resizer(const TessarayEncoderParams& params,
                                        std::shared_ptr<TessarayAllocator> resizeAllocator)
    : Processor(EncodeStage::ResizeBusy, EncodeStage::ResizeDone)
    , m_params(params)
    , m_allocator(std::move(resizeAllocator))
{
}

bool TessarayEncodeMgrImpl::Resizer::init()
{
    const TessarayResolution_t sd = proResSdResolution(m_params.frameRate);
    if (sd < 0)
        return false;
    m_source = stageRaster(m_params.effectiveResolution(), m_params.pixelFormat);
    m_target = stageRaster(sd, m_params.pixelFormat);
    m_offered = m_target.pitch > 0 && conversionOffered(m_source, m_target, m_params.pixelFormat);
    if (!m_offered)
        TSY_LOG("ProRes SD: error: no down-conversion of resolution %d in pixel format %d to %dx%d; every frame "
                "of the recording is refused",
                int(m_source.resolution), int(m_params.pixelFormat), int(m_target.width), int(m_target.height));
    return true;
}

void TessarayEncodeMgrImpl::Resizer::process()
{
    EncodeFrame& current = *currentFrame();
    TessarayFrame& frame = *current.frame;
    if (!frame.videoBuffer())
        return;
    if (!m_offered) { // logged once, by init
        refuse(current);
        return;
    }
    const std::shared_ptr<TessarayVideoFrameBuffer> source = stageSource(frame.videoBuffer(), m_source);
    // The conversion reads the source at its raster's own pitch.
    if (!source || source->pitch() != uint32_t(m_source.pitch)) {
        TSY_LOG("ProRes SD: error: frame %llu: the picture is not one of %dx%d at a pitch of %d; frame refused",
                static_cast<unsigned long long>(frame.frameId()), int(m_source.width), int(m_source.height),
                int(m_source.pitch));
        refuse(current);
        return;
    }
    std::shared_ptr<TessarayVideoFrameBuffer> target =
        newStagePicture(*source, uint32_t(m_target.height), uint32_t(m_target.pitch), m_allocator);
    if (!target) {
        TSY_LOG("ProRes SD: error: frame %llu: no buffer for the SD picture; frame refused",
                static_cast<unsigned long long>(frame.frameId()));
        refuse(current);
        return;
    }
    ConvertFrame(source->data(), target->data(), m_params.pixelFormat, m_params.pixelFormat, m_source.resolution,
                 m_target.resolution, m_params.letterbox ? kLetterbox : kCentreCut, kResizeStripes);
    frame.setVideoBuffer(std::move(target));
}
