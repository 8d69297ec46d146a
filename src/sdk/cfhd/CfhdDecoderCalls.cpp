#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdPictureDecoder.h"
#include "sdk/cfhd/CfhdSample.h"

#include "utils/FrameGeometry.h"

#include <cstring>
#include <new>
#include <vector>

struct CfhdDecoder {
    cfhd::PictureDecoder pictures;
    int32_t width = 0, height = 0; // prepared; 0 before
    uint32_t format = 0;
    int32_t channel = 1; // the eye a stereo sample gives ('CACT')
};

struct CfhdMetadataReader {
    std::vector<uint8_t> sample;
};

namespace {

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

struct Span {
    const uint8_t* data;
    size_t size;
};

// The part of a sample that holds channel `channel` (1 or 2). A stereo sample is two samples
// one after the other, each starting with the same first segment; a mono sample is all one
// channel's.
Span channelSpan(const void* sample, size_t size, int32_t channel)
{
    const auto* bytes = static_cast<const uint8_t*>(sample);
    if (channelCount(bytes, size) < 2)
        return {bytes, size};
    const uint32_t start = cfhd::readWord(bytes, size, 0);
    size_t second = size;
    for (size_t at = 4; at + 4 <= size; at += 4)
        if (cfhd::readWord(bytes, size, at) == start) {
            second = at;
            break;
        }
    return channel == 2 ? Span{bytes + second, size - second} : Span{bytes, second};
}

bool isOutputFormat(uint32_t format)
{
    return format == fourCC("2vuy") || format == fourCC("v210") || format == fourCC("r210");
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
    if (!isOutputFormat(outputFormat))
        return CFHD_ERROR_BADFORMAT;
    // The size is the first channel's.
    const Span first = channelSpan(sample, size, 1);
    if (!decoder->pictures.decode(first.data, first.size))
        return CFHD_ERROR_DECODING;
    decoder->width = decoder->pictures.width();
    decoder->height = decoder->pictures.height();
    decoder->format = outputFormat;
    if (actualWidth)
        *actualWidth = decoder->width;
    if (actualHeight)
        *actualHeight = decoder->height;
    if (actualFormat)
        *actualFormat = decoder->format;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_SetActiveMetadata(CFHD_DecoderRef decoder, CFHD_MetadataReaderRef metadata, uint32_t tag,
                                  uint8_t type, const void* value, size_t size)
{
    if (!decoder || !metadata || !value || type != CFHD_METADATA_TYPE_UINT32 || size != sizeof(uint32_t))
        return CFHD_ERROR_INVALID_ARGUMENT;
    uint32_t number = 0;
    std::memcpy(&number, value, sizeof number);
    // One eye at a time, unmixed: the stand-in delivers no side-by-side or blended pictures.
    if (tag == CFHD_TAG_ACTIVE_CHANNEL && (number == 1 || number == 2))
        decoder->channel = int32_t(number);
    else if (!((tag == CFHD_TAG_STEREO_MIX || tag == CFHD_TAG_MIX_VALUE) && number == 0))
        return CFHD_ERROR_INVALID_ARGUMENT;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_GetPixelSize(uint32_t format, uint32_t* size)
{
    if (!size || !isOutputFormat(format))
        return CFHD_ERROR_BADFORMAT;
    *size = format == fourCC("2vuy") ? 2 : format == fourCC("v210") ? 3 : 4;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_GetImagePitch(int32_t width, uint32_t format, int32_t* pitch)
{
    if (!pitch || width <= 0 || !isOutputFormat(format))
        return CFHD_ERROR_INVALID_ARGUMENT;
    *pitch = (getPitch(CineFormPixelFormat(format), width) + 15) / 16 * 16;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_GetImageSize(int32_t width, int32_t height, uint32_t format, int32_t /*videoSelect*/,
                             int32_t /*stereoMix*/, uint32_t* size)
{
    int32_t pitch = 0;
    const CFHD_Error error = CFHD_GetImagePitch(width, format, &pitch);
    if (error != CFHD_ERROR_OKAY || !size || height <= 0 || int64_t(pitch) * height > INT32_MAX)
        return error != CFHD_ERROR_OKAY ? error : CFHD_ERROR_INVALID_ARGUMENT;
    *size = uint32_t(pitch) * uint32_t(height);
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_DecodeSample(CFHD_DecoderRef decoder, const void* sample, size_t size, void* output, int32_t pitch)
{
    if (!decoder || !sample || size == 0 || !output)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (decoder->width == 0)
        return CFHD_ERROR_NOT_PREPARED;
    int32_t linePitch = 0;
    if (CFHD_GetImagePitch(decoder->width, decoder->format, &linePitch) != CFHD_ERROR_OKAY || pitch < linePitch)
        return CFHD_ERROR_INVALID_ARGUMENT;
    // Each picture must be the prepared size: the output holds no more.
    const Span channel = channelSpan(sample, size, decoder->channel);
    if (channel.size == 0 || !decoder->pictures.decode(channel.data, channel.size))
        return CFHD_ERROR_DECODING;
    if (decoder->pictures.width() != decoder->width || decoder->pictures.height() != decoder->height)
        return CFHD_ERROR_BADFORMAT;
    return decoder->pictures.write(decoder->format, static_cast<uint8_t*>(output), pitch) ? CFHD_ERROR_OKAY
                                                                                          : CFHD_ERROR_BADFORMAT;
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
