// One encoded H.264 frame as a movie sample (length-prefixed units) and as Annex B bytes: the
// frame queries, the unit splitters and the decoder configuration record built from it.

#include "FuzzSupport.h"

#include "codec/NalUnits.h"
#include "encode/h264/AvcDecoderConfig.h"
#include "encode/h264/H264FrameQueries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t count = uint32_t(size);
    const uint8_t dependency = getH264SampleDependency(data, count);
    FUZZ_CHECK(dependency == 0 || dependency == 0x08 || dependency == 0x40 || dependency == 0x60 || dependency == 255);
    const int interlaced = isH264Interlaced(data, count);
    FUZZ_CHECK(interlaced == 0 || interlaced == 1);
    const int profile = getH264Profile(data, count);
    FUZZ_CHECK(profile >= 0 && profile <= 255);
    isAvcIntraProfile(data, count);
    H264FrameIndexInfo info;
    analyseH264Frame(info, data, count);
    analyseH264Frame(info, data, count);
    FUZZ_CHECK(info.frameCounter == 2 && info.temporalOffset == 0);

    for (const NalUnit& unit : splitAnnexB(data, size))
        FUZZ_CHECK(unit.data >= data && unit.data + unit.size <= data + size);
    const std::vector<uint8_t> config = buildAvcConfig(data, size);
    FUZZ_CHECK(config.empty() || (config.size() >= 7 && config[0] == 1));
    return 0;
}
