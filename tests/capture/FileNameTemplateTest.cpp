/*
 * Checks how record file names are made from templates: date, time, timecode and take tokens are
 * expanded, segment suffixes are added before the extension, and paths or names that could lead
 * out of their folder are refused. The functions under test take strings and frames and return
 * strings or a yes or no, so most tests are tables of input and expected output, with the input
 * printed on a mismatch. Tokens a function does not handle have to come through unchanged, because
 * the name passes through several of these steps. The test for local time changes the TZ variable
 * of the process and restores it.
 */
#include "capture/FileNameTemplate.h"

#include "utils/NameTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Saturday 5 March 2016, 14:07:09.
constexpr SystemTime kSaturday{2016, 3, 6, 5, 14, 7, 9, 0};

// A template with the text expected at kSaturday.
struct TokenCase {
    const char* nameTemplate;
    const char* expected;
};

TEST(FileNameTemplate, ExpandsEveryDateAndTimeToken)
{
    // Letter case matters: %M is the month and %m the minute, so "%M%m" gives "0307". In the row
    // with blanks, the spaces and the tab go from the front and a separator goes from the end, but
    // the leading backslash stays because it is part of the path.
    const TokenCase cases[] = {
        {"%D", "20160305"},
        {"%Y", "2016"},
        {"%y", "16"},
        {"%M", "03"},
        {"%d", "05"},
        {"%T", "140709"},
        {"%H", "14"},
        {"%m", "07"},
        {"%s", "09"},
        {"%W", "Saturday"},
        {"%w", "Sat"},
        {"%M%m", "0307"},
        {"%D%D", "2016030520160305"},
        // Interface-side keywords, the take number and the timecode pass through.
        {"%P_%S_%u_%I_%i_%1_%E_%t_%C", "%P_%S_%u_%I_%i_%1_%E_%t_%C"},
        // Trimmed, and trailing separators removed.
        {" \t\\%P\\%Y\\ ", "\\%P\\2016"},
        {"/media/%Y/%M//", "/media/2016/03"},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(expandDateTimeTokens(c.nameTemplate, kSaturday), c.expected) << c.nameTemplate;
        // The same moment in the C library's form, where years count from 1900, months from 0 and
        // weekdays from Sunday as 0. So 116, 2 and 6 mean 2016, March and Saturday. Both functions
        // have to give the same text.
        std::tm time{};
        time.tm_year = 116;
        time.tm_mon = 2;
        time.tm_mday = 5;
        time.tm_wday = 6;
        time.tm_hour = 14;
        time.tm_min = 7;
        time.tm_sec = 9;
        EXPECT_EQ(expandDateTimeTokensTm(c.nameTemplate, time), c.expected) << c.nameTemplate;
    }
}

TEST(FileNameTemplate, TimecodeTokenHalvesFramesAtFieldRatesAndScalesIrigMilliseconds)
{
    // Hours, minutes, seconds and frames come first. The frame field is 0 here, so the 12 expected
    // below can only come from the milliseconds.
    TessarayTimecode irig25(1, 2, 3, 0, false, 25);
    irig25.irig = true;
    irig25.milliseconds = 500;
    TessarayTimecode irig50 = irig25;
    irig50.tcBase = 50;
    // At base 50 and 60 the frame number is halved and cut: 48 gives 24 and 59 gives 29. IRIG
    // milliseconds are scaled to frames first: 500 ms at 25 is 12.5, cut to 12; at 50 it is 25,
    // halved to 12. Both bases name the same moment alike.
    struct Case {
        TessarayTimecode timecode;
        const char* expected;
    } const cases[] = {
        {TessarayTimecode(1, 2, 3, 48, false, 50), "01020324"},
        {TessarayTimecode(1, 2, 3, 59, false, 60), "01020329"},
        {TessarayTimecode(1, 2, 3, 24, false, 25), "01020324"},
        {TessarayTimecode(23, 59, 59, 29, false, 30), "23595929"},
        {irig25, "01020312"},
        {irig50, "01020312"},
    };
    // The token stands twice to show that each occurrence is replaced, and the backslash at the
    // end has to be removed.
    for (const Case& c : cases)
        EXPECT_EQ(expandTimecodeToken("a_%C_%C\\", c.timecode), std::string("a_") + c.expected + "_" + c.expected)
            << c.timecode.toString();
}

TEST(FileNameTemplate, PreviewShowsPlaceholdersAndTodaysWeekday)
{
    // One question mark for each digit the real value will have: eight for %D, six for %T. %P and
    // %t are left for others to fill in.
    EXPECT_EQ(previewTemplate(" %P_%D_%T_%C_%Y_%y%M%d_%H%m%s_%t\\ "),
              "%P_????????_??????_????????_????_??????_??????_%t");
    // The weekday is today's, so no fixed text can be expected. It has to be one of the known
    // names, and the short form its first three letters.
    const std::string weekday = previewTemplate("%W");
    EXPECT_NE(std::find(kWeekdayNames.begin(), kWeekdayNames.end(), weekday), kWeekdayNames.end()) << weekday;
    EXPECT_EQ(previewTemplate("%w"), weekday.substr(0, 3));
}

TEST(FileNameTemplate, TakeNumberHasAtLeastThreeDigits)
{
    // Three is a minimum width: 7 is padded to 007, while 1234 keeps all its digits.
    EXPECT_EQ(Capture::expandTakeNumber("clip_%t.mov", 7), "clip_007.mov");
    EXPECT_EQ(Capture::expandTakeNumber("clip_%t.mov", 1234), "clip_1234.mov");
    EXPECT_EQ(Capture::expandTakeNumber(" \\%t\\%t_x\\ ", 0), "\\000\\000_x");
}

TEST(FileNameTemplate, FrameTokensUseCaptureTimeAndTheRecordTimecodeOffset)
{
    Capture::RecFrame frame;
    frame.setCaptureTime(kSaturday);
    // Exactly ten o'clock, so that subtracting a second has to borrow through seconds, minutes and
    // hours.
    frame.setTimecode(frame.timecodeKey(), TessarayTimecode(10, 0, 0, 0, false, 25));
    RecordParams params;
    EXPECT_EQ(Capture::expandFrameTokens("%D_%T_%C", frame, params, false), "20160305_140709_10000000");

    // The offset is a size without a sign. One second added gives 10:00:01:00; with the negative
    // flag set below, the same second is taken off and gives 09:59:59:00.
    params.encoderParams.recTCOffset.seconds = 1;
    EXPECT_EQ(Capture::expandFrameTokens("%C", frame, params, false), "10000100");
    params.encoderParams.recTCOffsetNegative = true;
    EXPECT_EQ(Capture::expandFrameTokens("%C", frame, params, false), "09595900");

    // Local time: the zone two hours east of UTC.
    const char* zone = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = zone ? zone : "";
    // POSIX zones count west as positive, so "XYZ-2" lies two hours east and 14:07 UTC becomes
    // 16:07. tzset makes the C library read the new value.
    setenv("TZ", "XYZ-2", 1);
    tzset();
    const std::string local = Capture::expandFrameTokens("%H%m", frame, params, true);
    // An unset variable is removed again and not set to an empty string, which is a different
    // setting.
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(local, "1607");
}

struct SuffixCase {
    const char* what;
    // The name after its tokens were expanded, while nameTemplate is the text before that.
    // Comparing the two shows whether a time token has really been filled in.
    const char* name;
    const char* nameTemplate;
    RecordThreadEvent job;
    int editIndex;
    // The sum of count and index, so the count is this less editIndex: 3 with index 1 means the
    // second of two. With a count of one, no edit suffix is added.
    int editCountPlusIndex;
    // 0 adds no segment suffix, 1 adds one unless maxSegments is 1, and 2 adds one whatever
    // maxSegments says. A maxSegments of 0 means no limit.
    int segmentMode;
    int maxSegments;
    // Counts from zero, while the suffix counts from one: 2 becomes "_seg0003".
    int segmentNumber;
    const char* editSuffix;
    bool pauseMode;
    bool overrides;
    const char* expected;
};

TEST(FileNameTemplate, SegmentSuffixesGoBeforeTheExtension)
{
    using E = RecordThreadEvent;
    // A name that already differs through an expanded %T, %s or %C gets no segment number; the row
    // where "%T" is still in the name does get one. When both suffixes apply, the edit suffix
    // comes first. In "/a.b/c" the dot belongs to the folder, so the suffix goes at the very end.
    const SuffixCase cases[] = {
        {"one-segment list", "c.mov", "c.mov", E::START_EDL_SEG, 0, 1, 0, 0, 0, "_edl", false, false, "c.mov"},
        {"first of two", "c.mov", "c.mov", E::START_EDL_SEG, 0, 2, 0, 0, 0, "_edl", false, false, "c_edl0001.mov"},
        {"second of two", "c.mov", "c.mov", E::START_EDL_SEG, 1, 3, 0, 0, 0, "_edl", false, false, "c_edl0002.mov"},
        {"pause mode", "c.mov", "c.mov", E::START_EDL_SEG, 1, 3, 0, 0, 0, "_edl", true, false, "c.mov"},
        {"overrides", "c.mov", "c.mov", E::START_EDL_SEG, 1, 3, 0, 0, 0, "_edl", false, true, "c.mov"},
        {"not a list job", "c.mov", "c.mov", E::START_REC, 1, 3, 0, 0, 0, "_edl", false, false, "c.mov"},
        {"increment, third", "c_%t.mov", "c_%t.mov", E::SEG_BREAK, 0, 0, 1, 3, 2, "", false, false,
         "c_%t_seg0003.mov"},
        {"increment, one segment", "c.mov", "c.mov", E::START_REC, 0, 0, 1, 1, 0, "", false, false, "c.mov"},
        {"increment, no limit", "c.mov", "c.mov", E::START_REC, 0, 0, 1, 0, 0, "", false, false, "c_seg0001.mov"},
        {"manual", "c.mov", "c.mov", E::START_REC, 0, 0, 2, 1, 4, "", false, false, "c_seg0005.mov"},
        {"segments off", "c.mov", "c.mov", E::START_REC, 0, 0, 0, 3, 4, "", false, false, "c.mov"},
        {"both", "c.mov", "c.mov", E::START_EDL_SEG, 0, 2, 2, 0, 0, "_edl", false, false, "c_edl0001_seg0001.mov"},
        {"named by time", "c_1407.mov", "c_%T.mov", E::START_REC, 0, 0, 2, 0, 0, "", false, false, "c_1407.mov"},
        {"named by second", "c_09.mov", "c_%s.mov", E::START_REC, 0, 0, 2, 0, 0, "", false, false, "c_09.mov"},
        {"named by timecode", "c_1.mov", "c_%C.mov", E::START_REC, 0, 0, 2, 0, 0, "", false, false, "c_1.mov"},
        {"time token unchanged", "c_%T.mov", "c_%T.mov", E::START_REC, 0, 0, 2, 0, 0, "", false, false,
         "c_%T_seg0001.mov"},
        {"no extension", "/a.b/c", "/a.b/c", E::START_REC, 0, 0, 2, 0, 0, "", false, false, "/a.b/c_seg0001"},
    };
    for (const SuffixCase& c : cases) {
        Capture::RecFrame frame;
        frame.job = c.job;
        frame.editSegmentIndex = c.editIndex;
        frame.editSegmentCountPlusIndex = c.editCountPlusIndex;
        frame.maxSegments = c.maxSegments;
        frame.segmentNumber = c.segmentNumber;
        // Overrides are created only for the row that asks for them, since their mere presence is
        // what suppresses the edit suffix.
        if (c.overrides) {
            frame.overrides = std::make_shared<RecOverrides>();
            frame.overrides->name = "take";
        }
        const Capture::FrameNaming naming{false, c.segmentMode, c.pauseMode};
        EXPECT_EQ(Capture::addSegmentSuffixes(c.name, c.nameTemplate, frame, c.editSuffix, "_seg", naming), c.expected)
            << c.what;
    }
    // Without suffixes nothing is numbered.
    Capture::RecFrame frame;
    // Mode 2 would number the name, so the unchanged result is due to the empty suffixes alone.
    EXPECT_EQ(Capture::addSegmentSuffixes("c.mov", "c.mov", frame, "", "", {false, 2, false}), "c.mov");
}

TEST(FileNameTemplate, NamesThatWouldLeaveTheirFolderAreRefused)
{
    // Only a whole component of two dots is refused, with either kind of slash around it; "a..b"
    // is an ordinary folder name and passes.
    const struct {
        const char* path;
        bool safe;
    } paths[] = {
        {"/media/a/clip.mov", true}, {"E:\\media\\clip.mov", true}, {"/media/a..b/c", true},
        {"/media/../clip.mov", false}, {"..\\clip.mov", false},     {"/media/a/..", false},
        {"E:\\a\\..\\b", false},
    };
    for (const auto& p : paths)
        EXPECT_EQ(isSafeRecordPath(p.path), p.safe) << p.path;

    // Stricter than the path check: a single component may hold no separator, may not be empty,
    // and may not contain two dots in a row even inside a word, so "x..y" is refused here.
    const struct {
        const char* name;
        bool safe;
    } names[] = {{"scene 1", true}, {"_seg", true}, {"", false}, {"a/b", false}, {"a\\b", false}, {"..", false},
                 {"x..y", false}};
    for (const auto& n : names)
        EXPECT_EQ(isSafeNameComponent(n.name), n.safe) << n.name;
}

} // namespace
