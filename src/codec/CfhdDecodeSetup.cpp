#include "codec/CfhdDecodeSetup.h"

#include "sdk/cfhd/CfhdSample.h"

#include "base/TessarayDbg.h"
#include "utils/FrameGeometry.h"

#include <cstring>

namespace {

// True when some raster the system records (resolution codes 0 to UHD, the last) holds the
// picture.
bool fitsARecordedRaster(uint32_t width, uint32_t height)
{
    for (TessarayResolution_t code = 0; code <= TsyResolution::UHD; ++code) {
        int32_t rasterWidth = 0, rasterHeight = 0;
        bool interlaced = false;
        getFrameGeometry(rasterWidth, rasterHeight, interlaced, code);
        if (width <= uint32_t(rasterWidth) && height <= uint32_t(rasterHeight))
            return true;
    }
    return false;
}

} // namespace

int prepareCfhdDecode(CFHD_DecoderRef decoder, const void* sample, size_t size, int32_t* outWidth,
                      int32_t* outHeight, uint32_t* outFormat, int32_t formatCode, int32_t* outChannels)
{
    if (outChannels) {
        int32_t channels = 0;
        const CFHD_Error error =
            CFHD_GetSampleInfo(decoder, sample, size, CFHD_SAMPLE_INFO_CHANNELS, &channels, sizeof channels);
        *outChannels = error == CFHD_ERROR_OKAY && channels > 0 ? channels : 1;
    }
    // The decoder allocates for the size the sample declares, so a size no raster of the system
    // holds is refused before any decoding.
    const cfhd::DeclaredSize declared = cfhd::declaredPictureSize(static_cast<const uint8_t*>(sample), size);
    if (!fitsARecordedRaster(declared.width, declared.height)) {
        TSY_LOG("CineForm decoder set-up: the sample declares a %ux%u picture, larger than any raster the system "
                "records; refused\n",
                declared.width, declared.height);
        return CFHD_ERROR_BADFORMAT;
    }
    const uint32_t format = formatCode == 1   ? fourCC("2vuy")
                            : formatCode == 2 ? fourCC("v210")
                                              : fourCC("r210");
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
        && (error = CFHD_FindMetadata(reader, fourCC("BFMT"), &data, nullptr, &length)) == CFHD_ERROR_OKAY) {
        // The value as stored, and only when it is a whole 32-bit word.
        if (length == 4 && outFormat)
            std::memcpy(outFormat, data, 4);
        else
            error = CFHD_ERROR_BADFORMAT;
    }
    CFHD_CloseMetadata(reader);
    return error;
}
