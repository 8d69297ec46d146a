// One JPEG 2000 frame (one codestream, or two field codestreams) after a choice byte, decoded
// into a picture of exactly the decoder's frame size (the sanitizers see any access beyond it).
// The choice byte picks the decoder: a small 2vuy or v210 frame, or a v210 frame of two fields.

#include "FuzzSupport.h"

#include "decode/TessarayJ2KDecoder.h"

#include <iterator>
#include <vector>

namespace {

struct Shape {
    int32_t width;
    int32_t height;
    TessarayPixelFormat_t pixelFormat;
};

constexpr Shape kShapes[] = {
    {64, 32, TsyPixelFormat::YUV8},
    {64, 32, TsyPixelFormat::YUV10},
    {70, 64, TsyPixelFormat::YUV10},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Shape& shape = kShapes[data[0] % std::size(kShapes)];
    TessarayJ2KDecoder decoder(shape.width, shape.height, shape.pixelFormat);
    std::vector<uint8_t> picture(decoder.frameSize());
    const TessarayResult result = decoder.decode(data + 1, size - 1, picture.data());
    FUZZ_CHECK(result == TSY_OK || result == TSY_E_DECODER_DECODE || result == TSY_E_FAIL);
    return 0;
}
