// OP-Atom takes recorded through the capture engine, each followed by a QuickTime take in the
// same process: the toolkit's JFIF coder and DNxHD, moving noisy pictures and eight channels of
// tones. Outside tools open the clip's picture file and every sound file with the frames and
// samples of the take, and the QuickTime take after it records whole; a coder that damaged the
// memory of the process shows in one of them or under the sanitizers.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../support/TempFolder.h"

#include "settings/EnumNameTables.h"
#include "utils/MediaCodeTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace movingpicture;

constexpr int kOpAtomFrames = 10;
constexpr int kOpAtomChannels = 8;
// 48 kHz at 25 frames a second.
constexpr int64_t kSoundSamplesPerFrame = 1920;

std::string mediaInfo(const std::string& path, const std::string& inform)
{
    return runTool("mediainfo --Inform=" + shellQuote(inform) + " " + shellQuote(path));
}

// Records kOpAtomFrames frames of `codec` into `take`; "" when the take went through.
std::string recordTake(TessarayCodec codec, TessarayWrapper wrapper, const std::string& take)
{
    const TessarayInputSrcSettings input = movingSignalInput(k1080p25, TsyPixelFormat::YUV8);
    const int32_t quality = offeredQuality(codec, {}, TsyPixelFormat::YUV8, k1080p25);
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
