// XDCAM takes in MOV and MP4 left without a close (a crash, a kill: a copy of the growing file
// is what it leaves) hold whole GOPs in presentation order at their last refresh: FFmpeg shows
// every picture up to the last one without a gap, and the sound ends on the same frame.

#include "XdcamTakes.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include "writers/MediaFileWriterFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

using namespace xdcamtakes;

namespace {

// The presentation times FFmpeg gives the pictures, in frames, in the order shown.
std::vector<long> shownFrames(const std::string& path)
{
    std::istringstream lines(runTool("ffprobe -v error -select_streams v:0 -show_entries frame=pts -of csv=p=0 " +
                                     shellQuote(path)));
    std::vector<long> frames;
    for (std::string line; std::getline(lines, line);) // MPEG-2 frames add lines of side data
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            frames.push_back(std::stol(line) / 1000); // 50 frames a second in a time scale of 50000
    return frames;
}

long soundSamples(const std::string& path)
{
    const std::string samples =
        runTool("ffprobe -v error -select_streams a:0 -show_entries stream=duration_ts -of csv=p=0 " + shellQuote(path));
    return samples.empty() ? -1 : std::stol(samples);
}

class XdcamRefresh : public testing::TestWithParam<TessarayWrapper> {};

} // namespace

// The refresh due at frame 50 falls on the fourth GOP's first P picture, shown after two B
// pictures that follow it: it waits for them.
TEST_P(XdcamRefresh, AKilledTakeEndsItsPicturesAndSoundOnTheSameFrame)
{
    TempFolder folder;
    TessarayEncoderParams params = xdcamParams();
    params.wrapper = GetParam();
    const std::string path = folder / (GetParam() == TsyWrapper::MP4 ? "take.mp4" : "take.mov");
    const std::string left = folder / (GetParam() == TsyWrapper::MP4 ? "left.mp4" : "left.mov");
    auto writer = createMediaFileWriter(params.wrapper, params.codec, false, false);
    ASSERT_TRUE(writer && writer->open(path, params));
    writeXdcamTake(*writer, 56, 2);
    std::filesystem::copy_file(path, left);
    writer->close();

    const std::vector<long> shown = shownFrames(left);
    ASSERT_GE(shown.size(), 50u);
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], long(i)) << "picture " << i;
    EXPECT_EQ(soundSamples(left), long(shown.size()) * 960);
    // The closed take holds every frame.
    EXPECT_EQ(shownFrames(path).size(), 56u);
    EXPECT_EQ(soundSamples(path), 56 * 960);
}

INSTANTIATE_TEST_SUITE_P(Wrappers, XdcamRefresh, testing::Values(TsyWrapper::MOV, TsyWrapper::MP4),
                         [](const testing::TestParamInfo<TessarayWrapper>& info) {
                             return info.param == TsyWrapper::MP4 ? "Mp4" : "Mov";
                         });
