// The clip description beside DPX folders and MP4 files: the first occurrence of each tag
// counts, text values run to their closing tag, numbers are read right after the opening tag;
// and the rate and signal-standard tables that turn them into media codes.

#include "assetprobe/readers/ClipDescription.h"

#include <gtest/gtest.h>

TEST(ClipDescription, ReadsTheFirstOccurrenceOfEachTag)
{
    // Duration and timecode appear twice with different values, so taking the last occurrence
    // would give 5 and 09:09:09:09.
    const ClipDescription d = readClipDescription(
        "<clip><dropFrame>kAVXTrue</dropFrame><framesPerSecond>29.97</framesPerSecond><storedWidth>1920</storedWidth>"
        "<storedHeight>540</storedHeight><Duration>1234</Duration><signalStandard>SS_274M_I</signalStandard>"
        "<timecode>01:02:03;04</timecode><timecode>09:09:09:09</timecode><compressionType>XDCAM-EX</compressionType>"
        "<Duration>5</Duration></clip>");
    EXPECT_EQ(d.dropFrame, true);
    // The number is read as an integer and stops at the point, so 29.97 gives 29.
    EXPECT_EQ(d.framesPerSecond, 29);
    EXPECT_EQ(d.storedWidth, 1920);
    EXPECT_EQ(d.storedHeight, 540);
    EXPECT_EQ(d.duration, 1234);
    EXPECT_EQ(d.signalStandard, "SS_274M_I");
    EXPECT_EQ(d.timecode, "01:02:03;04");
    EXPECT_EQ(d.compressionType, "XDCAM-EX");
}

TEST(ClipDescription, LeavesOutWhatIsMissingOrMalformed)
{
    // The expected values are optionals, so a missing tag is told apart from one that says false
    // or 0.
    struct Case {
        const char* text;
        std::optional<bool> drop;
        std::optional<int64_t> duration;
        std::optional<std::string> timecode;
    };
    // Only the exact text kAVXFalse gives false here; with a trailing blank it already reads as
    // true. A number too large to hold is capped at 2^40, that is 1099511627776, while a negative
    // one is kept. Numbers need no closing tag, as "<Duration>7" shows.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"<dropFrame>kAVXFalse</dropFrame>", false, std::nullopt, std::nullopt},
        {"<dropFrame>kAVXFalse </dropFrame>", true, std::nullopt, std::nullopt},
        {"<Duration> 12</Duration>", std::nullopt, std::nullopt, std::nullopt}, // not right after the tag
        {"<Duration>x</Duration>", std::nullopt, std::nullopt, std::nullopt},
        {"<Duration>-3</Duration>", std::nullopt, -3, std::nullopt},
        {"<Duration>99999999999999999999999</Duration>", std::nullopt, int64_t(1) << 40, std::nullopt},
        {"<Duration>7", std::nullopt, 7, std::nullopt},
        {"<timecode>10:00:00:00", std::nullopt, std::nullopt, "10:00:00:00"}, // to the end without a closing tag
        {"<Timecode>10:00:00:00</Timecode>", std::nullopt, std::nullopt, std::nullopt}, // tags are case-sensitive
    };
    for (const Case& c : cases) {
        // Names the description text in a failure message, since the checks below are the same for
        // every row.
        SCOPED_TRACE(c.text);
        const ClipDescription d = readClipDescription(c.text);
        EXPECT_EQ(d.dropFrame, c.drop);
        EXPECT_EQ(d.duration, c.duration);
        EXPECT_EQ(d.timecode, c.timecode);
    }
}

TEST(ClipDescription, MapsRatesAndSignalStandardsToMediaCodes)
{
    struct RateCase {
        int64_t fps;
        bool interlaced;
        TessarayFramerate_t code;
    };
    // For 25 and 29 the scan type decides: interlaced 25 shares code 5 with progressive 50, and
    // interlaced 29 shares code 6 with progressive 59, as if fields were counted. Interlaced 24
    // and 30 have codes of their own, 1 and 4. Rates outside the table, such as 26 and 0, give -1.
    for (const RateCase c : {RateCase{23, false, 0}, {24, true, 1}, {25, false, 2}, {25, true, 5}, {29, false, 3},
                             {29, true, 6}, {30, true, 4}, {50, false, 5}, {59, false, 6}, {60, false, 7},
                             {26, false, -1}, {0, false, -1}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(describedFrameRate(c.fps, c.interlaced), c.code);
    }
    // Starts at a value that no standard below yields, so the first check proves that the call
    // wrote it.
    TessarayResolution_t resolution = -1;
    bool interlaced = false;
    EXPECT_TRUE(signalStandardFormat("SS_274M_I", resolution, interlaced));
    EXPECT_EQ(resolution, 4);
    EXPECT_TRUE(interlaced);
    // Uses the same variables again, so interlaced has to be set back to false and not merely left
    // alone.
    EXPECT_TRUE(signalStandardFormat("SS_274M_P", resolution, interlaced));
    EXPECT_EQ(resolution, 5);
    EXPECT_FALSE(interlaced);
    EXPECT_TRUE(signalStandardFormat("SS_296M_P", resolution, interlaced));
    EXPECT_EQ(resolution, 3);
    // An unknown standard returns false and must leave the output as it was. The 3 checked next is
    // left from the SS_296M_P call, so these calls depend on their order.
    EXPECT_FALSE(signalStandardFormat("SS_296M_I", resolution, interlaced));
    EXPECT_EQ(resolution, 3);
}
