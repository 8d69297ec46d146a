#include "sdk/amt/AmtPictureDecoder.h"

#include "sdk/amt/AmtToolkit.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLargestWidth = 4096;

// JPEG pictures of the toolkit carry studio-range samples: they are taken as they are.
AVPixelFormat withoutFullRange(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    default: return format;
    }
}

// Lines of the output for a decoded picture of `decoded` lines: the described count, or twice it
// when the description counts a field's lines, whichever is nearer.
int outputLines(const AmtDescription& output, int decoded)
{
    const int lines = output.storedHeight;
    if (output.interlaced() && std::abs(2 * lines - decoded) < std::abs(lines - decoded))
        return 2 * lines;
    return lines;
}

} // namespace

bool AmtPictureDecoder::codecOf(const AmtDescription& compressed, Codec& codec)
{
    const std::string& type = compressed.compressionType;
    if (type.rfind("Avid::DVCPRO::", 0) == 0 || type.rfind("Avid::DV::", 0) == 0)
        codec = Codec::Dv;
    else if (type.rfind("Avid::JFIF::", 0) == 0)
        codec = Codec::Jfif;
    else if (type.rfind("Avid::AVCI::", 0) == 0)
        codec = Codec::AvcIntra;
    else
        return false;
    return true;
}

int32_t AmtPictureDecoder::create(Codec codec, const AmtDescription& output, std::unique_ptr<AmtPictureDecoder>& decoder)
{
    if (output.mediaFormat != "Uncompressed" || output.storedWidth < 2 || output.storedWidth > kLargestWidth
        || output.storedWidth % 2 || output.storedHeight <= 0)
        return kAmtErrorBadDescription;
    const bool splitTenBit = output.componentDataFormat == "CT_10Bit_2_8";
    if (!splitTenBit && output.componentDataFormat != "CT_UCHAR")
        return kAmtErrorUnsupportedFormat;
    const AVCodec* found = avcodec_find_decoder(codec == Codec::Dv     ? AV_CODEC_ID_DVVIDEO
                                                : codec == Codec::Jfif ? AV_CODEC_ID_MJPEG
                                                                       : AV_CODEC_ID_H264);
    if (!found)
        return kAmtErrorUnsupportedFormat;
    std::unique_ptr<AmtPictureDecoder> made(new AmtPictureDecoder);
    made->m_output = output;
    made->m_splitTenBit = splitTenBit;
    made->m_context = avcodec_alloc_context3(found);
    made->m_frame = av_frame_alloc();
    made->m_packet = av_packet_alloc();
    if (!made->m_context || !made->m_frame || !made->m_packet)
        return kAmtErrorCodingFailed;
    // Every sample is one whole picture and gives its picture back at once.
    made->m_context->thread_count = 1;
    made->m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(made->m_context, found, nullptr) < 0)
        return kAmtErrorUnsupportedFormat;
    decoder = std::move(made);
    return 0;
}

AmtPictureDecoder::~AmtPictureDecoder()
{
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_context);
}

int32_t AmtPictureDecoder::decode(const uint8_t* data, int64_t size)
{
    if (!data || size <= 0 || size > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        return kAmtErrorBadSample;
    // The codec reads a little past the end of a packet: it gets a padded copy.
    av_packet_unref(m_packet);
    if (av_new_packet(m_packet, int(size)) < 0)
        return kAmtErrorCodingFailed;
    std::copy_n(data, size, m_packet->data);
    if (avcodec_send_packet(m_context, m_packet) < 0)
        return kAmtErrorBadSample;
    const int received = avcodec_receive_frame(m_context, m_frame);
    if (received < 0 || m_frame->decode_error_flags != 0 || m_frame->width <= 0 || m_frame->height <= 0
        || m_frame->width > kLargestWidth || m_frame->height > kLargestWidth) {
        av_frame_unref(m_frame);
        avcodec_flush_buffers(m_context);
        return kAmtErrorBadSample;
    }
    const bool converted = convert(*m_frame);
    av_frame_unref(m_frame);
    return converted ? 0 : kAmtErrorCodingFailed;
}

bool AmtPictureDecoder::convert(const AVFrame& frame)
{
    const int width = m_output.storedWidth;
    const int decodedLines = frame.height;
    m_scaler = sws_getCachedContext(m_scaler, frame.width, decodedLines,
                                    withoutFullRange(AVPixelFormat(frame.format)), width, decodedLines,
                                    AV_PIX_FMT_YUV422P10LE, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    const size_t lumaSize = size_t(width) * size_t(decodedLines);
    m_planes.resize(lumaSize * 2);
    uint16_t* luma = m_planes.data();
    uint16_t* cb = luma + lumaSize;
    uint16_t* cr = cb + lumaSize / 2;
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(luma), reinterpret_cast<uint8_t*>(cb),
                          reinterpret_cast<uint8_t*>(cr), nullptr};
    const int strides[4] = {width * 2, width, width, 0};
    if (sws_scale(m_scaler, frame.data, frame.linesize, 0, decodedLines, planes, strides) != decodedLines)
        return false;

    const int lines = outputLines(m_output, decodedLines);
    const int skipped = std::max(0, decodedLines - lines);
    const int blank = std::max(0, lines - decodedLines);
    const size_t samples = size_t(width) * 2 * size_t(lines);
    m_picture.assign(m_splitTenBit ? samples / 4 + samples : samples, 0);
    uint8_t* low = m_picture.data();
    uint8_t* high = m_splitTenBit ? low + samples / 4 : low;
    size_t index = 0; // sample index in the picture
    auto put = [&](uint16_t value) {
        if (!m_splitTenBit) {
            high[index++] = uint8_t(value >> 2);
            return;
        }
        // Four samples share a low byte and four high bytes, the latter in the order b0 b3 b2 b1.
        static constexpr int kHighOrder[4] = {0, 3, 2, 1};
        const size_t position = index % 4;
        high[index - position + size_t(kHighOrder[position])] = uint8_t(value >> 2);
        low[index / 4] = uint8_t(low[index / 4] | (value & 3) << (6 - 2 * position));
        ++index;
    };
    for (int y = 0; y < lines; ++y) {
        const bool black = y < blank;
        const size_t row = size_t(y - blank + skipped) * size_t(width);
        for (int x = 0; x < width; x += 2) {
            put(black ? 512 : cb[row / 2 + size_t(x) / 2]);
            put(black ? 64 : luma[row + size_t(x)]);
            put(black ? 512 : cr[row / 2 + size_t(x) / 2]);
            put(black ? 64 : luma[row + size_t(x) + 1]);
        }
    }
    return true;
}
