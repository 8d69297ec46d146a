/*
 * Prepares frames for encoding, runs them through per-worker encoders and matches each answer to a
 * held frame. CodecMgr::push() attaches the output buffer, then a worker's process() routes the
 * audio, queues the frame in m_pending and calls the encoder. An answer goes to the front of that
 * queue, which becomes the worker's current frame. A pause on a long-GOP codec resets the workers,
 * and the reset drains the queue before the encoder is replaced.
 */
#include "capture/CodecStage.h"

#include "base/TessarayDbg.h"
#include "buffers/TessarayAllocator.h"
#include "buffers/TessarayFrame.h"
#include "encode/EncoderFactory.h"
#include "encode/h264/TessarayH264Encoder.h"
#include "filter/MakeImageFromFrame.h"
#include "filter/TessarayAudioRoutingHelper.h"
#include "utils/FrameGeometry.h"

#include <algorithm>

namespace {

constexpr int32_t kThumbnailWidth = 512;
constexpr int32_t kThumbnailHeight = 256;
// The raster the pictures are encoded at.
TessarayResolution_t encodeResolution(const TessarayEncoderParams& params)
{
    return params.codec == TsyCodec::ProResSD ? proResSdResolution(params.frameRate) : params.effectiveResolution();
}

QImage thumbnailOf(const TessarayFrameBuffer& picture, const TessarayEncoderParams& params)
{
    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, encodeResolution(params));
    // A zero width leaves the pitch at 0, which the test below turns into an empty image.
    const int32_t pitch = width > 0 ? getPitch(params.pixelFormat, width) : 0;
    // A picture smaller than its raster says gets no thumbnail rather than a read past its end.
    if (pitch <= 0 || !picture.data() || picture.size() < uint64_t(pitch) * uint64_t(height))
        return {};
    return makeImageFromFrame(picture.data(), params.pixelFormat, width, height, kThumbnailWidth, kThumbnailHeight);
}

} // namespace

TessarayEncodeMgrImpl::CodecMgr::CodecMgr(const TessarayEncoderParams& params,
                                          std::shared_ptr<TessarayAllocator> encodedAllocator, TSYThreadPool& pool)
    : ProcessorMgr(EncodeStage::CodecDone, pool)
    , m_params(params)
    , m_encodedAllocator(std::move(encodedAllocator))
{
}

void TessarayEncodeMgrImpl::CodecMgr::push(std::shared_ptr<EncodeFrame> frame)
{
    TessarayFrame& media = *frame->frame;
    const std::shared_ptr<TessarayFrameBuffer> picture = media.videoBuffer();
    // Has to happen before the frame is handed on, because process() takes the picture out of the
    // frame once it is encoded.
    if (media.frameId() == 0 && picture)
        media.setThumbnail(thumbnailOf(*picture, m_params));
    // Starts with no memory and a length of 0. process() fails a picture that has no such buffer,
    // and drain() reads its used length to tell whether a held frame was encoded.
    media.setEncodedBuffer(std::make_shared<TessarayFrameBuffer>(nullptr, 0, nullptr, true, m_encodedAllocator));
    ProcessorMgr::push(std::move(frame));
}

bool TessarayEncodeMgrImpl::CodecMgr::isLongGop() const
{
    return m_params.codec == TsyCodec::XDCAM || m_params.codec == TsyCodec::H264Cpu ||
           m_params.codec == TsyCodec::H264Gpu;
}

void TessarayEncodeMgrImpl::CodecMgr::pause()
{
    if (!isLongGop())
        return;
    // A reset closes the encoder, so it waits while a worker is busy; complete() picks up
    // m_pausePending later.
    if (isIdle())
        resetWorkers();
    else
        m_pausePending = true;
}

void TessarayEncodeMgrImpl::CodecMgr::complete(TessarayEvent* handle)
{
    // The base class handles the completion first, so isIdle() below is asked about the state
    // after it.
    ProcessorMgr::complete(handle);
    if (m_pausePending && isIdle()) {
        TSY_LOG("=======> in progress, pause pending...");
        resetWorkers();
        m_pausePending = false;
    }
}

void TessarayEncodeMgrImpl::CodecMgr::resetWorkers()
{
    for (const std::shared_ptr<Processor>& worker : workers())
        worker->reset();
}

TessarayEncodeMgrImpl::Codec::Codec(const TessarayEncoderParams& params, bool insertRecording, std::string logPrefix,
                                    std::shared_ptr<TessarayAllocator> audioAllocator,
                                    std::shared_ptr<NV12BurnIn> burnIn)
    : Processor(EncodeStage::CodecBusy, EncodeStage::CodecDone)
    , m_params(params)
    , m_insertRecording(insertRecording)
    , m_logPrefix(std::move(logPrefix))
    , m_router(createAudioRoutingHelper(std::move(audioAllocator)))
    , m_burnIn(std::move(burnIn))
{
}

// Defined here because the header only forward-declares the audio router, and destroying its
// unique_ptr needs the full type.
TessarayEncodeMgrImpl::Codec::~Codec() = default;

bool TessarayEncodeMgrImpl::Codec::init()
{
    if (!m_encoder)
        m_encoder = createEncoder(m_params, m_insertRecording, m_logPrefix);
    if (m_encoder && m_encoder->open(false)) {
        if (auto* h264 = dynamic_cast<TessarayH264Encoder*>(m_encoder.get()); h264 && m_burnIn)
            h264->setBurnIn(m_burnIn);
        return true;
    }
    // A null encoder is what process() tests for to let frames through unencoded.
    m_encoder.reset();
    return false;
}

void TessarayEncodeMgrImpl::Codec::close()
{
    if (m_encoder)
        m_encoder->close();
    m_encoder.reset();
}

void TessarayEncodeMgrImpl::Codec::drain()
{
    if (m_encoder) {
        // No picture: the encoder gives back what it holds, into the held frames' own buffers.
        TessarayFrameBuffer none(nullptr, 0, nullptr, false, nullptr);
        uint32_t size = 0;
        m_encoder->encode(nullptr, none, size, 0, std::string(), 0);
    }
    // These frames left the worker when process() cleared its current frame, so their stage code
    // and result are set here. A buffer still at length 0 means the encoder gave nothing back for
    // that frame, which then counts as failed.
    for (const std::shared_ptr<EncodeFrame>& held : m_pending) {
        const std::shared_ptr<TessarayFrameBuffer> encoded = held->frame->encodedBuffer();
        held->stageCode = doneCode();
        held->flushed = true;
        held->resultCode = encoded && encoded->usedLength() != 0 ? EncodeFrame::kEncoded : EncodeFrame::kFailed;
    }
    m_pending.clear();
}

bool TessarayEncodeMgrImpl::Codec::reset()
{
    // Draining comes first because close() drops the encoder, and with it the pictures it still
    // holds. init() then finds no encoder and creates a new one.
    drain();
    close();
    return init();
}

// Answers the oldest held frame, not necessarily the one just passed in. With an encoder that
// holds two pictures back, frames 0 and 1 return kNotEncoded and stay in m_pending; frame 2
// returns kEncoded, so frame 0 is popped and handed on while 1 and 2 remain.
void TessarayEncodeMgrImpl::Codec::process()
{
    std::shared_ptr<EncodeFrame> current = currentFrame();
    // A stage in front refused the frame: it ends failed, never encoded.
    if (!m_encoder || current->resultCode == EncodeFrame::kFailed)
        return;
    const std::shared_ptr<TessarayFrameBuffer> picture = current->frame->videoBuffer();
    const std::shared_ptr<TessarayFrameBuffer> encoded = current->frame->encodedBuffer();
    if (picture && encoded)
        encoded->copyMetadataFrom(*picture);
    // Both buffers were fetched above, so they stay valid whichever frame the router returns.
    current->frame = m_router->apply(current->frame);
    // Queued before encoding, so an encoder that answers at once finds this same frame at the
    // front.
    m_pending.push_back(current);

    // Stays as it is for a frame without a picture, which skips the encoder.
    int result = EncodeFrame::kEncoded;
    if (picture) {
        if (!encoded || picture->size() < uint64_t(m_encoder->frameSize())) {
            // An encoder reads a whole picture of its raster: a smaller one is never handed over.
            TSY_LOG("%s: frame %llu: picture of %llu bytes, the encoder needs %d", m_logPrefix.c_str(),
                    static_cast<unsigned long long>(current->frame->frameId()),
                    static_cast<unsigned long long>(picture->size()), m_encoder->frameSize());
            result = EncodeFrame::kFailed;
        } else {
            // The encoder sets the buffer's used length, which may pass the coded size: a
            // constant-rate encoder pads every frame to the nominal size.
            uint32_t size = 0;
            const TessarayFrame& media = *current->frame;
            result = m_encoder->encode(picture, *encoded, size, int32_t(uint32_t(media.frameId())),
                                       media.getTimecode().toString(), 0);
        }
        // The picture is not needed past the encoder: its buffer goes back to its owner now
        // rather than when the file is written.
        current->frame->setVideoBuffer(nullptr);
        if (result == EncodeFrame::kNotEncoded) {
            current->resultCode = EncodeFrame::kNotEncoded;
            // Leaves the worker without a current frame; m_pending keeps this one alive until a
            // later answer or drain().
            currentFrame().reset();
            return;
        }
    }
    std::shared_ptr<EncodeFrame> answered = std::move(m_pending.front());
    m_pending.pop_front();
    answered->resultCode = result;
    currentFrame() = std::move(answered);
}
