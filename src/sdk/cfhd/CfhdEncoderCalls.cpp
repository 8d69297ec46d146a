#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdObjects.h"

#include <new>

CFHD_Error CFHD_OpenEncoder(CFHD_EncoderRef* encoder)
{
    if (!encoder)
        return CFHD_ERROR_INVALID_ARGUMENT;
    *encoder = new (std::nothrow) CfhdEncoder;
    return *encoder ? CFHD_ERROR_OKAY : CFHD_ERROR_OUTOFMEMORY;
}

CFHD_Error CFHD_CloseEncoder(CFHD_EncoderRef encoder)
{
    delete encoder;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_PrepareToEncode(CFHD_EncoderRef encoder, int32_t width, int32_t height, uint32_t inputFormat,
                                int32_t encodedFormat, int32_t /*flags*/, int32_t quality)
{
    if (!encoder)
        return CFHD_ERROR_INVALID_ARGUMENT;
    return encoder->coder.prepare({width, height, inputFormat, encodedFormat, quality}) ? CFHD_ERROR_OKAY
                                                                                        : CFHD_ERROR_BADFORMAT;
}

CFHD_Error CFHD_EncodeSample(CFHD_EncoderRef encoder, const void* data, int32_t pitch)
{
    if (!encoder || !data || pitch <= 0)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (!encoder->coder.isPrepared())
        return CFHD_ERROR_NOT_PREPARED;
    encoder->hasSample = encoder->coder.encode(static_cast<const uint8_t*>(data), pitch, encoder->attached,
                                               encoder->sample);
    encoder->attached.clear();
    return encoder->hasSample ? CFHD_ERROR_OKAY : CFHD_ERROR_ENCODING;
}

CFHD_Error CFHD_GetSampleData(CFHD_EncoderRef encoder, const void** data, size_t* size)
{
    if (!encoder || !data || !size)
        return CFHD_ERROR_INVALID_ARGUMENT;
    if (!encoder->hasSample)
        return CFHD_ERROR_NOT_FINISHED;
    *data = encoder->sample.data();
    *size = encoder->sample.size();
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_MetadataOpen(CFHD_MetadataRef* metadata)
{
    if (!metadata)
        return CFHD_ERROR_INVALID_ARGUMENT;
    *metadata = new (std::nothrow) CfhdMetadata;
    return *metadata ? CFHD_ERROR_OKAY : CFHD_ERROR_OUTOFMEMORY;
}

CFHD_Error CFHD_MetadataAdd(CFHD_MetadataRef metadata, uint32_t tag, uint8_t type, size_t size, const void* data,
                            bool /*temporary*/)
{
    if (!metadata || (!data && size) || size > 0xFFFF)
        return CFHD_ERROR_INVALID_ARGUMENT;
    const auto* bytes = static_cast<const uint8_t*>(data);
    cfhd::MetadataTuple tuple{tag, type, std::vector<uint8_t>(bytes, bytes + size)};
    for (cfhd::MetadataTuple& existing : metadata->tuples)
        if (existing.tag == tag) {
            existing = std::move(tuple);
            return CFHD_ERROR_OKAY;
        }
    metadata->tuples.push_back(std::move(tuple));
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_MetadataAttach(CFHD_EncoderRef encoder, CFHD_MetadataRef metadata)
{
    if (!encoder || !metadata)
        return CFHD_ERROR_INVALID_ARGUMENT;
    encoder->attached = metadata->tuples;
    return CFHD_ERROR_OKAY;
}

CFHD_Error CFHD_MetadataClose(CFHD_MetadataRef metadata)
{
    delete metadata;
    return CFHD_ERROR_OKAY;
}
