/*
 * Checks how timecodes are written as text, read back and carried through QVariant. Output is
 * driven by a table of values and format options, and parsing by a table of strings with the
 * expected result, fields and drop flag. Text and value are both rebuilt into a timecode with a
 * base supplied by the caller.
 */
#include "TimecodeTestSupport.h"

#include <QVariant>

namespace {

TessarayTimecode irigAt(int32_t base, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds)
{
    TessarayTimecode timecode(16, 186, hours, minutes, seconds, milliseconds, 2, false);
    // The constructor takes base 25 from its rate; overwriting it lets rows convert the same
    // milliseconds at other bases.
    timecode.tcBase = base;
    return timecode;
}

} // namespace

TEST(TimecodeText, TextForms)
{
    TessarayTimecode timeMode(2, false);
    timeMode.timeSeconds = 12.5;
    // With field type 2, frame 12 at base 60 is stored as 25: halved it prints 12, and the mark is
    // added because 25 is odd. For IRIG values in timecode style, 0.789 s is frame 23 at base 30
    // and frame 47 at base 60, halved to 23. Time mode ignores the options.
    const struct {
        TessarayTimecode timecode;
        bool halve;
        bool mark;
        bool force;
        const char* text;
    } rows[] = {
        {TessarayTimecode(1, 2, 3, 4, false, 25), false, false, false, "01:02:03:04"},
        {TessarayTimecode(1, 2, 3, 4, true, 30), false, false, false, "01:02:03;04"},
        {TessarayTimecode(10, 0, 0, 12, false, 60, 2), true, true, false, "10:00:00:12*"},
        {TessarayTimecode(10, 0, 0, 12, false, 60, 2), true, false, false, "10:00:00:12"},
        {TessarayTimecode(10, 0, 0, 12, false, 60, 2), false, true, false, "10:00:00:25"},
        {TessarayTimecode(10, 0, 0, 24, false, 50), true, true, false, "10:00:00:12"},
        {TessarayTimecode(10, 0, 0, 25, false, 30), true, true, false, "10:00:00:25"},
        {TessarayTimecode(0, 0, 0, 100, false, 30), false, false, false, "00:00:00:100"},
        {irigAt(30, 12, 34, 56, 789), false, false, false, "12:34:56.789"},
        {irigAt(30, 12, 34, 56, 789), false, false, true, "12:34:56:23"},
        {irigAt(60, 12, 34, 56, 789), true, false, true, "12:34:56:23"},
        {timeMode, false, false, false, "12.50"},
        {timeMode, true, true, true, "12.50"},
    };
    for (const auto& row : rows) {
        const TimecodeTextOptions options{.halveFrames = row.halve, .markSecondField = row.mark,
                                          .forceTimecodeStyle = row.force};
        EXPECT_EQ(row.timecode.toString(options), row.text);
    }
    // The old content shows that format replaces the string and does not append to it.
    std::string out = "old";
    rows[1].timecode.format(out, {});
    EXPECT_EQ(out, "01:02:03;04");
}

TEST(TimecodeText, ParsingTakesElevenOrTwelveCharacters)
{
    // A twelfth character is ignored, letters read as 0, and a semicolon before the frames sets
    // the drop flag. Ranges are not checked, so hour 99 is accepted. "100:00:00:00" has a valid
    // length but fails, with a digit where the first separator belongs.
    const struct {
        const char* text;
        TessarayResult result;
        int32_t h, m, s, f;
        bool drop;
    } rows[] = {
        {"01:00:00:00*", TSY_OK, 1, 0, 0, 0, false},
        {"10:20:30;15", TSY_OK, 10, 20, 30, 15, true},
        {"23.59.59.29", TSY_OK, 23, 59, 59, 29, false},
        {"ab:cd:ef;gh", TSY_OK, 0, 0, 0, 0, true},
        {"1:00:00:00", TSY_E_FAIL, 0, 0, 0, 0, false},
        {"01:00:00:000", TSY_OK, 1, 0, 0, 0, false},
        {"01:00:00:00:0", TSY_E_FAIL, 0, 0, 0, 0, false},
        {"", TSY_E_FAIL, 0, 0, 0, 0, false},
        {"99:00:00:00", TSY_OK, 99, 0, 0, 0, false},
        // Hours are two digits like the other fields: a longer number is no text form.
        {"100:00:00:00", TSY_E_FAIL, 0, 0, 0, 0, false},
        {"99999999999", TSY_E_FAIL, 0, 0, 0, 0, false},
        {"999999999999", TSY_E_FAIL, 0, 0, 0, 0, false},
    };
    for (const auto& row : rows) {
        // Nonzero start values prove that a failed parse also clears the fields.
        TessarayTimecode timecode(5, 6, 7, 8, false, 25);
        EXPECT_EQ(timecode.fromString(row.text), row.result) << row.text;
        EXPECT_TRUE(isTime(timecode, row.h, row.m, row.s, row.f)) << row.text;
        EXPECT_EQ(timecode.dropFrame, row.drop) << row.text;
    }
}

TEST(TimecodeText, TextConstructorAppliesTheBase)
{
    EXPECT_TRUE(TessarayTimecode("00:01:00;02", 30).dropFrame);
    // The semicolon asks for drop frame, but base 25 does not keep the flag.
    EXPECT_FALSE(TessarayTimecode("00:01:00;02", 25).dropFrame);
    const TessarayTimecode wrongLength("1:00:00:00", 30);
    EXPECT_TRUE(isTime(wrongLength, 0, 0, 0, 0));
    EXPECT_FALSE(wrongLength.dropFrame);
    EXPECT_EQ(TessarayTimecode("10:00:00:12", 60, 2).frames, 25);
    // The semicolon carries the drop flag through the text; the base is not in it and must be
    // passed again.
    const TessarayTimecode roundTrip(TessarayTimecode(12, 34, 56, 7, true, 30).toString(), 30);
    EXPECT_EQ(roundTrip, TessarayTimecode(12, 34, 56, 7, true, 30));
}

TEST(TimecodeText, DateOfIrigValues)
{
    // In a leap year 182 days come before July, so day 186 is 4 July.
    const TessarayTimecode independenceDay(16, 186, 0, 0, 0, 0, 2, false);
    EXPECT_EQ(independenceDay.toDateString(), "07/04/16");
    EXPECT_EQ(independenceDay.value().dateString(), "07/04/16");
    EXPECT_EQ(TessarayTimecode(1, 2, 3, 4, false, 25).toDateString(), "");
}

TEST(TimecodeText, ValueTravelsThroughQtByValue)
{
    // Looked up before QVariant::fromValue runs, since that call registers the type itself and
    // would hide a missing registration.
    EXPECT_NE(QMetaType::type("TessarayTimecodeValue"), int(QMetaType::UnknownType));
    const TessarayTimecode timecode(1, 2, 3, 4, true, 30);
    const QVariant carried = QVariant::fromValue(timecode.value());
    const TessarayTimecode back(carried.value<TessarayTimecodeValue>(), 30);
    EXPECT_EQ(back, timecode);
}
