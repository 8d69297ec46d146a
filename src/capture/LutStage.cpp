/*
 * Gives a frame's picture new colours by writing them into a second picture and then exchanging
 * the two on the frame. init loads the table once on a pool thread, and process applies it to the
 * worker's current frame. Every early return in process leaves the frame with the picture it came
 * with.
 */
#include "capture/LutStage.h"

#include "buffers/TessarayCachedAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "capture/EncodeBufferAllocator.h"
#include "filter/LUTProcessor.h"

namespace {

constexpr int32_t kLutStripes = 4;
// Free picture blocks the stage keeps for the next frames.
constexpr uint64_t kCachedPictures = 2;

} // namespace

TessarayEncodeMgrImpl::LUT::LUT(const TessarayEncoderParams& params)
    : Processor(EncodeStage::LutBusy, EncodeStage::LutDone)
    , m_params(params)
    , m_raster(stageRaster(params.effectiveResolution(), params.pixelFormat))
    , m_pictures(std::make_shared<TessarayCachedAllocator>(&TessarayEncBufAllocImpl::instance(), kCachedPictures,
                                                           "EncMgrLutBuf"))
{
}

bool TessarayEncodeMgrImpl::LUT::init()
{
    if (!m_params.lutFile.empty())
        m_lut = CreateLut(m_params.lutFile, m_params.lutType, lutProcessingTypeFor(m_params.pixelFormat),
                          colourMatrixOfRaster(m_raster.height));
    // A missing table does not fail the set-up; process checks for it instead.
    return true;
}

void TessarayEncodeMgrImpl::LUT::process()
{
    if (!m_lut || m_lut->getGridSize() == 0) // none named, or the file was refused
        return;
    TessarayFrame& frame = *currentFrame()->frame;
    const std::shared_ptr<TessarayVideoFrameBuffer> source = stageSource(frame.videoBuffer(), m_raster);
    if (!source)
        return;
    // The target takes the source's pitch because LutImage carries a single pitch for both
    // pictures.
    std::shared_ptr<TessarayVideoFrameBuffer> target =
        newStagePicture(*source, source->lines(), source->pitch(), m_pictures);
    if (!target)
        return;
    const LutImage image{source->data(), target->data(), m_raster.width, m_raster.height, int32_t(source->pitch())};
    // The frame gets the target only after apply succeeds, so a half-written picture is not passed
    // on.
    if (m_lut->apply(image, kLutStripes))
        frame.setVideoBuffer(std::move(target));
}
