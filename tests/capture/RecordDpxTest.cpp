// A DPX take recorded through the capture manager: a folder of frame files that ffmpeg reads as
// 10-bit RGB DPX of the input's raster, with a mono WAV file for each sound channel.

#include "CaptureMgrTestRig.h"

#include "../support/RunTool.h"

#include "utils/FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using capturetest::ChannelRig;

TEST(RecordDpx, TheCaptureManagerRecordsAFolderOfFramesAndSound)
{
    FakeCaptureSystem system;
    ChannelRig channel(TsyResolution::PALp, TsyRate::Fps25, TsyPixelFormat::RGB10);
    CaptureLoadParams params = channel.loadParams("take");
    RecordParams& record = params.recordParams[0];
    record.encoderParams.codec = TsyCodec::DPX;
    record.encoderParams.wrapper = TsyWrapper::DPX;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    ASSERT_TRUE(channel.feedUntil(CaptureState::RECORDING));
    channel.feed(4);
    ASSERT_TRUE(channel.finishTake());
    EXPECT_EQ(channel.lastWriterError(), 0);

    std::vector<std::string> frames, sound;
    listFilesInDir(record.primaryPath, "*.dpx", frames);
    listFilesInDir(record.primaryPath, "*.wav", sound);
    std::sort(frames.begin(), frames.end());
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(sound.size(), 2u);
    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,width,height,pix_fmt -of csv=p=0 " +
                      shellQuote(frames.front())),
              "dpx,720,576,gbrp10le\n");
    for (const std::string& frame : frames)
        EXPECT_EQ(runTool("ffmpeg -v error -i " + shellQuote(frame) + " -f null - 2>&1"), "") << frame;
    EXPECT_EQ(runTool("ffprobe -v error -show_entries stream=codec_name,channels -of csv=p=0 " +
                      shellQuote(sound.front())),
              "pcm_s24le,1\n");
}
