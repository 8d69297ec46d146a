#include "encode/Mpeg2Engine.h"

#include "base/ColourMatrix.h"

#include "base/TessarayDbg.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/timecode.h>
}

namespace {

constexpr int64_t kInsertReduction = 4000000;
constexpr int kMaxBFrames = 2;
// The parts a picture is coded in: libavcodec's own limit of threads, so that a large machine
// keeps every thread busy.
constexpr int kPictureParts = 16;

// frame_rate_code -> rate as a fraction.
constexpr AVRational kRates[9] = {{0, 1},     {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001},
                                  {30, 1},    {50, 1},       {60000, 1001}, {60, 1}};

bool is422(Mpeg2VideoType type) { return type == Mpeg2VideoType::Hd422 || type == Mpeg2VideoType::Hd422_720; }

class LibavMpeg2Engine final : public Mpeg2Engine {
public:
    LibavMpeg2Engine(const Mpeg2EngineSettings& settings, ByteStreamFifo& stream) : m_settings(settings), m_stream(stream)
    {
    }

    ~LibavMpeg2Engine() override
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
    }

    bool open()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
        if (!codec || m_settings.frameRateCode < 1 || m_settings.frameRateCode > 8)
            return false;
        m_context = avcodec_alloc_context3(codec);
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!m_context || !m_frame || !m_packet)
            return false;
        const AVRational rate = kRates[m_settings.frameRateCode];
        const int64_t bitRate =
            bitRateOf(m_settings.type) - (m_settings.insertMode ? kInsertReduction : 0);
        AVCodecContext& c = *m_context;
        c.width = m_settings.width;
        c.height = m_settings.height;
        c.pix_fmt = is422(m_settings.type) ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_YUV420P;
        c.time_base = av_inv_q(rate);
        c.framerate = rate;
        c.gop_size = m_settings.gopLength + kMaxBFrames + 1; // the forced I pictures set the length
        c.max_b_frames = kMaxBFrames;
        c.bit_rate = bitRate;
        c.rc_min_rate = bitRate;
        c.rc_max_rate = bitRate;
        c.rc_buffer_size = is422(m_settings.type) ? 9437184 : 9781248;
        c.rc_initial_buffer_occupancy = c.rc_buffer_size * 3 / 4;
        c.intra_dc_precision = 2; // 10 bits
        c.qmax = 28;              // the non-linear quantiser's limit in libavcodec
        c.flags |= AV_CODEC_FLAG_CLOSED_GOP;
        if (!m_settings.progressive) {
            c.flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
            c.field_order = AV_FIELD_TT;
        }
        // Slice threads on every processor, as many as libavcodec sees fit. libavcodec cuts each
        // picture into as many parts as it has threads and codes the parts' edges differently, so
        // the parts are fixed, and a take codes to the same bytes on a machine of any size.
        c.thread_count = 0;
        c.thread_type = FF_THREAD_SLICE;
        c.slices = kPictureParts;
        c.sample_aspect_ratio = AVRational{1, 1};
        av_opt_set_int(c.priv_data, "intra_vlc", 1, 0);
        av_opt_set_int(c.priv_data, "non_linear_quant", 1, 0);
        av_opt_set_int(c.priv_data, "alternate_scan", m_settings.progressive ? 0 : 1, 0);
        // A closed GOP of fixed length needs the scene-cut I pictures off.
        av_opt_set_int(c.priv_data, "sc_threshold", 1000000000, 0);
        // The coder takes the first GOP's time code as text; the frame count counts real frames.
        AVTimecode timecode;
        char text[AV_TIMECODE_STR_SIZE];
        if (av_timecode_init(&timecode, rate, m_settings.dropFrame ? AV_TIMECODE_FLAG_DROPFRAME : 0,
                             int(m_settings.startFrame), nullptr) == 0)
            av_opt_set(c.priv_data, "gop_timecode", av_timecode_make_string(&timecode, text, 0), 0);
        // The sequence display extension declares the colour every file of the take declares.
        const PictureColour colour = pictureColourOfRaster(m_settings.height);
        c.color_primaries = AVColorPrimaries(colour.primaries);
        c.color_trc = AVColorTransferCharacteristic(colour.transfer);
        c.colorspace = AVColorSpace(colour.matrix);
        av_opt_set_int(c.priv_data, "seq_disp_ext", 1, 0);
        if (avcodec_open2(m_context, codec, nullptr) < 0)
            return false;
        m_frame->format = c.pix_fmt;
        m_frame->width = c.width;
        m_frame->height = c.height;
        return av_frame_get_buffer(m_frame, 32) >= 0;
    }

    bool putFrame(const uint8_t* data, int32_t pitch) override
    {
        if (av_frame_make_writable(m_frame) < 0)
            return false;
        split(data, pitch);
        // Every GOP starts with an I picture at its own place, so that closed GOPs keep their
        // length; libavcodec would otherwise shorten them to fit its B-picture pattern.
        m_frame->pict_type = m_nextPts % m_settings.gopLength == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        m_frame->pts = m_nextPts++;
        m_frame->interlaced_frame = !m_settings.progressive;
        m_frame->top_field_first = !m_settings.progressive;
        return send(m_frame);
    }

    bool done() override { return send(nullptr); }

private:
    // Cb Y Cr Y lines into the coder's planes; 4:2:0 averages the chroma of two lines of the
    // same field (lines 4k and 4k + 2, 4k + 1 and 4k + 3 when interlaced).
    void split(const uint8_t* data, int32_t pitch)
    {
        const int w = m_settings.width, h = m_settings.height;
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = data + size_t(y) * size_t(pitch);
            uint8_t* luma = m_frame->data[0] + size_t(y) * size_t(m_frame->linesize[0]);
            for (int x = 0; x < w; ++x)
                luma[x] = in[2 * x + 1];
        }
        if (is422(m_settings.type)) {
            for (int y = 0; y < h; ++y) {
                const uint8_t* in = data + size_t(y) * size_t(pitch);
                uint8_t* cb = m_frame->data[1] + size_t(y) * size_t(m_frame->linesize[1]);
                uint8_t* cr = m_frame->data[2] + size_t(y) * size_t(m_frame->linesize[2]);
                for (int x = 0; x < w / 2; ++x) {
                    cb[x] = in[4 * x];
                    cr[x] = in[4 * x + 2];
                }
            }
            return;
        }
        for (int cy = 0; cy < h / 2; ++cy) {
            int first = 2 * cy, second = 2 * cy + 1;
            if (!m_settings.progressive) {
                first = (cy / 2) * 4 + (cy & 1);
                second = std::min(first + 2, h - 1);
            }
            const uint8_t* a = data + size_t(first) * size_t(pitch);
            const uint8_t* b = data + size_t(second) * size_t(pitch);
            uint8_t* cb = m_frame->data[1] + size_t(cy) * size_t(m_frame->linesize[1]);
            uint8_t* cr = m_frame->data[2] + size_t(cy) * size_t(m_frame->linesize[2]);
            for (int x = 0; x < w / 2; ++x) {
                cb[x] = uint8_t((a[4 * x] + b[4 * x] + 1) >> 1);
                cr[x] = uint8_t((a[4 * x + 2] + b[4 * x + 2] + 1) >> 1);
            }
        }
    }

    bool send(AVFrame* frame)
    {
        if (avcodec_send_frame(m_context, frame) < 0)
            return false;
        for (;;) {
            const int r = avcodec_receive_packet(m_context, m_packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            const bool written = m_stream.write(m_packet->data, size_t(m_packet->size));
            av_packet_unref(m_packet);
            if (!written)
                return false;
        }
    }

    Mpeg2EngineSettings m_settings;
    ByteStreamFifo& m_stream;
    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int64_t m_nextPts = 0;
};

} // namespace

int64_t Mpeg2Engine::bitRateOf(Mpeg2VideoType type)
{
    switch (type) {
    case Mpeg2VideoType::Hd422:
    case Mpeg2VideoType::Hd422_720: return 50000000;
    case Mpeg2VideoType::Xdcam25: return 25000000;
    case Mpeg2VideoType::Ex:
    case Mpeg2VideoType::Ex720: break;
    }
    return 35000000;
}

std::unique_ptr<Mpeg2Engine> Mpeg2Engine::create(const Mpeg2EngineSettings& settings, ByteStreamFifo& stream)
{
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0)
        return nullptr;
    auto engine = std::make_unique<LibavMpeg2Engine>(settings, stream);
    if (!engine->open()) {
        TSY_LOG("Mpeg2Engine: libavcodec refused MPEG-2 type %d at %dx%d, frame rate code %d\n", int(settings.type),
                settings.width, settings.height, settings.frameRateCode);
        return nullptr;
    }
    return engine;
}
