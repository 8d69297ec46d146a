// One compressed frame decoded through the decoder interface into a picture of exactly the
// decoder's frame size (the sanitizers see any access beyond it or beyond the input). DECODER
// picks the decoder class; for DNx and ProRes a first byte picks one of a few decoders of it,
// as the frame's clip would have chosen. The result must be success or one of the failure codes.

#include "FuzzSupport.h"

#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayProResDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Choice {
    int32_t width;
    int32_t height;
    TessarayPixelFormat_t format;
    int32_t compressionId; // DNx only
};

#if DECODER == 1
// The formats of the DNx layer's own fuzzer, so that the two share seeds.
constexpr Choice kChoices[] = {
    {1280, 720, TsyPixelFormat::YUV8, 1252},
    {1280, 720, TsyPixelFormat::YUV10, 1250},
    {256, 128, TsyPixelFormat::YUV8, 1274},
    {256, 128, TsyPixelFormat::RGB10, 1270},
};
#elif DECODER == 2
// Larger than every seed frame: smaller frames fill the top left of the picture.
constexpr Choice kChoices[] = {
    {48, 32, TsyPixelFormat::YUV8, 0},
    {48, 32, TsyPixelFormat::YUV10, 0},
    {48, 32, TsyPixelFormat::RGB10, 0},
    {48, 32, TsyPixelFormat::RGB12, 0},
};
#endif

bool isDecoderResult(TessarayResult result)
{
    return result == TSY_OK || result == TSY_E_FAIL || result == TSY_E_DECODER_DECODE;
}

#if DECODER == 1 || DECODER == 2
// The decoders stay open between inputs, as a decoder thread keeps its decoder from frame to frame.
TessarayVideoDecoder& decoderFor(size_t index)
{
    static std::unique_ptr<TessarayVideoDecoder> decoders[std::size(kChoices)];
    if (!decoders[index]) {
        const Choice& c = kChoices[index];
#if DECODER == 1
        decoders[index] = std::make_unique<TessarayDNxHDDecoder>(c.width, c.height, c.format, c.compressionId, false);
#else
        decoders[index] = std::make_unique<TessarayProResDecoder>(c.width, c.height, c.format);
#endif
        FUZZ_CHECK(decoders[index]->open() == TSY_OK);
    }
    return *decoders[index];
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
#if DECODER == 3
    // A new decoder for each input: the engine is set up by the first frame it sees.
    auto decoder = std::make_unique<TessarayIMXDecoder>(48, 24, TsyPixelFormat::YUV8);
    FUZZ_CHECK(decoder->open() == TSY_OK);
#else
    if (size < 1)
        return -1;
    TessarayVideoDecoder* decoder = &decoderFor(data[0] % std::size(kChoices));
    ++data;
    --size;
#endif
    std::vector<uint8_t> picture(decoder->frameSize());
    FUZZ_CHECK(isDecoderResult(decoder->decode(data, size, picture.data())));
    return 0;
}
