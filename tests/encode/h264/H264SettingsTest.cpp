// The H.264 settings of a recording: sizes, key-frame intervals, aspect, rate control and
// levels of the quality presets, and the frame-rate fractions.

#include "H264TestSettings.h"

#include "encode/h264/H264Settings.h"

#include <gtest/gtest.h>

namespace {

// All rows share one 1080i source, so the differences between them come from the quality number
// alone.
TEST(H264Settings, PresetsFromA1080iSource)
{
    struct Case {
        int32_t quality;
        int width, height, sarWidth, sarHeight, keyintMax, keyintMin;
    };
    // The sample aspect makes up for rasters that are not 16:9 in pixels: 576x320 at 80:81 and
    // 352x528 at 8:3 both display at 16:9, as 576 * 80 / (320 * 81) = 1.78.
    const Case cases[] = {
        {1400, 320, 180, 1, 1, 32, 15}, {1402, 576, 320, 80, 81, 32, 15}, {1404, 1920, 1080, 3, 4, 29, 15},
        {1430, 960, 540, 1, 1, 29, 15}, {1472, 480, 270, 1, 1, 15, 15},   {1474, 352, 528, 8, 3, 15, 15},
        {1475, 480, 270, 1, 1, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const x264_param_t s = h264SettingsFor(TsyCodec::H264Cpu, c.quality, TsyResolution::HD1080i, TsyRate::Fps59_94);
        EXPECT_EQ(s.i_width, c.width);
        EXPECT_EQ(s.i_height, c.height);
        EXPECT_EQ(s.vui.i_sar_width, c.sarWidth);
        EXPECT_EQ(s.vui.i_sar_height, c.sarHeight);
        EXPECT_EQ(s.i_keyint_max, c.keyintMax);
        EXPECT_EQ(s.i_keyint_min, c.keyintMin);
    }
}

TEST(H264Settings, HighDetailPresetKeepsTheSourceScan)
{
    const x264_param_t s = h264SettingsFor(TsyCodec::H264Cpu, 1440, TsyResolution::HD1080i, TsyRate::Fps59_94);
    EXPECT_EQ(s.b_interlaced, 1);
    // The fraction counts frames, not fields: 59.94 fields a second make 30000/1001 = 29.97
    // frames.
    EXPECT_EQ(s.i_fps_num, 30000u);
    EXPECT_EQ(s.i_fps_den, 1001u);
    EXPECT_EQ(s.i_keyint_max, 29);
    EXPECT_EQ(s.rc.i_vbv_max_bitrate, 4000);
    EXPECT_EQ(s.rc.i_vbv_buffer_size, 4000);
    EXPECT_EQ(s.analyse.b_transform_8x8, 1);
    // Time stamps count 1 / i_fps_num seconds.
    EXPECT_EQ(s.i_timebase_den, 30000u);
    // Without Annex B, each NAL unit starts with its length instead of a start code.
    EXPECT_EQ(s.b_annexb, 0);
}

TEST(H264Settings, AvidPresetsFromSdSources)
{
    const x264_param_t ntsc = h264SettingsFor(TsyCodec::H264Cpu, 1474, TsyResolution::NTSC, TsyRate::Fps59_94);
    // From 1080i this quality is 352x528; from SD the height depends on the source, 240 lines for
    // NTSC and 288 for PAL.
    EXPECT_EQ(ntsc.i_width, 352);
    EXPECT_EQ(ntsc.i_height, 240);
    EXPECT_EQ(ntsc.i_keyint_max, 15);
    EXPECT_EQ(ntsc.b_annexb, 1);
    // Repeated headers put the parameter sets at every key frame, so decoding can begin at any of
    // them.
    EXPECT_EQ(ntsc.b_repeat_headers, 1);
    EXPECT_EQ(ntsc.i_level_idc, 30);
    const x264_param_t pal = h264SettingsFor(TsyCodec::H264Cpu, 1474, TsyResolution::PAL, TsyRate::Fps50);
    EXPECT_EQ(pal.i_height, 288);
    EXPECT_EQ(pal.i_keyint_max, 12);
    EXPECT_EQ(pal.i_keyint_min, 12);
}

// Level 1.3 allows 396 macroblocks a frame. 320x180 needs 20 x 12 = 240, but 640x360 needs 40 x 23
// = 920, and at 25 frames its 23000 a second exceed level 2.2 as well, which leaves 3.0.
TEST(H264Settings, FixedLevelsRiseToWhatTheStreamNeeds)
{
    // 320x180 fits
    EXPECT_EQ(h264SettingsFor(TsyCodec::H264Cpu, 1400, TsyResolution::HD1080p, TsyRate::Fps25).i_level_idc, 13);
    // 640x360
    EXPECT_EQ(h264SettingsFor(TsyCodec::H264Cpu, 1401, TsyResolution::HD1080p, TsyRate::Fps25).i_level_idc, 30);
    // 2500 kbit/s
    EXPECT_EQ(h264SettingsFor(TsyCodec::H264Cpu, 1416, TsyResolution::HD1080p, TsyRate::Fps25).i_level_idc, 30);
    // 480x540 at 59.94
    EXPECT_EQ(h264SettingsFor(TsyCodec::H264Cpu, 1475, TsyResolution::HD1080p, TsyRate::Fps59_94).i_level_idc, 31);
    // 1080 lines round up to 68 macroblock rows: 120 x 68 x 30 = 244800 a second, just under the
    // 245760 of level 4.0.
    EXPECT_EQ(lowestH264Level(1920, 1080, 30, 20000, 20000, 4), 40);
    // These are exactly the limits of level 1.0, so a stream that equals a limit still fits.
    EXPECT_EQ(lowestH264Level(176, 144, 15, 64, 175, 1), 10);
}

TEST(H264Settings, OtherQualitiesKeepTheDefaults)
{
    const x264_param_t s = h264SettingsFor(TsyCodec::H264Cpu, 999, TsyResolution::HD720p, TsyRate::Fps59_94);
    // Comparing with the library's own defaults keeps the test independent of their values.
    x264_param_t defaults;
    x264_param_default(&defaults);
    EXPECT_EQ(s.i_width, 1280);
    EXPECT_EQ(s.i_fps_num, 60000u);
    EXPECT_EQ(s.i_keyint_max, defaults.i_keyint_max);
    EXPECT_EQ(s.rc.i_rc_method, defaults.rc.i_rc_method);
    EXPECT_EQ(s.i_threads, 4);
    EXPECT_EQ(s.b_repeat_headers, 0);
}

TEST(H264Settings, RefusesRastersAndRatesWithoutAForm)
{
    x264_param_t s;
    EXPECT_FALSE(buildH264Settings(TessarayEncoderParams{.resolution = 11, .frameRate = 2, .quality = 1400}, s));
    EXPECT_FALSE(buildH264Settings(TessarayEncoderParams{.resolution = 5, .frameRate = 9, .quality = 1400}, s));
}

TEST(H264Settings, FrameRateFractions)
{
    struct Case {
        bool interlaced;
        TessarayFramerate_t rate;
        int32_t numerator, denominator;
    };
    // Interlaced rows halve the rate: code 5 is 50000/1000 progressive and 25000/1000 interlaced.
    // An unknown code such as 42 falls back to 24000/1001, whereas buildH264Settings refuses one.
    const Case cases[] = {{false, 0, 24000, 1001}, {false, 1, 24000, 1000}, {false, 3, 30000, 1001},
                          {true, 5, 25000, 1000},  {false, 5, 50000, 1000}, {true, 6, 30000, 1001},
                          {false, 6, 60000, 1001}, {true, 7, 30000, 1000},  {false, 42, 24000, 1001}};
    for (const Case& c : cases) {
        int32_t numerator = 0, denominator = 0;
        getFrameRateFraction(c.interlaced, numerator, denominator, c.rate);
        EXPECT_EQ(numerator, c.numerator) << c.rate;
        EXPECT_EQ(denominator, c.denominator) << c.rate;
    }
}

} // namespace
