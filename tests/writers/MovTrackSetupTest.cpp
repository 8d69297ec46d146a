/*
 * Feeds encoder settings to the functions that describe a movie's tracks and compares what they
 * return with expected values; no file is opened and nothing is encoded. Video and timecode take
 * two steps: movTiming turns the settings into a time scale and frame duration, and that timing
 * then goes, with the same settings, into videoTrackParams, timecodeTrackParams or movFrameLimit.
 * A timing reflects the settings at the moment of the call, so the tests work it out again after
 * changing them. Sound goes a separate way, as soundLayout needs just the wrapper and the channel
 * count.
 */
#include "writers/mov/MovTrackSetup.h"

#include "base/FourCC.h"

#include <gtest/gtest.h>

namespace {

struct VideoRow {
    TessarayCodec codec;
    int32_t quality;
    TessarayResolution_t resolution;
    TessarayFramerate_t rate;
    TessarayPixelFormat_t pixelFormat;
    // An empty string stands for a code of 0, meaning that no video track can be described from
    // these settings alone.
    const char* fourCC;
    uint32_t frameSize; // with a first frame of 1000 bytes; 0: every picture has a size of its own
    bool interlaced;
    uint16_t width, height;
};

// The code can depend on more than codec and quality: XDCAM 1139 gives xd5b for 1080i at 29.97 but
// none for 1080p at 50. The raster need not be the one asked for either: IMX 1501 is set to 1080i
// at 25 and still expects 720x576.
constexpr VideoRow kVideo[] = {
    {TsyCodec::Uncompressed, 2000, TsyResolution::NTSC, TsyRate::Fps29_97, TsyPixelFormat::YUV10, "v210", 1000, true, 720, 486},
    {TsyCodec::Uncompressed, 2000, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8, "2vuy", 1000, false, 1920, 1080},
    {TsyCodec::Uncompressed, 2000, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::RGB10, "r210", 1000, false, 1920, 1080},
    {TsyCodec::DNxHD, 1000, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8, "AVdn", 0, false, 1920, 1080},
    {TsyCodec::DNxHR, 1025, TsyResolution::UHD, TsyRate::Fps29_97, TsyPixelFormat::YUV8, "AVdh", 0, false, 3840, 2160},
    {TsyCodec::ProRes, 103, TsyResolution::HD1080i, TsyRate::Fps25, TsyPixelFormat::YUV10, "apch", 0, true, 1920, 1080},
    {TsyCodec::ProRes, 100, TsyResolution::HD720p, TsyRate::Fps50, TsyPixelFormat::YUV10, "apco", 0, false, 1280, 720},
    {TsyCodec::CineForm, 3, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV10, "CFHD", 0, false, 1920, 1080},
    {TsyCodec::AVCIntra, 1200, TsyResolution::HD1080i, TsyRate::Fps29_97, TsyPixelFormat::YUV10, "ai13", 0, true, 1920, 1080},
    {TsyCodec::DV, 1300, TsyResolution::PAL, TsyRate::Fps25, TsyPixelFormat::YUV8, "dvpp", 0, true, 720, 576},
    {TsyCodec::DV, 1301, TsyResolution::HD1080i, TsyRate::Fps29_97, TsyPixelFormat::YUV8, "dvh6", 0, true, 1920, 1080},
    {TsyCodec::MpegIMX, 1501, TsyResolution::HD1080i, TsyRate::Fps25, TsyPixelFormat::YUV8, "mx4p", 0, true, 720, 576},
    {TsyCodec::MpegIMX, 1502, TsyResolution::NTSC, TsyRate::Fps29_97, TsyPixelFormat::YUV8, "mx5n", 0, true, 720, 486},
    {TsyCodec::H264Cpu, 1400, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8, "", 0, false, 1920, 1080},
    {TsyCodec::XDCAM, 1139, TsyResolution::HD1080i, TsyRate::Fps29_97, TsyPixelFormat::YUV8, "xd5b", 0, true, 1920, 1080},
    {TsyCodec::XDCAM, 1140, TsyResolution::HD720p, TsyRate::Fps29_97, TsyPixelFormat::YUV8, "xd51", 0, false, 1280, 720},
    {TsyCodec::XDCAM, 1141, TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8, "xdv7", 0, false, 1920, 1080},
    {TsyCodec::XDCAM, 1143, TsyResolution::HD720p, TsyRate::Fps59_94, TsyPixelFormat::YUV8, "xdv9", 0, false, 1280, 720},
    {TsyCodec::XDCAM, 1139, TsyResolution::HD1080p, TsyRate::Fps50, TsyPixelFormat::YUV8, "", 0, false, 1920, 1080},
    {TsyCodec::XDCAM, 1142, TsyResolution::HD1080i, TsyRate::Fps25, TsyPixelFormat::YUV8, "xdhd", 0, true, 1920, 1080},
};

} // namespace

TEST(MovTrackSetup, EachCodecGetsItsVideoTrack)
{
    for (const VideoRow& row : kVideo) {
        SCOPED_TRACE(row.fourCC);
        TessarayEncoderParams params;
        params.codec = row.codec;
        params.quality = row.quality;
        params.resolution = row.resolution;
        params.frameRate = row.rate;
        params.pixelFormat = row.pixelFormat;
        params.CBR = true;
        const MovTiming timing = movTiming(params);
        // No first picture is described here, so width and height come from the settings. The 1000
        // is the size of the first frame; it comes back as frameSize for the uncompressed rows,
        // while the others expect 0.
        const TrakParams video = videoTrackParams(params, timing, 100, 1000);
        // Unpacks the code from its highest byte down, so 0x76323130 reads "v210". Zero has to
        // become an empty string, because four NUL characters would not compare equal to "".
        const std::string code = video.fourCC ? std::string{char(video.fourCC >> 24), char(video.fourCC >> 16),
                                                            char(video.fourCC >> 8), char(video.fourCC)}
                                              : std::string();
        EXPECT_EQ(code, row.fourCC);
        // Without a code the other fields are not compared, so the raster given in such a row has
        // no effect.
        if (!video.fourCC)
            continue;
        EXPECT_EQ(video.frameSize, row.frameSize);
        EXPECT_EQ(video.interlaced, row.interlaced);
        EXPECT_EQ(video.width, row.width);
        EXPECT_EQ(video.height, row.height);
    }
}

TEST(MovTrackSetup, LongGopTracksTakeTheCodedSizeAspectAndConfigurationOfTheFirstPicture)
{
    TessarayEncoderParams params;
    params.codec = TsyCodec::H264Cpu;
    params.quality = 1430;
    params.resolution = TsyResolution::NTSC;
    params.frameRate = TsyRate::Fps29_97;
    // Stays set for both halves of the test: H.264 must still report primaries of 0, while XDCAM
    // must report 9.
    params.hdr = true;
    EncodedPictureInfo first;
    first.codedWidth = 360;
    first.codedHeight = 242;
    first.sarWidth = 10;
    first.sarHeight = 11;
    // The track parameters are expected to hold this very address, not a copy, so the array has to
    // outlive them.
    std::shared_ptr<uint8_t[]> avcC(new uint8_t[7]{1, 77, 0, 30, 0xFF, 0xE0, 0});
    first.codecPrivate = avcC;
    first.codecPrivateSize = 7;
    const TrakParams h264 = videoTrackParams(params, movTiming(params), 100, 1000, first);
    EXPECT_EQ(h264.fourCC, fourCC("avc1"));
    EXPECT_EQ(h264.width, 360);
    EXPECT_EQ(h264.height, 242);
    // Cross-multiplying compares the ratios without fixing how far they are reduced: 3600:2662 and
    // 1800:1331 both pass.
    EXPECT_EQ(h264.aspectHorizontal * 2662, h264.aspectVertical * 3600); // 360 x 10 : 242 x 11
    EXPECT_EQ(h264.framesPerChunk, 5u);
    EXPECT_EQ(h264.parameterSets, avcC.get());
    EXPECT_EQ(h264.parameterSetsLength, 7u);
    EXPECT_EQ(h264.colourPrimaries, 0u) << "H.264 carries its colour in its own parameter sets";

    params.codec = TsyCodec::XDCAM;
    params.quality = 1142; // 1440 wide, squeezed
    params.resolution = TsyResolution::HD1080i;
    // The coded width wins over the raster: without a first picture, the table above expects 1920
    // for this same quality.
    first.codedWidth = 1440;
    first.codedHeight = 1080;
    const TrakParams xdcam = videoTrackParams(params, movTiming(params), 100, 1000, first);
    EXPECT_EQ(xdcam.width, 1440);
    // The rate is still 29.97 from the first half; the 25 fps XDCAM take in MovLongGopTest has a
    // GOP of 12.
    EXPECT_EQ(xdcam.keyFrameSpacing, 15u);
    EXPECT_EQ(xdcam.colourPrimaries, 9u);
}

TEST(MovTrackSetup, FieldRatesAreHalvedForInterlacedRastersAndTimecodeCountsHalfFramesAbove50)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD1080i;
    // On an interlaced raster this counts fields: 60000/1001 fields make 30000/1001 frames. The
    // same setting on 1080p below means whole pictures and keeps 60000.
    params.frameRate = TsyRate::Fps59_94;
    MovTiming timing = movTiming(params);
    EXPECT_EQ(timing.timeScale, 30000);
    EXPECT_EQ(timing.frameDuration, 1001);
    EXPECT_FALSE(timecodeHalfRate(timing));

    params.resolution = TsyResolution::HD1080p;
    timing = movTiming(params);
    EXPECT_EQ(timing.timeScale, 60000);
    EXPECT_TRUE(timecodeHalfRate(timing));
    const TrakParams tc = timecodeTrackParams(params, timing, 100, true);
    // Half of the video's 60000 with the same duration of 1001, so one timecode number spans two
    // pictures.
    EXPECT_EQ(tc.tcTimeScale, 30000);
    EXPECT_EQ(tc.tcFrameDuration, 1001);
    EXPECT_TRUE(tc.dropFrame);
    EXPECT_FALSE(tc.use32BitOffsets);

    params.frameRate = 99;
    // MovRefusalTest relies on the same unknown rate being refused when the writer opens.
    EXPECT_FALSE(movTiming(params).valid());

    // The H.264 preset that keeps every second picture of 50p: 25 frames a second but for PCM.
    params.codec = TsyCodec::H264Cpu;
    params.quality = 1461;
    params.resolution = TsyResolution::HD1080p;
    // Replaces the unknown rate set above, which would leave every timing below invalid.
    params.frameRate = TsyRate::Fps50;
    EXPECT_EQ(movTiming(params).timeScale, 25000);
    // The second argument leaves out the preset's halving, so the time scale stays at the full
    // 50000.
    EXPECT_EQ(movTiming(params, true).timeScale, 50000);
    EXPECT_TRUE(timecodeTrackParams(params, movTiming(params), 100, false).use32BitOffsets);
}

TEST(MovTrackSetup, TheFrameLimitIsTheSegmentOrTheLongestTake)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD1080p;
    params.frameRate = TsyRate::Fps29_97;
    EXPECT_EQ(movFrameLimit(params, movTiming(params)), 863137u); // 8 hours x 30000/1001, rounded up
    // The third argument replaces the eight hours and is in seconds: 2 x 30000/1001 = 59.94,
    // rounded up to 60.
    EXPECT_EQ(movFrameLimit(params, movTiming(params), 2), 60u);
    params.segmentMode = 1;
    // Counted in frames, so it comes back unchanged; 1500 seconds would be about 44955 frames.
    params.segmentDuration = 1500;
    EXPECT_EQ(movFrameLimit(params, movTiming(params)), 1500u);
}

TEST(MovTrackSetup, SoundLayoutsFollowTheWrapper)
{
    struct Row {
        TessarayWrapper wrapper;
        uint32_t channels, tracks, perTrack;
        int32_t firstLabel, lastLabel;
        bool wav;
    };
    // Pairs round up, so 3 channels need 2 tracks, and a single channel still reports 2 per track.
    // Discrete labels rise by one per track, from 0x10000 to 0x10007 for eight. Stereo and 5.1
    // with just 4 channels gets one track.
    const Row rows[] = {
        {TsyWrapper::MOV, 8, 4, 2, 0, 3, false},          {TsyWrapper::MOV, 3, 2, 2, 0, 1, false},
        {TsyWrapper::MOV, 1, 1, 2, 0, 0, false},          {TsyWrapper::MOVMono, 8, 8, 1, 42, 42, false},
        {TsyWrapper::MOVDiscrete, 8, 8, 1, 0x10000, 0x10007, false}, {TsyWrapper::MOVWav, 8, 8, 1, 0, 0, true},
        {TsyWrapper::MOV2And51, 8, 2, 2, 0, 0, false},   {TsyWrapper::MOV2And51, 4, 1, 2, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "wrapper " << row.wrapper << ", " << row.channels << " channels");
        const SoundLayout layout = soundLayout(row.wrapper, row.channels);
        EXPECT_EQ(layout.tracks, row.tracks);
        EXPECT_EQ(layout.wavFiles, row.wav);
        // The WAV row stops here, so its per-track count and labels are not compared. The last
        // label is asked for at tracks - 1, which needs at least one track.
        if (layout.tracks && !layout.wavFiles) {
            EXPECT_EQ(layout.channelsPerTrack, row.perTrack);
            EXPECT_EQ(layout.label(0), row.firstLabel);
            EXPECT_EQ(layout.label(layout.tracks - 1), row.lastLabel);
        }
    }
    // Pairs of three channels: the third is a track of its own.
    const SoundLayout threeChannels = soundLayout(TsyWrapper::MOV, 3);
    EXPECT_EQ(threeChannels.firstChannel(1), 2u);
    EXPECT_EQ(threeChannels.channels(0), 2u);
    // channelsPerTrack says 2 for this layout, yet the last track holds what is left, 3 - 2 = 1.
    // The size of a given track has to come from channels().
    EXPECT_EQ(threeChannels.channels(1), 1u);
    // Stereo and 5.1: channels 1-2, then channels 3-8.
    const SoundLayout stereoAnd51 = soundLayout(TsyWrapper::MOV2And51, 8);
    EXPECT_EQ(stereoAnd51.firstChannel(0), 0u);
    EXPECT_EQ(stereoAnd51.channels(0), 2u);
    // First channels count from 0, so 2 is the third channel; the six from there end at index 7,
    // the last of eight.
    EXPECT_EQ(stereoAnd51.firstChannel(1), 2u);
    EXPECT_EQ(stereoAnd51.channels(1), 6u);
}
