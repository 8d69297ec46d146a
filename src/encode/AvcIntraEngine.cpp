#include "encode/AvcIntraEngine.h"

#include "base/TessarayDbg.h"
#include "codec/AvcIntraHeader.h"
#include "video/TessarayCSC.h"

#include <cmath>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
#include <x264.h>
}

namespace {

int classOf(AvcIntraType type)
{
    switch (type) {
    case AvcIntraType::Class50: return 50;
    case AvcIntraType::XavcCbg300: return 300;
    case AvcIntraType::XavcCbg480: return 480;
    case AvcIntraType::Class100: break;
    }
    return 100;
}

// Class 50 codes a 4:2:0 picture 3/4 as wide as the source (1440 for 1920, 960 for 1280).
bool squeezes(AvcIntraType type)
{
    return type == AvcIntraType::Class50;
}

// 23.98 is 24000/1001 and so on; whole rates are themselves.
void setRate(x264_param_t& param, double fps)
{
    const double whole = std::round(fps);
    if (std::fabs(fps - whole) < 1e-6) {
        param.i_fps_num = uint32_t(whole);
        param.i_fps_den = 1;
    } else {
        param.i_fps_num = uint32_t(std::ceil(fps)) * 1000;
        param.i_fps_den = 1001;
    }
}

class X264AvcIntraEngine final : public AvcIntraEngine {
public:
    X264AvcIntraEngine(const AvcIntraSettings& settings, ByteStreamFifo& stream)
        : m_settings(settings), m_stream(stream),
          m_packed(size_t(settings.width) * size_t(settings.height) * 4),
          m_csc(settings.width, settings.height, settings.interlaced, V210, Uyvy16),
          m_cscFromUyvy(settings.width, settings.height, settings.interlaced, Uyvy8, Uyvy16)
    {
        m_csc.setDestination(m_packed.data(), settings.width * 4);
        m_cscFromUyvy.setDestination(m_packed.data(), settings.width * 4);
    }

    ~X264AvcIntraEngine() override
    {
        if (m_encoder)
            x264_encoder_close(m_encoder);
        if (m_pictureAllocated)
            x264_picture_clean(&m_picture);
        sws_freeContext(m_squeeze);
    }

    bool open()
    {
        const int avcClass = classOf(m_settings.type);
        x264_param_t param;
        if (x264_param_default_preset(&param, "medium", nullptr) < 0)
            return false;
        param.pf_log = logFromX264;
        param.i_log_level = X264_LOG_WARNING;
        param.i_bitdepth = 10;
        param.i_csp = squeezes(m_settings.type) ? X264_CSP_I420 : X264_CSP_I422;
        m_codedWidth = squeezes(m_settings.type) ? m_settings.width * 3 / 4 : m_settings.width;
        param.i_width = m_codedWidth;
        param.i_height = m_settings.height;
        setRate(param, m_settings.fps);
        param.b_interlaced = m_settings.interlaced;
        param.vui.i_colorprim = m_settings.colour.primaries;
        param.vui.i_transfer = m_settings.colour.transfer;
        param.vui.i_colmatrix = m_settings.colour.matrix;
        param.i_avcintra_class = avcClass;
        if (avcClass >= 300)
            param.i_avcintra_flavor = X264_AVCINTRA_FLAVOR_SONY;
        param.b_aud = 1;
        param.b_annexb = 1;
        m_encoder = x264_encoder_open(&param);
        x264_param_cleanup(&param);
        if (!m_encoder)
            return false;

        if (x264_picture_alloc(&m_picture, param.i_csp | X264_CSP_HIGH_DEPTH, m_codedWidth, m_settings.height) < 0)
            return false;
        m_pictureAllocated = true;
        m_planes422.resize(size_t(m_settings.width) * size_t(m_settings.height) * 2);
        if (squeezes(m_settings.type)) {
            m_squeeze = sws_getContext(m_settings.width, m_settings.height, AV_PIX_FMT_YUV422P10LE, m_codedWidth,
                                       m_settings.height, AV_PIX_FMT_YUV420P10LE, SWS_BICUBIC, nullptr, nullptr,
                                       nullptr);
            if (!m_squeeze)
                return false;
        }
        return true;
    }

    bool putFrame(const uint8_t* data, int32_t pitch, bool v210) override
    {
        (v210 ? m_csc : m_cscFromUyvy).convert(data, pitch);
        if (squeezes(m_settings.type)) {
            uint16_t* planes[3];
            splitPacked(planes422(planes), m_settings.width);
            const uint8_t* const source[3] = {reinterpret_cast<uint8_t*>(planes[0]),
                                              reinterpret_cast<uint8_t*>(planes[1]),
                                              reinterpret_cast<uint8_t*>(planes[2])};
            const int sourceStrides[3] = {m_settings.width * 2, m_settings.width, m_settings.width};
            uint8_t* const destination[3] = {m_picture.img.plane[0], m_picture.img.plane[1], m_picture.img.plane[2]};
            sws_scale(m_squeeze, source, sourceStrides, 0, m_settings.height, destination, m_picture.img.i_stride);
        } else {
            uint16_t* planes[3];
            for (int p = 0; p < 3; ++p)
                planes[p] = reinterpret_cast<uint16_t*>(m_picture.img.plane[p]);
            splitPacked(planes, m_picture.img.i_stride[0] / 2, m_picture.img.i_stride[1] / 2);
        }
        m_picture.i_pts = m_nextPts++;
        return encode(&m_picture);
    }

    bool done() override
    {
        while (x264_encoder_delayed_frames(m_encoder) > 0)
            if (!encode(nullptr))
                return false;
        return true;
    }

private:
    uint16_t** planes422(uint16_t** planes)
    {
        const size_t luma = size_t(m_settings.width) * size_t(m_settings.height);
        planes[0] = m_planes422.data();
        planes[1] = planes[0] + luma;
        planes[2] = planes[1] + luma / 2;
        return planes;
    }

    // The packed 16-bit Cb Y Cr Y lines, samples aligned high, into 10-bit planes.
    void splitPacked(uint16_t** planes, int32_t lumaStride, int32_t chromaStride = -1)
    {
        if (chromaStride < 0)
            chromaStride = lumaStride / 2;
        const uint16_t* in = reinterpret_cast<const uint16_t*>(m_packed.data());
        for (int32_t y = 0; y < m_settings.height; ++y) {
            uint16_t* luma = planes[0] + size_t(y) * size_t(lumaStride);
            uint16_t* cb = planes[1] + size_t(y) * size_t(chromaStride);
            uint16_t* cr = planes[2] + size_t(y) * size_t(chromaStride);
            for (int32_t x = 0; x < m_settings.width / 2; ++x, in += 4) {
                cb[x] = in[0] >> 6;
                luma[2 * x] = in[1] >> 6;
                cr[x] = in[2] >> 6;
                luma[2 * x + 1] = in[3] >> 6;
            }
        }
    }

    bool encode(x264_picture_t* picture)
    {
        x264_nal_t* nals = nullptr;
        int count = 0;
        x264_picture_t coded;
        const int bytes = x264_encoder_encode(m_encoder, &nals, &count, picture, &coded);
        if (bytes < 0)
            return false;
        // With Annex B output the units of one picture lie back to back.
        return bytes == 0 || m_stream.write(nals[0].p_payload, size_t(bytes));
    }

    AvcIntraSettings m_settings;
    ByteStreamFifo& m_stream;
    std::vector<uint8_t> m_packed; // one picture as 16-bit Cb Y Cr Y
    std::vector<uint16_t> m_planes422; // the 4:2:2 planes before the class 50 squeeze
    TessarayCSC m_csc;
    TessarayCSC m_cscFromUyvy;
    x264_t* m_encoder = nullptr;
    x264_picture_t m_picture{};
    bool m_pictureAllocated = false;
    SwsContext* m_squeeze = nullptr;
    int32_t m_codedWidth = 0;
    int64_t m_nextPts = 0;
};

} // namespace

std::unique_ptr<AvcIntraEngine> AvcIntraEngine::create(const AvcIntraSettings& settings, ByteStreamFifo& stream)
{
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0)
        return nullptr;
    auto engine = std::make_unique<X264AvcIntraEngine>(settings, stream);
    if (!engine->open()) {
        TSY_LOG("AvcIntraEngine: libx264 refused AVC-Intra class %d at %dx%d, %.2f fps%s\n",
                classOf(settings.type), settings.width, settings.height, settings.fps,
                settings.interlaced ? " interlaced" : "");
        return nullptr;
    }
    return engine;
}
