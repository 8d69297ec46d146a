#include "sdk/amt/AmtSampleCoder.h"

#include "base/TessarayDbg.h"
#include "base/TessarayMsgThread.h"
#include "sdk/amt/AmtToolkit.h"
#include "video/BilinearScalers.h"
#include "video/PackedToPlanes.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

enum class Family { Dv, Imx, Jfif };

struct CodedFormat {
    std::string_view compressionType;
    Family family;
    AVPixelFormat pixelFormat;
    int64_t bitRate; // D-10 only
    int quality; // JFIF only: the fixed quantiser scale
    bool highDefinition; // DV only
};

// The toolkit's compressed formats. JFIF ratios become fixed quantiser scales of the baseline
// coder: the higher the ratio, the coarser the scale.
constexpr CodedFormat kFormats[] = {
    {"Avid::DVCPRO::25", Family::Dv, AV_PIX_FMT_YUV411P, 0, 0, false},
    {"Avid::DVCPRO::50", Family::Dv, AV_PIX_FMT_YUV422P, 0, 0, false},
    {"Avid::DVCPRO::100", Family::Dv, AV_PIX_FMT_YUV422P, 0, 0, true},
    {"Avid::IMX::30", Family::Imx, AV_PIX_FMT_YUV422P, 30000000, 0, false},
    {"Avid::IMX::40", Family::Imx, AV_PIX_FMT_YUV422P, 40000000, 0, false},
    {"Avid::IMX::50", Family::Imx, AV_PIX_FMT_YUV422P, 50000000, 0, false},
    {"Avid::JFIF::Meridien::2_1", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 2, false},
    {"Avid::JFIF::Meridien::2_1p", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 2, false},
    {"Avid::JFIF::Meridien::8_1m", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 6, false},
    {"Avid::JFIF::Meridien::10_1", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 8, false},
    {"Avid::JFIF::Meridien::10_1m", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 8, false},
    {"Avid::JFIF::Meridien::15_1s", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 11, false},
    {"Avid::JFIF::Meridien::20_1", Family::Jfif, AV_PIX_FMT_YUV422P, 0, 14, false},
};

const CodedFormat* findFormat(std::string_view compressionType)
{
    for (const CodedFormat& format : kFormats)
        if (format.compressionType == compressionType)
            return &format;
    return nullptr;
}

struct RateText {
    std::string_view text;
    AVRational rate;
};

constexpr RateText kRates[] = {
    {"23.976", {24000, 1001}}, {"24", {24, 1}}, {"25", {25, 1}}, {"29.97", {30000, 1001}},
    {"30", {30, 1}},           {"50", {50, 1}}, {"59.94", {60000, 1001}}, {"60", {60, 1}},
};

AVRational parseRate(std::string_view text)
{
    for (const RateText& rate : kRates)
        if (rate.text == text)
            return rate.rate;
    return {0, 1};
}

bool isRate(AVRational rate, int numerator, int denominator)
{
    return av_cmp_q(rate, AVRational{numerator, denominator}) == 0;
}

// The raster DV stores a picture of `lines` in: the DVCPRO HD squeeze of 1080 lines depends on
// the picture rate; 0 width when DV has no format for it.
void dvRaster(const CodedFormat& format, int lines, AVRational rate, int& width, int& codedLines)
{
    width = 0;
    const bool rate25 = isRate(rate, 25, 1);
    const bool rate2997 = isRate(rate, 30000, 1001);
    if (format.highDefinition) {
        if (lines == 1080 && (rate25 || rate2997))
            width = rate25 ? 1440 : 1280, codedLines = 1080;
        else if (lines == 720 && (isRate(rate, 50, 1) || isRate(rate, 60000, 1001)))
            width = 960, codedLines = 720;
    } else if (lines >= 480 && lines <= 486 && rate2997) {
        width = 720, codedLines = 480;
    } else if (lines == 576 && rate25) {
        width = 720, codedLines = 576;
    }
}

constexpr int32_t MsgCodeSample = 0x60005200; // param1: the SampleJob to code

// One sample handed to the coding thread, and the answer it leaves.
struct SampleJob {
    const uint8_t* data;
    int32_t size;
    int (*write)(const void*, int32_t);
    int32_t answer = kAmtErrorCodingFailed; // stays when the thread ended before it came to it
};

} // namespace

// The thread a coder codes its samples on. FFmpeg's coders take far more stack than the threads
// that hand the toolkit its samples may have: the MJPEG coder takes about 100 KiB for a
// standard-definition picture, and the capture engine's encoders run on pool threads of 64 KiB,
// where such a call runs past the end of the stack into whatever memory lies below it. A message
// thread has the 4 MiB stack of every TessarayThread; each sample is sent to it, and the caller
// waits for its answer. A send never waits on a thread that has ended, so a coder whose thread
// is gone fails its samples instead of hanging.
class AmtSampleCoder::CodingThread : public TessarayMsgThread {
public:
    explicit CodingThread(AmtSampleCoder& coder) : m_coder(coder) {}
    ~CodingThread() override { stop(true); }

    int32_t code(const uint8_t* data, int32_t size, int (*write)(const void*, int32_t))
    {
        SampleJob sample{data, size, write};
        TessarayMessage msg(MsgCodeSample, reinterpret_cast<uint64_t>(&sample), 0u);
        send(msg);
        return sample.answer;
    }

protected:
    TessarayResult handleMessage(TessarayMessage& msg) override
    {
        if (msg.id != MsgCodeSample)
            return TessarayMsgThread::handleMessage(msg);
        auto& sample = *reinterpret_cast<SampleJob*>(msg.param1);
        sample.answer = m_coder.code(sample.data, sample.size, sample.write);
        return TSY_OK;
    }

private:
    AmtSampleCoder& m_coder;
};

int32_t AmtSampleCoder::create(const AmtDescription& compressedIn, const AmtDescription& uncompressed,
                               std::unique_ptr<AmtSampleCoder>& coder)
{
    // The scan of the coded pictures is the input's unless the output description gives its own.
    AmtDescription compressed = compressedIn;
    if (compressed.bufferFieldOrder.empty())
        compressed.bufferFieldOrder = uncompressed.bufferFieldOrder;
    if (compressed.mediaFormat != "Compressed" || uncompressed.mediaFormat != "Uncompressed")
        return kAmtErrorBadDescription;
    const CodedFormat* format = findFormat(compressed.compressionType);
    const AVRational rate = parseRate(compressed.framesPerSecond);
    if (!format || rate.num == 0)
        return kAmtErrorUnsupportedFormat;
    if (uncompressed.storedWidth < 2 || uncompressed.storedWidth > 4096 || uncompressed.storedWidth % 2)
        return kAmtErrorBadDescription;

    std::unique_ptr<AmtSampleCoder> made(new AmtSampleCoder);
    made->m_inputWidth = uncompressed.storedWidth;
    made->m_twoPlusEight = uncompressed.componentDataFormat == "CT_10Bit_2_8";
    const int lines = compressed.pictureLines();
    if (format->family == Family::Dv)
        dvRaster(*format, lines, rate, made->m_codedWidth, made->m_codedLines);
    else if (compressed.storedWidth >= 16 && compressed.storedWidth <= 4096 && lines >= 16 && lines <= 4096)
        made->m_codedWidth = compressed.storedWidth, made->m_codedLines = lines;
    if (made->m_codedWidth == 0 || (format->family == Family::Imx && (made->m_codedWidth != 720)))
        return kAmtErrorUnsupportedFormat;

    const AVCodec* codec = avcodec_find_encoder(format->family == Family::Dv    ? AV_CODEC_ID_DVVIDEO
                                                : format->family == Family::Imx ? AV_CODEC_ID_MPEG2VIDEO
                                                                                : AV_CODEC_ID_MJPEG);
    if (!codec)
        return kAmtErrorUnsupportedFormat;
    AVCodecContext* context = made->m_context = avcodec_alloc_context3(codec);
    made->m_packet = av_packet_alloc();
    if (!context || !made->m_packet)
        return kAmtErrorCodingFailed;

    context->width = made->m_codedWidth;
    context->height = made->m_codedLines;
    context->pix_fmt = format->pixelFormat;
    context->time_base = av_inv_q(rate);
    context->framerate = rate;
    context->color_range = AVCOL_RANGE_MPEG;
    context->thread_count = 1;
    const bool interlaced = compressed.interlaced();
    const bool topFirst = compressed.bufferFieldOrder == "BFO_Merged_F1_First";
    context->field_order = !interlaced ? AV_FIELD_PROGRESSIVE : topFirst ? AV_FIELD_TT : AV_FIELD_BB;
    made->m_interlaced = interlaced;
    made->m_topFieldFirst = topFirst;

    if (format->family == Family::Imx) {
        // The D-10 recipe: intra-only 4:2:2 at a constant rate, every picture exactly one
        // picture's share of the rate, with interlaced DCT, intra VLC, non-linear quantiser and
        // 10-bit DC precision.
        // Every picture takes the same whole number of bytes, the picture's share of the rate
        // rounded down (at 29.97 Hz the share of 40 and 50 Mb/s is not a whole number, and the
        // coder's pictures then differ by a byte of stuffing, evened out in process()).
        made->m_constantFrameBytes = av_rescale_rnd(format->bitRate, context->time_base.num,
                                                    int64_t(context->time_base.den) * 8, AV_ROUND_DOWN);
        context->bit_rate = context->rc_min_rate = context->rc_max_rate = format->bitRate;
        context->rc_buffer_size = int(av_rescale_rnd(format->bitRate, context->time_base.num,
                                                     context->time_base.den, AV_ROUND_UP));
        context->rc_initial_buffer_occupancy = context->rc_buffer_size;
        context->gop_size = 0;
        context->max_b_frames = 0;
        context->profile = 0; // 4:2:2
        context->level = 5; // main
        context->intra_dc_precision = 2;
        context->qmin = 1;
        context->qmax = 12;
        context->flags |= AV_CODEC_FLAG_LOW_DELAY | (interlaced ? AV_CODEC_FLAG_INTERLACED_DCT : 0);
        // Pictures are 4:3 unless the encoder marks them 16:9 afterwards.
        av_reduce(&context->sample_aspect_ratio.num, &context->sample_aspect_ratio.den, 4 * made->m_codedLines,
                  3 * made->m_codedWidth, 1 << 16);
        // Slice threads: the single-threaded coder refuses the stuffing that pads a plain
        // picture up to its constant size.
        context->thread_count = 2;
        context->thread_type = FF_THREAD_SLICE;
        av_opt_set_int(context->priv_data, "intra_vlc", 1, 0);
        av_opt_set_int(context->priv_data, "non_linear_quant", 1, 0);
    } else if (format->family == Family::Jfif) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL; // studio-range samples
        made->m_quality = format->quality;
    }
    if (avcodec_open2(context, codec, nullptr) < 0)
        return kAmtErrorUnsupportedFormat;
    made->m_thread = std::make_unique<CodingThread>(*made);
    if (tsyFailed(made->m_thread->start(nullptr, "AmtCoder"))) {
        TSY_LOG("AMT: no thread could be started for a coder; its stream is not made");
        return kAmtErrorCodingFailed;
    }
    coder = std::move(made);
    return 0;
}

AmtSampleCoder::~AmtSampleCoder()
{
    m_thread.reset(); // ended before the codec it codes with is freed
    av_packet_free(&m_packet);
    for (AVFrame*& frame : m_frames)
        av_frame_free(&frame);
    avcodec_free_context(&m_context);
}

bool AmtSampleCoder::takeFrame()
{
    // A frame the coder no longer holds. Their buffers come from the coder's own pool, with the
    // line pitches of the pictures it would otherwise copy ours into, so that the MPEG and JPEG
    // coders code from them in place; such a coder keeps the last picture until the next one,
    // hence a few frames in turn. They are taken once, as the coder's own pictures later take
    // the pool to another size.
    for (AVFrame* frame : m_frames)
        if (av_frame_is_writable(frame)) {
            m_frame = frame;
            return true;
        }
    if (m_frames.size() == kMaxFrames) {
        m_frame = m_frames.front();
        return av_frame_make_writable(m_frame) == 0;
    }
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return false;
    frame->format = m_context->pix_fmt;
    frame->width = m_context->width;
    frame->height = m_context->height;
    frame->interlaced_frame = m_interlaced;
    frame->top_field_first = m_topFieldFirst;
    if (avcodec_default_get_buffer2(m_context, frame, 0) < 0) {
        av_frame_free(&frame);
        return false;
    }
    m_frames.push_back(frame);
    m_frame = frame;
    return true;
}

void AmtSampleCoder::splitLine(const uint8_t* line, int y)
{
    uint8_t* luma = m_frame->data[0] + ptrdiff_t(y) * m_frame->linesize[0];
    uint8_t* cb = m_frame->data[1] + ptrdiff_t(y) * m_frame->linesize[1];
    uint8_t* cr = m_frame->data[2] + ptrdiff_t(y) * m_frame->linesize[2];
    const int width = m_codedWidth;
    if (m_frame->format != AV_PIX_FMT_YUV411P) {
        uyvyLineToPlanes(line, luma, cb, cr, width);
        return;
    }
    for (int x = 0; x < width; ++x)
        luma[x] = line[2 * x + 1];
    for (int c = 0; c < width / 4; ++c) {
        cb[c] = uint8_t((line[8 * c] + line[8 * c + 4] + 1) / 2);
        cr[c] = uint8_t((line[8 * c + 2] + line[8 * c + 6] + 1) / 2);
    }
}

bool AmtSampleCoder::fillFrame(const uint8_t* uyvy, int lines)
{
    if (!takeFrame())
        return false;
    const int pitch = m_inputWidth * 2;
    // Surplus lines leave from the top; missing ones are black lines above the picture.
    const int skipped = std::max(0, lines - m_codedLines);
    const int blank = std::max(0, m_codedLines - lines);
    const int chromaWidth = m_frame->format == AV_PIX_FMT_YUV411P ? m_codedWidth / 4 : m_codedWidth / 2;
    for (int y = 0; y < blank; ++y) {
        std::memset(m_frame->data[0] + ptrdiff_t(y) * m_frame->linesize[0], 16, size_t(m_codedWidth));
        std::memset(m_frame->data[1] + ptrdiff_t(y) * m_frame->linesize[1], 128, size_t(chromaWidth));
        std::memset(m_frame->data[2] + ptrdiff_t(y) * m_frame->linesize[2], 128, size_t(chromaWidth));
    }
    const uint8_t* first = uyvy + ptrdiff_t(skipped) * pitch;
    if (m_inputWidth == m_codedWidth) {
        for (int y = blank; y < m_codedLines; ++y)
            splitLine(first + ptrdiff_t(y - blank) * pitch, y);
        return true;
    }
    // The squeeze keeps the lines (each output line is its source line), so that a band of lines
    // squeezed alone is the same band of the whole squeezed picture: the band, small enough to
    // stay in the processor's cache, is split into the planes before the next is squeezed.
    const int squeezedPitch = m_codedWidth * 2;
    m_squeezed.resize(size_t(squeezedPitch) * kSqueezeBandLines);
    for (int y = blank; y < m_codedLines; y += kSqueezeBandLines) {
        const int bandLines = std::min(kSqueezeBandLines, m_codedLines - y);
        scaleUyvyRows(first + ptrdiff_t(y - blank) * pitch, m_squeezed.data(), m_inputWidth, bandLines, m_codedWidth,
                      bandLines, pitch, squeezedPitch, 0, bandLines);
        for (int k = 0; k < bandLines; ++k)
            splitLine(m_squeezed.data() + ptrdiff_t(k) * squeezedPitch, y + k);
    }
    return true;
}

bool AmtSampleCoder::fitToConstantSize()
{
    // Zero bytes at the end of a picture are stuffing: the surplus is dropped (keeping two) and a
    // shortfall is made up with more.
    const int64_t size = m_packet->size;
    if (size < m_constantFrameBytes) {
        if (av_grow_packet(m_packet, int(m_constantFrameBytes - size)) < 0)
            return false;
        std::memset(m_packet->data + size, 0, size_t(m_constantFrameBytes - size));
        return true;
    }
    int64_t zeros = 0;
    while (zeros < size && m_packet->data[size - 1 - zeros] == 0)
        ++zeros;
    if (size - m_constantFrameBytes > zeros - 2)
        return false;
    av_shrink_packet(m_packet, int(m_constantFrameBytes));
    return true;
}

int32_t AmtSampleCoder::process(const uint8_t* data, int32_t size, int (*write)(const void*, int32_t))
{
    return m_thread->code(data, size, write);
}

int32_t AmtSampleCoder::code(const uint8_t* data, int32_t size, int (*write)(const void*, int32_t))
{
    if (!data || size <= 0 || !write)
        return kAmtErrorBadSample;
    // Two-plus-eight: a plane of the low two bits (one byte per four samples) before the 8-bit one.
    const int64_t lineBytes = int64_t(m_inputWidth) * 2;
    const int64_t lineBytesAll = m_twoPlusEight ? lineBytes + lineBytes / 4 : lineBytes;
    if (size % lineBytesAll != 0)
        return kAmtErrorBadSample;
    const int lines = int(size / lineBytesAll);
    if (lines > 4096)
        return kAmtErrorBadSample;
    const uint8_t* uyvy = m_twoPlusEight ? data + lines * (lineBytes / 4) : data;
    if (!fillFrame(uyvy, lines))
        return kAmtErrorCodingFailed;
    m_frame->pts = m_pts++;
    if (m_quality > 0)
        m_frame->quality = FF_QP2LAMBDA * m_quality;
    if (avcodec_send_frame(m_context, m_frame) < 0)
        return kAmtErrorCodingFailed;
    for (;;) {
        const int result = avcodec_receive_packet(m_context, m_packet);
        if (result == AVERROR(EAGAIN))
            return 0;
        if (result < 0)
            return kAmtErrorCodingFailed;
        const bool fitted = m_constantFrameBytes == 0 || fitToConstantSize();
        if (fitted)
            write(m_packet->data, m_packet->size);
        av_packet_unref(m_packet);
        if (!fitted)
            return kAmtErrorCodingFailed;
    }
}
