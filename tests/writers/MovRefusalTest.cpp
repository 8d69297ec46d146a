#include "MediaFixtures.h"
#include "PalV210Params.h"

#include "../support/TempFolder.h"

#include "writers/MediaFileWriterFactory.h"
#include "writers/mov/TessarayMOVWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

bool writeFrames(TessarayMediaFileWriter& writer, MediaFixtures& media, uint32_t count)
{
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t bytes = 0;
        const TessarayTimecode timecode(1, 0, 0, i, false, 25);
        ok = writer.writeFrame(i, media.picture(i), media.audio(1920), timecode, bytes) && ok;
    }
    return ok;
}

struct Refusal {
    const char* name;
    void (*change)(TessarayEncoderParams&);
};

class MovRefusal : public testing::TestWithParam<Refusal> {};

} // namespace

// Settings that cannot be recorded are refused by open, before any file or folder is made.
TEST_P(MovRefusal, LeavesNoFileBehind)
{
    for (TessarayWrapper wrapper : {TsyWrapper::MOV, TsyWrapper::MOVWav}) {
        SCOPED_TRACE(wrapper);
        TempFolder folder;
        TessarayEncoderParams params = palV210Params(wrapper);
        GetParam().change(params);
        TessarayMOVWriter writer(true);
        EXPECT_FALSE(writer.open(folder / "take", params));
        writer.close();
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MovRefusal,
    testing::Values(Refusal{"CodecWithoutAMovieForm", [](TessarayEncoderParams& p) { p.codec = TsyCodec::JFIF; }},
                    Refusal{"UnknownCodec", [](TessarayEncoderParams& p) { p.codec = 99; }},
                    Refusal{"UnknownRate", [](TessarayEncoderParams& p) { p.frameRate = 99; }},
                    Refusal{"ProResQualityWithoutAFourCC", [](TessarayEncoderParams& p) {
                                p.codec = TsyCodec::ProRes;
                                p.quality = 2000;
                            }}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(MovRefusal, AWrappingFormatOtherThanAMovieIsRefused)
{
    TempFolder folder;
    for (TessarayWrapper wrapper : {TsyWrapper::AVI, TsyWrapper::OP1aMXF, 99}) {
        TessarayMOVWriter writer(true);
        EXPECT_FALSE(writer.open(folder / "take.mov", palV210Params(wrapper))) << wrapper;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A set-up that fails with the first frame, and a take closed before any frame, leave nothing.
TEST(MovRefusal, ATakeWithoutFramesLeavesNoFile)
{
    TempFolder folder;
    {
        TessarayEncoderParams params = palV210Params(TsyWrapper::MOV);
        params.codec = TsyCodec::H264Cpu; // its first picture carries no decoder configuration
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(folder / "h264.mov", params));
        MediaFixtures media(TsyResolution::PAL, 2);
        EXPECT_FALSE(writeFrames(writer, media, 1));
        writer.close();
    }
    for (TessarayWrapper wrapper : {TsyWrapper::MOV, TsyWrapper::MOVWav}) {
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(folder / "empty", palV210Params(wrapper)));
        writer.close();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The movie writer never writes over a take: an insert into an MP4 take, which has no insert
// writer, is refused by the factory, and the movie writer itself refuses a file that exists.
TEST(MovRefusal, AnInsertIntoAnExistingMovieLeavesItByteForByte)
{
    TempFolder folder;
    const std::string path = folder / "take.mov";
    {
        TessarayMOVWriter writer(true);
        ASSERT_TRUE(writer.open(path, palV210Params(TsyWrapper::MOV)));
        MediaFixtures media(TsyResolution::PAL, 2);
        ASSERT_TRUE(writeFrames(writer, media, 3));
        writer.close();
    }
    const std::vector<uint8_t> before = readFileBytes(path);
    EXPECT_EQ(createMediaFileWriter(TsyWrapper::MP4, TsyCodec::Uncompressed, true, false), nullptr);

    TessarayMOVWriter writer(true);
    EXPECT_FALSE(writer.open(path, palV210Params(TsyWrapper::MOV)));
    MediaFixtures media(TsyResolution::PAL, 2);
    EXPECT_FALSE(writeFrames(writer, media, 1));
    writer.close();
    EXPECT_TRUE(readFileBytes(path) == before);
}
