// The OP-Atom writer through the writer interface: clips of DNxHD pictures from our encoder and
// four sound channels that FFmpeg and MediaInfo read, the clip folder or not, the file list,
// the clip description of the settings and the first frame, and first frames it refuses.

#include "InsertFixtures.h"
#include "opatom/OPAtomClipFixture.h"

#include "../support/TempFolder.h"

#include "utils/AudioCadence.h"
#include "writers/MediaFileWriterFactory.h"
#include "writers/insert/TessarayOPAtomInsertWriter.h"
#include "writers/opatom/OPAtomClipDescription.h"
#include "writers/opatom/TessarayOPAtomWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The number of channels the settings ask to record. The sound buffer may carry more, as the test
// with eight channels does.
constexpr uint32_t kClipChannels = 4;
constexpr TessarayQuality kDnx720pQuality = 1008; // compression ID 1252 at 720p 59.94

TessarayEncoderParams dnx720Params(bool clipFolder)
{
    TessarayEncoderParams params;
    params.resolution = TsyResolution::HD720p;
    params.frameRate = TsyRate::Fps59_94;
    params.codec = TsyCodec::DNxHD;
    params.quality = kDnx720pQuality;
    params.pixelFormat = TsyPixelFormat::YUV8;
    params.wrapper = TsyWrapper::AvidMXF;
    params.numAudioChannels = int32_t(kClipChannels);
    params.useMxfClipFolders = clipFolder;
    params.tapeName = "TAPE 7";
    return params;
}

// Interleaved noisy tones of `channels` channels, `width` bytes a sample, from sample `first` on.
Bytes interleavedTones(uint32_t channels, uint32_t samples, uint32_t first, uint32_t width)
{
    // noisyTone gives three bytes a sample for one channel, so the tones are made separately and
    // woven together below.
    std::vector<Bytes> tones;
    for (uint32_t c = 0; c < channels; ++c)
        tones.push_back(noisyTone(samples, int(c), first));
    Bytes pcm;
    for (uint32_t s = 0; s < samples; ++s) {
        // Takes the last `width` bytes of each 3-byte sample, which are its most significant ones.
        // With width 2, sample 5 gives bytes 16 and 17 of the tone and drops byte 15. The width
        // must not exceed 3, or the range would start before the sample.
        for (const Bytes& tone : tones)
            pcm.insert(pcm.end(), tone.begin() + ptrdiff_t(3 * s + 3 - width), tone.begin() + ptrdiff_t(3 * s + 3));
    }
    return pcm;
}

// What a recording should have left behind: the tests compare the list with the expected names and
// the samples with what the sound files decode to.
struct Recorded {
    std::vector<WriterFileEntry> files;
    // Per recorded channel, the samples written as the sound files store them.
    std::vector<Bytes> channels;
};

// Records `frames` frames of 720p DNxHD with sound of `bufferChannels` channels into `path`.
Recorded record(TessarayMediaFileWriter& writer, const std::string& path, const TessarayEncoderParams& params,
                uint32_t frames, uint32_t bufferChannels, uint32_t width)
{
    Recorded recorded;
    // Sized by the channels to be recorded, not by those in the buffer, so surplus buffer channels
    // are never collected.
    recorded.channels.resize(size_t(params.numAudioChannels));
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns nothing.
    EXPECT_TRUE(writer.open(path, params));
    DnxFrames pictures;
    EXPECT_TRUE(pictures.ready());
    uint32_t sample = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        Bytes coded = pictures.frame(int(f));
        const uint32_t samples = getAudioSamplesForFrame(f, params.frameRate, false);
        Bytes pcm = interleavedTones(bufferChannels, samples, sample, width);
        for (size_t c = 0; c < recorded.channels.size(); ++c) {
            const Bytes channel = channelsOf(pcm, bufferChannels, width, uint32_t(c), 1);
            recorded.channels[c].insert(recorded.channels[c].end(), channel.begin(), channel.end());
        }
        int32_t bytes = 0;
        // The frame field returns to 0 after 29 while the seconds stay at 0. The tests look only
        // at the clip's start, which is the 01:00:00:00 of frame 0.
        const TessarayTimecode timecode(1, 0, 0, int32_t(f % 30), false, 30);
        EXPECT_TRUE(writer.writeFrame(f, pictureBuffer(coded), soundBuffer(pcm, bufferChannels, width), timecode, bytes))
            << "frame " << f;
        // The reported size counts only the recorded channels. With four of eight channels at 16
        // bits, a frame of 800 samples adds 800 * 2 * 4 = 6400 bytes to the picture, not 12800.
        EXPECT_EQ(size_t(bytes), coded.size() + size_t{samples} * width * recorded.channels.size());
        sample += samples;
    }
    // The list is asked for after the first frame and before close, since the files are made only
    // when a first frame has been accepted.
    writer.getFileList(recorded.files);
    writer.close();
    return recorded;
}

// The folder must end in a slash, as names are appended to it directly. The tests rely on the
// order: the AAF is entry 0, the folder 1, the video 2, and sound channel c, from 0, is entry 3 +
// c. The "_A0" prefix gives two-digit numbers only up to nine channels.
std::vector<WriterFileEntry> clipFiles(const std::string& folder, const std::string& name, uint32_t channels)
{
    std::vector<WriterFileEntry> files{{folder + name + ".aaf", TsyMediaFileType::OPAtomAAF},
                                       {folder, TsyMediaFileType::OPAtomFolder},
                                       {folder + name + "_V01.mxf", TsyMediaFileType::OPAtomVideo}};
    for (uint32_t c = 1; c <= channels; ++c)
        files.push_back({folder + name + "_A0" + std::to_string(c) + ".mxf", TsyMediaFileType::OPAtomAudio});
    return files;
}

std::string mediaInfo(const std::string& path, const std::string& inform)
{
    // Both arguments are quoted because the templates contain semicolons and bars, which the shell
    // would otherwise act on.
    return runTool("mediainfo --Inform=" + shellQuote(inform) + " " + shellQuote(path));
}

} // namespace

// Records through the factory as an application would, then has other programs read the result, so
// that an error shared by our own writer and reader cannot hide. At the end the insert writer
// opens the same clip.
TEST(OPAtomWriter, HundredFramesWithFourChannelsGoIntoTheClipsOwnFolderAndOutsideToolsReadThem)
{
    TempFolder folder;
    const auto writer = createMediaFileWriter(TsyWrapper::AvidMXF, TsyCodec::DNxHD, false, false);
    ASSERT_NE(dynamic_cast<TessarayOPAtomWriter*>(writer.get()), nullptr);
    constexpr uint32_t kFrames = 100;
    const Recorded recorded = record(*writer, folder / "Take1", dnx720Params(true), kFrames, kClipChannels, 3);
    const std::string clip = folder / "Take1/";
    ASSERT_EQ(recorded.files, clipFiles(clip, "Take1", kClipChannels));

    const std::string video = recorded.files[2].path;
    EXPECT_EQ(probe(video, "stream=codec_name,width,height,nb_read_frames"),
              "codec_name=dnxhd\nwidth=1280\nheight=720\nnb_read_frames=100\n");
    EXPECT_EQ(decodeErrors(video), "");
    // Entry 0 is the AAF, for which MediaInfo is expected to report MXF just as for the video.
    for (const std::string& path : {video, recorded.files[0].path})
        EXPECT_EQ(mediaInfo(path, "General;%Format%"), "MXF\n") << path;
    EXPECT_EQ(mediaInfo(video, "General;%Format_Profile%"), "OP-Atom\n");
    for (uint32_t c = 0; c < kClipChannels; ++c) {
        const std::string sound = recorded.files[3 + c].path;
        EXPECT_EQ(probe(sound, "stream=codec_name,sample_rate,channels"),
                  "codec_name=pcm_s24le\nsample_rate=48000\nchannels=1\n")
            << sound;
        EXPECT_EQ(decodeErrors(sound), "") << sound;
        // The input already has 24 bits, so the decoded samples must match it bit for bit over all
        // hundred frames.
        EXPECT_EQ(soundMd5(sound), md5(recorded.channels[c])) << sound;
        EXPECT_EQ(mediaInfo(sound, "Audio;%Format%|%BitDepth%|%SamplingRate%"), "PCM|24|48000\n") << sound;
    }

    // The clip takes inserts as it was written.
    TessarayOPAtomInsertWriter insert;
    // Given the clip's own folder, the insert writer has to find the AAF in it by itself. The
    // start it reads back must be the timecode passed with the first frame.
    EXPECT_TRUE(insert.open(folder / "Take1", dnx720Params(true)));
    EXPECT_EQ(insert.clip().frameLimit, kFrames);
    const TessarayTimecode& start = insert.clip().startTimecode;
    EXPECT_EQ(std::vector<int32_t>({start.hours, start.minutes, start.seconds, start.frames}),
              std::vector<int32_t>({1, 0, 0, 0}));
}

// The buffer's eight channels decide how many sound tracks are made, the setting of four decides
// how many get samples from it. Three frames are enough to check both.
TEST(OPAtomWriter, WithoutClipFolderTheFilesGoBesideAndTheFirstFrameFixesEightTracksOfWhichFourAreRecorded)
{
    TempFolder folder;
    TessarayOPAtomWriter writer(false);
    const Recorded recorded = record(writer, folder / "Take1", dnx720Params(false), 3, 8, 2);
    ASSERT_EQ(recorded.files, clipFiles(folder.path() + "/", "Take1", 8));
    EXPECT_FALSE(fs::exists(folder / "Take1"));
    for (uint32_t c = 0; c < 8; ++c) {
        const std::string sound = recorded.files[3 + c].path;
        // Only the first four files have samples to compare with; for the other four it is enough
        // that they exist.
        if (c < kClipChannels) {
            // 16-bit sound tracks of the recorded channels.
            EXPECT_EQ(soundMd5(sound), md5(recorded.channels[c])) << sound;
        } else {
            EXPECT_TRUE(fs::exists(sound)) << sound;
        }
    }
}

// Opening succeeds in each case because the sound format is known only with the first frame. That
// frame must then fail before the clip folder or a track file is made.
TEST(OPAtomWriter, FirstFramesWhoseSoundCannotCarryTheRecordingAreRefusedBeforeAnyFile)
{
    struct Case {
        const char* name;
        uint32_t bufferChannels;
        uint32_t width;
        bool withVideo;
    };
    const Case cases[] = {
        {"fewer channels than recorded", 2, 3, true},
        {"one-byte samples", kClipChannels, 1, true},
        {"five-byte samples", kClipChannels, 5, true},
        {"no picture buffer", kClipChannels, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TessarayOPAtomWriter writer(false);
        // Neither "clip" nor "Take1" exists yet, so a single check for "clip" at the end reveals
        // anything the writer made on the way down.
        ASSERT_TRUE(writer.open(folder / "clip/Take1", dnx720Params(true)));
        Bytes picture(4096, 0x10);
        Bytes pcm(size_t{1602} * c.bufferChannels * c.width, 0x20);
        int32_t bytes = 0;
        EXPECT_FALSE(writer.writeFrame(0, c.withVideo ? pictureBuffer(picture) : nullptr,
                                       soundBuffer(pcm, c.bufferChannels, c.width), {}, bytes));
        // The made-up entry shows that the list is left alone: clearing it would give size 0,
        // adding files a size above 1.
        std::vector<WriterFileEntry> files{{"untouched", 0}};
        writer.getFileList(files);
        EXPECT_EQ(files.size(), 1u);
        writer.close();
        EXPECT_FALSE(fs::exists(folder / "clip"));
    }
}

TEST(OPAtomClipDescription, EditRateRasterAndStartTimecodeFollowTheSettings)
{
    struct Case {
        const char* name;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayCodec codec;
        TessarayQuality quality;
        bool fullRate;
        mxf::Rational editRate;
        // For interlaced pictures this is the height of one field: 540 of 1080 lines, 243 of 486,
        // 288 of 576.
        int32_t width, storedHeight;
        bool interlaced;
        int32_t startFrames; // of a start timecode with 40 frames
        bool mayLackPicture;
    };
    // The three JFIF rows at 720p 59.94 belong together. Quality 201 is recorded at half the rate,
    // so the start frame 40 becomes 20; setting the full rate or choosing quality 204 keeps
    // 60000/1001 and 40. Of these three, only the full-rate row may not lack a picture.
    const Case cases[] = {
        {"1080i 29.97", TsyResolution::HD1080i, TsyRate::Fps29_97, TsyCodec::DNxHD, 1003, false, {30000, 1001}, 1920, 540, true, 40, false},
        {"1080i 50", TsyResolution::HD1080i, TsyRate::Fps50, TsyCodec::DNxHD, 1003, false, {25000, 1000}, 1920, 540, true, 40, false},
        {"1080p 59.94", TsyResolution::HD1080p, TsyRate::Fps59_94, TsyCodec::DNxHD, 1003, false, {60000, 1001}, 1920, 1080, false, 40, true},
        {"JFIF 720p 59.94", TsyResolution::HD720p, TsyRate::Fps59_94, TsyCodec::JFIF, 201, false, {30000, 1001}, 1280, 720, false, 20, true},
        {"JFIF 720p 59.94 full rate", TsyResolution::HD720p, TsyRate::Fps59_94, TsyCodec::JFIF, 201, true, {60000, 1001}, 1280, 720, false, 40, false},
        {"JFIF 14:1 720p 59.94", TsyResolution::HD720p, TsyRate::Fps59_94, TsyCodec::JFIF, 204, false, {60000, 1001}, 1280, 720, false, 40, true},
        {"NTSC 29.97", TsyResolution::NTSC, TsyRate::Fps29_97, TsyCodec::JFIF, 201, false, {30000, 1001}, 720, 243, true, 40, false},
        // IMX of HD pictures is recorded at standard definition.
        {"IMX 1080i 25", TsyResolution::HD1080i, TsyRate::Fps50, TsyCodec::MpegIMX, 1500, false, {25000, 1000}, 720, 288, true, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessarayEncoderParams params;
        params.resolution = c.resolution;
        params.frameRate = c.rate;
        params.codec = c.codec;
        params.quality = c.quality;
        params.pixelFormat = TsyPixelFormat::YUV10;
        params.useHighFPS = c.fullRate;
        params.tapeName = "T1";
        // 800 samples of two channels with four bytes each. The channel count of the settings is
        // not set here, so the two tracks expected below come from this buffer.
        Bytes pcm(size_t{800} * 2 * 4);
        const auto audio = soundBuffer(pcm, 2, 4);
        const TessarayTimecode start(10, 0, 0, 40, false, 60);
        // The last argument is what the check of editWhileCapture below sees as 1.
        const std::optional<TessarayWriterFileSet> clip = describeOPAtomClip(params, audio.get(), &start, "Take1", true);
        // Has to be fatal, as the checks below read through the optional.
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->editRate, c.editRate);
        EXPECT_EQ(clip->storedWidth, c.width);
        EXPECT_EQ(clip->storedHeight, c.storedHeight);
        EXPECT_EQ(clip->interlaced != 0, c.interlaced);
        EXPECT_EQ(clip->startTimecode.hours, 10);
        EXPECT_EQ(clip->startTimecode.frames, c.startFrames);
        EXPECT_EQ(mayLackPicture(params), c.mayLackPicture);
        EXPECT_EQ(clip->componentDepth, 10);
        EXPECT_EQ(clip->audioEssenceType, 105);
        EXPECT_EQ(clip->audioTrackCount, 2);
        // 32-bit sound is stored in 24-bit tracks.
        EXPECT_EQ(clip->audioBytesPerSample, 3);
        EXPECT_EQ(clip->clipName, "Take1");
        EXPECT_EQ(clip->tapeName, "T1");
        EXPECT_EQ(clip->editWhileCapture, 1);
    }
}
