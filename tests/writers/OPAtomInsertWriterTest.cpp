// The OP-Atom insert writer on clips of our own track and AAF writers: an insert overwrites
// pictures and samples in place from its insert point, leaves every other byte of every file as
// it was, and refuses clips it cannot find, trust or overwrite.

#include "InsertFixtures.h"
#include "opatom/OPAtomClipFixture.h"

#include "../support/TempFolder.h"

#include "mxf/MxfPictureCodingLabels.h"
#include "utils/AudioCadence.h"
#include "writers/insert/OPAtomInsertCodings.h"
#include "writers/insert/TessarayOPAtomInsertWriter.h"
#include "writers/opatom/OPAtomAAFWriter.h"
#include "writers/opatom/OPAtomDNXTrack.h"
#include "writers/opatom/OPAtomPCMTrack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// The insert covers frames 100 to 109 of 112, so untouched frames lie on both sides of it, and
// frames 110 and 111 would show a write that runs past its end.
constexpr int kOpAtomChannels = 4;
constexpr uint32_t kClipFrames = 112;
constexpr uint32_t kOpAtomInsertAt = 100;
constexpr uint32_t kInsertFrames = 10;

// A clip "take" of DNxHD 720p at 29.97 with four 24-bit sound tracks in `folder`, starting at
// 01:00:00;00, its AAF "take.aaf" beside the track files.
void recordClip(const std::string& folder, uint32_t frames = kClipFrames)
{
    OPAtomClip clip;
    // Pass 0 makes the picture track, passes 1 to 4 the sound tracks. trackNumber runs through the
    // whole clip from 1 to 5, while trackIndex starts again at 1 for sound, so the picture and the
    // first sound track both have index 1.
    for (int t = 0; t <= kOpAtomChannels; ++t) {
        OPAtomTrackParams params = singleTrackParams(folder + "/take", t == 0 ? 26 : 105, t == 0 ? DnxFrames::kWidth : 0,
                                                     t == 0 ? DnxFrames::kHeight : 0, {30000, 1001});
        params.trackNumber = 1 + t;
        params.trackIndex = t == 0 ? 1 : t;
        params.clipName = "take";
        params.startTimecode.hours = 1;
        params.startTimecode.dropFrame = 1;
        if (t == 0)
            clip.tracks.push_back(OPAtomDNXTrack::create(params, DnxFrames::kCompressionId));
        else
            clip.tracks.push_back(OPAtomPCMTrack::create(params, 3));
    }
    // A failing ASSERT leaves only this helper, not the test that called it, so a test that needs
    // the clip wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(clip.start());
    DnxFrames pictures;
    ASSERT_TRUE(pictures.ready());
    // Running sample position of the clip. At 29.97 the sample count differs from frame to frame,
    // so each tone starts where the last one ended instead of at a fixed multiple of the frame
    // number.
    uint32_t sample = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        const Bytes coded = pictures.frame(int(f));
        ASSERT_TRUE(clip.tracks[0]->writeData(coded.data(), uint32_t(coded.size())));
        const uint32_t samples = getAudioSamplesForFrame(f, TsyRate::Fps29_97, false);
        for (int c = 1; c <= kOpAtomChannels; ++c) {
            const Bytes tone = noisyTone(samples, c, sample);
            ASSERT_TRUE(clip.tracks[size_t(c)]->writeData(tone.data(), uint32_t(tone.size())));
        }
        sample += samples;
    }
    ASSERT_TRUE(clip.complete());
    // The AAF comes last because it is filled from the tracks, which have to be complete by then.
    // It is saved only if the update succeeded.
    OPAtomAAFWriter aaf(folder + "/take.aaf");
    ASSERT_TRUE(aaf.update(clip.tracks, clip.tapeName, 0) && aaf.save());
}

TessarayEncoderParams dnxParams()
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps29_97;
    params.codec = TsyCodec::DNxHD;
    params.wrapper = TsyWrapper::AvidMXF;
    params.numAudioChannels = kOpAtomChannels;
    return params;
}

std::string trackFile(const std::string& folder, const char* suffix)
{
    return folder + "/take" + suffix + ".mxf";
}

// Indexed by channel from 0, so channel 2 is the file "_A03". The expected file list relies on
// this order too.
const char* const kSoundSuffixes[kOpAtomChannels] = {"_A01", "_A02", "_A03", "_A04"};

// DNxHD pictures of another sequence than the clip's, so that every inserted frame differs.
std::vector<Bytes> insertPictures(uint32_t count)
{
    // The clip takes the encoder's pictures 0 to 111, the insert takes 500 onwards, so the two
    // ranges do not overlap.
    DnxFrames encoder;
    std::vector<Bytes> frames;
    for (uint32_t i = 0; i < count; ++i)
        frames.push_back(encoder.frame(int(500 + i)));
    return frames;
}

} // namespace

// Takes the state of all track files before the insert, inserts ten frames, and then builds by
// hand what each sound file must hold. Sound files are compared byte for byte, headers included;
// the picture file is compared by its size and by the MD5 of each picture.
TEST(OPAtomInsertWriter, InsertAtFrameHundredOverwritesPicturesAndSamplesInPlace)
{
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(recordClip(folder.path()));
    const std::string video = trackFile(folder.path(), "_V01");
    const std::vector<std::string> picturesBefore = pictureMd5s(video);
    ASSERT_EQ(picturesBefore.size(), kClipFrames);
    std::vector<Bytes> soundBefore;
    for (const char* suffix : kSoundSuffixes)
        soundBefore.push_back(readFileBytes(trackFile(folder.path(), suffix)));
    const auto videoSize = fs::file_size(video);

    // The third channel is routed from the file: its samples stay.
    TessarayEncoderParams params = dnxParams();
    // The entries left at their default take the sound from the input, as the comparison at the
    // end expects new samples in channels 0, 1 and 3.
    params.audioRouting.resize(kOpAtomChannels);
    params.audioRouting[2].source = 2;
    TessarayOPAtomInsertWriter writer;
    ASSERT_TRUE(writer.open(folder.path(), params));
    EXPECT_EQ(writer.clip().frameLimit, kClipFrames);
    // Byte positions at which the samples begin in each sound file. They are kept here while the
    // writer is open, because the expected files are built after it is closed.
    std::vector<int64_t> soundOffsets;
    for (const OPAtomInsertMedia& sound : writer.clip().audio)
        soundOffsets.push_back(sound.essenceOffset);
    ASSERT_EQ(soundOffsets.size(), size_t(kOpAtomChannels));
    std::vector<WriterFileEntry> files;
    writer.getFileList(files);
    // The comparison is exact and ordered. The folder and the AAF are expected under the path that
    // was given, the track files under their canonical path, and these differ if the temporary
    // folder is reached through a symbolic link.
    std::vector<WriterFileEntry> expected{{folder.path(), TsyMediaFileType::OPAtomFolder},
                                          {fs::canonical(video).string(), TsyMediaFileType::OPAtomVideo}};
    for (const char* suffix : kSoundSuffixes)
        expected.push_back({fs::canonical(trackFile(folder.path(), suffix)).string(), TsyMediaFileType::OPAtomAudio});
    expected.push_back({folder / "take.aaf", TsyMediaFileType::OPAtomAAF});
    EXPECT_EQ(files, expected);

    // The clip starts at 01:00:00;00, so 01:00:03;10 is frame 3 * 30 + 10 = 100. Drop-frame
    // counting skips numbers only at the start of a minute, so none is skipped here.
    ASSERT_TRUE(writer.setInsertFrameInfo(TessarayTimecode(1, 0, 3, 10, true, 30)));
    std::vector<Bytes> pictures = insertPictures(kInsertFrames);
    // 16-bit input: each sample lands in the upper two bytes of the file's 24.
    std::vector<Bytes> pcm;
    uint64_t samples = 0;
    for (uint32_t i = 0; i < kInsertFrames; ++i) {
        // The sample count depends on the frame's place in the clip, hence 100 + i and not i. Ten
        // frames make two full rounds of five, 2 * 8008 = 16016 samples.
        const uint32_t count = getAudioSamplesForFrame(kOpAtomInsertAt + i, TsyRate::Fps29_97, false);
        pcm.push_back(soundSamples(i, kOpAtomChannels, count, 2));
        int32_t bytes = 0;
        // The frame number passed in counts from 0 for this insert; the insert point set above
        // moves picture i to clip frame 100 + i.
        ASSERT_TRUE(writer.writeFrame(i, pictureBuffer(pictures[i]), soundBuffer(pcm.back(), kOpAtomChannels, 2), {}, bytes));
        samples += count;
    }
    // The frame at the clip's end is refused, and nothing is written.
    ASSERT_TRUE(writer.seekToFrame(kClipFrames));
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(pictures[0]), soundBuffer(pcm[0], kOpAtomChannels, 2), {}, bytes));
    writer.close();

    EXPECT_EQ(fs::file_size(video), videoSize);
    const std::vector<std::string> picturesAfter = pictureMd5s(video);
    ASSERT_EQ(picturesAfter.size(), kClipFrames);
    for (uint32_t f = 0; f < kClipFrames; ++f) {
        const bool inserted = f >= kOpAtomInsertAt && f < kOpAtomInsertAt + kInsertFrames;
        EXPECT_EQ(picturesAfter[f], inserted ? md5(pictures[f - kOpAtomInsertAt]) : picturesBefore[f]) << "frame " << f;
    }

    // 29.97: 8008 samples every five frames, so frame 100 starts at sample 160160.
    constexpr uint64_t kFirstSample = 160160;
    // Checks the constant worked out by hand against the cadence function, so that a mismatch is
    // reported here and not as differing sound files.
    ASSERT_EQ(getAudioSamplesBeforeFrame(kOpAtomInsertAt, TsyRate::Fps29_97, false), int64_t(kFirstSample));
    for (uint32_t c = 0; c < kOpAtomChannels; ++c) {
        const Bytes after = readFileBytes(trackFile(folder.path(), kSoundSuffixes[c]));
        Bytes expectedFile = soundBefore[c];
        // Channel 2 keeps its old bytes as the expected content, which proves that the routed
        // channel was not written.
        if (c != 2) {
            Bytes inserted;
            for (const Bytes& frame : pcm) {
                for (uint8_t byte : channelsOf(frame, kOpAtomChannels, 2, c, 1)) {
                    // Puts a zero byte in front of each 16-bit sample. The samples are
                    // little-endian, so 34 12 becomes 00 34 12: the length is 0 modulo 3 before
                    // 34, then 2 before 12, then 3, where the next sample gets its own zero.
                    if (inserted.size() % 3 == 0)
                        inserted.push_back(0);
                    inserted.push_back(byte);
                }
            }
            ASSERT_EQ(inserted.size(), samples * 3);
            // Three bytes a sample place the insert 3 * 160160 = 480480 bytes after the start of
            // the track's samples.
            const auto first = ptrdiff_t(soundOffsets[c] + 3 * kFirstSample);
            std::copy(inserted.begin(), inserted.end(), expectedFile.begin() + first);
        }
        // Compared as a plain truth value so that a failure names the channel instead of printing
        // both files.
        EXPECT_TRUE(after == expectedFile) << "channel " << c;
    }
}

TEST(OPAtomInsertWriter, ClipsThatCannotBeFoundTrustedOrOverwrittenAreRefused)
{
    TempFolder folder;
    // The good clip has a subfolder of its own, which leaves the root free for the folders and
    // files that the cases make beside it.
    const std::string clip = folder / "clip";
    fs::create_directory(clip);
    ASSERT_NO_FATAL_FAILURE(recordClip(clip, 3));
    // Despite its name this is the path of the clip's AAF, which some cases copy elsewhere.
    const std::string aafBytes = clip + "/take.aaf";

    struct Case {
        const char* name;
        // Prepares the case in `root` and gives the path to open.
        std::function<std::string(const std::string& root)> prepare;
        TessarayCodec codec;
        bool opens;
    };
    const Case cases[] = {
        {"the clip folder", [&](const std::string&) { return clip; }, TsyCodec::DNxHD, true},
        {"the path without .aaf", [&](const std::string&) { return clip + "/take"; }, TsyCodec::DNxHD, true},
        {"an AAF ending in .AAF",
         [&](const std::string& root) {
             const std::string upper = root + "/upper";
             fs::create_directory(upper);
             recordClip(upper, 3);
             // recordClip writes "take.aaf" in lower case, so the ending is changed afterwards.
             // The track files stay beside it, and only the spelling of the ending differs from a
             // normal clip.
             fs::rename(upper + "/take.aaf", upper + "/take.AAF");
             return upper + "/take.AAF";
         },
         TsyCodec::DNxHD, true},
        {"a folder with two AAFs",
         [&](const std::string& root) {
             const std::string two = root + "/two";
             fs::create_directory(two);
             fs::copy_file(aafBytes, two + "/a.aaf");
             fs::copy_file(aafBytes, two + "/b.aaf");
             return two;
         },
         TsyCodec::DNxHD, false},
        {"a folder without AAF",
         [&](const std::string& root) {
             fs::create_directory(root + "/none");
             return root + "/none";
         },
         TsyCodec::DNxHD, false},
        // Its media URLs name files outside the folder the AAF is in.
        {"an AAF away from its media",
         [&](const std::string& root) {
             const std::string away = root + "/away";
             fs::create_directory(away);
             fs::copy_file(aafBytes, away + "/take.aaf");
             return away;
         },
         TsyCodec::DNxHD, false},
        {"a recording of another codec", [&](const std::string&) { return clip; }, TsyCodec::AVCIntra, false},
        {"a file that is no AAF",
         [&](const std::string& root) {
             writeFileBytes(root + "/junk.aaf", Bytes(4096, 0x5a));
             return root + "/junk.aaf";
         },
         TsyCodec::DNxHD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayEncoderParams params = dnxParams();
        params.codec = c.codec;
        TessarayOPAtomInsertWriter writer;
        // The case is prepared while the arguments are evaluated, so its files exist before open
        // runs. A wrong result does not stop the remaining cases.
        EXPECT_EQ(writer.open(c.prepare(folder.path()), params), c.opens);
        if (c.opens) {
            EXPECT_EQ(writer.clip().frameLimit, 3u);
        }
    }
}

// The file is read before the writer opens it, so the final comparison also covers opening and
// closing, not only the two refused writes.
TEST(OPAtomInsertWriter, APictureOfAnotherSizeIsRefusedAndTheWriterStaysFailed)
{
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(recordClip(folder.path(), 3));
    const std::string video = trackFile(folder.path(), "_V01");
    const Bytes before = readFileBytes(video);
    TessarayOPAtomInsertWriter writer;
    ASSERT_TRUE(writer.open(folder.path(), dnxParams()));
    Bytes shorter(writer.clip().frameSize - 16, 0x42);
    // This picture has exactly the clip's frame size. That it is refused as well shows that the
    // first failure lasts, since its size gives no reason to reject it.
    Bytes right(writer.clip().frameSize, 0x42);
    int32_t bytes = 0;
    EXPECT_FALSE(writer.writeFrame(0, pictureBuffer(shorter), nullptr, {}, bytes));
    EXPECT_FALSE(writer.writeFrame(1, pictureBuffer(right), nullptr, {}, bytes));
    writer.close();
    EXPECT_TRUE(readFileBytes(video) == before);
}

TEST(OPAtomInsertCodings, LabelsGiveTheRecordingsCodecAndTheElementKeys)
{
    struct Case {
        mxf::Ul label;
        // Empty where the label must give no coding at all; the alternate flag is then not looked
        // at.
        std::optional<TessarayCodec> codec;
        bool alternate;
    };
    // The refused VC-3 label ends in 0x29, directly after the accepted 0x28, so the rows mark the
    // upper end of the accepted range. ProRes stands for a whole family that has no insert coding.
    const Case cases[] = {
        {mxf::ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.04.01.00"), TsyCodec::DNxHD, false},
        // DNxHR at any registry version, with the Avid key as the second choice.
        {mxf::codingVc3(0x0d, 0x26), TsyCodec::DNxHR, true},
        {mxf::codingVc3(0x01, 0x28), TsyCodec::DNxHR, true},
        {mxf::codingVc3(0x01, 0x29), std::nullopt, false},
        {mxf::ulFromText("06.0e.2b.34.04.01.01.01.0e.04.02.01.02.01.04.02"), TsyCodec::JFIF, false},
        {mxf::codingAvcIntra(0x31, 0x09), TsyCodec::AVCIntra, false},
        {mxf::codingDv(0x06), TsyCodec::DV, true},
        {mxf::codingD10(0x05), TsyCodec::MpegIMX, false},
        {mxf::codingProRes(0x03), std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::optional<OPAtomInsertCoding> coding = findOPAtomInsertCoding(c.label);
        // Must stop the test on a mismatch: the block below reads the expected codec whenever a
        // coding was found, and that is only valid if both are present.
        ASSERT_EQ(coding.has_value(), c.codec.has_value());
        if (coding) {
            EXPECT_EQ(coding->codec, *c.codec);
            EXPECT_EQ(coding->alternateKey.has_value(), c.alternate);
        }
    }
}
