// Restriping finished recordings: movies and MXF files made by FFmpeg, and an Avid clip folder,
// read back by ffprobe and by the system's MXF reader.

#include "library/TimecodeRestripe.h"

#include "../readers/AvidClipFiles.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "mxf/MxfHeaderInfo.h"
#include "utils/MediaCodes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The temporal noise makes the frames differ, so a checksum over the packets changes if a frame is
// lost, moved or altered. Drop-frame timecode belongs to rates such as this 30000/1001.
const std::string kMovingPicture = "testsrc2=size=320x240:rate=30000/1001,noise=alls=30:allf=t";

bool makeMovie(const std::string& path, const std::string& timecodeOption)
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i " + shellQuote(kMovingPicture) +
                      " -frames:v 6 -c:v mpeg4 -q:v 5 " + timecodeOption + " -f mov " + shellQuote(path)) == 0;
}

bool makeOp1a(const std::string& path)
{
    return runQuietly("ffmpeg -nostdin -y -f lavfi -i " + shellQuote(kMovingPicture) +
                      " -frames:v 6 -c:v mpeg2video -pix_fmt yuv422p -b:v 20M -timecode 10:00:00:00 -f mxf " +
                      shellQuote(path)) == 0;
}

// ffprobe's timecode of the first stream that has one.
std::string probedTimecode(const std::string& path)
{
    std::string text = runTool("ffprobe -v error -show_entries stream_tags=timecode:format_tags=timecode -of "
                               "default=nw=1:nk=1 " +
                               shellQuote(path));
    // Without a newline find() gives npos and substr() returns the whole text, so a file with no
    // timecode yields an empty string.
    return text.substr(0, text.find('\n'));
}

struct ComponentValue {
    int64_t start;
    bool dropFrame;
};

// Every timecode component of the file's header metadata.
std::vector<ComponentValue> timecodeComponents(const std::string& path)
{
    std::vector<ComponentValue> values;
    mxf::MxfHeaderInfo header;
    // A file that can't be opened gives an empty list, so a caller has to check the size before a
    // loop over the values proves anything.
    if (!header.open(path))
        return values;
    // The header holds sets of many types and the cast picks out the timecode components. The drop
    // flag is read only where the property is present; an absent one counts as false.
    for (mxf::MetadataSet* set : header.headerMetadata()->sets())
        if (auto* component = dynamic_cast<mxf::TimecodeComponent*>(set))
            values.push_back({component->getStartTimecode(), component->haveDropFrame() && component->getDropFrame()});
    return values;
}

TEST(TimecodeRestripe, StartFrameCountsFollowTheBaseAndTheDropFlag)
{
    struct Case {
        TessarayTimecode timecode;
        uint32_t frames;
    };
    // Drop-frame skips two numbers a minute at base 30 and four at base 60, except in every tenth
    // minute. One hour at 30 is 108000 - 2 * 54 = 107892, and at 60 it is 216000 - 4 * 54 =
    // 215784. 00:01:00:02 is the first number after a skip: 1802 - 2 = 1800.
    const Case cases[] = {
        {TessarayTimecode(1, 0, 0, 0, true, 30), 107892},
        {TessarayTimecode(1, 0, 0, 0, false, 25), 90000},
        {TessarayTimecode(0, 1, 0, 2, true, 30), 1800},
        {TessarayTimecode(1, 0, 0, 0, true, 60), 215784},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.timecode.toFrames(), c.frames) << c.timecode.toString();
}

TEST(TimecodeRestripe, AMovieGetsItsNewStartAndDropFlag)
{
    TempFolder folder;
    const std::string movie = folder / "take.mov";
    ASSERT_TRUE(makeMovie(movie, "-timecode 00:10:00:00"));
    // The packets are copied, not decoded, and only the video is mapped. The sum therefore covers
    // the stored picture data and leaves out the timecode track, which is meant to change.
    const auto essenceBefore = runTool("ffmpeg -v error -i " + shellQuote(movie) + " -map 0:v -c copy -f md5 -");

    // The first call goes through the wrapper dispatch and sets the drop flag, which ffprobe shows
    // as a semicolon. The second calls the movie method directly and must clear the flag again.
    ASSERT_TRUE(restripeTimecode(movie, TessarayTimecode(1, 0, 0, 0, true, 30), TsyWrapper::MOV));
    EXPECT_EQ(probedTimecode(movie), "01:00:00;00");
    ASSERT_TRUE(restripeMovTimecode(movie, TessarayTimecode(0, 59, 59, 29, false, 30)));
    EXPECT_EQ(probedTimecode(movie), "00:59:59:29");
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(movie) + " -map 0:v -c copy -f md5 -"), essenceBefore);
}

TEST(TimecodeRestripe, AMovieWithoutTimecodeIsRefusedAndLeftAlone)
{
    TempFolder folder;
    const std::string movie = folder / "take.mov";
    // This option keeps the muxer from writing a timecode track, so there is no start value to
    // replace.
    ASSERT_TRUE(makeMovie(movie, "-write_tmcd 0"));
    const auto before = readFileBytes(movie);
    EXPECT_FALSE(restripeTimecode(movie, TessarayTimecode(1, 0, 0, 0, false, 30), TsyWrapper::MOVDiscrete));
    EXPECT_EQ(readFileBytes(movie), before);
}

TEST(TimecodeRestripe, EveryTimecodeComponentOfAnMxfFileGetsTheNewStart)
{
    TempFolder folder;
    const std::string file = folder / "take.mxf";
    ASSERT_TRUE(makeOp1a(file));
    // An OP1a file carries timecode in its material package and in its source package. Fewer than
    // two components would leave the "every component" check with too little to show.
    ASSERT_GE(timecodeComponents(file).size(), 2u);
    const auto essenceBefore = runTool("ffmpeg -v error -i " + shellQuote(file) + " -map 0:v -c copy -f md5 -");

    ASSERT_TRUE(restripeTimecode(file, TessarayTimecode(1, 0, 0, 0, true, 30), TsyWrapper::OP1aMXF));
    // One hour of drop-frame at base 30 is frame 107892; the header stores this count and the
    // flag, not the digits.
    for (const ComponentValue& value : timecodeComponents(file)) {
        EXPECT_EQ(value.start, 107892);
        EXPECT_TRUE(value.dropFrame);
    }
    EXPECT_EQ(probedTimecode(file), "01:00:00;00");
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(file) + " -map 0:v -c copy -f md5 -"), essenceBefore);
    // This decodes the whole file with error output merged into the result, so an empty string
    // means ffmpeg had nothing to complain about after the header was rewritten.
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(file) + " -f null - 2>&1"), "");
}

TEST(TimecodeRestripe, WrappersWithoutAMethodAndDamagedFilesAreRefused)
{
    TempFolder folder;
    const std::string file = folder / "take.mxf";
    ASSERT_TRUE(makeOp1a(file));
    const auto before = readFileBytes(file);
    // The file stays a good OP1a file through the whole loop, so each refusal can only come from
    // the wrapper value.
    for (int wrapper : {TsyWrapper::AVI, TsyWrapper::ASF, TsyWrapper::MP4, TsyWrapper::P2, TsyWrapper::DPX,
                        TsyWrapper::ARRIRAW, TsyWrapper::Image, TsyWrapper::AS02, TsyWrapper::DPXHeadRange, 0, 21})
        EXPECT_FALSE(restripeTimecode(file, TessarayTimecode(1, 0, 0, 0, false, 30), wrapper)) << wrapper;
    EXPECT_EQ(readFileBytes(file), before);

    // The first 200 bytes end before the header metadata is complete. The refusal must come before
    // any write, hence the byte comparison afterwards.
    std::vector<uint8_t> cut(before.begin(), before.begin() + 200);
    writeFileBytes(file, cut);
    EXPECT_FALSE(restripeMxfHeader(file, 5, false));
    EXPECT_EQ(readFileBytes(file), cut);
    EXPECT_FALSE(restripeMxfHeader(folder / "missing.mxf", 5, false));
    EXPECT_FALSE(restripeAvidClip(folder.path(), TessarayTimecode()));
}

TEST(TimecodeRestripe, AnAvidClipFolderHasItsAafAndEveryMediaFileBesideItPatched)
{
    TempFolder folder;
    TempFolder elsewhere;
    const std::string picture = folder / "Take1_V01.mxf";
    const std::string sound = folder / "Take1_A01.mxf";
    // The decoy has the same name and content as the real sound file but lies in another folder.
    // If the locator's full path were followed, the decoy would change and the file beside the AAF
    // would keep its old start.
    const std::string decoy = elsewhere / "Take1_A01.mxf";
    ASSERT_TRUE(makeDvcProHdFile(picture, "1280x1080", "30000/1001", 4));
    ASSERT_TRUE(makePcmFile(sound, 0.2, 24, 440));
    std::filesystem::copy_file(sound, decoy);
    const auto decoyBefore = readFileBytes(decoy);
    AvidClipDescription clip;
    clip.picturePath = picture;
    // A locator that leads out of the clip's folder is taken for its file name only.
    clip.soundPaths = {decoy};
    writeAvidCompanion(folder / "Take1.aaf", clip);

    ASSERT_TRUE(restripeTimecode(folder.path(), TessarayTimecode(1, 0, 0, 0, false, 25), TsyWrapper::AvidMXF));
    // One hour at base 25 is 3600 * 25 = 90000. The picture was made at 30000/1001, so the
    // expected count follows the base of the timecode passed in and not the rate of the media.
    for (const std::string& file : {folder / "Take1.aaf", picture, sound}) {
        const auto components = timecodeComponents(file);
        ASSERT_FALSE(components.empty()) << file;
        for (const ComponentValue& value : components)
            EXPECT_EQ(value.start, 90000) << file;
    }
    EXPECT_EQ(readFileBytes(decoy), decoyBefore);
    EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(picture) + " -f null - 2>&1"), "");
}

TEST(TimecodeRestripe, AnAvidClipWhoseMediaFileIsMissingFails)
{
    TempFolder folder;
    AvidClipDescription clip;
    // The AAF names a picture that was never made, so the clip can't be patched as a whole and the
    // call has to report failure.
    clip.picturePath = folder / "gone_V01.mxf";
    writeAvidCompanion(folder / "gone.aaf", clip);
    EXPECT_FALSE(restripeAvidClip(folder / "gone.aaf", TessarayTimecode(1, 0, 0, 0, false, 25)));
}

} // namespace
