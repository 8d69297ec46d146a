// One AVC-Intra access unit after a choice byte, decoded into a v210 picture of exactly the
// decoder's frame size (the sanitizers see any access beyond it). The choice byte picks the
// picture size: a small 4:2:2 raster, coded at its own width as class 100 is, or the 720-line
// raster that class 50 codes 4:2:0 and 960 wide. One decoder per size lives across inputs, as a
// clip's decoder does.

#include "FuzzSupport.h"

#include "decode/TessarayAVCIDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Shape {
    int32_t width;
    int32_t height;
};

constexpr Shape kShapes[] = {{96, 32}, {1280, 720}};

TessarayAVCIDecoder& decoderFor(size_t index)
{
    static std::unique_ptr<TessarayAVCIDecoder> decoders[std::size(kShapes)];
    if (!decoders[index]) {
        av_log_set_level(AV_LOG_QUIET);
        decoders[index] = std::make_unique<TessarayAVCIDecoder>(kShapes[index].width, kShapes[index].height,
                                                                TsyPixelFormat::YUV10, 0, false);
        decoders[index]->open();
    }
    return *decoders[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TessarayAVCIDecoder& decoder = decoderFor(data[0] % std::size(kShapes));
    std::vector<uint8_t> picture(decoder.frameSize());
    const TessarayResult result = decoder.decode(data + 1, size - 1, picture.data());
    FUZZ_CHECK(result == TSY_OK || result == TSY_E_FAIL);
    return 0;
}
