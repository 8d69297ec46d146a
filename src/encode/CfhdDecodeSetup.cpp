#include "encode/CfhdDecodeSetup.h"

#include "sdk/cfhd/CfhdSample.h"

#include <cstring>

int prepareCfhdDecode(CFHD_DecoderRef decoder, const void* sample, size_t size, int32_t* outWidth,
                      int32_t* outHeight, uint32_t* outFormat, int32_t formatCode, int32_t* outChannels)
{
    if (outChannels) {
        int32_t channels = 0;
        const CFHD_Error error =
            CFHD_GetSampleInfo(decoder, sample, size, CFHD_SAMPLE_INFO_CHANNELS, &channels, sizeof channels);
        *outChannels = error == CFHD_ERROR_OKAY && channels > 0 ? channels : 1;
    }
    const uint32_t format = formatCode == 1   ? cfhd::fourCc("2vuy")
                            : formatCode == 2 ? cfhd::fourCc("v210")
                                              : cfhd::fourCc("r210");
    return CFHD_PrepareToDecode(decoder, 0, 0, format, 0, 0, sample, size, outWidth, outHeight, outFormat);
}

int getCfhdBitmapFormat(const void* sample, size_t size, uint32_t* outFormat)
{
    CFHD_MetadataReaderRef reader = nullptr;
    CFHD_Error error = CFHD_OpenMetadata(&reader);
    if (error != CFHD_ERROR_OKAY)
        return error;
    const void* data = nullptr;
    uint32_t length = 0;
    if ((error = CFHD_InitSampleMetadata(reader, sample, size)) == CFHD_ERROR_OKAY
        && (error = CFHD_FindMetadata(reader, cfhd::fourCc("BFMT"), &data, nullptr, &length)) == CFHD_ERROR_OKAY) {
        // The value as stored, and only when it is a whole 32-bit word.
        if (length == 4 && outFormat)
            std::memcpy(outFormat, data, 4);
        else
            error = CFHD_ERROR_BADFORMAT;
    }
    CFHD_CloseMetadata(reader);
    return error;
}
