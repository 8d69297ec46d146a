// The playout timecode of an MXF clip: frame positions over an index of several segments, drop
// frame at 30 and 60, the default index, and positions or indexes that state no timecode.

#include "MxfTimecodeText.h"

#include "readers/mxf_reader/MxfPlayoutTimecode.h"
#include "utils/TessarayTimecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int64_t kHour25 = 3600 * 25;

struct Conversion {
    const char* name;
    TimecodeIndex index;
    int64_t position;
    const char* expected; // null when the conversion fails
};

TimecodeIndex index25(std::vector<TimecodeSegment> segments) { return {0, 25, std::move(segments)}; }

class PlayoutTimecode : public ::testing::TestWithParam<Conversion> {};

TEST_P(PlayoutTimecode, GivesEachPositionTheTimecodeOfItsSegment)
{
    const Conversion& row = GetParam();
    MXFTimecode timecode;
    timecode.hour = 99;
    const int converted = convert_position_to_timecode(row.index, row.position, &timecode);
    if (!row.expected) {
        EXPECT_EQ(converted, 0);
        EXPECT_EQ(timecode.hour, 99) << "a failed conversion leaves the timecode unwritten";
        return;
    }
    ASSERT_EQ(converted, 1);
    EXPECT_EQ(timecodeText(timecode), row.expected);
}

// Three segments: 100 frames from 10:00:00:00, 50 from 01:00:00:00, then open-ended from
// 23:59:59:00.
const TimecodeIndex kThreeSegments =
    index25({{10 * kHour25, 100}, {kHour25, 50}, {24 * kHour25 - 25, -1}});

INSTANTIATE_TEST_SUITE_P(
    Rows, PlayoutTimecode,
    ::testing::Values(
        Conversion{"TenHours", index25({{10 * kHour25, -1}}), 0, "10:00:00:00"},
        Conversion{"OneHourOn", index25({{10 * kHour25, -1}}), 90000, "11:00:00:00"},
        Conversion{"FirstSegmentLastFrame", kThreeSegments, 99, "10:00:03:24"},
        Conversion{"SecondSegmentFirstFrame", kThreeSegments, 100, "01:00:00:00"},
        Conversion{"SecondSegmentLastFrame", kThreeSegments, 149, "01:00:01:24"},
        Conversion{"OpenSegment", kThreeSegments, 150, "23:59:59:00"},
        // Hours are not wrapped at 24.
        Conversion{"OpenSegmentPastADay", kThreeSegments, 175, "24:00:00:00"},
        Conversion{"PastTheLastSegment", index25({{0, 10}, {kHour25, 10}}), 20, nullptr},
        Conversion{"ZeroDurationHoldsEverything", index25({{0, 10}, {kHour25, 0}}), 500, "01:00:19:15"},
        Conversion{"NegativePosition", index25({{0, -1}}), -1, nullptr},
        Conversion{"NoSegment", index25({}), 0, nullptr},
        Conversion{"NoBase", TimecodeIndex{0, 0, {{0, -1}}}, 0, nullptr},
        Conversion{"DurationsThatWrap", index25({{0, 10}, {0, INT64_MAX}}), 20, nullptr},
        Conversion{"StartThatWraps", index25({{0, 10}, {INT64_MAX, -1}}), 20, nullptr},
        // Drop frame: two labels a minute are skipped at 30, four at 60, but not in every tenth
        // minute.
        Conversion{"DropMinuteOne", TimecodeIndex{1, 30, {{0, -1}}}, 1800, "00:01:00;02"},
        Conversion{"DropBeforeMinuteOne", TimecodeIndex{1, 30, {{0, -1}}}, 1799, "00:00:59;29"},
        Conversion{"DropMinuteTen", TimecodeIndex{1, 30, {{0, -1}}}, 17982, "00:10:00;00"},
        Conversion{"DropAt60", TimecodeIndex{1, 60, {{0, -1}}}, 3600, "00:01:00;04"},
        Conversion{"DropOneHour", TimecodeIndex{1, 30, {{0, -1}}}, 107892, "01:00:00;00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The clip's timecodes count frames as the system's own timecode arithmetic does, so playback
// and recording agree on every label.
TEST(DropFramePlayoutTimecode, CountsAsTheSystemsTimecodesDo)
{
    for (const uint16_t base : {uint16_t{30}, uint16_t{60}}) {
        const TimecodeIndex index{1, base, {{0, -1}}};
        for (int64_t position = 0; position < 400000; position += 37) {
            MXFTimecode timecode;
            ASSERT_EQ(convert_position_to_timecode(index, position, &timecode), 1);
            ASSERT_EQ(timecodeText(timecode), TessarayTimecode(uint32_t(position), true, base).toString())
                << "base " << base << ", position " << position;
        }
    }
}

TEST(DefaultPlayoutTimecode, StartsAtZeroAtTheRoundedFrameRate)
{
    TimecodeIndex index{1, 7, {{5, 5}, {6, 6}}};
    ASSERT_EQ(initialise_default_playout_timecode(index, {30000, 1001}, 120), 1);
    EXPECT_EQ(index.isDropFrame, 0);
    EXPECT_EQ(index.roundedTimecodeBase, 30);
    ASSERT_EQ(index.segments.size(), 1u);
    EXPECT_EQ(index.segments[0].startTimecode, 0);
    EXPECT_EQ(index.segments[0].duration, 120);
    MXFTimecode timecode;
    ASSERT_EQ(convert_position_to_timecode(index, 0, &timecode), 1);
    EXPECT_EQ(timecodeText(timecode), "00:00:00:00");

    // A clip of unknown duration gets an open segment; a clip without a rate no index.
    ASSERT_EQ(initialise_default_playout_timecode(index, {25, 1}, -1), 1);
    EXPECT_EQ(index.segments[0].duration, -1);
    EXPECT_EQ(initialise_default_playout_timecode(index, {0, 0}, 10), 0);
}

} // namespace
