// The AVI reader on takes of the system's own AVI writer: the codes it reports, every picture as
// it was written, the sound as FFmpeg reads it from the same file, and the frame positions
// ffprobe finds.

#include "AviTestFiles.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "readers/avi_reader/AviReader.h"
#include "readers/MediaReaderFactory.h"
#include "readers/TessarayAviReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Records takes into a temporary folder with recordAviTake, reopens them through the reader and
// compares the result with what was recorded and with what the FFmpeg tools find in the same file.
// The parameterized test runs each TakeCase row through that round trip: settings first, then each
// frame's picture, timecode and sound, then the joined sound and the chunk positions. Three single
// tests cover a take cut off while being written, a reader used after closing, and opening through
// the factory. Each test has its own folder and reader, and buffers obtained from readFrame are
// handed back before the next frame is read.
struct TakeCase {
    const char* name;
    TakeSpec spec;
    // What the reader reports.
    TessarayCodec codec;
    TessarayResolution_t resolution;
    // For interlaced rows this is the field rate, twice the rate in `spec`: a PAL take written at
    // 25 is reported as Fps50. The progressive 720p row keeps its written rate.
    TessarayFramerate_t rate;
    bool interlaced;
    // Frames per second that the timecode counts in, which need not match either rate: the 59.94
    // row counts in 30.
    int32_t timecodeBase;
};

// Picture size of a v210 PAL frame, for a segment limit of about two frames.
constexpr uint64_t kPalV210Frame = 720 * 576 * 8 / 3;

// "size,offset" of every picture packet, as ffprobe prints them.
std::string probedPackets(const std::string& path)
{
    // ffprobe prints fields in its own order, size before pos, whatever order they are requested
    // in, and p=0 drops the section name from each line.
    return runTool("ffprobe -v error -select_streams v -show_entries packet=pos,size -of csv=p=0 " +
                   shellQuote(path));
}

// Writes the reader's own index in the layout of probedPackets, so one string comparison covers
// the count, order, size and offset of the entries.
std::string indexedPackets(const std::string& path)
{
    AviReader avi;
    // ASSERT_TRUE cannot stand here, since it returns no value from a function that must return a
    // string.
    EXPECT_TRUE(avi.open(path));
    std::ostringstream text;
    for (const AviVideoIndexEntry& entry : avi.videoIndex())
        text << entry.size << ',' << entry.offset << '\n';
    return text.str();
}

// Raw s24le carries no header, so these bytes compare directly with the sound joined from the
// reader's buffers.
Bytes ffmpegSound(const std::string& path)
{
    const std::string pcm = runTool("ffmpeg -v error -i " + shellQuote(path) + " -map 0:a -f s24le -");
    return Bytes(pcm.begin(), pcm.end());
}

class AviRecordedTake : public testing::TestWithParam<TakeCase> {};

TEST_P(AviRecordedTake, ReadsBackAsWrittenWithTheCodesOfItsSettings)
{
    const TakeCase& row = GetParam();
    TempFolder folder;
    const std::string path = folder / "take.avi";
    const RecordedTake take = recordAviTake(path, row.spec);

    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(path));
    int32_t codec = -2, quality = 0;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, row.codec);
    EXPECT_EQ(quality, -1);
    TessarayResolution_t resolution = -2;
    TessarayFramerate_t rate = -2;
    TessarayPixelFormat_t pixelFormat = -2;
    // Starts as the opposite of the expected value, so a getter that returns true without writing
    // it fails the check below.
    bool interlaced = !row.interlaced;
    EXPECT_TRUE(reader.getVideoFormat(resolution, rate, pixelFormat, interlaced));
    EXPECT_EQ(resolution, row.resolution);
    EXPECT_EQ(rate, row.rate);
    EXPECT_EQ(pixelFormat, row.spec.pixelFormat);
    EXPECT_EQ(interlaced, row.interlaced);
    EXPECT_EQ(reader.getWrappingFormat(), TsyWrapper::AVI);
    EXPECT_EQ(reader.getNumVideoChannels(), 1);
    EXPECT_EQ(reader.getNumAudioChannels(), int32_t(row.spec.channels));
    // Must stop the test on a mismatch, because the loop uses the same count to index
    // take.pictures.
    ASSERT_EQ(reader.getNumFrames(), row.spec.frames);

    Bytes sound;
    for (uint32_t n = 0; n < row.spec.frames; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        TessarayTimecode timecode;
        ASSERT_TRUE(reader.readFrame(n, &video, &audio, &timecode, false, false));
        EXPECT_TRUE(Bytes(video->data(), video->data() + video->size()) == take.pictures[n]);
        EXPECT_EQ(timecode.toFrames(row.timecodeBase), n);
        ASSERT_NE(audio, nullptr);
        // Takes the written frame rate, not the reported one: at 25 a frame holds 1920 samples,
        // while the field rate of 50 would give half. The frame number matters because 29.97 does
        // not divide evenly into samples (1602 for frame 0, 1601 for frame 1).
        EXPECT_EQ(audio->sampleCount(), getAudioSamplesForFrame(n, row.spec.rate, false));
        // Copied before the release below, after which the buffer is no longer ours to read.
        sound.insert(sound.end(), audio->data(), audio->data() + audio->size());
        EXPECT_TRUE(reader.releaseVideoFrame(video));
        EXPECT_TRUE(reader.releaseAudioFrame(audio));
    }
    // The joined sound shows that consecutive frames neither skip nor repeat samples, which the
    // counts per frame alone would not.
    EXPECT_TRUE(sound == take.sound);
    EXPECT_TRUE(sound == ffmpegSound(path));
    EXPECT_EQ(indexedPackets(path), probedPackets(path));
}

// V210AcrossRiffSegments sets a limit of 2 * 1105920 + 100000 = 2311840 bytes: two pictures fit
// and a third would pass it, so seven frames spread over several segments.
INSTANTIATE_TEST_SUITE_P(
    Rows, AviRecordedTake,
    testing::Values(
        TakeCase{"UyvyNtsc", {TsyCodec::Uncompressed, TsyPixelFormat::YUV8, TsyResolution::NTSC, TsyRate::Fps29_97, 6},
                 TsyCodec::Uncompressed, TsyResolution::NTSC, TsyRate::Fps59_94, true, 30},
        TakeCase{"V210Pal", {TsyCodec::Uncompressed, TsyPixelFormat::YUV10, TsyResolution::PAL, TsyRate::Fps25, 4},
                 TsyCodec::Uncompressed, TsyResolution::PAL, TsyRate::Fps50, true, 25},
        TakeCase{"R210At720p5994",
                 {TsyCodec::Uncompressed, TsyPixelFormat::RGB10, TsyResolution::HD720p, TsyRate::Fps59_94, 4},
                 TsyCodec::Uncompressed, TsyResolution::HD720p, TsyRate::Fps59_94, false, 30},
        TakeCase{"V210AcrossRiffSegments",
                 {TsyCodec::Uncompressed, TsyPixelFormat::YUV10, TsyResolution::PAL, TsyRate::Fps25, 7,
                  2 * kPalV210Frame + 100000},
                 TsyCodec::Uncompressed, TsyResolution::PAL, TsyRate::Fps50, true, 25},
        TakeCase{"CineFormV210Pal", {TsyCodec::CineForm, TsyPixelFormat::YUV10, TsyResolution::PAL, TsyRate::Fps25, 3},
                 TsyCodec::CineForm, TsyResolution::PAL, TsyRate::Fps50, true, 25},
        TakeCase{"CineFormR210Pal", {TsyCodec::CineForm, TsyPixelFormat::RGB10, TsyResolution::PAL, TsyRate::Fps25, 3},
                 TsyCodec::CineForm, TsyResolution::PAL, TsyRate::Fps50, true, 25}),
    [](const testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

TEST(AviRecordedTake, ATakeAbandonedWithTheWriterOpenKeepsEveryFrameItsIndexesReached)
{
    TempFolder folder;
    const std::string path = folder / "cut.avi";
    // Forty frames lie between the refresh at 25 and the next one due at 50, so the last 15 are
    // not in the indexes.
    TakeSpec spec{TsyCodec::Uncompressed, TsyPixelFormat::YUV8, TsyResolution::PAL, TsyRate::Fps25, 40};
    spec.abandon = true;
    // The recording runs in a child process that must exit with code 0; the parent keeps the
    // folder and finds the file there as the child left it.
    EXPECT_EXIT(recordAviTake(path, spec), testing::ExitedWithCode(0), "");
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(path));
    // The writer refreshes the file's indexes every 25 frames.
    ASSERT_EQ(reader.getNumFrames(), AviRiffWriter::kRefreshInterval);
    for (uint32_t n = 0; n < reader.getNumFrames(); ++n) {
        TessarayFrameBuffer* video = nullptr;
        TessarayAudioFrameBuffer* audio = nullptr;
        ASSERT_TRUE(reader.readFrame(n, &video, &audio, nullptr, false, false));
        // The child's RecordedTake is gone with its process, so the expected picture is generated
        // again from the same settings and frame number.
        EXPECT_TRUE(Bytes(video->data(), video->data() + video->size())
                    == movingNoisyPicture(spec.resolution, spec.pixelFormat, n))
            << "frame " << n;
        EXPECT_NE(audio, nullptr);
        reader.releaseVideoFrame(video);
        reader.releaseAudioFrame(audio);
    }
}

TEST(AviRecordedTake, AClosedReaderAnswersThatItIsNotOpenAndOpensAgain)
{
    TempFolder folder;
    const std::string path = folder / "take.avi";
    recordAviTake(path, {TsyCodec::Uncompressed, TsyPixelFormat::YUV8, TsyResolution::PAL, TsyRate::Fps25, 2});
    TessarayAviReader reader;
    ASSERT_TRUE(reader.open(path));
    reader.close();
    int32_t codec = 0, quality = 0;
    EXPECT_FALSE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(reader.getNumFrames(), 0u);
    TessarayFrameBuffer* video = nullptr;
    EXPECT_FALSE(reader.readFrame(0, &video, nullptr, nullptr, false, false));
    EXPECT_FALSE(reader.releaseVideoFrame(nullptr));
    EXPECT_FALSE(reader.releaseAudioFrame(nullptr));
    // The same object opens again, so close must leave nothing behind that hinders a second open.
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getNumFrames(), 2u);
}

TEST(AviRecordedTake, TheFactoryOpensATakeByItsExtensionWithTheAviCode)
{
    TempFolder folder;
    // The upper-case extension checks that the factory's match ignores case.
    const std::string path = folder / "take.AVI";
    recordAviTake(path, {TsyCodec::Uncompressed, TsyPixelFormat::YUV8, TsyResolution::PAL, TsyRate::Fps25, 2});
    const MediaReaderFactory& factory = MediaReaderFactory::instance();
    const ReaderMatch match = factory.findAppropriateReader(path);
    ASSERT_TRUE(match.reader);
    EXPECT_EQ(match.formatCode, TsyWrapper::AVI);
    EXPECT_EQ(match.reader->getNumFrames(), 2u);
    EXPECT_FALSE(factory.findAppropriateReader(path, TsyWrapper::MOV).reader) << "a hint of another wrapper";
}

} // namespace
