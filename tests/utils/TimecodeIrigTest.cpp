/*
 * Covers timecodes that carry a year, a day of the year and milliseconds, and their conversion
 * from calendar time. Such values step in milliseconds and roll over days, leap years and the
 * two-digit century, while frame and second arithmetic leaves them alone. Further tests pin which
 * operations set, keep or clear the rate fields, the mode and the drop flag, and how milliseconds
 * become a frame number for display.
 */
#include "TimecodeTestSupport.h"

#include "utils/SystemTime.h"

namespace {

::testing::AssertionResult isIrig(const TessarayTimecode& t, int32_t year, int32_t dayOfYear, int32_t h, int32_t m,
                                  int32_t s, int32_t ms)
{
    if (t.irig && t.year == year && t.dayOfYear == dayOfYear && t.hours == h && t.minutes == m && t.seconds == s &&
        t.milliseconds == ms)
        return ::testing::AssertionSuccess();
    // Year and day are printed separately because the text form of an IRIG value shows only the
    // time of day.
    return ::testing::AssertionFailure() << "got year " << t.year << " day " << t.dayOfYear << " " << t.toString();
}

// Arguments follow the member order of SystemTime, whose third member, between month and day, is
// passed as 0.
SystemTime calendar(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                    int32_t second = 0, int32_t milliseconds = 0)
{
    return SystemTime{year, month, 0, day, hour, minute, second, milliseconds};
}

} // namespace

TEST(TimecodeIrig, MillisecondsRollOverDaysAndYears)
{
    // One step is a millisecond here, whatever the rate. Year 15 has 365 days, so the step also
    // changes the year.
    TessarayTimecode lastMoment(15, 365, 23, 59, 59, 999, 2, false);
    ++lastMoment;
    EXPECT_TRUE(isIrig(lastMoment, 16, 1, 0, 0, 0, 0));
    --lastMoment;
    EXPECT_TRUE(isIrig(lastMoment, 15, 365, 23, 59, 59, 999));

    TessarayTimecode leapYearEnd(16, 366, 23, 59, 59, 999, 2, false);
    leapYearEnd += 1u;
    EXPECT_TRUE(isIrig(leapYearEnd, 17, 1, 0, 0, 0, 0));

    // Years have two digits, so going back from year 0 gives 99, whose last day is 365.
    TessarayTimecode centuryStart(0, 1, 0, 0, 0, 500, 2, false);
    centuryStart -= 1000u;
    EXPECT_TRUE(isIrig(centuryStart, 99, 365, 23, 59, 59, 500));
    TessarayTimecode ninetyNine(99, 365, 23, 59, 59, 999, 2, false);
    ninetyNine.add(1);
    EXPECT_TRUE(isIrig(ninetyNine, 0, 1, 0, 0, 0, 0));
}

TEST(TimecodeIrig, LargestStepAndIgnoredSteps)
{
    TessarayTimecode timecode(16, 100, 0, 0, 30, 0, 2, false);
    // 99.999 s before 00:00:30.000 is 23:58:50.001 of the previous day.
    timecode -= 99999u; // 1 min 39.999 s back, across midnight
    EXPECT_TRUE(isIrig(timecode, 16, 99, 23, 58, 50, 1));
    timecode += 99999u;
    EXPECT_TRUE(isIrig(timecode, 16, 100, 0, 0, 30, 0));
    timecode += 100000u;
    timecode -= 100000u;
    EXPECT_TRUE(isIrig(timecode, 16, 100, 0, 0, 30, 0));
    // Timecodes, frames and seconds do not move an IRIG value; only millisecond steps do.
    timecode += TessarayTimecode(0, 1, 0, 0, false, 30);
    timecode.addFrames(10, 30);
    timecode.addSeconds(5.0);
    EXPECT_TRUE(isIrig(timecode, 16, 100, 0, 0, 30, 0));
    EXPECT_EQ(timecode.toFrames(30), 0u);
    EXPECT_EQ(timecode.framesToMidnight(30), 0u);

    TessarayTimecode plain(1, 0, 0, 0, false, 25);
    // The reverse holds too: 40 ms would be exactly one frame at base 25, but a plain timecode
    // ignores them.
    plain.addMilliseconds(40);
    EXPECT_TRUE(isTime(plain, 1, 0, 0, 0));
}

TEST(TimecodeIrig, DatesFromDayOfYear)
{
    // Day 61 is 1 March in leap year 16 (31 + 29 = 60 days before it) and 2 March in year 15. A
    // day outside the year, such as 0 or 366 in year 15, gives month and day 0, though the day of
    // the year is still stored as passed.
    const struct {
        int32_t year;
        int32_t dayOfYear;
        int32_t month;
        int32_t day;
    } rows[] = {
        {16, 61, 3, 1}, {15, 61, 3, 2}, {0, 60, 2, 29}, {15, 1, 1, 1}, {15, 365, 12, 31},
        {16, 366, 12, 31}, {15, 366, 0, 0}, {15, 0, 0, 0},
    };
    for (const auto& row : rows) {
        // Starting from a plain value with frame 8 shows that frames are reset while the base is
        // kept.
        TessarayTimecode timecode(5, 6, 7, 8, false, 25);
        timecode.setIrigDateTime(row.year, row.dayOfYear, 1, 2, 3, 4);
        EXPECT_EQ(timecode.month, row.month) << row.year << "/" << row.dayOfYear;
        EXPECT_EQ(timecode.day, row.day) << row.year << "/" << row.dayOfYear;
        EXPECT_TRUE(isIrig(timecode, row.year, row.dayOfYear, 1, 2, 3, 4));
        EXPECT_EQ(timecode.frames, 0);
        EXPECT_EQ(timecode.tcBase, 25);
    }
}

TEST(TimecodeIrig, RateFieldsComeOnlyFromTheIrigAndTimeModeConstructors)
{
    const TessarayTimecode irig(16, 61, 1, 2, 3, 4, 2, false);
    EXPECT_EQ(irig.tcBase, 25);
    EXPECT_DOUBLE_EQ(irig.frameDuration, 1.0 / 25);
    EXPECT_EQ(irig.month, 3);
    TessarayTimecode kept = irig;
    kept.setIrigDateTime(15, 61, 0, 0, 0, 0);
    EXPECT_EQ(kept.tcBase, 25);
    EXPECT_DOUBLE_EQ(kept.frameDuration, 1.0 / 25);
    EXPECT_EQ(kept.rateCode, 2);

    const TessarayTimecode interlaced(6, true);
    EXPECT_TRUE(interlaced.timeMode);
    EXPECT_EQ(interlaced.tcBase, 30);
    EXPECT_DOUBLE_EQ(interlaced.frameDuration, 1001.0 / 30000);

    // A plain timecode knows its base only; rate code, scan type and frame duration stay at their
    // defaults.
    const TessarayTimecode plain(1u, false, 25);
    EXPECT_EQ(plain.rateCode, 0);
    EXPECT_FALSE(plain.interlaced);
    EXPECT_DOUBLE_EQ(plain.frameDuration, 0.0);
}

TEST(TimecodeIrig, FromCalendarTime)
{
    // 2000 and 2100 both shorten to year 0, but 1 March is day 61 in the first and day 60 in the
    // second, which is no leap year. The day must therefore be worked out from the full year.
    const struct {
        SystemTime time;
        int32_t year;
        int32_t dayOfYear;
    } rows[] = {
        {calendar(2000, 3, 1), 0, 61},
        {calendar(2100, 3, 1), 0, 60},
        {calendar(2016, 7, 4, 12, 30, 15, 250), 16, 186},
        {calendar(2015, 12, 31), 15, 365},
    };
    for (const auto& row : rows) {
        TessarayTimecode timecode(0, 0, 0, 7, true, 30);
        timecode.setIrigFromSystemTime(row.time);
        EXPECT_TRUE(isIrig(timecode, row.year, row.dayOfYear, row.time.hour, row.time.minute, row.time.second,
                           row.time.milliseconds));
        // Month and day must match the calendar as given: looking up day 60 of year 0 would turn 1
        // March 2100 into 29 February.
        EXPECT_EQ(timecode.month, row.time.month);
        EXPECT_EQ(timecode.day, row.time.day);
        // Unlike setIrigDateTime, this call leaves the frame number alone.
        EXPECT_EQ(timecode.frames, 7);
        EXPECT_TRUE(timecode.dropFrame);
    }
}

TEST(TimecodeIrig, TimeOfDayTimecodeFromCalendarTime)
{
    // 999 ms become a frame number by rounding down: 0.999 * 30 = 29.97 gives 29 and 0.999 * 25 =
    // 24.975 gives 24. At base 25 the requested drop flag is not kept.
    const struct {
        TessarayFramerate_t rate;
        bool interlaced;
        bool drop;
        int32_t frames;
        int32_t base;
        bool keptDrop;
    } rows[] = {
        {3, false, true, 29, 30, true}, {6, true, true, 29, 30, true}, {6, false, false, 59, 60, false},
        {2, false, true, 24, 25, false}, {9, false, true, 0, 30, true},
    };
    for (const auto& row : rows) {
        // Starts as an IRIG value so that the checks below can show the mode and year being reset.
        TessarayTimecode timecode(16, 1, 1, 1, 1, 1, 7, false);
        timecode.fromSystemTime(calendar(2016, 1, 1, 12, 34, 56, 999), row.drop, row.rate, row.interlaced);
        EXPECT_TRUE(isTime(timecode, 12, 34, 56, row.frames)) << row.rate;
        EXPECT_FALSE(timecode.irig);
        EXPECT_EQ(timecode.year, 0);
        EXPECT_EQ(timecode.tcBase, row.base);
        EXPECT_EQ(timecode.dropFrame, row.keptDrop) << row.rate;
        EXPECT_EQ(timecode.rateCode, 7); // not stored by the time-of-day form
    }
}

TEST(TimecodeIrig, ClearKeepsTimeModeAndTheDropFlag)
{
    TessarayTimecode time(3, false);
    time.timeSeconds = 4.0;
    time.triggerStart = true;
    time.clear();
    EXPECT_TRUE(time.timeMode);
    EXPECT_EQ(time.timeSeconds, 0.0);
    EXPECT_FALSE(time.triggerStart);

    TessarayTimecode irig(16, 61, 1, 2, 3, 4, 2, false);
    // Clearing ends IRIG mode, whereas time mode above survives it.
    irig.clear();
    EXPECT_FALSE(irig.irig);
    EXPECT_EQ(irig.dayOfYear, 0);

    TessarayTimecode drop(1, 2, 3, 4, true, 30);
    drop.clear();
    EXPECT_TRUE(isTime(drop, 0, 0, 0, 0));
    EXPECT_TRUE(drop.dropFrame);
    EXPECT_EQ(drop.tcBase, 30);
}

TEST(TimecodeIrig, DisplayFrames)
{
    // At 60 frames a second 999 ms is frame 59, and halving rounds down to 29. Halving applies at
    // bases 50 and 60 but not at 30, as the last check shows.
    TessarayTimecode irig(16, 1, 0, 0, 0, 999, 6, false);
    EXPECT_EQ(irig.displayFrames(false), 59);
    EXPECT_EQ(irig.displayFrames(true), 29);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 25, false, 50).displayFrames(true), 12);
    EXPECT_EQ(TessarayTimecode(0, 0, 0, 25, false, 30).displayFrames(true), 25);
}
