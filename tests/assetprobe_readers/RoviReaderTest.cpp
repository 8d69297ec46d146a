// The helper's container reader on files ffmpeg makes: XDCAM-like MPEG-2 4:2:2 MXF with more
// PCM tracks than the reader takes, H.264 in MXF and in MP4 (1440 wide, delivered 1920 wide);
// its pictures against ffmpeg's own decoding, its facts against ffprobe's, and what it does with
// damaged and unsuitable files.

#include "assetprobe/readers/TessarayRoviReader.h"
#include "utils/AudioCadence.h"

#include "../support/LogCapture.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "ReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {


// Has ffmpeg make small clips, opens them with the reader and holds its facts, pictures and sound
// against expected codes and ffmpeg's decoding. Facts and expectFacts cover what is known after
// open; readBack then fetches frames in and out of order. Pictures at their stored size are
// compared byte for byte with sameBytes, scaled ones by psnr. The string built here is one ffmpeg
// input with a trailing space, so several can be chained, and each seed gives a different sound
// that tells tracks apart.
std::string noise(int seed)
{
    return "-f lavfi -i anoisesrc=r=48000:a=0.5:seed=" + std::to_string(seed) + " ";
}

// Callers fill this by position: {5, 6, 1139, 4, 5, true, 5, 8, 3, "10:00:00:00"} means five
// frames, codec 6, quality 1139, resolution 4, rate 5, interlaced, wrapper 5 and eight channels of
// three bytes. Many neighbours are integers, so swapping or inserting fields can still compile and
// shift the expectations.
struct Facts {
    uint32_t frames;
    TessarayCodec codec;
    int32_t quality;
    TessarayResolution_t resolution;
    // For interlaced clips this is the field rate: 25 interlaced frames a second give 5, the same
    // code as 50 progressive ones.
    TessarayFramerate_t rate;
    bool interlaced;
    TessarayWrapper wrapper;
    int32_t channels;
    // The reader reports 2 here for clips without sound, so zero channels do not imply zero bytes.
    int32_t bytesPerSample;
    std::string start;
};

// Call this only after a successful open. Its checks are all EXPECTs, so one run lists every fact
// that differs.
void expectFacts(TessarayRoviReader& reader, const Facts& f)
{
    EXPECT_EQ(reader.getNumFrames(), f.frames);
    int32_t codec = -1, quality = -1;
    EXPECT_TRUE(reader.getCodecInfo(codec, quality));
    EXPECT_EQ(codec, f.codec);
    EXPECT_EQ(quality, f.quality);
    TessarayResolution_t resolution = -1;
    TessarayFramerate_t rate = -1;
    TessarayPixelFormat_t pixelFormat = -1;
    // Starting from the opposite value makes the check fail if the reader leaves the flag
    // unwritten.
    bool interlaced = !f.interlaced;
    EXPECT_TRUE(reader.getVideoFormat(resolution, rate, pixelFormat, interlaced));
    EXPECT_EQ(resolution, f.resolution);
    EXPECT_EQ(rate, f.rate);
    // Code 1 is expected for every clip, whatever its stored chroma format; the pictures are
    // accordingly compared with ffmpeg's uyvy422 output.
    EXPECT_EQ(pixelFormat, 1);
    EXPECT_EQ(interlaced, f.interlaced);
    EXPECT_EQ(reader.getWrappingFormat(), f.wrapper);
    EXPECT_EQ(reader.getNumAudioChannels(), f.channels);
    EXPECT_EQ(reader.getAudioBytesPerSample(), f.bytesPerSample);
    EXPECT_EQ(reader.getNumVideoChannels(), 1);
    // Non-drop timecode is expected throughout, also for the 29.97 clips.
    bool drop = true;
    TessarayTimecode start;
    EXPECT_TRUE(reader.getStartTimecode(drop, start));
    EXPECT_FALSE(drop);
    EXPECT_EQ(start.toString(), f.start);
}

class RoviReader : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so clips from different tests cannot meet.
    TempFolder dir;
};

} // namespace

TEST_F(RoviReader, XdcamMxfReadsFrameExactWithEightOfNineAudioTracks)
{
    const std::string clip = dir / "xdcam.mxf";
    std::string inputs, maps = "-map 0:v ";
    // Input 0 is the picture, so the sound inputs count from 1: track 0 uses seed 1 and is mapped
    // as "1:a".
    for (int track = 0; track < 9; ++track) {
        inputs += noise(track + 1);
        maps += "-map " + std::to_string(track + 1) + ":a ";
    }
    // 0.2 seconds at 25 frames a second is five frames. Groups of at most four frames with B
    // pictures are stored in a different order than shown, so a jump must start decoding at an
    // earlier picture.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'testsrc2=size=1920x1080:rate=25,noise=alls=20:allf=t' " + inputs +
                         maps + "-t 0.2 -c:v mpeg2video -pix_fmt yuv422p -b:v 30M -g 4 -bf 2 -flags +ilme+ildct "
                                "-top 1 -c:a pcm_s24le -timecode 10:00:00:00 " + shellQuote(clip)),
              0);
    // These checks look at the clip itself; a failure here points to the ffmpeg in use, not to the
    // reader.
    ASSERT_EQ(ffprobe(clip, "-show_entries format_tags=timecode"), "TAG:timecode=10:00:00:00\n");
    ASSERT_EQ(ffprobe(clip, "-select_streams v:0 -show_entries stream=field_order"), "field_order=tt\n");
    const int64_t frames = ffprobeFrames(clip);
    ASSERT_EQ(frames, 5);

    TessarayRoviReader reader;
    // The capture has to exist before open, because the messages checked below are logged while
    // opening.
    LogCapture log;
    ASSERT_TRUE(reader.open(clip));
    const std::string opened = log.text();
    EXPECT_NE(opened.find("File is a MXF container, 1 titles"), std::string::npos) << opened;
    EXPECT_NE(opened.find("MPEG-2 video"), std::string::npos);
    EXPECT_NE(opened.find("audio stream 9 left out"), std::string::npos) << opened;
    expectFacts(reader, {5, 6, 1139, 4, 5, true, 5, 8, 3, "10:00:00:00"});
    // No scaling takes place at this size, which is what allows the exact byte comparison below.
    EXPECT_FALSE(reader.resizes());

    const std::string pictures = ffmpegDecode(clip, "0:v", "-f rawvideo -pix_fmt uyvy422");
    const size_t pictureBytes = 1920 * 1080 * 2;
    ASSERT_EQ(pictures.size(), 5 * pictureBytes);
    // ffmpeg decodes the tracks one by one as mono, while the reader delivers them interleaved in
    // one buffer.
    std::vector<std::string> tracks;
    for (int track = 0; track < 8; ++track)
        tracks.push_back(ffmpegDecode(clip, "0:a:" + std::to_string(track), "-f s24le"));

    ReadBack frame;
    // In order, then jumping back and forth: a frame is the same frame, picture and sound.
    for (uint32_t i : {0u, 1u, 2u, 3u, 4u, 0u, 4u, 2u, 1u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        ASSERT_EQ(frame.picture.size(), pictureBytes);
        EXPECT_TRUE(sameBytes(frame.picture, pictures, i * pictureBytes));
        EXPECT_EQ(frame.timecode, "10:00:00:0" + std::to_string(i));
        ASSERT_EQ(frame.audioChannels, 8u);
        ASSERT_EQ(frame.audioSamples, 1920u);
        for (size_t track = 0; track < 8; ++track) {
            size_t mismatches = 0;
            // Samples are three bytes. In the reader's buffer sample 1 of track 2 starts at (1 * 8
            // + 2) * 3 = 30; in the reference, sample 1 of frame 1 starts at (1920 + 1) * 3 =
            // 5763.
            for (size_t s = 0; s < 1920; ++s)
                mismatches += std::memcmp(&frame.audio[(s * 8 + track) * 3], &tracks[track][(i * 1920 + s) * 3], 3) != 0;
            EXPECT_EQ(mismatches, 0u) << "track " << track;
        }
    }
    EXPECT_FALSE(readBack(reader, 5, frame));
    // The last frame maps to itself, and the first index past the end maps to frame 0 rather than
    // being held at the last frame.
    EXPECT_EQ(reader.mapFrameIndex(4), 4u);
    EXPECT_EQ(reader.mapFrameIndex(5), 0u);
}

TEST_F(RoviReader, XdcamHdMxfAt1440IsDeliveredAt1920)
{
    const std::string clip = dir / "hd.mxf";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i mandelbrot=size=1440x1080:rate=30000/1001 -frames:v 3 "
                                   "-c:v mpeg2video -pix_fmt yuv420p -b:v 35M -flags +ilme+ildct -top 1 " +
                         shellQuote(clip)),
              0);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    // The clip gets the same resolution code as a 1920 wide one. It has no timecode, and for this
    // MXF the start is then zero.
    expectFacts(reader, {3, 6, 1139, 4, 6, true, 5, 0, 2, "00:00:00:00"});
    EXPECT_TRUE(reader.resizes());
    EXPECT_EQ(reader.targetWidth(), 1920);
    // ffmpeg scales the reference itself, and two scalers may round differently, so the comparison
    // below allows a small error.
    const std::string pictures = ffmpegDecode(clip, "0:v", "-vf scale=1920:1080 -f rawvideo -pix_fmt uyvy422");
    const size_t pictureBytes = 1920 * 1080 * 2;
    ASSERT_EQ(pictures.size(), 3 * pictureBytes);
    ReadBack frame;
    // The first read after open is already a jump, to the last frame.
    for (uint32_t i : {2u, 0u, 1u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        // 35 dB allows a mean squared error of about 20.6, roughly 4.5 of 255 levels.
        EXPECT_GT(psnr(frame.picture.data(), reinterpret_cast<const uint8_t*>(pictures.data()) + i * pictureBytes,
                       pictureBytes),
                  35.0);
    }
}

TEST_F(RoviReader, ACodedHeightOffTheRasterIsScaledToTheRastersLines)
{
    const std::string clip = dir / "tall.mxf";
    // The width already fits, so only the height, 736 against 720, makes the reader resize.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i mandelbrot=size=1280x736:rate=50 -frames:v 2 "
                                   "-c:v mpeg2video -pix_fmt yuv422p -b:v 35M " +
                         shellQuote(clip)),
              0);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    EXPECT_TRUE(reader.resizes());
    EXPECT_EQ(reader.targetWidth(), 1280);
    EXPECT_EQ(reader.targetHeight(), 720);
    // The reference squeezes all 736 lines into 720; a reader that cropped 16 lines would show a
    // shifted or differently sized picture.
    const std::string pictures = ffmpegDecode(clip, "0:v", "-vf scale=1280:720 -f rawvideo -pix_fmt uyvy422");
    const size_t pictureBytes = 1280 * 720 * 2;
    ASSERT_EQ(pictures.size(), 2 * pictureBytes);
    ReadBack frame;
    for (uint32_t i : {1u, 0u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        ASSERT_EQ(frame.picture.size(), pictureBytes);
        EXPECT_GT(psnr(frame.picture.data(), reinterpret_cast<const uint8_t*>(pictures.data()) + i * pictureBytes,
                       pictureBytes),
                  35.0);
    }
}

TEST_F(RoviReader, H264MxfAt720pReadsFrameExact)
{
    const std::string clip = dir / "avc.mxf";
    // 0.1 seconds at 50 frames a second should give five frames, which the read order below needs.
    // A key frame comes at least every third frame, so frames 1, 2 and 4 may depend on others.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'testsrc2=size=1280x720:rate=50,noise=alls=20:allf=t' " + noise(3) +
                         "-t 0.1 -c:v libx264 -pix_fmt yuv420p -g 3 -c:a pcm_s16le -ac 2 -timecode 01:02:03:04 " +
                         shellQuote(clip)),
              0);
    const int64_t frames = ffprobeFrames(clip);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    // H.264 in MXF is expected to carry the same codec and quality codes as the MPEG-2 clips.
    expectFacts(reader, {uint32_t(frames), 6, 1139, 3, 5, false, 5, 2, 2, "01:02:03:04"});

    const std::string pictures = ffmpegDecode(clip, "0:v", "-f rawvideo -pix_fmt uyvy422");
    const std::string sound = ffmpegDecode(clip, "0:a", "-f s16le");
    const size_t pictureBytes = 1280 * 720 * 2;
    ASSERT_EQ(pictures.size(), size_t(frames) * pictureBytes);
    ReadBack frame;
    for (uint32_t i : {4u, 0u, 1u, 2u, 4u, 3u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        EXPECT_TRUE(sameBytes(frame.picture, pictures, i * pictureBytes));
        // 48000 / 50 is 960 samples, and at four bytes for a stereo sample frame 4 starts at byte
        // 15360.
        ASSERT_EQ(frame.audioSamples, 960u);
        EXPECT_TRUE(sameBytes(frame.audio, sound, i * 960 * 4));
    }
    // The buffer still holds the last read, index 3, and 04 plus 3 is 07. Changing the read order
    // changes this value.
    EXPECT_EQ(frame.timecode, "01:02:03:07");
}

TEST_F(RoviReader, UndescribedH264Mp4At1440IsDeliveredAt1920)
{
    const std::string clip = dir / "avc.mp4";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'mandelbrot=size=1440x1080:rate=30000/1001' " + noise(4) +
                         "-t 0.2 -c:v libx264 -pix_fmt yuv420p -crf 10 -c:a aac -ac 2 " + shellQuote(clip)),
              0);
    const int64_t frames = ffprobeFrames(clip);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    // 29.97 frames a second at 1080 lines are taken as 1080i at the field rate.
    expectFacts(reader, {uint32_t(frames), 8, 1446, 4, 6, true, 6, 2, 2, "01:00:00:00"});
    EXPECT_TRUE(reader.resizes());
    EXPECT_EQ(reader.codedWidth(), 1440);
    EXPECT_EQ(reader.targetWidth(), 1920);
    EXPECT_EQ(reader.targetHeight(), 1080);

    const std::string pictures = ffmpegDecode(clip, "0:v", "-vf scale=1920:1080 -f rawvideo -pix_fmt uyvy422");
    const std::string sound = ffmpegDecode(clip, "0:a", "-f s16le");
    const size_t pictureBytes = 1920 * 1080 * 2;
    ASSERT_EQ(pictures.size(), size_t(frames) * pictureBytes);
    // Raw AAC is positioned at the track's samples per frame times the index (its sample total
    // shared out evenly), frames read in order follow on from the last.
    const std::string total = ffprobe(clip, "-select_streams a:0 -show_entries stream=duration_ts");
    // The division drops any remainder: 9600 samples over six frames would give 1600.
    const int64_t samplesPerFrame = std::stoll(total.substr(total.find('=') + 1)) / frames;
    ReadBack frame;
    // Holds the sample that follows the last frame read, which is where a read in order must
    // continue.
    int64_t next = 0;
    // Frame 1 follows on from frame 0; 5 and 2 are jumps and so use the even share of samples
    // instead.
    for (uint32_t i : {0u, 1u, 5u, 2u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        ASSERT_EQ(frame.picture.size(), pictureBytes);
        const auto* expected = reinterpret_cast<const uint8_t*>(pictures.data()) + i * pictureBytes;
        const double same = psnr(frame.picture.data(), expected, pictureBytes);
        EXPECT_GT(same, 35.0);
        // Frames of a slow zoom can resemble each other, so passing 35 dB does not prove the right
        // frame. The picture must also be 3 dB closer to its own frame than to another, about half
        // the squared error; frame 0 is set against frame 3, the rest against frame 0.
        const auto* other = reinterpret_cast<const uint8_t*>(pictures.data()) + (i == 0 ? 3 : 0) * pictureBytes;
        EXPECT_GT(same, psnr(frame.picture.data(), other, pictureBytes) + 3.0);
        EXPECT_EQ(frame.audioChannels, 2u);
        // A frame at 29.97 lasts 1601.6 samples on average, so the count changes from frame to
        // frame and comes from the shared cadence function.
        EXPECT_EQ(frame.audioSamples, getAudioSamplesForFrame(i, 6, true));
        // The decoder's own samples, at most a step apart where ffmpeg rounds and the reader cuts.
        const int64_t position = i == 0 || i == 1 ? next : samplesPerFrame * i;
        next = position + frame.audioSamples;
        const size_t first = size_t(position) * 4;
        size_t far = 0;
        // Each step is one 16-bit sample. The second bound matters near the end, where a frame's
        // span may run past the sound ffmpeg decoded.
        for (size_t at = 0; at + 1 < frame.audio.size() && first + at + 1 < sound.size(); at += 2) {
            // The cast to 16 bits restores the sign: bytes FF FF form 65535 and become -1.
            const int got = int16_t(frame.audio[at] | frame.audio[at + 1] << 8);
            // A char may be signed, so each is made unsigned first; otherwise a low byte of 0x80
            // or more would set all the bits above it.
            const int expected = int16_t(uint8_t(sound[first + at]) | uint8_t(sound[first + at + 1]) << 8);
            far += std::abs(got - expected) > 1;
        }
        EXPECT_EQ(far, 0u);
    }
}

TEST_F(RoviReader, UndescribedH264RateComesFromTheSampleDuration)
{
    struct Case {
        const char* rate;
        TessarayFramerate_t code;
    };
    // At 720 lines the code is the frame rate itself, so 25 gives 2 here, whereas 25 at 1080
    // interlaced gives 5.
    for (const Case c : {Case{"24000/1001", 0}, {"24", 1}, {"25", 2}, {"30000/1001", 3}, {"30", 4}, {"50", 5},
                         {"60000/1001", 6}, {"60", 7}}) {
        SCOPED_TRACE(c.rate);
        const std::string clip = dir / "rate.mp4";
        // The clip keeps one name through the loop and -y replaces it, so a new reader must open
        // it after each run.
        ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=1280x720:rate=" + c.rate +
                             " -frames:v 2 -c:v libx264 " + shellQuote(clip)),
                  0);
        TessarayRoviReader reader;
        ASSERT_TRUE(reader.open(clip));
        EXPECT_EQ(reader.getFrameRate(), c.code);
        EXPECT_EQ(reader.getResolution(), 3);
        EXPECT_FALSE(reader.isInterlaced());
        EXPECT_FALSE(reader.resizes());
    }
}

TEST_F(RoviReader, AnotherSizeIsScaledFieldByFieldToInterlacedHd)
{
    // 960 x 540 at 25 frames a second is taken as 1080i50: each field is scaled on its own.
    const std::string clip = dir / "small.mp4";
    // No description accompanies the clip, so size and rate alone lead to 1080i.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i mandelbrot=size=960x540:rate=25 -frames:v 3 -c:v libx264 -crf 10 " +
                         shellQuote(clip)),
              0);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    EXPECT_EQ(reader.getResolution(), 4);
    EXPECT_EQ(reader.getFrameRate(), 5);
    EXPECT_TRUE(reader.isInterlaced());
    EXPECT_TRUE(reader.resizes());
    // interl=1 makes ffmpeg scale the two fields separately as well; scaling whole frames would
    // blend lines of both.
    const std::string pictures =
        ffmpegDecode(clip, "0:v", "-vf scale=1920:1080:interl=1 -f rawvideo -pix_fmt uyvy422");
    const size_t pictureBytes = 1920 * 1080 * 2;
    ASSERT_EQ(pictures.size(), 3 * pictureBytes);
    ReadBack frame;
    for (uint32_t i : {0u, 2u, 1u}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(readBack(reader, i, frame));
        ASSERT_EQ(frame.picture.size(), pictureBytes);
        // The limit is lower than for the other scaled clips: 30 dB is a mean squared error of
        // about 65, or 8 levels.
        EXPECT_GT(psnr(frame.picture.data(), reinterpret_cast<const uint8_t*>(pictures.data()) + i * pictureBytes,
                       pictureBytes),
                  30.0);
    }
}

TEST_F(RoviReader, FolderFormOpensTheFileNamedLikeTheFolder)
{
    // A name that is not ASCII is found by its UTF-8 bytes.
    const std::string folder = dir / "CLIP\u00e9";
    std::filesystem::create_directory(folder);
    TessarayRoviReader reader;
    // The folder exists but is still empty. The same reader opens it below, so a refusal must not
    // block a later open.
    EXPECT_FALSE(reader.open(folder));
    // The container is named with -f, so it does not depend on the upper-case extension.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=1280x720:rate=25 -frames:v 2 -c:v libx264 -f mp4 " +
                         shellQuote(folder + "/CLIP\u00e9.MP4")),
              0);
    ASSERT_TRUE(reader.open(folder));
    EXPECT_EQ(reader.getNumFrames(), 2u);
    EXPECT_EQ(reader.getWrappingFormat(), 6);
    EXPECT_EQ(reader.getNumAudioChannels(), 0);
    ReadBack frame;
    ASSERT_TRUE(readBack(reader, 1, frame));
    EXPECT_TRUE(frame.audio.empty());
}

TEST_F(RoviReader, DescribedMp4TakesItsFactsFromTheCompanion)
{
    const std::string clip = dir / "ex.mp4";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=1440x1080:rate=25 -frames:v 3 -c:v libx264 " +
                         shellQuote(clip)),
              0);
    // The companion's name is the full clip name plus ".xml", here "ex.mp4.xml". It must be
    // complete before open, and the temporary stream closes it at the end of the statement.
    std::ofstream(clip + ".xml") << "<clip><dropFrame>kAVXFalse</dropFrame><framesPerSecond>25</framesPerSecond>"
                                    "<storedWidth>1920</storedWidth><storedHeight>540</storedHeight>"
                                    "<signalStandard>SS_274M_I</signalStandard><timecode>11:22:33:14</timecode>"
                                    "<compressionType>XDCAM-EX</compressionType></clip>";
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    // Without a companion an H.264 MP4 gives codec 8 and quality 1446; the description turns these
    // into 6 and 1142 and supplies the start timecode.
    expectFacts(reader, {3, 6, 1142, 4, 5, true, 6, 0, 2, "11:22:33:14"});
    EXPECT_TRUE(reader.resizes());
    // The described height of 540 is that of one field, and the picture is delivered with both.
    EXPECT_EQ(reader.targetHeight(), 1080);
}

TEST_F(RoviReader, RefusesFilesItCannotShow)
{
    TessarayRoviReader reader;
    // A picture width the reader knows no resolution for.
    const std::string narrow = dir / "narrow.mxf";
    // An MP4 of 960x540 is scaled up, but this 720 wide MXF is refused.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=720x576:rate=25 -frames:v 2 -c:v mpeg2video " +
                         shellQuote(narrow)),
              0);
    {
        LogCapture log;
        EXPECT_FALSE(reader.open(narrow));
        EXPECT_NE(log.text().find("Unknown frame width 720"), std::string::npos);
    }
    // After a refused open the reader reports an empty clip, and a read fails without handing out
    // buffers.
    EXPECT_EQ(reader.getNumFrames(), 0u);
    EXPECT_EQ(reader.getNumVideoChannels(), 0);
    ReadBack frame;
    EXPECT_FALSE(readBack(reader, 0, frame));

    // A movie without frames, one that is not media, one that is missing.
    const std::string empty = dir / "empty.mp4";
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i testsrc2=size=1280x720 -frames:v 0 -c:v libx264 " + shellQuote(empty)),
              0);
    EXPECT_FALSE(reader.open(empty));
    const std::string text = dir / "text.mp4";
    std::ofstream(text) << "not a movie";
    EXPECT_FALSE(reader.open(text));
    EXPECT_FALSE(reader.open(dir / "missing.mxf"));
}

TEST_F(RoviReader, APictureThatCannotBeDecodedFailsTheRead)
{
    // The header still announces five frames; the last ones' data is cut away.
    const std::string clip = dir / "cut.mxf";
    // With -g 1 every picture is coded on its own, so the early frames stay readable when later
    // data is gone.
    ASSERT_EQ(runQuietly(kFfmpeg + "-f lavfi -i 'testsrc2=size=1920x1080:rate=25,noise=alls=20:allf=t' -frames:v 5 "
                                   "-c:v mpeg2video -pix_fmt yuv422p -b:v 30M -g 1 " + shellQuote(clip)),
              0);
    // Five frames of similar size take about a fifth of the file each, so 45 percent keeps frames
    // 0 and 1 whole and loses 3 and 4.
    std::filesystem::resize_file(clip, std::filesystem::file_size(clip) * 45 / 100);
    TessarayRoviReader reader;
    ASSERT_TRUE(reader.open(clip));
    ASSERT_EQ(reader.getNumFrames(), 5u);
    ReadBack frame;
    ASSERT_TRUE(readBack(reader, 0, frame));
    ASSERT_TRUE(readBack(reader, 1, frame));
    {
        LogCapture log;
        EXPECT_FALSE(readBack(reader, 4, frame));
        EXPECT_NE(log.text().find("mfimportStreamGetNext video failed"), std::string::npos);
    }
    // In order after the failure, too: never the picture of another frame.
    EXPECT_FALSE(readBack(reader, 3, frame));
    // A failed read does not spoil the reader: frames whose data is still there can be read
    // afterwards.
    ASSERT_TRUE(readBack(reader, 0, frame));
}
