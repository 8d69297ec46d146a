#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdSample.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <new>
#include <vector>

struct CfhdDecoder {
    int32_t width = 0, height = 0;
    uint32_t format = 0;
};

struct CfhdMetadataReader {
    std::vector<uint8_t> sample;
};

namespace {

// The decoder takes pictures up to DCI 4K (4096x2160), the largest raster the system records:
// libavcodec is held to that many pixels, so a sample that declares a larger picture is refused
// rather than allocated for. FFmpeg's cfhd decoder checks each frame at its width rounded up to
// 64 plus 512 columns.
constexpr int64_t kMaxPixels = (int64_t{4096} + 512) * 2160;

// Width and height of the first picture of a sample, decoded by FFmpeg's cfhd decoder.
bool decodeSize(const void* sample, size_t size, int32_t& width, int32_t& height)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CFHD);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoded = false;
    if (context)
        context->max_pixels = kMaxPixels;
    if (context && packet && frame && size <= size_t(INT32_MAX) && avcodec_open2(context, codec, nullptr) == 0
        && av_new_packet(packet, int(size)) == 0) {
        std::copy_n(static_cast<const uint8_t*>(sample), size, packet->data);
        decoded = avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, frame) == 0;
        if (decoded) {
            width = frame->width;
            height = frame->height;
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return decoded;
}

// The channel count segment (tag -92) among the segments before the band data; 1 without one.
int32_t channelCount(const uint8_t* sample, size_t size)
{
    for (size_t at = 0; at + 4 <= size && at < 4096; at += 4) {
        const uint32_t word = cfhd::readWord(sample, size, at);
        if (int16_t(word >> 16) == cfhd::kTagChannelCount)
            return int32_t(word & 0xFFFF);
    }
    return 1;
}

} // namespace

CFHD_Error CFHD_OpenDecoder(CFHD_DecoderRef* decoder)
{
    if (!decoder)
        return CFHD_ERROR_INVALID_ARGUMENT;
    *decoder = new (std::nothrow) CfhdDecoder;
    return *decoder ? CFHD_ERROR_OKAY : CFHD_ERROR_OUTOFMEMORY;
}

CFHD_Error CFHD_CloseDecoder(CFHD_DecoderRef decoder)
{
    delete decoder;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_GetSampleInfo(CFHD_DecoderRef decoder, const void* sample, size_t size, int32_t info, void* value,
                              size_t valueSize)
{
    if (!decoder || !sample || !value || info != CFHD_SAMPLE_INFO_CHANNELS || valueSize != sizeof(int32_t))
        return CFHD_ERROR_INVALID_ARGUMENT;
    *static_cast<int32_t*>(value) = channelCount(static_cast<const uint8_t*>(sample), size);
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_PrepareToDecode(CFHD_DecoderRef decoder, int32_t /*outputWidth*/, int32_t /*outputHeight*/,
                                uint32_t outputFormat, int32_t /*resolution*/, int32_t /*flags*/, const void* sample,
                                size_t size, int32_t* actualWidth, int32_t* actualHeight, uint32_t* actualFormat)
{
    if (!decoder || !sample || size == 0)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (outputFormat != cfhd::fourCc("2vuy") && outputFormat != cfhd::fourCc("v210")
        && outputFormat != cfhd::fourCc("r210"))
        return CFHD_ERROR_BADFORMAT;
    // A stereo sample is two samples one after the other, each starting with the same first
    // segment: the size is the first eye's.
    const auto* bytes = static_cast<const uint8_t*>(sample);
    size_t firstEye = size;
    if (channelCount(bytes, size) >= 2) {
        const uint32_t start = cfhd::readWord(bytes, size, 0);
        for (size_t at = 4; at + 4 <= size; at += 4)
            if (cfhd::readWord(bytes, size, at) == start) {
                firstEye = at;
                break;
            }
    }
    if (!decodeSize(sample, firstEye, decoder->width, decoder->height))
        return CFHD_ERROR_DECODING;
    decoder->format = outputFormat;
    if (actualWidth)
        *actualWidth = decoder->width;
    if (actualHeight)
        *actualHeight = decoder->height;
    if (actualFormat)
        *actualFormat = decoder->format;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_OpenMetadata(CFHD_MetadataReaderRef* reader)
{
    if (!reader)
        return CFHD_ERROR_INVALID_ARGUMENT;
    *reader = new (std::nothrow) CfhdMetadataReader;
    return *reader ? CFHD_ERROR_OKAY : CFHD_ERROR_OUTOFMEMORY;
}

CFHD_Error CFHD_InitSampleMetadata(CFHD_MetadataReaderRef reader, const void* sample, size_t size)
{
    if (!reader || (!sample && size))
        return CFHD_ERROR_INVALID_ARGUMENT;
    const auto* bytes = static_cast<const uint8_t*>(sample);
    reader->sample.assign(bytes, bytes + size);
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_FindMetadata(CFHD_MetadataReaderRef reader, uint32_t tag, const void** data, uint8_t* type,
                             uint32_t* size)
{
    if (!reader || !data)
        return CFHD_ERROR_INVALID_ARGUMENT;
    cfhd::MetadataItem item;
    if (!cfhd::findMetadata(reader->sample.data(), reader->sample.size(), tag, item))
        return CFHD_ERROR_METADATA_NOT_FOUND;
    *data = reader->sample.data() + item.dataOffset;
    if (type)
        *type = item.type;
    if (size)
        *size = item.size;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_CloseMetadata(CFHD_MetadataReaderRef reader)
{
    delete reader;
    return CFHD_ERROR_OKAY;
}
