// One DV frame after a choice byte, decoded by a new software DV decoder into a picture of
// exactly the size the decoder was made for (the sanitizers see any access beyond it). The choice
// byte picks 25 Mb/s DV into 2vuy, or DVCPRO HD into v210 at 1080 or 720 lines. The pictures are
// narrow, so that the time goes to decoding rather than to the output's resize.

#include "FuzzSupport.h"

#include "decode/TessarayDVDecoder.h"

#include <iterator>
#include <vector>

namespace {

struct Format {
    int32_t width, height;
    TessarayPixelFormat_t pixelFormat;
};

constexpr Format kFormats[] = {
    {48, 576, TsyPixelFormat::YUV8},
    {48, 1080, TsyPixelFormat::YUV10},
    {48, 720, TsyPixelFormat::YUV10},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return -1;
    const Format& format = kFormats[data[0] % std::size(kFormats)];
    TessarayDVDecoder decoder(format.width, format.height, format.pixelFormat);
    std::vector<uint8_t> picture(decoder.frameSize());
    const TessarayResult result = decoder.decode(data + 1, size - 1, picture.data());
    FUZZ_CHECK(result == TSY_OK || result == TSY_E_FAIL);
    return 0;
}
