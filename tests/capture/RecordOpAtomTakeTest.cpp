// OP-Atom takes recorded through the capture engine, each followed by a QuickTime take in the
// same process: the toolkit's JFIF coder and DNxHD, moving noisy pictures and eight channels of
// tones. Outside tools open the clip's picture file and every sound file with the frames and
// samples of the take, and the QuickTime take after it records whole; a coder that damaged the
// memory of the process shows in one of them or under the sanitizers. JFIF brought down from
// interlaced pictures is described as the frames its coder writes.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../support/TempFolder.h"

#include "settings/EnumNameTables.h"
#include "utils/MediaCodeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace movingpicture;

constexpr int kOpAtomFrames = 4;
constexpr int kOpAtomChannels = 8;
// 48 kHz at 25 frames a second.
constexpr int64_t kSoundSamplesPerFrame = 1920;

std::string mediaInfo(const std::string& path, const std::string& inform)
{
    return runTool("mediainfo --Inform=" + shellQuote(inform) + " " + shellQuote(path));
}

// Records kOpAtomFrames frames of `codec` at `raster` into `take`; "" when the take went through.
std::string recordTake(TessarayCodec codec, TessarayWrapper wrapper, const std::string& take,
                       const Raster& raster = k1080p25)
{
    const TessarayInputSrcSettings input = movingSignalInput(raster, TsyPixelFormat::YUV8);
    const int32_t quality = offeredQuality(codec, {}, TsyPixelFormat::YUV8, raster);
    MovingPictureChannel channel(input);
    return channel.recordTake(movingRecord(input, codec, wrapper, quality, kOpAtomChannels, take), kOpAtomFrames);
}

} // namespace

TEST(RecordOpAtomTake, PictureAndSoundFilesOpenInOutsideToolsAndTheNextQuickTimeTakeRecords)
{
    initEnumNameTables();
    const struct {
        TessarayCodec codec;
        // mediainfo's name of the coding, and whether FFmpeg decodes it: neither knows the
        // Avid JFIF labels.
        const char* videoFormat;
        bool decodedByFfmpeg;
    } cases[] = {
        {TsyCodec::JFIF, nullptr, false},
        {TsyCodec::DNxHD, "VC-3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(codecToString(c.codec));
        TempFolder folder;
        ASSERT_EQ(recordTake(c.codec, TsyWrapper::AvidMXF, folder / "take"), "");
        const std::string video = folder / "take/take_V01.mxf";
        EXPECT_EQ(mediaInfo(video, "General;%Format% %Format_Profile%"), "MXF OP-Atom\n");
        EXPECT_EQ(mediaInfo(video, "Video;%FrameCount%"), std::to_string(kOpAtomFrames) + "\n");
        if (c.videoFormat) {
            EXPECT_EQ(mediaInfo(video, "Video;%Format%"), std::string(c.videoFormat) + "\n");
        }
        const ProbedFile picture = probeRecording(video);
        ASSERT_EQ(picture.ofType("video").size(), 1u) << picture.output;
        EXPECT_EQ(picture.ofType("video")[0]->packetsRead, kOpAtomFrames);
        if (c.decodedByFfmpeg) {
            EXPECT_EQ(picture.ofType("video")[0]->framesRead, kOpAtomFrames);
            EXPECT_EQ(picture.errors, "");
        }
        for (int track = 1; track <= kOpAtomChannels; ++track) {
            const std::string path = folder / ("take/take_A0" + std::to_string(track) + ".mxf");
            SCOPED_TRACE(path);
            EXPECT_EQ(mediaInfo(path, "Audio;%Format% %SamplingRate% %Channel(s)%"), "PCM 48000 1\n");
            const ProbedFile sound = probeRecording(path);
            ASSERT_EQ(sound.ofType("audio").size(), 1u) << sound.output;
            EXPECT_EQ(sound.ofType("audio")[0]->samples, kOpAtomFrames * kSoundSamplesPerFrame);
            EXPECT_EQ(sound.errors, "");
        }

        ASSERT_EQ(recordTake(TsyCodec::ProRes, TsyWrapper::MOV, folder / "next.mov"), "");
        const ProbedFile next = probeRecording(folder / "next.mov");
        ASSERT_EQ(next.ofType("video").size(), 1u) << next.output;
        EXPECT_EQ(next.ofType("video")[0]->framesRead, kOpAtomFrames);
        EXPECT_EQ(next.errors, "");
    }
}

// JFIF brought down from 1080i is coded as whole 720-pixel frames of both fields, whichever
// compression the quality names (the first one offered, 10:1m, is a one-field compression): the
// picture file describes the frames it holds, interlaced, and every frame FFmpeg copies out of
// it decodes at that size. FFmpeg itself maps no MXF coding to JPEG, so the frames are decoded
// from the copy.
TEST(RecordOpAtomTake, JfifFromInterlacedPicturesIsDescribedAsTheFramesItHolds)
{
    initEnumNameTables();
    TempFolder folder;
    ASSERT_EQ(recordTake(TsyCodec::JFIF, TsyWrapper::AvidMXF, folder / "take", k1080i2997), "");
    const std::string video = folder / "take/take_V01.mxf";
    const std::string frames = folder / "frames.jpg";
    ASSERT_EQ(runTool("ffmpeg -nostdin -v error -y -i " + shellQuote(video) + " -map 0:v:0 -c copy -f rawvideo " +
                      shellQuote(frames) + " 2>&1"),
              "");
    EXPECT_EQ(runTool("ffprobe -v error -f mjpeg -count_frames -show_entries stream=width,height,nb_read_frames -of "
                      "csv=p=0 " +
                      shellQuote(frames) + " 2>&1"),
              "720,496," + std::to_string(kOpAtomFrames) + "\n");
    EXPECT_EQ(runTool("ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 " +
                      shellQuote(video) + " 2>&1"),
              "720,496\n");
    EXPECT_EQ(mediaInfo(video, "Video;%Width%x%Height% %ScanType%"), "720x486 Interlaced\n");
}
