// DPX folders described by "DPX.XML": ffmpeg's frames read back as ffmpeg decodes them, the
// sound of "audio.mov" as ffmpeg decodes it in and out of order, the description's facts turned
// into media codes, and folders the reader refuses or reads without sound.

#include "assetprobe/readers/TessarayLibDPXReader.h"

#include "../support/ByteOrder.h"
#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "ReadBack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {


// Builds DPX folders with ffmpeg and a generated "DPX.XML", opens them with the reader and checks
// facts, pixels, timecodes and samples against expected codes and ffmpeg's own output. The fixture
// owns one temporary folder per test; makeFrames and writeDescription both write into it, so what
// a case needs must be on disk before open is called. The text made here takes rate, standard,
// drop flag, duration and timecode from the caller, while the stored size stays 1280x720 whatever
// frames are written.
std::string description(const std::string& fps, const std::string& standard, const std::string& drop,
                        const std::string& duration = "3", const std::string& timecode = "01:00:00:00")
{
    return "<?xml version=\"1.0\"?>\n<clip>\n  <Duration>" + duration + "</Duration>\n  <dropFrame>" + drop +
           "</dropFrame>\n  <framesPerSecond>" + fps + "</framesPerSecond>\n  <storedWidth>1280</storedWidth>\n"
           "  <storedHeight>720</storedHeight>\n  <signalStandard>" + standard + "</signalStandard>\n"
           "  <timecode>" + timecode + "</timecode>\n  <compressionType>DPX 10-bit</compressionType>\n</clip>\n";
}

class LibDpxReader : public ::testing::Test {
protected:
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // closed before a reader opens it. A second call truncates the file and replaces the earlier
    // description.
    void writeDescription(const std::string& text) { std::ofstream(clip / "DPX.XML") << text; }
    // ffmpeg numbers the sequence from 1, so three frames become 00000001.dpx to 00000003.dpx, and
    // -y overwrites files left by an earlier call. The added noise changes from frame to frame, so
    // a picture returned for the wrong index cannot match. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void makeFrames(int count, const std::string& size, const std::string& pixelFormat = "gbrp10le")
    {
        ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'testsrc2=size=" + size + ":rate=25,noise=alls=20:allf=t' "
                                       "-frames:v " + std::to_string(count) + " -c:v dpx -pix_fmt " + pixelFormat +
                                       " " + shellQuote(clip / "%08d.dpx")),
                  0);
    }
    TempFolder clip;
};

} // namespace

TEST_F(LibDpxReader, FramesAndSoundMatchFfmpegsDecoding)
{
    makeFrames(3, "1280x720");
    writeDescription(description("25", "SS_296M_P", "kAVXFalse"));
    // 0.12 seconds at 48000 Hz is 5760 samples, exactly three frames of 1920 at 25 frames a
    // second.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i anoisesrc=r=48000:seed=7 -t 0.12 -ac 2 -c:a pcm_s16le " +
                         shellQuote(clip / "audio.mov")),
              0);
    TessarayLibDPXReader reader;
    LogCapture log;
    ASSERT_TRUE(reader.open(clip.path()));
    const std::string opened = log.text();
    EXPECT_NE(opened.find("File is a MP4 container, 1 titles"), std::string::npos) << opened;
    EXPECT_NE(opened.find("QuickTime PCM audio"), std::string::npos) << opened;
    EXPECT_EQ(reader.getNumFrames(), 3u);
    // The starting values differ from the expected ones, here and for the video format below, so
    // an output the reader leaves unwritten fails its check.
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, 11);
    EXPECT_EQ(quality, 2000);
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t rate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    bool interlaced = true;
    EXPECT_TRUE(reader.getVideoFormat(resolution, rate, pixelFormat, interlaced));
    EXPECT_EQ(resolution, 3);
    EXPECT_EQ(rate, 2);
    EXPECT_EQ(pixelFormat, 3);
    EXPECT_FALSE(interlaced);
    EXPECT_EQ(reader.getWrappingFormat(), 8);
    EXPECT_EQ(reader.getNumAudioChannels(), 2);
    EXPECT_FALSE(reader.isDropFrame());

    const std::string planes = ffmpegDecode(clip / "%08d.dpx", "0:v", "-f rawvideo -pix_fmt gbrp10le");
    const size_t pixels = 1280 * 720;
    // Each pixel takes three 16-bit words, one per plane, hence 6 bytes per pixel and 5529600
    // bytes per frame.
    ASSERT_EQ(planes.size(), 3 * pixels * 6);
    const std::string sound = ffmpegDecode(clip / "audio.mov", "0:a", "-f s16le");
    ReadBack frame;
    // The first three reads run in order; the last three jump back to the start, to the end and
    // back by one.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 1u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        ASSERT_EQ(frame.picture.size(), pixels * 4);
        // Planes G, B, R of little-endian 16-bit words into 'r210': big-endian R << 20 | G << 10 | B.
        const auto* g = reinterpret_cast<const uint16_t*>(planes.data() + i * pixels * 6);
        // The pointers step in 16-bit words, so adding the pixel count moves exactly one plane on.
        const uint16_t *b = g + pixels, *r = b + pixels;
        size_t mismatches = 0;
        // With R 1023, G 0 and B 1 the expected word is 0x3FF00001; the top two bits stay zero.
        // Counting differences gives one failure per frame instead of one per pixel.
        for (size_t at = 0; at < pixels; ++at)
            mismatches += be32(&frame.picture[at * 4]) != (uint32_t(r[at]) << 20 | uint32_t(g[at]) << 10 | b[at]);
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(frame.timecode, "01:00:00:0" + std::to_string(i));
        ASSERT_EQ(frame.audioChannels, 2u);
        ASSERT_EQ(frame.audioSamples, 1920u);
        // A frame of sound is 1920 samples of two 16-bit channels, 7680 bytes, so frame 2 starts
        // at byte 15360.
        EXPECT_TRUE(sameBytes(frame.audio, sound, i * 1920 * 4));
    }
    // Indices start at zero, so 3 is the first one past the end.
    EXPECT_FALSE(readBack(reader, 3, frame));
    // Index 1 lives in file 2. It was read successfully before, so this read fails only if the
    // reader goes back to the disk rather than serving an old picture.
    std::filesystem::remove(clip / "00000002.dpx");
    EXPECT_FALSE(readBack(reader, 1, frame));
}

TEST_F(LibDpxReader, DescriptionGivesRateResolutionAndDropFrame)
{
    // One small frame is enough for open, although the description announces three frames of
    // 1280x720.
    makeFrames(1, "64x32");
    struct Case {
        const char* fps;
        const char* standard;
        const char* drop;
        TessarayFramerate_t rate;
        TessarayResolution_t resolution;
        bool dropFrame;
        const char* start;
    };
    // The resolution code follows the signal standard, since the stored size is the same in every
    // case. SS_274M_I selects the field rate: 29.97 gives code 6 instead of 3, and 25 gives 5.
    // Drop frame needs more than the flag: kAVXTrue counts at 29.97 but not at 25.
    for (const Case c : {Case{"29.97", "SS_274M_I", "kAVXTrue", 6, 4, true, "01:00:00;00"},
                         Case{"29.97", "SS_274M_P", "kAVXTrue", 3, 5, true, "01:00:00;00"},
                         Case{"29.97", "SS_274M_P", "kAVXFalse", 3, 5, false, "01:00:00:00"},
                         Case{"25", "SS_274M_I", "kAVXTrue", 5, 4, false, "01:00:00:00"},
                         Case{"23.976", "SS_274M_P", "yes", 0, 5, false, "01:00:00:00"}}) {
        SCOPED_TRACE(std::string(c.fps) + " " + c.standard + " " + c.drop);
        writeDescription(description(c.fps, c.standard, c.drop, "3", "01:00:00:00"));
        TessarayLibDPXReader reader;
        ASSERT_TRUE(reader.open(clip.path()));
        EXPECT_EQ(reader.getFrameRate(), c.rate);
        EXPECT_EQ(reader.getResolution(), c.resolution);
        // This holds for the SS_274M_I cases too, even though their rate code is the field rate.
        EXPECT_FALSE(reader.isInterlaced());
        EXPECT_EQ(reader.isDropFrame(), c.dropFrame);
        bool drop = !c.dropFrame;
        TessarayTimecode start;
        EXPECT_TRUE(reader.getStartTimecode(drop, start));
        EXPECT_EQ(drop, c.dropFrame);
        // The description is written with colons throughout; the semicolon before the frames comes
        // from the reader's drop-frame decision.
        EXPECT_EQ(start.toString(), c.start);
        // No "audio.mov": no sound.
        EXPECT_EQ(reader.getNumAudioChannels(), 0);
    }
}

TEST_F(LibDpxReader, FrameFilesAreNumberedFromOneInAtLeastEightDigits)
{
    // The number is the index plus one, padded to eight digits. Index 99999999 needs nine digits
    // and is not cut short.
    EXPECT_EQ(TessarayLibDPXReader::frameFileName(0), "00000001.dpx");
    EXPECT_EQ(TessarayLibDPXReader::frameFileName(41), "00000042.dpx");
    EXPECT_EQ(TessarayLibDPXReader::frameFileName(99999999), "100000000.dpx");
}

TEST_F(LibDpxReader, AMovieWithoutSoundFirstGivesNoChannels)
{
    makeFrames(2, "1280x720");
    writeDescription(description("25", "SS_296M_P", "kAVXFalse", "2"));
    // The maps put the MPEG-4 picture at stream 0 and the sound at stream 1, so the movie does
    // contain sound, only not first.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=64x32:rate=25 -f lavfi -i anoisesrc=r=48000 -t 0.08 "
                                   "-map 0:v -map 1:a -c:v mpeg4 -c:a pcm_s16le " + shellQuote(clip / "audio.mov")),
              0);
    TessarayLibDPXReader reader;
    LogCapture log;
    ASSERT_TRUE(reader.open(clip.path()));
    EXPECT_NE(log.text().find("is not audio"), std::string::npos);
    EXPECT_EQ(reader.getNumAudioChannels(), 0);
    TessarayFrameBuffer* video = nullptr;
    TessarayAudioFrameBuffer* audio = nullptr;
    // The timecode pointer is null here, so a caller that does not want the timecode can leave it
    // out.
    ASSERT_TRUE(reader.readFrame(1, &video, &audio, nullptr, false, false));
    EXPECT_EQ(audio, nullptr);
    reader.releaseVideoFrame(video);
}

TEST_F(LibDpxReader, RefusesFoldersItCannotDescribe)
{
    // The same reader takes all the refused opens, so a failed one must not help a later one
    // succeed.
    TessarayLibDPXReader reader;
    makeFrames(1, "64x32");
    EXPECT_FALSE(reader.open(clip.path())); // no description
    writeDescription("");
    EXPECT_FALSE(reader.open(clip.path()));
    EXPECT_FALSE(reader.open(clip / "00000001.dpx")); // not a folder
    // The texts fail on a duration of zero, a standard without a code and a rate of 26; all three
    // end in the same log message.
    for (const std::string& text : {description("25", "SS_296M_P", "kAVXFalse", "0"),
                                    description("25", "SS_625", "kAVXFalse"), description("26", "SS_296M_P", "x")}) {
        SCOPED_TRACE(text);
        writeDescription(text);
        LogCapture log;
        EXPECT_FALSE(reader.open(clip.path()));
        EXPECT_NE(log.text().find("DPX.XML gives no frame count"), std::string::npos);
    }
    // A 12-bit first frame is not the 10-bit RGB the reader hands out.
    writeDescription(description("25", "SS_296M_P", "kAVXFalse"));
    // This overwrites 00000001.dpx beside a description that is now valid, leaving the pixel
    // format as the reason for refusal.
    makeFrames(1, "64x32", "gbrp12be");
    EXPECT_FALSE(reader.open(clip.path()));
    EXPECT_EQ(reader.getNumFrames(), 0u);
    EXPECT_EQ(reader.getNumVideoChannels(), 0);
}
