// The first-sample probe of CineForm streams: samples of the system's CineForm encoder prepare
// the decoder for the pixel format they were recorded with; samples without that tag for the
// first format that works; bytes that are no sample for none.

#include "AviTestFiles.h"

#include "../support/LogCapture.h"

#include "codec/CfhdSystemTags.h"
#include "codec/CineFormProbe.h"

#include <gtest/gtest.h>

namespace {

// One PAL picture of `format` coded by the system's encoder (time-code base 25, interlaced).
Bytes recordedSample(TessarayPixelFormat_t format)
{
    TessarayCFHDEncoder encoder(TsyResolution::PAL, format, 3, TessarayGuid{}, 25, {.interlaced = true});
    EXPECT_TRUE(encoder.open(false));
    auto allocator = std::make_shared<TrackingAllocator>();
    TessarayFrameBuffer coded(nullptr, 0, nullptr, false, allocator);
    uint32_t size = 0;
    const Bytes picture = movingNoisyPicture(TsyResolution::PAL, format, 1);
    EXPECT_EQ(encoder.encodeRaw(picture.data(), coded, size, 0, "10:00:00:00", 0), 1);
    return Bytes(coded.data(), coded.data() + size);
}

// The same picture coded straight by the CineForm library, without any metadata.
Bytes untaggedSample()
{
    CFHD_EncoderRef encoder = nullptr;
    const Bytes picture = movingNoisyPicture(TsyResolution::PAL, TsyPixelFormat::YUV10, 1);
    const void* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(CFHD_OpenEncoder(&encoder), CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_PrepareToEncode(encoder, 720, 576, fourCC("v210"), CFHD_ENCODED_FORMAT_YUV_422, 0, 3),
              CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_EncodeSample(encoder, picture.data(), getPitch(TsyPixelFormat::YUV10, 720)), CFHD_ERROR_OKAY);
    EXPECT_EQ(CFHD_GetSampleData(encoder, &data, &size), CFHD_ERROR_OKAY);
    Bytes sample(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    CFHD_CloseEncoder(encoder);
    return sample;
}

struct ProbeCase {
    const char* name;
    std::function<Bytes()> sample;
    int32_t pixelFormatIndex;
    uint8_t recordedFormat;
};

class CineFormProbeOf : public testing::TestWithParam<ProbeCase> {};

TEST_P(CineFormProbeOf, PreparesTheRecordedFormat)
{
    const ProbeCase& row = GetParam();
    const Bytes sample = row.sample();
    CineFormProbe probe;
    LogCapture log;
    ASSERT_TRUE(probe.prepare(sample.data(), sample.size()));
    EXPECT_EQ(probe.pixelFormatIndex(), row.pixelFormatIndex);
    EXPECT_EQ(probe.width(), 720);
    EXPECT_EQ(probe.height(), 576);
    EXPECT_EQ(probe.channels(), 1);
    EXPECT_EQ(probe.tagByte(cfhd::kRecordedFormatTag), row.recordedFormat);
    const bool tagged = row.recordedFormat != 0;
    EXPECT_EQ(probe.tagByte(cfhd::kTimecodeBaseTag), tagged ? 25 : 0);
    EXPECT_EQ(probe.tagByte(cfhd::kInterlacedTag), tagged ? 1 : 0);
    EXPECT_EQ(probe.tagByte(cfhd::kFractionalRateTag), 0);
    EXPECT_EQ(log.text().find("missing metadata to drive the capture card") != std::string::npos, !tagged);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CineFormProbeOf,
    testing::Values(ProbeCase{"Yuv8", [] { return recordedSample(TsyPixelFormat::YUV8); }, 0, 1},
                    ProbeCase{"Yuv10", [] { return recordedSample(TsyPixelFormat::YUV10); }, 1, 2},
                    ProbeCase{"Rgb10", [] { return recordedSample(TsyPixelFormat::RGB10); }, 2, 3},
                    // The first format tried, '2vuy', prepares.
                    ProbeCase{"Untagged", untaggedSample, 0, 0}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST(CineFormProbe, BytesThatAreNoSampleAreRefusedWithTheReason)
{
    const Bytes noise = movingNoisyPicture(TsyResolution::PAL, TsyPixelFormat::YUV8, 3);
    CineFormProbe probe;
    LogCapture log;
    EXPECT_FALSE(probe.prepare(noise.data(), 4096));
    EXPECT_NE(log.text().find("can't prepare to pre-decode CFHD"), std::string::npos);
    CineFormProbe empty;
    EXPECT_FALSE(empty.prepare(noise.data(), 0));
    EXPECT_EQ(empty.tagByte(cfhd::kRecordedFormatTag), 0);
}

} // namespace
