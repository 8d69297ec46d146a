#include "encode/h264/X264Encoder.h"

#include "base/TessarayDbg.h"
#include "codec/AvcIntraHeader.h"

namespace embedded_encoder {

namespace {

// More than the pictures libx264 can hold in its lookahead and frame threads.
constexpr int kDrainCalls = 1024;

} // namespace

x264_encoder::x264_encoder(const x264_param_t& settings) : m_settings(settings), m_frameDuration(settings.i_fps_den)
{
    m_settings.pf_log = logFromX264;
    m_handle.reset(x264_encoder_open(&m_settings));
    if (!m_handle) {
        TSY_LOG("x264_encoder: libx264 refused %dx%d at %u/%u\n", settings.i_width, settings.i_height,
                settings.i_fps_num, settings.i_fps_den);
        return;
    }
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int bytes = x264_encoder_headers(m_handle.get(), &nals, &count);
    if (bytes > 0 && count > 0) {
        // The header units lie back to back in one block.
        m_headers.assign(nals[0].p_payload, nals[0].p_payload + bytes);
        m_ready = true;
    }
}

int x264_encoder::encode(const void* input)
{
    if (!m_ready)
        return kFailed;
    x264_picture_t in;
    x264_picture_t* passed = nullptr;
    if (input) {
        const Picture& picture = *static_cast<const Picture*>(input);
        x264_picture_init(&in);
        in.i_type = X264_TYPE_AUTO;
        in.i_pts = m_pictureCount * m_frameDuration;
        in.img.i_csp = X264_CSP_NV12;
        in.img.i_plane = picture.planeCount < 3 ? picture.planeCount : 3;
        for (int p = 0; p < in.img.i_plane; ++p) {
            in.img.plane[p] = picture.planes[p];
            in.img.i_stride[p] = picture.strides[p];
        }
        ++m_pictureCount;
        passed = &in;
    } else if (x264_encoder_delayed_frames(m_handle.get()) <= 0) {
        m_output = Output{};
        return kAccepted;
    }
    x264_nal_t* nals = nullptr;
    int count = 0;
    x264_picture_t out;
    int bytes = x264_encoder_encode(m_handle.get(), &nals, &count, passed, &out);
    // While draining, libx264's frame threads may still be busy with the next picture: calls go
    // on until one comes out, so that each call gives one delayed picture.
    for (int tries = 0; !passed && bytes == 0 && tries < kDrainCalls && x264_encoder_delayed_frames(m_handle.get()) > 0;
         ++tries)
        bytes = x264_encoder_encode(m_handle.get(), &nals, &count, nullptr, &out);
    if (bytes < 0)
        return kFailed;
    m_output = Output{};
    if (bytes > 0 && count > 0) {
        m_output.data = nals[0].p_payload;
        m_output.size = bytes;
        m_output.keyFrame = out.i_type == X264_TYPE_IDR;
        m_output.pts = out.i_pts;
        m_output.dts = out.i_dts;
    }
    return kAccepted;
}

const void* x264_encoder::getOutput(int32_t& size)
{
    size = m_output.size;
    return &m_output;
}

void x264_encoder::getHeaders(const uint8_t*& data, int32_t& size)
{
    data = m_headers.empty() ? nullptr : m_headers.data();
    size = int32_t(m_headers.size());
}

} // namespace embedded_encoder
