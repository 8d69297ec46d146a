// One compressed DNx frame after a choice byte, decoded by the DNx layer into a packed picture of
// exactly the size its decoder was made for (the sanitizers see any access beyond it). The choice
// byte picks one of a few decoders: 8-bit and 10-bit 720p, and small DNxHR rasters.

#include "FuzzSupport.h"

#include "codec/DnxLibrary.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iterator>
#include <vector>

namespace {

struct Format {
    int32_t compressionId;
    int32_t width;
    int32_t height;
    uint32_t componentType;
    int32_t colourLayout;
    int32_t lineBytes;
};

constexpr Format kFormats[] = {
    {1252, 1280, 720, kDnxComponent8Bit, kDnxColourYCbCr, 1280 * 2},
    {1250, 1280, 720, kDnxComponent10Bit, kDnxColourYCbCr, (1280 + 47) / 48 * 128}, // v210
    {1274, 256, 128, kDnxComponent8Bit, kDnxColourYCbCr, 256 * 2},
    {1270, 256, 128, kDnxComponent10Bit, kDnxColourRgb, 256 * 4},
};

DnxDecoder* decoderFor(size_t index)
{
    static DnxDecoder* decoders[std::size(kFormats)] = {};
    if (!decoders[index]) {
        const Format& format = kFormats[index];
        DnxCompressedParams compressed;
        compressed.width = format.width;
        compressed.height = format.height;
        compressed.compressionId = format.compressionId;
        DnxPictureParams picture;
        picture.componentType = format.componentType;
        picture.colourLayout = format.colourLayout;
        FUZZ_CHECK(DNX_CreateDecoder(compressed, picture, &decoders[index]) == 0);
    }
    return decoders[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
    if (size < 1 || size > size_t(INT32_MAX))
        return -1;
    const size_t index = data[0] % std::size(kFormats);
    const Format& format = kFormats[index];
    std::vector<uint8_t> picture(size_t(format.lineBytes) * size_t(format.height));
    const int result = DNX_DecodeFrame(decoderFor(index), data + 1, picture.data(), uint32_t(size - 1),
                                       uint32_t(picture.size()));
    FUZZ_CHECK(result <= kDnxErrorPictureMismatch);
    return 0;
}
