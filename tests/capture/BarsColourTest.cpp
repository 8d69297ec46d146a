// The colours of the test signal as other tools see them: a picture coded with the matrix of
// its raster (BT.601 for SD, BT.709 for HD and UHD) matches FFmpeg's own conversion of the same
// picture with that matrix, from the generator's frames and from the files recorded at 1080.

#include "CaptureMgrTestRig.h"

#include "encode/ProResGlue.h"
#include "utils/FrameGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using capturetest::barsAndTone;
using capturetest::ChannelRig;

// The PSNR (dB, average over Y, Cb and Cr) of the first picture of `coded` against FFmpeg's
// conversion of the RGB `picture` to studio-range 10-bit 4:2:2 with `matrix` ("bt601", "bt709").
double psnrAgainstPicture(const std::string& inputOptions, const std::string& coded, const std::string& picture,
                          const std::string& matrix)
{
    int status = -1;
    const std::string graph = "[0:v]format=yuv422p10le[coded];[1:v]scale=out_color_matrix=" + matrix +
                              ":out_range=tv,format=yuv422p10le[reference];[coded][reference]psnr";
    const std::string log = runTool("ffmpeg -nostdin -v info " + inputOptions + " -i " + shellQuote(coded) + " -i " +
                                        shellQuote(picture) + " -lavfi " + shellQuote(graph) +
                                        " -frames:v 1 -f null - 2>&1",
                                    &status);
    const size_t at = log.rfind(" average:");
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(at, std::string::npos) << log;
    return at == std::string::npos ? 0.0 : std::atof(log.c_str() + at + 9);
}

// The matrix FFmpeg must decode a picture with, and the one it must not match.
struct Raster {
    const char* name;
    TessarayResolution_t resolution;
    const char* bars; // FFmpeg's bar source at the raster's size
    const char* matrix;
    const char* otherMatrix;
};

const Raster kRasters[] = {
    {"Sd576", TsyResolution::PALp, "smptebars=size=720x576", "bt601", "bt709"},
    {"Hd1080", TsyResolution::HD1080p, "smptehdbars=size=1920x1080", "bt709", "bt601"},
    {"Uhd", TsyResolution::UHD, "smptehdbars=size=3840x2160", "bt709", "bt601"},
};

void PrintTo(const Raster& raster, std::ostream* out) { *out << raster.name; }

// The generator's first picture from `generator`'s settings at the raster is `picture` coded
// with the raster's matrix: FFmpeg's conversion of it with that matrix matches, with the other
// it is visibly wrong.
void expectPictureCodedWithMatrixOfRaster(const Raster& row, const InputSrcSubSettings& generator,
                                          const std::string& picture, const TempFolder& folder)
{
    SignalGeneratorEngine engine(inputtest::generatorSettings(row.resolution, TsyRate::Fps25, TsyPixelFormat::YUV10,
                                                              1, generator));
    const auto video = engine.buildVideo();
    ASSERT_TRUE(video);
    const std::string raw = folder / "frame.v210";
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(video->data()), std::streamsize(video->usedLength()));

    int32_t width = 0, height = 0;
    bool interlaced = false;
    getFrameGeometry(width, height, interlaced, row.resolution);
    const std::string input = "-f v210 -video_size " + std::to_string(width) + "x" + std::to_string(height);
    const double right = psnrAgainstPicture(input, raw, picture, row.matrix);
    EXPECT_GE(right, 40.0) << row.matrix;
    EXPECT_GT(right, psnrAgainstPicture(input, raw, picture, row.otherMatrix) + 6.0)
        << "the other matrix must be visibly wrong";
}

class GeneratorBars : public ::testing::TestWithParam<Raster> {};

TEST_P(GeneratorBars, TheGeneratorCodesAStillWithTheMatrixOfItsRaster)
{
    const Raster& row = GetParam();
    TempFolder folder;
    const std::string picture = folder / "bars.png";
    ASSERT_TRUE(inputtest::makePicture(row.bars, picture));
    InputSrcSubSettings generator = barsAndTone(2);
    generator.picturePath = picture;
    expectPictureCodedWithMatrixOfRaster(row, generator, picture, folder);
}

// The test signal's colour bars are the program's still of the raster (here drawn by FFmpeg's
// bar source at that size, as the build draws them): every raster, UHD too, shows its bars.
TEST_P(GeneratorBars, TheTestSignalShowsTheBarsOfItsRaster)
{
    const Raster& row = GetParam();
    TempFolder folder;
    WorkingFolderScope scope(folder.path());
    const std::string bars = SignalGeneratorEngine::colourBarFile(row.resolution);
    ASSERT_NE(bars, "") << "no bars for the raster";
    std::filesystem::create_directories(std::filesystem::path(bars).parent_path());
    ASSERT_TRUE(inputtest::makePicture(row.bars, bars));
    expectPictureCodedWithMatrixOfRaster(row, barsAndTone(1), bars, folder);
}

INSTANTIATE_TEST_SUITE_P(Rasters, GeneratorBars, ::testing::ValuesIn(kRasters),
                         [](const ::testing::TestParamInfo<Raster>& info) { return info.param.name; });

// One recording of the bars at 1080p25.
struct BarsRecording {
    const char* name;
    TessarayWrapper wrapper;
    TessarayCodec codec;
    int32_t quality;
    const char* file;
};

const BarsRecording kRecordings[] = {
    {"UncompressedAvi", TsyWrapper::AVI, TsyCodec::Uncompressed, 2000, "bars.avi"},
    {"ProResHqMov", TsyWrapper::MOV, TsyCodec::ProRes, TsyProResQuality::HQ, "bars.mov"},
};

void PrintTo(const BarsRecording& recording, std::ostream* out) { *out << recording.name; }

class RecordedBars : public ::testing::TestWithParam<BarsRecording> {};

TEST_P(RecordedBars, BarsRecordedAt1080DecodeAsBt709)
{
    const BarsRecording& row = GetParam();
    FakeCaptureSystem system;
    TempFolder work;
    WorkingFolderScope scope(work.path());
    std::filesystem::create_directories("assets/siggen/colorbars");
    const std::string picture = SignalGeneratorEngine::colourBarFile(TsyResolution::HD1080p);
    ASSERT_TRUE(inputtest::makePicture("smptehdbars=size=1920x1080", picture));

    ChannelRig channel(TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV10, 1);
    CaptureLoadParams params = channel.loadParams(row.file);
    params.recordParams[0].encoderParams.wrapper = row.wrapper;
    params.recordParams[0].encoderParams.codec = row.codec;
    params.recordParams[0].encoderParams.quality = row.quality;
    ASSERT_EQ(channel.manager().load(params), TSY_OK);
    channel.manager().record();
    channel.feed(4);
    ASSERT_TRUE(channel.finishTake());

    const std::string file = channel.folder() / row.file;
    ASSERT_GT(capturetest::framesInFile(file), 0);
    EXPECT_GE(psnrAgainstPicture("", file, picture, "bt709"), 40.0);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordedBars, ::testing::ValuesIn(kRecordings),
                         [](const ::testing::TestParamInfo<BarsRecording>& info) { return info.param.name; });

} // namespace
