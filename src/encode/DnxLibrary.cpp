#include "encode/DnxLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <cstdio>
#include <cstring>

// A CID of the DNxHD family is not asked of libavcodec directly: it picks the CID whose raster,
// scan, bit depth and bit rate (in Mbit/s) match the context. DNxHR CIDs are its profiles.
namespace {

struct CidFormat {
    int32_t id;
    int32_t width;
    int32_t height;
    bool interlaced;
    int32_t bitDepth;
    int32_t megabits; // 0 for the DNxHR profiles, which have no fixed rate
    const char* profile; // the encoder's own option
};

constexpr CidFormat kFormats[] = {
    {1235, 1920, 1080, false, 10, 175, "dnxhd"},
    {1237, 1920, 1080, false, 8, 145, "dnxhd"},
    {1238, 1920, 1080, false, 8, 220, "dnxhd"},
    {1241, 1920, 1080, true, 10, 185, "dnxhd"},
    {1242, 1920, 1080, true, 8, 120, "dnxhd"},
    {1243, 1920, 1080, true, 8, 185, "dnxhd"},
    {1250, 1280, 720, false, 10, 90, "dnxhd"},
    {1251, 1280, 720, false, 8, 90, "dnxhd"},
    {1252, 1280, 720, false, 8, 60, "dnxhd"},
    {1253, 1920, 1080, false, 8, 36, "dnxhd"},
    {1259, 1440, 1080, false, 8, 63, "dnxhd"},
    {1270, 0, 0, false, 10, 0, "dnxhr_444"},
    {1271, 0, 0, false, 10, 0, "dnxhr_hqx"},
    {1272, 0, 0, false, 8, 0, "dnxhr_hq"},
    {1273, 0, 0, false, 8, 0, "dnxhr_sq"},
    {1274, 0, 0, false, 8, 0, "dnxhr_lb"},
};

const CidFormat* findFormat(int32_t id)
{
    for (const CidFormat& format : kFormats) {
        if (format.id == id)
            return &format;
    }
    return nullptr;
}

constexpr int32_t kDnxhr444 = 1270;

enum class Layout { Uyvy8, Uyvy16, R210 };

} // namespace

struct DnxEncoder {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    Layout layout = Layout::Uyvy8;

    ~DnxEncoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }
};

namespace {

int32_t inputPitch(Layout layout, int32_t width)
{
    return layout == Layout::Uyvy8 ? width * 2 : width * 4;
}

// Deals the packed input into the planes of the codec's frame.
void repack(const uint8_t* input, Layout layout, AVFrame* frame)
{
    const int32_t pitch = inputPitch(layout, frame->width);
    for (int y = 0; y < frame->height; ++y) {
        const uint8_t* line = input + size_t(y) * size_t(pitch);
        if (layout == Layout::Uyvy8) {
            uint8_t* luma = frame->data[0] + y * frame->linesize[0];
            uint8_t* cb = frame->data[1] + y * frame->linesize[1];
            uint8_t* cr = frame->data[2] + y * frame->linesize[2];
            for (int x = 0; x < frame->width / 2; ++x) {
                cb[x] = line[4 * x];
                luma[2 * x] = line[4 * x + 1];
                cr[x] = line[4 * x + 2];
                luma[2 * x + 1] = line[4 * x + 3];
            }
        } else if (layout == Layout::Uyvy16) {
            auto* luma = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            auto* cb = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
            auto* cr = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
            auto sample = [line](int i) { return uint16_t((line[2 * i] | line[2 * i + 1] << 8) >> 6); };
            for (int x = 0; x < frame->width / 2; ++x) {
                cb[x] = sample(4 * x);
                luma[2 * x] = sample(4 * x + 1);
                cr[x] = sample(4 * x + 2);
                luma[2 * x + 1] = sample(4 * x + 3);
            }
        } else {
            // gbrp10 keeps green, blue, red in planes 0, 1, 2.
            auto* green = reinterpret_cast<uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            auto* blue = reinterpret_cast<uint16_t*>(frame->data[1] + y * frame->linesize[1]);
            auto* red = reinterpret_cast<uint16_t*>(frame->data[2] + y * frame->linesize[2]);
            for (int x = 0; x < frame->width; ++x) {
                const uint8_t* p = line + 4 * x;
                const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                red[x] = uint16_t(word >> 20 & 0x3FF);
                green[x] = uint16_t(word >> 10 & 0x3FF);
                blue[x] = uint16_t(word & 0x3FF);
            }
        }
    }
}

bool layoutFor(const DnxPictureParams& picture, const CidFormat& format, Layout& layout, AVPixelFormat& pixelFormat)
{
    const bool rgb = picture.colourLayout == kDnxColourRgb;
    if (format.id == kDnxhr444) {
        if (!rgb || picture.componentType != kDnxComponent10Bit)
            return false;
        layout = Layout::R210;
        pixelFormat = AV_PIX_FMT_GBRP10LE;
        return true;
    }
    if (rgb)
        return false;
    if (picture.componentType == kDnxComponent8Bit && format.bitDepth == 8) {
        layout = Layout::Uyvy8;
        pixelFormat = AV_PIX_FMT_YUV422P;
        return true;
    }
    if (picture.componentType == kDnxComponent10Bit && format.bitDepth == 10) {
        layout = Layout::Uyvy16;
        pixelFormat = AV_PIX_FMT_YUV422P10LE;
        return true;
    }
    return false;
}

} // namespace

uint32_t DNX_GetCompressedBufferSize(const DnxCompressedParams& compressed)
{
    if (!findFormat(compressed.compressionId) || compressed.width <= 0 || compressed.height <= 0)
        return 0;
    // A kilobyte a 16 x 16 macroblock is more than any of these formats spends on one, even
    // uncoded, plus room for the frame header; rounded up to whole 4096-byte blocks.
    const uint64_t macroblocks = uint64_t((compressed.width + 15) / 16) * uint64_t((compressed.height + 15) / 16);
    return uint32_t((macroblocks * 1024 + 8192 + 4095) / 4096 * 4096);
}

int DNX_CreateEncoder(const DnxCompressedParams& compressed, const DnxPictureParams& picture, DnxEncoder** handle)
{
    *handle = nullptr;
    const CidFormat* format = findFormat(compressed.compressionId);
    if (!format)
        return kDnxErrorUnknownCompressionId;
    const bool fieldCoded = picture.fieldMode == kDnxFieldCoded;
    const bool fixedRaster = format->width != 0;
    if (fixedRaster && (compressed.width != format->width || compressed.height != format->height ||
                        fieldCoded != format->interlaced))
        return kDnxErrorParameters;
    auto encoder = new DnxEncoder;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DNXHD);
    if (!codec || !layoutFor(picture, *format, encoder->layout, pixelFormat)) {
        delete encoder;
        return kDnxErrorParameters;
    }
    encoder->context = avcodec_alloc_context3(codec);
    encoder->frame = av_frame_alloc();
    encoder->packet = av_packet_alloc();
    if (!encoder->context || !encoder->frame || !encoder->packet) {
        delete encoder;
        return AVERROR(ENOMEM);
    }
    AVCodecContext* context = encoder->context;
    context->width = compressed.width;
    context->height = compressed.height;
    context->pix_fmt = pixelFormat;
    context->time_base = {1, 25}; // the coder needs one; nothing in the stream depends on it
    context->bit_rate = int64_t(format->megabits) * 1000000;
    context->thread_count = 0;
    context->thread_type = FF_THREAD_SLICE;
    if (fieldCoded)
        context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", format->profile, 0);
    int result = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (result >= 0) {
        encoder->frame->format = pixelFormat;
        encoder->frame->width = compressed.width;
        encoder->frame->height = compressed.height;
        encoder->frame->interlaced_frame = fieldCoded;
        encoder->frame->top_field_first = fieldCoded;
        result = av_frame_get_buffer(encoder->frame, 0);
    }
    if (result < 0) {
        delete encoder;
        return result;
    }
    *handle = encoder;
    return 0;
}

int DNX_EncodeFrame(DnxEncoder* handle, const uint8_t* input, uint8_t* output, uint32_t inputSize,
                    uint32_t outputSize, uint32_t* compressedSize)
{
    *compressedSize = 0;
    AVFrame* frame = handle->frame;
    if (uint64_t(inputSize) < uint64_t(inputPitch(handle->layout, frame->width)) * uint64_t(frame->height))
        return kDnxErrorInputTooSmall;
    int result = av_frame_make_writable(frame);
    if (result < 0)
        return result;
    repack(input, handle->layout, frame);
    result = avcodec_send_frame(handle->context, frame);
    if (result >= 0)
        result = avcodec_receive_packet(handle->context, handle->packet);
    if (result < 0)
        return result;
    if (uint32_t(handle->packet->size) > outputSize) {
        av_packet_unref(handle->packet);
        return kDnxErrorOutputTooSmall;
    }
    std::memcpy(output, handle->packet->data, size_t(handle->packet->size));
    *compressedSize = uint32_t(handle->packet->size);
    av_packet_unref(handle->packet);
    return 0;
}

void DNX_DeleteEncoder(DnxEncoder* handle)
{
    delete handle;
}

void DNX_GetErrorString(int code, char* text, size_t size)
{
    switch (code) {
    case 0:
        std::snprintf(text, size, "no error");
        break;
    case kDnxErrorUnknownCompressionId:
        std::snprintf(text, size, "compression ID not supported");
        break;
    case kDnxErrorParameters:
        std::snprintf(text, size, "picture or format parameters do not fit the compression ID");
        break;
    case kDnxErrorInputTooSmall:
        std::snprintf(text, size, "input smaller than one picture");
        break;
    case kDnxErrorOutputTooSmall:
        std::snprintf(text, size, "compressed frame larger than the output buffer");
        break;
    default:
        av_strerror(code, text, size);
    }
}
