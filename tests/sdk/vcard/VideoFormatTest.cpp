#include "sdk/vcard/CardTimecode.h"
#include "sdk/vcard/VideoFormat.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace vcard;

namespace {

struct NamedFormat {
    const char* name;
    int width, height;
    int64_t num, den;
    bool interlaced, psf;
};

const NamedFormat kNamed[] = {
    {"486i59.94", 720, 486, 30000, 1001, true, false},   {"576i50", 720, 576, 25, 1, true, false},
    {"720p59.94", 1280, 720, 60000, 1001, false, false}, {"1080i50", 1920, 1080, 25, 1, true, false},
    {"1080p29.97", 1920, 1080, 30000, 1001, false, false}, {"1080psf23.98", 1920, 1080, 24000, 1001, false, true},
    {"2048x1080p24", 2048, 1080, 24, 1, false, false},   {"2160p50", 3840, 2160, 50, 1, false, false},
    {"4096x2160p25", 4096, 2160, 25, 1, false, false},
};

} // namespace

TEST(VideoFormat, NamesParseAndPrintBack)
{
    for (const auto& n : kNamed) {
        SCOPED_TRACE(n.name);
        const auto f = parseVideoFormat(n.name);
        ASSERT_TRUE(f);
        EXPECT_EQ(*f, (VideoFormat{n.width, n.height, {n.num, n.den}, n.interlaced, n.psf}));
        EXPECT_EQ(videoFormatName(*f), n.name);
    }
    EXPECT_EQ(parseVideoFormat("NTSC"), parseVideoFormat("486i59.94"));
    EXPECT_EQ(parseVideoFormat("PAL"), parseVideoFormat("576i50"));
}

TEST(VideoFormat, BadNamesAreRefused)
{
    for (const char* bad : {"", "1080", "1080p", "1080p27", "1080i25", "1080psf50", "999p25", "1921x1080p25",
                            "0x0p25", "99999x1080p25", "1080x-2p25", "1080p25x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseVideoFormat(bad));
    }
}

TEST(VideoFormat, RowBytesOfBothLayouts)
{
    EXPECT_EQ(rowBytes(PixelLayout::V210, 1920), 5120u);
    EXPECT_EQ(rowBytes(PixelLayout::V210, 1280), 3456u);
    EXPECT_EQ(rowBytes(PixelLayout::V210, 720), 1920u);
    EXPECT_EQ(rowBytes(PixelLayout::V210, 3840), 10240u);
    EXPECT_EQ(rowBytes(PixelLayout::Uyvy8, 1920), 3840u);
}

TEST(VideoFormat, AudioCadenceFollowsTheRate)
{
    struct Case {
        FrameRate rate;
        std::vector<uint32_t> firstFive;
    };
    const Case cases[] = {
        {{30000, 1001}, {1602, 1601, 1602, 1601, 1602}}, {{60000, 1001}, {801, 801, 800, 801, 801}},
        {{24000, 1001}, {2002, 2002, 2002, 2002, 2002}}, {{25, 1}, {1920, 1920, 1920, 1920, 1920}},
        {{50, 1}, {960, 960, 960, 960, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate.num);
        for (uint64_t cycle = 0; cycle < 3; ++cycle) {
            for (uint64_t k = 0; k < 5; ++k)
                EXPECT_EQ(audioSamplesForFrame(c.rate, cycle * 5 + k), c.firstFive[k]);
        }
    }
    // No rounding error builds up: an hour of 29.97 holds exactly its share of 48 kHz samples.
    EXPECT_EQ(audioSamplesBefore({30000, 1001}, 107892), 107892LL * 8008 / 5);
}

TEST(VideoFormat, FrameTimesAreExact)
{
    EXPECT_EQ(frameStart({30000, 1001}, 30000), std::chrono::seconds(1001));
    EXPECT_EQ(frameStart({30000, 1001}, 1).count(), 33366666);
    EXPECT_EQ(frameStartIn({60000, 1001}, 60000, 60000), 60060000);
    EXPECT_EQ(frameStartIn({25, 1}, 3, 25000), 3000);
}

TEST(CardTimecode, DropFrameSkipsTheFirstNumbersOfMostMinutes)
{
    struct Case {
        uint64_t count;
        int base;
        const char* text;
    };
    const Case cases[] = {
        {1799, 30, "00:00:59;29"}, {1800, 30, "00:01:00;02"},  {17981, 30, "00:09:59;29"},
        {17982, 30, "00:10:00;00"}, {3599, 60, "00:00:59;59"}, {3600, 60, "00:01:00;04"},
        {35964, 60, "00:10:00;00"}, {107892, 30, "01:00:00;00"}, {2589408, 30, "00:00:00;00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tc = runningTimecode("00:00:00:00", {c.base * 1000, 1001}, c.count);
        EXPECT_EQ(tc.text(), c.text);
        const uint64_t perDay = c.base == 60 ? 5178816 : 2589408;
        EXPECT_EQ(tc.frameCount(c.base), c.count % perDay);
    }
}

TEST(CardTimecode, CountsRoundTripOverADay)
{
    for (int base : {24, 25, 30, 50, 60}) {
        for (bool drop : {false, true}) {
            if (drop && base != 30 && base != 60)
                continue;
            const uint64_t perDay = static_cast<uint64_t>(base) * 86400 - (drop ? base / 15 * 54 * 24 : 0);
            for (uint64_t n = 0; n < perDay; n += 997) {
                const auto tc = runningTimecode("00:00:00:00", drop ? FrameRate{base * 1000, 1001} : FrameRate{base, 1}, n);
                ASSERT_EQ(tc.frameCount(base), n) << base << (drop ? " drop " : " ") << tc.text();
                ASSERT_LT(tc.frames, base);
            }
        }
    }
}

TEST(CardTimecode, TextBcdAndParsing)
{
    const auto tc = CardTimecode::parse("23:59:59:29", 30);
    ASSERT_TRUE(tc);
    EXPECT_EQ(tc->bcd(), 0x23595929u);
    EXPECT_EQ(runningTimecode("00:00:00:00", {25, 1}, 90000).text(), "01:00:00:00");
    for (const char* bad : {"24:00:00:00", "00:60:00:00", "00:00:00:30", "1:2:3", "00:00:00:00x", ""})
        EXPECT_FALSE(CardTimecode::parse(bad, 30)) << bad;
    EXPECT_EQ(runningTimecode("01:00:00:00", {30000, 1001}, 1800).text(), "01:01:00;02");
    EXPECT_EQ(runningTimecode("garbage", {25, 1}, 26).text(), "00:00:01:01");
}
