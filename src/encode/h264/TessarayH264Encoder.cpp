#include "encode/h264/TessarayH264Encoder.h"

#include "base/TessarayCritSec.h"
#include "base/TessarayDbg.h"
#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayVideoFrameBuffer.h"
#include "codec/deinterlace/Yadif.h"
#include "encode/h264/AvcDecoderConfig.h"
#include "encode/h264/H264Settings.h"
#include "video/BilinearScalers.h"
#include "video/StripedFrameOps.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Serialises every engine call of every channel: the hardware engines share one device.
TessarayCritSec& h264Lock()
{
    static TessarayCritSec lock;
    return lock;
}

int32_t converterSource(TessarayPixelFormat_t format)
{
    switch (format) {
    case TsyPixelFormat::YUV8: return Uyvy8;
    case TsyPixelFormat::YUV10: return V210;
    case TsyPixelFormat::RGB10: return R210;
    case TsyPixelFormat::RGB12: return Argb16;
    default: return -1;
    }
}

constexpr int kDrainRounds = 64;

} // namespace

TessarayH264Encoder::Planes TessarayH264Encoder::makePlanes(int32_t width, int32_t height)
{
    Planes planes;
    planes.width = width;
    planes.height = height;
    const size_t luma = size_t(width) * size_t(height);
    planes.luma.reset(static_cast<uint8_t*>(alignedMalloc(luma, 32)), alignedFree);
    planes.chroma.reset(static_cast<uint8_t*>(alignedMalloc(luma / 2 + size_t(width), 32)), alignedFree);
    return planes;
}

TessarayH264Encoder::TessarayH264Encoder(const TessarayEncoderParams& params, H264EngineSetup setup)
    : TessarayVideoEncoder(params.effectiveResolution(), params.pixelFormat, params.quality), m_params(params),
      m_setup(std::move(setup))
{
    x264_param_t settings;
    const int32_t source = converterSource(pixelFormat());
    if (source < 0) {
        TSY_LOG("TessarayH264Encoder: pixel format %d cannot be coded as H.264\n", pixelFormat());
        return;
    }
    if (!buildH264Settings(params, settings))
        return;
    m_converter.emplace(width(), height(), isInterlaced(), source, Nv12);
    m_fullPlanes = makePlanes(width(), height());
    m_converter->setDestinationPlanes(m_fullPlanes.luma.get(), m_fullPlanes.chroma.get(), width());
    m_valid = true;
    if (quality() >= 1404 && quality() <= 1409 && pixelFormat() == TsyPixelFormat::YUV8) {
        m_deinterlacer = std::make_unique<Yadif>();
        m_deinterlacer->reset();
    }
}

TessarayH264Encoder::~TessarayH264Encoder()
{
    close();
}

bool TessarayH264Encoder::open(bool async)
{
    return m_valid && !async;
}

void TessarayH264Encoder::close()
{
    {
        const std::lock_guard lock(h264Lock());
        if (m_engine) {
            m_engine->flush();
            m_engine.reset();
        }
        m_pending.clear();
    }
    m_deinterlacePending.clear();
    if (m_deinterlacer)
        m_deinterlacer->reset();
    m_opened = false;
}

bool TessarayH264Encoder::start()
{
    x264_param_t settings;
    if (!m_valid || !buildH264Settings(m_params, settings))
        return false;
    {
        const std::lock_guard lock(h264Lock());
        m_engine = createH264Engine(m_params.codec, settings, m_params.CBR, isAvidH264Quality(quality()), m_setup,
                                    m_engineKind);
        if (!m_engine)
            return false;
    }
    m_opened = true;
    m_codedWidth = settings.i_width;
    m_codedHeight = settings.i_height;
    m_sarWidth = settings.vui.i_sar_width;
    m_sarHeight = settings.vui.i_sar_height;
    m_frameDuration = settings.i_fps_den;
    m_progressive = settings.b_interlaced == 0;
    // A coded picture a few lines shorter is the top of the full one (a crop for interlaced
    // coding); any other size is scaled.
    const bool crop = m_codedWidth == width() && m_codedHeight <= height() && height() - m_codedHeight < 4;
    if (!crop)
        m_scaledPlanes = makePlanes(m_codedWidth, m_codedHeight);
    else
        m_scaledPlanes = Planes{};
    return true;
}

void TessarayH264Encoder::scale(embedded_encoder::Picture& picture)
{
    const Planes& in = m_fullPlanes;
    const Planes& out = m_scaledPlanes;
    if (isInterlaced() && m_progressive) {
        // One field of an interlaced picture makes the progressive picture: no combing.
        scalePlane8(in.luma.get(), out.luma.get(), in.width, in.height, out.width, out.height, in.width, out.width, 0,
                    out.height, 16, true);
        scaleChromaPairs8(in.chroma.get(), out.chroma.get(), in.width / 2, in.height / 2, out.width / 2,
                          out.height / 2, in.width, out.width, 0, out.height / 2, true);
    } else {
        scaleLumaPlaneStriped(in.luma.get(), out.luma.get(), in.width, in.height, out.width, out.height, in.width,
                              out.width);
        scaleChromaPlaneStriped(in.chroma.get(), out.chroma.get(), in.width / 2, in.height / 2, out.width / 2,
                                out.height / 2, in.width, out.width);
    }
    picture.planes[0] = out.luma.get();
    picture.planes[1] = out.chroma.get();
}

void TessarayH264Encoder::complete(const embedded_encoder::Output& output)
{
    TessarayFrameBuffer& buffer = *m_pending.front();
    m_pending.pop_front();
    uint8_t* bytes = buffer.allocate(uint64_t(output.size));
    if (!bytes) {
        TSY_LOG("TessarayH264Encoder: no memory for a coded picture of %d bytes\n", output.size);
        buffer.setUsedLength(0);
        buffer.setValid(false);
    } else {
        std::memcpy(bytes, output.data, size_t(output.size));
        buffer.setUsedLength(uint64_t(output.size));
    }
    if (!m_codecPrivate && !isAvidH264Quality(quality())) {
        const uint8_t* headers = nullptr;
        int32_t length = 0;
        {
            const std::lock_guard lock(h264Lock());
            m_engine->getHeaders(headers, length);
        }
        std::vector<uint8_t> config = buildAvcConfig(headers, size_t(std::max(length, 0)));
        if (!config.empty()) {
            std::shared_ptr<uint8_t[]> block(new uint8_t[config.size()]);
            std::memcpy(block.get(), config.data(), config.size());
            m_codecPrivate = block;
            m_codecPrivateSize = config.size();
        }
    }
    EncodedPictureInfo& info = buffer.encodedInfo();
    info.codecPrivate = m_codecPrivate;
    info.codecPrivateSize = m_codecPrivate ? m_codecPrivateSize : 0;
    info.codecPrivateCount = 1;
    info.keyFrame = output.keyFrame != 0;
    info.compositionOffset = int32_t(output.pts - m_decodeTime);
    m_decodeTime += m_frameDuration;
}

int TessarayH264Encoder::encodeRaw(const uint8_t* data, TessarayFrameBuffer& output, uint32_t&, int32_t,
                                   const std::string&, int64_t)
{
    return m_deinterlacer ? deinterlaceAndEncode(data, output) : encodePicture(data, data ? &output : nullptr);
}

int TessarayH264Encoder::deinterlaceAndEncode(const uint8_t* data, TessarayFrameBuffer& output)
{
    if (data) {
        std::shared_ptr<TessarayVideoFrameBuffer> copy = deinterlaceCopy(data);
        if (!copy)
            return 0;
        m_deinterlacePending.push_back(&output);
        if (m_deinterlacer->pushFrame(std::move(copy)) != 1)
            return 2;
        TessarayFrameBuffer* oldest = m_deinterlacePending.front();
        m_deinterlacePending.pop_front();
        const uint8_t* picture = m_deinterlacer->takeFrame();
        return picture ? encodePicture(picture, oldest) : 0;
    }
    // Every picture the deinterlacer still holds is coded, so that no given buffer goes unfilled.
    m_deinterlacer->endOfStream();
    int result = 0;
    while (!m_deinterlacePending.empty()) {
        const uint8_t* held = m_deinterlacer->takeFrame();
        if (!held)
            break;
        TessarayFrameBuffer* oldest = m_deinterlacePending.front();
        m_deinterlacePending.pop_front();
        result += encodePicture(held, oldest);
    }
    result += encodePicture(nullptr, nullptr); // drains and closes
    return result;
}

std::shared_ptr<TessarayVideoFrameBuffer> TessarayH264Encoder::deinterlaceCopy(const uint8_t* data)
{
    const auto lines = uint32_t(height());
    const auto bytes = uint32_t(pitch());
    auto copy = std::find_if(m_deinterlaceCopies.begin(), m_deinterlaceCopies.end(),
                             [](const auto& held) { return held.use_count() == 1; });
    if (copy == m_deinterlaceCopies.end()) {
        // The deinterlacer holds at most two frames between calls: three blocks serve a stream.
        void* block = alignedMalloc(size_t(lines) * bytes, kAlignedBlockAlignment);
        if (!block) {
            TSY_LOG("TessarayH264Encoder: no memory for a picture to deinterlace\n");
            return {};
        }
        std::memset(block, 0, size_t(lines) * bytes);
        m_deinterlaceCopies.emplace_back(new TessarayVideoFrameBuffer(block, lines, bytes, nullptr, false, nullptr),
                                         [](TessarayVideoFrameBuffer* frame) {
                                             alignedFree(frame->data());
                                             delete frame;
                                         });
        copy = std::prev(m_deinterlaceCopies.end());
    }
    // The last line of a given picture may end at its last pixel rather than at the pitch.
    std::memcpy((*copy)->data(), data, size_t(lines - 1) * bytes + size_t(width()) * 2);
    return *copy;
}

int TessarayH264Encoder::encodePicture(const uint8_t* data, TessarayFrameBuffer* output)
{
    if (!m_engine && (!data || !start())) {
        if (!data)
            close();
        return 0;
    }

    embedded_encoder::Picture picture;
    if (data) {
        if (output) {
            EncodedPictureInfo& info = output->encodedInfo();
            info.codedWidth = m_codedWidth;
            info.codedHeight = m_codedHeight;
            info.sarWidth = m_sarWidth;
            info.sarHeight = m_sarHeight;
            m_pending.push_back(output);
        }

        m_converter->convert(data, pitch());
        if (m_burnIn)
            m_burnIn->drawNV12(m_fullPlanes.luma.get(), m_fullPlanes.chroma.get(), width(), height(), width());
        picture.planes[0] = m_fullPlanes.luma.get();
        picture.planes[1] = m_fullPlanes.chroma.get();
        if (m_scaledPlanes.luma)
            scale(picture);
        picture.strides[0] = picture.strides[1] = m_codedWidth;

        const std::lock_guard lock(h264Lock());
        if (m_engine->encode(&picture) != embedded_encoder::encoder::kAccepted || m_pending.empty())
            return 0;
        int32_t size = 0;
        const auto* coded = static_cast<const embedded_encoder::Output*>(m_engine->getOutput(size));
        if (!coded || size <= 0)
            return 2;
        complete(*coded);
        return 1;
    }

    {
        const std::lock_guard lock(h264Lock());
        m_engine->flush();
    }
    for (int round = 0; round < kDrainRounds && !m_pending.empty(); ++round) {
        const std::lock_guard lock(h264Lock());
        m_engine->encode(nullptr);
        int32_t size = 0;
        const auto* coded = static_cast<const embedded_encoder::Output*>(m_engine->getOutput(size));
        if (coded && size > 0)
            complete(*coded);
    }
    close();
    return 0;
}
