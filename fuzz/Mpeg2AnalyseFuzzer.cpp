// An MPEG-2 video elementary stream, cut into frames as the writers hand them over: each frame,
// copied into a buffer of exactly its size, is analysed for its index entry, queried and has its
// header bits rewritten in place.

#include "FuzzSupport.h"

#include "../tests/video/Mpeg2TestStreams.h"
#include "video/Mpeg2StreamAnalysis.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t(1) << 24))
        return -1;
    const std::vector<uint8_t> stream(data, data + size);
    Mpeg2IndexState state;
    initMpeg2IndexState(state, 0);
    for (const Mpeg2TestFrame& f : splitMpeg2Frames(stream)) {
        std::vector<uint8_t> frame(stream.begin() + long(f.offset), stream.begin() + long(f.offset + f.length));
        const uint32_t n = uint32_t(frame.size());
        const int64_t position = state.position;
        analyseMpeg2Frame(state, frame.data(), n);
        FUZZ_CHECK(state.position == position || state.position == position + 1);
        FUZZ_CHECK(!state.patchEarlier || state.patchValue != 127);
        sampleDependencyFlags(state);
        mpeg2HasGopHeader(frame.data(), n);
        mpeg2IsClosedGop(frame.data(), n);
        mpeg2GetTemporalReference(frame.data(), n);
        mpeg2GetBitRateValue(frame.data(), n);
        mpeg2SetGopTimecode(frame.data(), n, 10, 59, 59, 29, true);
        mpeg2ForceAspect16x9(frame.data(), n);
        mpeg2SetBitRateValue(frame.data(), n, 0x3FFFF);
    }
    return 0;
}
