// A CineForm sample given to the library's decoder set-up and metadata reader calls: the channel
// count, preparing a decoder in the output format the first byte chooses and decoding the sample
// with it, and the search for a few tags the encoder writes. A prepared decoder reports the size
// it found; the reader finds each tuple where the sample holds it.

#include "FuzzSupport.h"

#include "sdk/cfhd/CfhdCodec.h"
#include "sdk/cfhd/CfhdSample.h"

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true); // the decoder complains of every damage
    (void)quiet;
    static constexpr uint32_t kFormats[] = {fourCC("2vuy"), fourCC("v210"), fourCC("r210"),
                                            fourCC("BGRA")};
    const uint32_t format = kFormats[data[0] % 4];
    const uint8_t* sample = data + 1;
    const size_t sampleSize = size - 1;

    CFHD_DecoderRef decoder = nullptr;
    FUZZ_CHECK(CFHD_OpenDecoder(&decoder) == CFHD_ERROR_OKAY);
    int32_t channels = 0;
    FUZZ_CHECK(CFHD_GetSampleInfo(decoder, sample, sampleSize, CFHD_SAMPLE_INFO_CHANNELS, &channels, sizeof channels)
               == CFHD_ERROR_OKAY);
    int32_t width = 0, height = 0;
    uint32_t actualFormat = 0;
    const CFHD_Error prepared =
        CFHD_PrepareToDecode(decoder, 0, 0, format, 0, 0, sample, sampleSize, &width, &height, &actualFormat);
    FUZZ_CHECK(prepared != CFHD_ERROR_OKAY || (width > 0 && height > 0 && actualFormat == format));
    FUZZ_CHECK(format != kFormats[3] || prepared == CFHD_ERROR_BADFORMAT);
    if (prepared == CFHD_ERROR_OKAY) {
        // The sample's picture into memory of exactly the image size the library gives.
        int32_t pitch = 0;
        uint32_t imageSize = 0;
        FUZZ_CHECK(CFHD_GetImagePitch(width, format, &pitch) == CFHD_ERROR_OKAY);
        FUZZ_CHECK(CFHD_GetImageSize(width, height, format, 1, 0, &imageSize) == CFHD_ERROR_OKAY);
        std::vector<uint8_t> picture(imageSize);
        CFHD_DecodeSample(decoder, sample, sampleSize, picture.data(), pitch);
    }
    CFHD_CloseDecoder(decoder);

    CFHD_MetadataReaderRef reader = nullptr;
    FUZZ_CHECK(CFHD_OpenMetadata(&reader) == CFHD_ERROR_OKAY);
    FUZZ_CHECK(CFHD_InitSampleMetadata(reader, sample, sampleSize) == CFHD_ERROR_OKAY);
    for (const uint32_t tag : {fourCC("GUID"), fourCC("BFMT"), fourCC("TIMB"), fourCC("VCHN")}) {
        const void* found = nullptr;
        uint8_t type = 0;
        uint32_t foundSize = 0;
        cfhd::MetadataItem item;
        const bool inSample = cfhd::findMetadata(sample, sampleSize, tag, item);
        FUZZ_CHECK((CFHD_FindMetadata(reader, tag, &found, &type, &foundSize) == CFHD_ERROR_OKAY) == inSample);
        // The reader's copy of the sample holds the same tuple at the same place.
        FUZZ_CHECK(!inSample
                   || (foundSize == item.size && type == item.type
                       && std::memcmp(found, sample + item.dataOffset, item.size) == 0));
    }
    CFHD_CloseMetadata(reader);
    return 0;
}
