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

// The down-conversions ConvertFrame offers: 1080 lines of 8-bit 4:2:2, or a picture already of
// the SD size. Any other picture is left as it is rather than replaced by an unwritten one.
bool conversionOffered(const StageRaster& source, const StageRaster& target, TessarayPixelFormat_t format)
{
    if (source.width == target.width && source.height == target.height)
        return true;
    const bool from1080 = source.resolution == TsyResolution::HD1080i || source.resolution == TsyResolution::HD1080p;
    return from1080 && format == TsyPixelFormat::YUV8;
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
        TSY_LOG("ProRes SD: no down-conversion of resolution %d in pixel format %d; pictures pass unchanged",
                int(m_source.resolution), int(m_params.pixelFormat));
    return true;
}

void TessarayEncodeMgrImpl::Resizer::process()
{
    if (!m_offered)
        return;
    TessarayFrame& frame = *currentFrame()->frame;
    const std::shared_ptr<TessarayVideoFrameBuffer> source = stageSource(frame.videoBuffer(), m_source);
    // The conversion reads the source at its raster's own pitch.
    if (!source || source->pitch() != uint32_t(m_source.pitch))
        return;
    std::shared_ptr<TessarayVideoFrameBuffer> target =
        newStagePicture(*source, uint32_t(m_target.height), uint32_t(m_target.pitch), m_allocator);
    if (!target)
        return;
    ConvertFrame(source->data(), target->data(), m_params.pixelFormat, m_params.pixelFormat, m_source.resolution,
                 m_target.resolution, m_params.letterbox ? kLetterbox : kCentreCut, kResizeStripes);
    frame.setVideoBuffer(std::move(target));
}
