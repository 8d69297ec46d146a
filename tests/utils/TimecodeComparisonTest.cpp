/*
 * Pins equality and ordering of timecodes within and across the plain, IRIG and time modes. A
 * table gives two values with the expected results of == and <, and one loop checks the operators
 * in both directions. The two results are independent: values that cannot be compared are neither
 * equal nor ordered.
 */
#include "TimecodeTestSupport.h"

namespace {

TessarayTimecode timeModeAt(double seconds)
{
    TessarayTimecode timecode(2, false);
    timecode.timeSeconds = seconds;
    return timecode;
}

// Minutes and seconds are fixed at zero, so rows differ only in year, day, hour or milliseconds.
TessarayTimecode irigAt(int32_t year, int32_t dayOfYear, int32_t hours, int32_t milliseconds)
{
    return TessarayTimecode(year, dayOfYear, hours, 0, 0, milliseconds, 2, false);
}

} // namespace

TEST(TimecodeComparison, EqualityAndOrderByMode)
{
    const TessarayTimecode plain(1, 2, 3, 4, false, 25);
    // Both flags are false when base, drop flag or mode differ, so a false a < b does not mean
    // that b comes first or is equal. For example, 00:00:00:00 at base 24 is not less than
    // 01:02:03:04 at base 25.
    const struct {
        const char* what;
        TessarayTimecode a;
        TessarayTimecode b;
        bool equal;
        bool less;
    } rows[] = {
        {"same plain", plain, TessarayTimecode(1, 2, 3, 4, false, 25), true, false},
        {"earlier frame", TessarayTimecode(1, 2, 3, 3, false, 25), plain, false, true},
        {"earlier hour", TessarayTimecode(0, 59, 59, 24, false, 25), plain, false, true},
        {"other base", TessarayTimecode(1, 2, 3, 4, false, 24), plain, false, false},
        {"other base, earlier", TessarayTimecode(0, 0, 0, 0, false, 24), plain, false, false},
        {"other drop flag", TessarayTimecode(1, 2, 3, 4, true, 30), TessarayTimecode(1, 2, 3, 5, false, 30), false,
         false},
        // IRIG values of one day are equal whatever the time of day, yet ordered by it
        {"same day, other time", irigAt(16, 10, 1, 0), irigAt(16, 10, 2, 0), true, true},
        {"same day, other ms", irigAt(16, 10, 1, 500), irigAt(16, 10, 1, 0), true, false},
        {"other day", irigAt(16, 9, 23, 0), irigAt(16, 10, 1, 0), false, true},
        {"other year", irigAt(15, 300, 1, 0), irigAt(16, 10, 1, 0), false, true},
        {"time mode", timeModeAt(1.5), timeModeAt(1.5), true, false},
        {"earlier time", timeModeAt(1.0), timeModeAt(1.5), false, true},
        {"modes differ", TessarayTimecode(0, 0, 0, 0, false, 25), timeModeAt(0.0), false, false},
        {"plain against IRIG", TessarayTimecode(0, 0, 0, 0, false, 25), irigAt(0, 0, 0, 0),
         false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.what;
        EXPECT_EQ(row.a != row.b, !row.equal) << row.what;
        // Equality must give the same answer with its operands swapped, also across modes.
        EXPECT_EQ(row.b == row.a, row.equal) << row.what;
        EXPECT_EQ(row.a < row.b, row.less) << row.what;
        EXPECT_EQ(row.b > row.a, row.less) << row.what;
    }
}

TEST(TimecodeComparison, FieldsCompareAsUnsigned)
{
    // Read as an unsigned 32-bit number, -1 is 4294967295, so this value sorts after hour 23.
    const TessarayTimecode negative(-1, 0, 0, 0, false, 25);
    EXPECT_TRUE(TessarayTimecode(23, 0, 0, 0, false, 25) < negative);
}
