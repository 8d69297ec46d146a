// The description of Avid OP-Atom files: how labels classify the essence, track numbers as
// ranges, what our own track files and FFmpeg's files say of themselves, and the results of
// files that cannot be used.

#include "OPAtomTestClips.h"

#include "mxf/MxfDataModel.h"
#include "readers/AvidEssenceType.h"
#include "readers/AvidMXFInfo.h"
#include "readers/mxf_reader/TrackNumberRanges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using mxf::Rational;
using mxf::Ul;
using mxf::ulFromText;

namespace {

// Each row hands a container label, a ResolutionID and a picture coding to classifyAvidEssence and
// names the type it must answer. The eighth byte matters for some labels and not for others: the
// D-10 50 row still gives 3 with 05 there, while the DV 100 label drops from 7 to 0 when that byte
// goes from 01 to 02.
TEST(AvidMXFInfo, LabelsClassifyTheEssence)
{
    const Ul none{};
    const struct {
        const char* what;
        Ul label;
        // Settles the type where the label is shared: the same Motion-JPEG label gives 16 with
        // ResolutionID 76 and 0 with 4711.
        int32_t resolutionId;
        // With ResolutionID 0 the coding takes over: under that one Motion-JPEG label, one coding
        // gives 16 and another 19. The ProRes rows rest on it too, and a coding out of range gives
        // 0.
        Ul coding;
        int32_t type;
        // Follows the class found, not whether a coding was passed: the frame wrapped VC-3 row
        // passes none and still expects true.
        bool keepsCoding;
    } cases[] = {
        {"D-10 50 of another registry version", ulFromText("06.0e.2b.34.04.01.01.05.0d.01.03.01.02.01.02.7f"), 0, none, 3, false},
        {"D-10 40", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.04.01"), 0, none, 2, false},
        {"D-10 30", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.7f"), 0, none, 1, false},
        {"AVC clip of any version", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.10.60.02"), 0, none, 35, false},
        {"DV 25 4:2:0", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.02.01"), 0, none, 5, false},
        {"DV 50", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.51.02"), 0, none, 6, false},
        {"DV 100", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.02.61.02"), 0, none, 7, false},
        {"DV only in its own version", ulFromText("06.0e.2b.34.04.01.01.02.0d.01.03.01.02.02.61.02"), 0, none, 0, false},
        {"Motion-JPEG by ResolutionID", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00"), 76, none, 16, false},
        {"Motion-JPEG by coding", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00"), 0,
         ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.01.01.07"), 16, false},
        {"10-bit NTSC by coding", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00"), 0,
         ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.01.03.01.00"), 19, false},
        {"Motion-JPEG of an unknown ResolutionID", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.01.00.00"), 4711,
         none, 0, false},
        {"uncompressed 625 lines", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.05.01.06"), 0, none, 17, false},
        {"uncompressed 10-bit", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.07.02.01"), 0, none, 36, false},
        {"DNxHD 10-bit 1080p", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.01"), 0, none, 30, false},
        {"DNxHD 1080i 10-bit", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.02.01"), 0, none, 31, false},
        {"DNxHD 36", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.06.01.04"), 0, none, 29, false},
        {"long GOP", ulFromText("06.0e.2b.34.04.01.01.01.0e.04.03.01.02.03.00.00"), 0, none, 33, false},
        {"VC-3 clip", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00"), 0,
         ulFromText("06.0e.2b.34.04.01.01.0d.04.01.02.02.71.26.00.00"), 38, true},
        {"VC-3 labelled frame wrapped", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.01.00"), 0, none, 38, true},
        {"BWF clip", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.02.00"), 0, none, 34, false},
        {"BWF labelled frame wrapped", ulFromText("06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00"), 0, none, 34, false},
        {"H.264", ulFromText("06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.0f.60.02"), 0, none, 39, false},
        {"ProRes by coding", ulFromText("06.0e.2b.34.01.01.01.ff.4b.46.41.41.00.0d.4d.4f"), 0,
         ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.11.03.00"), 40, true},
        {"ProRes coding out of range", none, 0, ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.11.06.00"), 0, false},
    };
    // The checks are EXPECTs, so a wrong row does not hide the ones after it; the trace names the
    // row that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AvidEssenceClass essence = classifyAvidEssence(c.label, c.resolutionId, c.coding);
        EXPECT_EQ(essence.essenceType, c.type);
        EXPECT_EQ(essence.keepsPictureCoding, c.keepsCoding);
    }
    // A file that lists no container is classified by its ResolutionID.
    EXPECT_EQ(classifyAvidEssence(avidContainerForResolutionId(161), 161, none).essenceType, 3);
    // The ID goes in twice, first to find a label and then beside it, since the rows above show
    // that a label alone may not settle the type.
    EXPECT_EQ(classifyAvidEssence(avidContainerForResolutionId(1256), 1256, none).essenceType, 32);
    EXPECT_EQ(classifyAvidEssence(avidContainerForResolutionId(110), 110, none).essenceType, 13);
}

// Numbers are added one by one in the order listed, and the text must not depend on that order.
// Adding 4 after 1, 2, 3, 5 closes the gap to V1-5, a second 2 changes nothing, and a kind without
// tracks leaves out its letter.
TEST(AvidMXFInfo, TrackNumbersAreWrittenAsRanges)
{
    const struct {
        std::vector<int64_t> pictures;
        std::vector<int64_t> sound;
        const char* text;
    } cases[] = {
        {{1, 2, 3, 5}, {1, 2}, "V1-3,5 A1-2"},
        {{1, 2, 3, 5, 2}, {}, "V1-3,5"},
        {{1, 2, 3, 5, 4}, {}, "V1-5"},
        {{7, 3, 5, 4}, {2}, "V3-5,7 A2"},
        {{}, {4, 3, 1}, "A1,3-4"},
    };
    for (const auto& c : cases) {
        TrackNumberRanges pictures;
        TrackNumberRanges sound;
        for (int64_t n : c.pictures)
            pictures.add(n);
        for (int64_t n : c.sound)
            sound.add(n);
        EXPECT_EQ(TrackNumberRanges::clipText(pictures, sound), c.text);
    }
    // Even numbers never join into ranges, so these 200 written out in full would take 745
    // characters: the V, 545 digits and 199 commas. Only the upper limit is checked, not where the
    // text is cut.
    TrackNumberRanges many;
    for (int64_t n = 0; n < 400; n += 2)
        many.add(n);
    EXPECT_LE(TrackNumberRanges::clipText(many, {}).size(), TrackNumberRanges::kMaxText);
}

TEST(AvidMXFInfo, OwnTrackFilesDescribeTheirTrackAndTheClip)
{
    TempFolder folder;
    const OwnOPAtomClip clip = writeOwnOPAtomClip(folder / "take", 4, 2);
    // Every later check reads these files, so the test stops here if the clip was not written.
    ASSERT_FALSE(clip.picturePath.empty());

    AvidMXFInfo picture;
    ASSERT_EQ(ReadAvidMXFInfo(clip.picturePath, picture), 0);
    EXPECT_EQ(picture.clipName, "clip");
    EXPECT_EQ(picture.isVideo, 1);
    EXPECT_EQ(picture.trackNumber, 1u);
    EXPECT_EQ(picture.editRate, (Rational{50, 1}));
    EXPECT_EQ(picture.projectEditRate, (Rational{50, 1}));
    EXPECT_EQ(picture.trackDuration, 4);
    EXPECT_EQ(picture.segmentDuration, 4);
    EXPECT_EQ(picture.clipDuration, 4);
    // The counts and the text cover the whole clip, though only the picture file is read: it must
    // also know of the two sound tracks, whose essence lies in files of their own.
    EXPECT_EQ(picture.numVideoTracks, 1);
    EXPECT_EQ(picture.numAudioTracks, 2);
    EXPECT_EQ(picture.tracksString, "V1 A1-2");
    EXPECT_EQ(picture.storedWidth, 1280u);
    EXPECT_EQ(picture.displayHeight, 720u);
    EXPECT_EQ(picture.frameLayout, 0);
    EXPECT_EQ(picture.avidResolutionID, DnxFrames::kCompressionId);
    // The type must agree with what the record's own label and ResolutionID classify to. The two
    // bounds below then accept any DNxHD type in the range rather than one exact value.
    EXPECT_EQ(picture.essenceType,
              classifyAvidEssence(picture.essenceContainerLabel, picture.avidResolutionID, Ul{}).essenceType);
    EXPECT_GE(picture.essenceType, kAvidEssenceDNxHD8BitHigh);
    EXPECT_LE(picture.essenceType, kAvidEssenceDNxHD10Bit);
    // The start is a count of frames: ten hours at 50 a second make 1800000.
    EXPECT_EQ(picture.startTimecode, 10 * 3600 * 50);
    EXPECT_EQ(picture.physicalPackageType, 1);
    EXPECT_EQ(picture.physicalPackageName, "TAPE 01");

    AvidMXFInfo sound;
    ASSERT_EQ(ReadAvidMXFInfo(clip.soundPaths[1], sound), 0);
    EXPECT_EQ(sound.isVideo, 0);
    EXPECT_EQ(sound.trackNumber, 2u);
    EXPECT_EQ(sound.quantizationBits, 24u);
    EXPECT_EQ(sound.channelCount, 1u);
    EXPECT_EQ(sound.audioSamplingRate, (Rational{48000, 1}));
    // The shared material package ties the files of a clip together, while each file has a source
    // package of its own.
    EXPECT_EQ(sound.materialPackageUID, picture.materialPackageUID);
    EXPECT_NE(sound.fileSourcePackageUID, picture.fileSourcePackageUID);
    // A sound file counts its start in picture frames as well, not in samples, so both numbers are
    // equal.
    EXPECT_EQ(sound.startTimecode, picture.startTimecode);
    EXPECT_EQ(sound.dropFrame, 0);
}

TEST(AvidMXFInfo, FfmpegFilesDescribePictureAndSound)
{
    TempFolder folder;
    ASSERT_TRUE(makeFfmpegDnxhdFile(folder / "v.mxf", 3, false, "01:00:00:10"));
    // 0.12 seconds last as long as the three pictures at 25 a second.
    ASSERT_TRUE(makeFfmpegPcmFile(folder / "a.mxf", 0.12, 440));

    AvidMXFInfo picture;
    ASSERT_EQ(ReadAvidMXFInfo(folder / "v.mxf", picture), 0);
    EXPECT_EQ(picture.isVideo, 1);
    EXPECT_EQ(picture.essenceType, kAvidEssenceVc3Clip);
    EXPECT_EQ(picture.pictureEssenceCoding.bytes[12], 0x71); // the VC-3 coding is kept
    EXPECT_EQ(picture.editRate, (Rational{25, 1}));
    EXPECT_EQ(picture.projectEditRate, (Rational{25, 1})); // from the picture track
    EXPECT_EQ(picture.clipDuration, 3);
    EXPECT_EQ(picture.displayWidth, 1920u);
    EXPECT_EQ(picture.displayHeight, 1080u);
    // FFmpeg's file package refers to no tape package: the start comes from the material
    // package's timecode track, as ffprobe reads it.
    EXPECT_EQ(runTool("ffprobe -v error -show_entries format_tags=timecode -of csv=p=0 " + shellQuote(folder / "v.mxf")),
              "01:00:00:10\n");
    // The last field of the timecode is frames, so 01:00:00:10 is 90000 + 10 = 90010.
    EXPECT_EQ(picture.startTimecode, (3600 * 25) + 10);
    EXPECT_EQ(picture.dropFrame, 0);

    AvidMXFInfo sound;
    ASSERT_EQ(ReadAvidMXFInfo(folder / "a.mxf", sound), 0);
    EXPECT_EQ(sound.isVideo, 0);
    EXPECT_EQ(sound.essenceType, kAvidEssenceBwfClip);
    EXPECT_EQ(sound.quantizationBits, 24u);
    EXPECT_EQ(sound.audioSamplingRate, (Rational{48000, 1}));
}

TEST(AvidMXFInfo, UnusableFilesGiveTheirResultAndAClearedRecord)
{
    TempFolder folder;
    const OwnOPAtomClip clip = writeOwnOPAtomClip(folder / "take", 2, 0);
    ASSERT_FALSE(clip.picturePath.empty());
    const Bytes own = readFileBytes(clip.picturePath);
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the reader opens it.
    const auto writeBytes = [](const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const struct {
        const char* what;
        // Runs only when the loop calls it, and answers the path to read. The lambdas capture by
        // reference, so folder, own and writeBytes must outlive the loop.
        std::function<std::string()> make;
        int result;
    } cases[] = {
        {"missing", [&] { return folder / "none.mxf"; }, -2},
        {"not MXF", [&] { writeBytes(folder / "text.mxf", Bytes(4000, 'x')); return folder / "text.mxf"; }, -3},
        {"OP1a",
         [&] {
             // The result of the run is not checked here: if no file appears, the row fails with
             // the -2 of a missing one instead of -4.
             runQuietly("ffmpeg -nostdin -y -f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 2 -c:v mpeg2video -f mxf " +
                        shellQuote(folder / "op1a.mxf"));
             return folder / "op1a.mxf";
         },
         -4},
        {"cut in its header metadata",
         [&] { writeBytes(folder / "cut.mxf", Bytes(own.begin(), own.begin() + 3000)); return folder / "cut.mxf"; }, -1},
        {"header metadata overwritten",
         [&] {
             Bytes damaged = own;
             // Keeps the first 600 bytes and the file's length, so the row expects -1 and not the
             // -3 of a file that is not MXF. The clip must be at least 5000 bytes long for this
             // range to be valid.
             std::fill(damaged.begin() + 600, damaged.begin() + 5000, uint8_t(0x53));
             writeBytes(folder / "damaged.mxf", damaged);
             return folder / "damaged.mxf";
         },
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AvidMXFInfo info;
        // Filled beforehand to prove that a failed read clears the record instead of leaving old
        // values in it.
        info.clipName = "left over";
        EXPECT_EQ(ReadAvidMXFInfo(c.make(), info), c.result);
        EXPECT_EQ(info.clipName, "");
        // A cleared layout is 255 because 0 is a real value, the one read from our own picture
        // file above.
        EXPECT_EQ(info.frameLayout, 255);
    }
}

} // namespace
