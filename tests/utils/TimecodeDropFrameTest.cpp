/*
 * Checks timecode counting, mostly in drop frame, where some frame numbers are skipped so that the
 * count keeps pace with 29.97 and 59.94 material. The tests convert between fields and frame
 * counts over a whole day, step across minute and midnight boundaries, and repair impossible
 * values. Others cover time mode, which adds seconds and does not wrap, and operands of mixed
 * styles or modes. Expected counts come from the rate table or from arithmetic done in the test,
 * not from the class under test.
 */
#include "TimecodeTestSupport.h"

#include <cmath>

namespace {

// The counts follow from the first two members. At base 30, ten minutes are 30 * 600 = 18000
// numbers less 2 in nine of the ten minutes, so 17982, and a day is 144 times that, 2589408.
struct DropRate {
    int32_t base;
    int32_t dropped; // frame numbers dropped per minute
    uint32_t perTenMinutes;
    uint32_t perDay;
};

// 29.97 and 59.94 counted in drop frame.
const DropRate kDropRates[] = {{30, 2, 17982, 2589408}, {60, 4, 35964, 5178816}};

} // namespace

TEST(TimecodeDropFrame, SelfTestPasses)
{
    EXPECT_TRUE(TessarayTimecode::selfTest());
}

TEST(TimecodeDropFrame, DroppedFramesPerMinute)
{
    // The expected values equal base / 15 rounded to the nearest whole number: 50 / 15 = 3.33
    // gives 3 and 24 / 15 = 1.6 gives 2.
    const int32_t expected[][2] = {{30, 2}, {60, 4}, {24, 2}, {25, 2}, {50, 3}};
    for (const auto& row : expected)
        EXPECT_EQ(dropFramesPerMinute(row[0]), row[1]) << row[0];
}

// Every minute of a day: the count of its first frame, the frame number it starts at, the
// last frame of the minute before, and the frames left to midnight.
TEST(TimecodeDropFrame, EveryMinuteBoundaryOfADay)
{
    for (const DropRate& rate : kDropRates) {
        SCOPED_TRACE(testing::Message() << "base " << rate.base);
        EXPECT_EQ(TessarayTimecode(0, 10, 0, 0, true, rate.base).toFrames(), rate.perTenMinutes);
        for (int32_t minute = 0; minute < 24 * 60; ++minute) {
            const int32_t h = minute / 60;
            const int32_t m = minute % 60;
            // Minutes divisible by ten drop nothing and start at frame 0; the others start at 2 or
            // 4.
            const int32_t firstFrame = m % 10 == 0 ? 0 : rate.dropped;
            // Nominal count less the numbers dropped so far; minute - minute / 10 is how many
            // minutes have dropped some. At base 30, minute 1 gives 1800 + 2 - 2 = 1800 and minute
            // 10 gives 18000 + 0 - 18 = 17982.
            const uint32_t count = uint32_t(minute) * 60 * rate.base + firstFrame - rate.dropped * (minute - minute / 10);

            const TessarayTimecode atBoundary(count, true, rate.base);
            // ASSERT ends the test at the first bad minute, which avoids a flood of failures from
            // the later ones.
            ASSERT_TRUE(isTime(atBoundary, h, m, 0, firstFrame)) << "minute " << minute;
            EXPECT_EQ(TessarayTimecode(h, m, 0, firstFrame, true, rate.base).toFrames(), count);
            EXPECT_EQ(atBoundary.framesToMidnight(), rate.perDay - count);

            // At minute 0 the unsigned count - 1 would wrap round to a huge number.
            if (minute > 0) {
                TessarayTimecode before(count - 1, true, rate.base);
                ASSERT_TRUE(isTime(before, (minute - 1) / 60, (minute - 1) % 60, 59, rate.base - 1));
                // Stepping must jump the dropped numbers in both directions, as from 00:00:59;29
                // to 00:01:00;02 and back.
                ++before;
                EXPECT_TRUE(isTime(before, h, m, 0, firstFrame));
                --before;
                EXPECT_TRUE(isTime(before, (minute - 1) / 60, (minute - 1) % 60, 59, rate.base - 1));
            }
        }
    }
}

TEST(TimecodeDropFrame, WorkedValuesAtBase30)
{
    TessarayTimecode timecode(0, 0, 59, 29, true, 30);
    ++timecode;
    EXPECT_TRUE(isTime(timecode, 0, 1, 0, 2));
    EXPECT_EQ(timecode.toFrames(30), 1800u);
    EXPECT_TRUE(isTime(TessarayTimecode(1800u, true, 30), 0, 1, 0, 2));
    EXPECT_TRUE(isTime(TessarayTimecode(17982u, true, 30), 0, 10, 0, 0));
    // This is frame 599 * 30 + 29 - 18 = 17981, so one more reaches 17982, a tenth minute that
    // keeps its frame 0.
    TessarayTimecode tenMinutes(0, 9, 59, 29, true, 30);
    tenMinutes += 1u;
    EXPECT_TRUE(isTime(tenMinutes, 0, 10, 0, 0));
}

TEST(TimecodeDropFrame, CountsWrapAcrossMidnight)
{
    for (const DropRate& rate : kDropRates) {
        SCOPED_TRACE(testing::Message() << "base " << rate.base);
        TessarayTimecode last(23, 59, 59, rate.base - 1, true, rate.base);
        EXPECT_EQ(last.toFrames() + 1, rate.perDay);
        TessarayTimecode next = last + 1u;
        EXPECT_TRUE(isTime(next, 0, 0, 0, 0));
        EXPECT_TRUE(isTime(next - 1u, 23, 59, 59, rate.base - 1));
        // The first of the five steps reaches midnight, which leaves four.
        EXPECT_TRUE(isTime(last + 5u, 0, 0, 0, 4));
        EXPECT_TRUE(isTime(TessarayTimecode(0, 0, 0, 2, true, rate.base) - 5u, 23, 59, 59, rate.base - 3));

        const TessarayTimecode start(1, 2, 3, 4, true, rate.base);
        // A whole day added or taken away must lead back to the same time.
        EXPECT_TRUE(isTime(start + rate.perDay, 1, 2, 3, 4));
        EXPECT_TRUE(isTime(start - rate.perDay, 1, 2, 3, 4));
        EXPECT_TRUE(isTime(start - (rate.perDay + 1), 1, 2, 3, 3));
    }
    TessarayTimecode zero(0u, true, 30);
    zero.add(-1);
    EXPECT_TRUE(isTime(zero, 23, 59, 59, 29));
}

// Time mode counts in exact frame durations: ten minutes of drop-frame timecode are 600 s
// of timecode but 599.9994 s of 29.97 or 59.94 material.
TEST(TimecodeDropFrame, ContinuousTimeStepsInFrameDurations)
{
    // Rate 6 interlaced needs the same 17982 steps as rate 3, since it counts at half the
    // progressive rate: 17982 * 1001 / 30000 = 599.9994.
    const struct {
        TessarayFramerate_t rate;
        bool interlaced;
        uint32_t tenMinutes;
    } rows[] = {{3, false, 17982}, {6, true, 17982}, {6, false, 35964}};
    for (const auto& row : rows) {
        TessarayTimecode time(row.rate, row.interlaced);
        time += row.tenMinutes;
        EXPECT_NEAR(time.timeSeconds, 599.9994, 1e-9);
        time -= row.tenMinutes * 144; // a day back, across midnight: time mode has no wrap
        EXPECT_NEAR(time.timeSeconds, 599.9994 - 144 * 599.9994, 1e-6);
    }
    TessarayTimecode time(3, false);
    ++time;
    time++;
    EXPECT_NEAR(time.timeSeconds, 2 * 1001.0 / 30000, 1e-12);
    time.add(-2);
    EXPECT_NEAR(time.timeSeconds, 0.0, 1e-12);
    time.addSeconds(1.5);
    time.subtractSeconds(0.25);
    EXPECT_DOUBLE_EQ(time.timeSeconds, 1.25);
    TessarayTimecode other(2, false);
    // The other operand has a different rate, yet its seconds are added unchanged.
    other.timeSeconds = 0.75;
    EXPECT_DOUBLE_EQ((time + other).timeSeconds, 2.0);
    EXPECT_DOUBLE_EQ((time - other.value()).timeSeconds, 0.5);
    // A plain timecode adds nothing to a time mode value, and addSeconds below does nothing to a
    // plain one.
    EXPECT_DOUBLE_EQ((time + TessarayTimecode(0, 0, 1, 0, false, 25)).timeSeconds, 1.25);
    TessarayTimecode plain(1, 0, 0, 0, false, 25);
    plain.addSeconds(3.0);
    EXPECT_TRUE(isTime(plain, 1, 0, 0, 0));
}

TEST(TimecodeDropFrame, OnlyBases30And60KeepTheDropFlag)
{
    for (int32_t base : {24, 25, 50}) {
        EXPECT_FALSE(TessarayTimecode(5u, true, base).dropFrame) << base;
        EXPECT_FALSE(TessarayTimecode(0, 0, 0, 0, true, base).dropFrame) << base;
    }
    TessarayTimecode timecode(0, 0, 0, 0, true, 30);
    EXPECT_TRUE(timecode.isDropFrame());
    timecode.tcBase = 25;
    // The call does more than report: it clears the stored flag when the base does not allow it,
    // which is why the field is read afterwards.
    EXPECT_FALSE(timecode.isDropFrame());
    EXPECT_FALSE(timecode.dropFrame);
}

TEST(TimecodeDropFrame, NormalizeRepairsDroppedNumbersThenCarries)
{
    // The last column is the return value, true only when nothing had to change. In the last row
    // 130 s become 2 min 10 s, 72 min become 1 h 12 min, and hour 26 wraps to 2.
    const struct {
        TessarayTimecode timecode;
        int32_t h, m, s, f;
        bool unchanged;
    } rows[] = {
        {TessarayTimecode(0, 1, 0, 0, true, 30), 0, 1, 0, 2, false},
        {TessarayTimecode(0, 0, 0, 0, true, 30), 0, 0, 0, 0, true},
        {TessarayTimecode(0, 10, 0, 0, true, 30), 0, 10, 0, 0, true},
        {TessarayTimecode(0, 1, 0, 1, true, 60), 0, 1, 0, 4, false},
        {TessarayTimecode(0, 0, 59, 30, false, 30), 0, 1, 0, 0, false},
        {TessarayTimecode(23, 59, 59, 25, false, 25), 0, 0, 0, 0, false},
        {TessarayTimecode(25, 70, 130, 0, false, 25), 2, 12, 10, 0, false},
    };
    // Taken by value because normalize changes the timecode and the table is const.
    for (auto row : rows) {
        EXPECT_EQ(row.timecode.normalize(row.timecode.tcBase), row.unchanged);
        EXPECT_TRUE(isTime(row.timecode, row.h, row.m, row.s, row.f));
    }
}

TEST(TimecodeDropFrame, FieldTypesCountFieldsAtBases50And60)
{
    // Type 2 turns frame 12 into 12 * 2 + 1 = 25 and type 1 into 24; at bases 25 and 30 the type
    // changes nothing.
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 12, false, 60, 2).frames, 25);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 12, false, 60, 1).frames, 24);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 12, false, 50, 2).frames, 25);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 12, false, 25, 2).frames, 12);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 12, false, 30, 1).frames, 12);
    EXPECT_EQ(TessarayTimecode(12u, false, 60, 2).frames, 25);
}

// A timecode operand counts in its own drop-frame style, a value operand in this one's.
TEST(TimecodeDropFrame, WhichDropFlagCountsInAddition)
{
    const TessarayTimecode start(0u, true, 30);
    const TessarayTimecode oneMinute(0, 1, 0, 0, false, 30);
    // As a timecode, the minute counts 1800 frames without drop, which is 00:01:00;02 here. As a
    // value it is counted with this one's drop flag, 1800 - 2 = 1798, which is 00:00:59;28.
    EXPECT_TRUE(isTime(start + oneMinute, 0, 1, 0, 2));
    EXPECT_TRUE(isTime(start + oneMinute.value(), 0, 0, 59, 28));
    TessarayTimecode later = start + oneMinute;
    later -= oneMinute;
    EXPECT_TRUE(isTime(later, 0, 0, 0, 0));
    later.add(oneMinute.value());
    later.subtract(oneMinute.value());
    EXPECT_TRUE(isTime(later, 0, 0, 0, 0));

    TessarayTimecodeValue irigValue;
    irigValue.irig = true;
    irigValue.hours = 1;
    // IRIG operands, as a value or as a timecode, add nothing to a plain timecode.
    EXPECT_TRUE(isTime(start + irigValue, 0, 0, 0, 0));
    EXPECT_TRUE(isTime(start + TessarayTimecodeValue{}, 0, 0, 0, 0));
    const TessarayTimecode irig(16, 1, 1, 0, 0, 0, 2, false);
    EXPECT_TRUE(isTime(start + irig, 0, 0, 0, 0));
    TessarayTimecode fifteen(0, 0, 1, 0, false, 25);
    fifteen.subtract15();
    EXPECT_TRUE(isTime(fifteen, 0, 0, 0, 10));
}

TEST(TimecodeDropFrame, BaseZeroIsLeftAlone)
{
    TessarayTimecode timecode(1, 2, 3, 4, false, 0);
    timecode += 5u;
    timecode -= 5u;
    // With base 0 there is no frame rate to convert with, so the old fields stay; the constructor
    // below starts from zeros instead.
    timecode.fromFrames(100, 0);
    EXPECT_TRUE(isTime(timecode, 1, 2, 3, 4));
    EXPECT_TRUE(isTime(TessarayTimecode(100u, false, 0), 0, 0, 0, 0));
}
