// One compressed frame, after a byte that picks one of a few decoders of the class DECODER
// names, decoded through the decoder interface into a picture of exactly the decoder's frame size
// (the sanitizers see any access beyond it or beyond the input). The result must be success or
// one of the failure codes.

#include "FuzzSupport.h"

#include "decode/TessarayAVCIDecoder.h"
#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayDVDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayJ2KDecoder.h"
#include "decode/TessarayProResDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iterator>
#include <memory>
#include <vector>

namespace {

using Decoder = std::unique_ptr<TessarayVideoDecoder>;
using Maker = Decoder (*)();

template <typename T, auto... args> Decoder make()
{
    return std::make_unique<T>(args...);
}

using namespace TsyPixelFormat;

#if DECODER == 1
// The formats of the DNx layer's own fuzzer, so that the two share seeds.
constexpr Maker kMakers[] = {
    make<TessarayDNxHDDecoder, 1280, 720, YUV8, 1252, false>,
    make<TessarayDNxHDDecoder, 1280, 720, YUV10, 1250, false>,
    make<TessarayDNxHDDecoder, 256, 128, YUV8, 1274, false>,
    make<TessarayDNxHDDecoder, 256, 128, RGB10, 1270, false>,
};
#elif DECODER == 2
// Larger than every seed frame: smaller frames fill the top left of the picture.
constexpr Maker kMakers[] = {
    make<TessarayProResDecoder, 48, 32, YUV8>,
    make<TessarayProResDecoder, 48, 32, YUV10>,
    make<TessarayProResDecoder, 48, 32, RGB10>,
    make<TessarayProResDecoder, 48, 32, RGB12>,
};
#elif DECODER == 3
constexpr Maker kMakers[] = {make<TessarayIMXDecoder, 48, 24, YUV8>};
#elif DECODER == 4
// 25 Mb/s DV into 2vuy, DVCPRO HD into v210 at 1080 or 720 lines. The pictures are narrow, so
// that the time goes to decoding rather than to the output's resize.
constexpr Maker kMakers[] = {
    make<TessarayDVDecoder, 48, 576, YUV8>,
    make<TessarayDVDecoder, 48, 1080, YUV10>,
    make<TessarayDVDecoder, 48, 720, YUV10>,
};
#elif DECODER == 5
// A frame of one codestream in 2vuy or v210, and a v210 frame of two field codestreams.
constexpr Maker kMakers[] = {
    make<TessarayJ2KDecoder, 64, 32, YUV8>,
    make<TessarayJ2KDecoder, 64, 32, YUV10>,
    make<TessarayJ2KDecoder, 70, 64, YUV10>,
};
#elif DECODER == 6
// A small 4:2:2 raster coded at its own width as class 100 is, and the 720-line raster that
// class 50 codes 4:2:0 and 960 wide.
constexpr Maker kMakers[] = {
    make<TessarayAVCIDecoder, 96, 32, YUV10, 0, false>,
    make<TessarayAVCIDecoder, 1280, 720, YUV10, 0, false>,
};
#endif

// Decoders whose stream state is set up by the first frame they see get a new one for each
// input; the others stay open between inputs, as a decoder thread keeps its decoder.
constexpr bool kNewDecoderEachInput = DECODER == 3 || DECODER == 4 || DECODER == 5;

TessarayVideoDecoder& decoderFor(size_t index, Decoder& fresh)
{
    static Decoder kept[std::size(kMakers)];
    Decoder& decoder = kNewDecoderEachInput ? fresh : kept[index];
    if (!decoder) {
        decoder = kMakers[index]();
        FUZZ_CHECK(decoder->open() == TSY_OK);
    }
    return *decoder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return -1;
    av_log_set_level(AV_LOG_QUIET);
    Decoder fresh;
    TessarayVideoDecoder& decoder = decoderFor(data[0] % std::size(kMakers), fresh);
    std::vector<uint8_t> picture(decoder.frameSize());
    const TessarayResult result = decoder.decode(data + 1, size - 1, picture.data());
    FUZZ_CHECK(result == TSY_OK || result == TSY_E_FAIL || result == TSY_E_DECODER_DECODE);
    return 0;
}
