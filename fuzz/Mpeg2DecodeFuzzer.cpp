// An MPEG-2 video elementary stream after one choice byte: bit 0 picks the intra-only decoder,
// bit 1 skips B pictures, bit 2 has the long-GOP decoder's slices taken by slice workers on a
// pool, bits 3-4 step the kernels down from the best level the processor has (to SSE4.1, then
// scalar), so that every twin meets the damaged input. The stream is cut into frames as the readers hand them over, each
// frame copied into a buffer of exactly its size, decoded and converted to Cb Y Cr Y.

#include "FuzzSupport.h"

#include "../tests/video/Mpeg2TestStreams.h"
#include "base/TSYThreadPoolImpl.h"
#include "video/Mpeg2Decoder.h"
#include "video/Mpeg2SliceJobs.h"
#include "video/VideoSimd.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Pictures above this many samples are not decoded: their stores alone would be too big for a
// fuzzing process.
constexpr int64_t kMaxSamples = int64_t(1) << 20;

bool smallEnough(const uint8_t* data, uint32_t size)
{
    Mpeg2BitReader reader;
    reader.attach(data, size);
    uint32_t code;
    while ((code = reader.nextStartCode()) != kMpeg2NoStartCode && code != kMpeg2SequenceHeaderCode) {
    }
    if (code == kMpeg2NoStartCode)
        return false;
    auto headers = std::make_unique<Mpeg2Headers>();
    parseSequenceHeader(reader, *headers);
    return int64_t(headers->horizontal_size_value) * headers->vertical_size_value <= kMaxSamples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (size_t(1) << 24))
        return -1;
    const uint8_t choice = data[0];
    const std::vector<uint8_t> stream(data + 1, data + size);
    if (!smallEnough(stream.data(), uint32_t(stream.size())))
        return -1;
    static TSYThreadPoolImpl pool(3);
    setVideoThreadPool(&pool);
    setVideoSimdLevel(SimdLevel(std::max(int(videoSimdBest()) - ((choice >> 3) & 3), 0)));
    auto d = std::make_unique<Mpeg2Decoder>();
    const bool intra = choice & 1;
    d->init(choice & 4 ? decodeSlicesParallel : nullptr);
    if (!(intra ? d->openIntra(stream.data(), uint32_t(stream.size())) : d->open(stream.data(), uint32_t(stream.size()))))
        return 0;
    const int width = d->codedWidth == 1440 ? 1920 : d->codedWidth;
    std::vector<uint8_t> picture(size_t(width) * 2 * size_t(d->codedHeight));
    for (const Mpeg2TestFrame& f : splitMpeg2Frames(stream)) {
        const std::vector<uint8_t> frame(stream.begin() + long(f.offset), stream.begin() + long(f.offset + f.length));
        if (intra) {
            const int result = d->decodeIntraPicture(frame.data(), uint32_t(frame.size()));
            FUZZ_CHECK(result == 0 || result == -1);
            d->copyIntraPictureUYVY(picture.data(), d->codedHeight, width * 2);
        } else {
            const int result = d->decodeFrame(frame.data(), uint32_t(frame.size()), choice & 2);
            FUZZ_CHECK(result >= -1 && result <= 1);
            if (result == 0)
                d->getPictureUYVY(picture.data(), width * 2);
        }
    }
    if (!intra && d->decodeFrame(nullptr, 0, false) == 0)
        d->getPictureUYVY(picture.data(), width * 2);
    d->close();
    return 0;
}
