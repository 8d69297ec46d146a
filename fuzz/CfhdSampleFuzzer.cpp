// A CineForm sample as a reader meets it in a file: the metadata search, the channel count, the
// decoder set-up, the bitmap format and the stereo multiplexer over the sample and itself.

#include "FuzzSupport.h"

#include "codec/CfhdDecodeSetup.h"
#include "encode/CfhdStereoMux.h"
#include "sdk/cfhd/CfhdSample.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const uint32_t tag : {fourCC("GUID"), fourCC("UFRM"), fourCC("BFMT")}) {
        cfhd::MetadataItem item;
        if (cfhd::findMetadata(data, size, tag, item))
            FUZZ_CHECK(item.dataOffset <= size && item.size <= size - item.dataOffset);
    }
    uint32_t format = 0;
    getCfhdBitmapFormat(data, size, &format);

    CFHD_DecoderRef decoder = nullptr;
    if (CFHD_OpenDecoder(&decoder) == CFHD_ERROR_OKAY) {
        int32_t channels = 0;
        CFHD_GetSampleInfo(decoder, data, size, CFHD_SAMPLE_INFO_CHANNELS, &channels, sizeof channels);
        int32_t width = 0, height = 0;
        uint32_t decodedFormat = 0;
        prepareCfhdDecode(decoder, data, size, &width, &height, &decodedFormat, 2, nullptr);
        CFHD_CloseDecoder(decoder);
    }

    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr; // the multiplexer prints refusals
    (void)quiet;
    std::vector<uint8_t> out(2 * size + 16);
    const size_t muxed = muxCfhdStereo(data, size, data, size, out.data(), out.size());
    FUZZ_CHECK(muxed <= out.size());
    return 0;
}
