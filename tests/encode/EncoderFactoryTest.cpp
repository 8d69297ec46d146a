// Which encoder class a recording's settings lead to, on the capture side and in the media
// library, and what the factories build and report.

#include "../support/LogCapture.h"
#include "encode/EncoderFactory.h"
#include "encode/TessarayCFHD3DMuxEncoder.h"
#include "encode/TessarayDNxHDEncoder.h"
#include "encode/TessarayDVCEncoder.h"
#include "encode/TessarayIMXEncoder.h"
#include "encode/TessarayJFIFEncoder.h"
#include "encode/TessarayProResEncoder.h"
#include "encode/h264/TessarayH264Encoder.h"
#include "encode/TessarayUncompressedEncoder.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using C = EncoderClass;
namespace Codec = TsyCodec;
namespace Wrap = TsyWrapper;

TessarayEncoderParams block(TessarayCodec codec, TessarayWrapper wrapper = Wrap::MOV, TessarayQuality quality = -1)
{
    return TessarayEncoderParams{.resolution = TsyResolution::HD1080i,
                                 .frameRate = TsyRate::Fps25,
                                 .codec = codec,
                                 .quality = quality,
                                 .pixelFormat = TsyPixelFormat::YUV10,
                                 .wrapper = wrapper};
}

struct ClassCase {
    TessarayCodec codec;
    TessarayWrapper wrapper;
    TessarayQuality quality;
    bool insert;
    EncoderClass capture; // the codec stage's choice
    EncoderClass library; // the tape creator's and trim's choice
};

} // namespace

TEST(EncoderFactory, ChoosesTheClassByCodecWrapperQualityAndInsert)
{
    const ClassCase cases[] = {
        {Codec::Uncompressed, Wrap::MOV, -1, false, C::Uncompressed, C::Uncompressed},
        {Codec::DPX, Wrap::DPX, -1, false, C::Uncompressed, C::Uncompressed},
        {Codec::CineForm, Wrap::AVI, -1, false, C::CFHD, C::CFHD},
        {Codec::CineForm3D, Wrap::MOV, -1, false, C::CFHD3DMux, C::None},
        {Codec::DNxHD, Wrap::OP1aMXF, -1, false, C::DNxHD, C::DNxHD},
        {Codec::DNxHR, Wrap::MOV, -1, false, C::DNxHD, C::DNxHD},
        {Codec::ProRes, Wrap::MOV, -1, false, C::ProRes, C::ProRes},
        {Codec::JFIF, Wrap::AvidMXF, 206, false, C::JFIF, C::JFIF},
        {Codec::JFIF, Wrap::AvidMXF, 207, false, C::JPEG, C::JFIF},
        {Codec::JFIF, Wrap::AvidMXF, 204, false, C::JPEG, C::JFIF},
        {Codec::XDCAM, Wrap::MOV, -1, false, C::XDCAM, C::XDCAM},
        {Codec::XDCAM, Wrap::MOV, -1, true, C::Uncompressed, C::XDCAM},
        {Codec::XDCAM, Wrap::OP1aInterleaved, -1, true, C::Uncompressed, C::XDCAM},
        {Codec::XDCAM, Wrap::AVI, -1, false, C::None, C::None}, // AVI cannot carry long GOP
        {Codec::AVCIntra, Wrap::OP1aMXF, -1, false, C::RoviAVCI, C::RoviAVCI},
        {Codec::XAVC, Wrap::OP1aMXF, -1, false, C::RoviAVCI, C::RoviAVCI},
        {Codec::H264Cpu, Wrap::AVI, -1, false, C::Uncompressed, C::None},
        {Codec::H264Cpu, Wrap::MP4, -1, false, C::H264, C::H264},
        {Codec::H264Gpu, Wrap::OP1aMXF, -1, false, C::Uncompressed, C::None},
        {Codec::H264Gpu, Wrap::AvidMXF, -1, false, C::H264, C::None},
        {Codec::DV, Wrap::MOV, -1, false, C::DVC, C::DVC},
        {Codec::MpegIMX, Wrap::OP1aMXF, -1, false, C::IMX, C::IMX},
        {Codec::J2K, Wrap::OP1aMXF, -1, false, C::J2K, C::J2K},
        {Codec::J2KGpu, Wrap::OP1aMXF, -1, false, C::J2K, C::None},
        {Codec::ARRIRAW, Wrap::ARRIRAW, -1, false, C::None, C::None},
        {Codec::ProResSD, Wrap::MOV, -1, false, C::ProRes, C::None},
        {-1, Wrap::MOV, -1, false, C::None, C::None},
        {19, Wrap::MOV, -1, false, C::None, C::None},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "codec " << c.codec << " wrapper " << c.wrapper << " quality "
                                        << c.quality << (c.insert ? " insert" : ""));
        const TessarayEncoderParams params = block(c.codec, c.wrapper, c.quality);
        EXPECT_STREQ(encoderClassName(chooseCaptureEncoder(params, c.insert).encoderClass),
                     encoderClassName(c.capture));
        EXPECT_STREQ(encoderClassName(chooseEncoderFromParams(params).encoderClass), encoderClassName(c.library));
    }
}

TEST(EncoderFactory, ProResSdTakesTheFirstSdRasterTheRateOffers)
{
    const struct {
        TessarayFramerate_t rate;
        TessarayResolution_t expected; // -1: no encoder
    } cases[] = {
        {TsyRate::Fps23_98, TsyResolution::NTSCp}, {TsyRate::Fps24, -1},
        {TsyRate::Fps25, TsyResolution::PALp},     {TsyRate::Fps29_97, TsyResolution::NTSCp},
        {TsyRate::Fps30, -1},                      {TsyRate::Fps50, TsyResolution::PAL},
        {TsyRate::Fps59_94, TsyResolution::NTSC},  {TsyRate::Fps60, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        TessarayEncoderParams params = block(Codec::ProResSD);
        params.frameRate = c.rate;
        const EncoderChoice choice = chooseCaptureEncoder(params, false);
        EXPECT_EQ(choice.resolution, c.expected);
        EXPECT_EQ(choice.encoderClass, c.expected == -1 ? C::None : C::ProRes);
    }
}

TEST(EncoderFactory, BuildsForTheEffectiveRasterWithItsTiming)
{
    // A raster override of -1 is ignored even with a conversion switched on.
    TessarayEncoderParams params = block(Codec::CineForm);
    params.resolution = TsyResolution::HD1080i;
    params.frameRate = TsyRate::Fps59_94;
    params.scaleMode = 4;
    params.scaledResolution = -1;
    for (const EncoderChoice& choice : {chooseCaptureEncoder(params, false), chooseEncoderFromParams(params)}) {
        EXPECT_EQ(choice.resolution, TsyResolution::HD1080i);
        EXPECT_TRUE(choice.interlaced);
        EXPECT_EQ(choice.timecodeBase, 30);
        EXPECT_TRUE(choice.fractional);
    }

    params.scaledResolution = TsyResolution::HD1080p;
    params.frameRate = TsyRate::Fps25;
    const EncoderChoice scaled = chooseCaptureEncoder(params, false);
    EXPECT_EQ(scaled.resolution, TsyResolution::HD1080p);
    EXPECT_FALSE(scaled.interlaced);
    EXPECT_EQ(scaled.timecodeBase, 25);
    EXPECT_FALSE(scaled.fractional);

    // No catalogue entry for the pair: zero timing.
    params.scaledResolution = TsyResolution::PAL;
    params.frameRate = TsyRate::Fps59_94;
    EXPECT_EQ(chooseCaptureEncoder(params, false).timecodeBase, 0);
}

TEST(EncoderFactory, LibraryCineFormIsInterlacedForNtscPalAnd1080iOnly)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        bool interlaced;
    } cases[] = {
        {TsyResolution::NTSC, TsyRate::Fps29_97, true}, {TsyResolution::NTSC, TsyRate::Fps23_98, false},
        {TsyResolution::NTSC, TsyRate::Fps24, false},   {TsyResolution::PAL, TsyRate::Fps25, true},
        {TsyResolution::HD1080i, TsyRate::Fps25, true}, {TsyResolution::HD1080p, TsyRate::Fps25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " at " << c.rate);
        TessarayEncoderParams params = block(Codec::CineForm);
        params.resolution = c.resolution;
        params.frameRate = c.rate;
        EXPECT_EQ(chooseEncoderFromParams(params).interlaced, c.interlaced);
    }
}

TEST(EncoderFactory, BuildsTheChosenEncoderUnopened)
{
    TessarayEncoderParams params = block(Codec::H264Cpu, Wrap::AVI);
    const auto raw = createEncoder(params, false, "EncodeMgr[0:0] (A)");
    ASSERT_TRUE(std::dynamic_pointer_cast<TessarayUncompressedEncoder>(raw));
    EXPECT_FALSE(raw->isOpened());
    EXPECT_EQ(raw->resolution(), TsyResolution::HD1080i);
    EXPECT_EQ(raw->pixelFormat(), TsyPixelFormat::YUV10);

    params = block(Codec::DNxHR, Wrap::MOV, 1272);
    params.scaleMode = 3;
    params.scaledResolution = TsyResolution::DCI2K;
    const auto dnx = createEncoderFromParams(params);
    ASSERT_TRUE(std::dynamic_pointer_cast<TessarayDNxHDEncoder>(dnx));
    EXPECT_EQ(dnx->resolution(), TsyResolution::DCI2K);
    EXPECT_EQ(dnx->quality(), 1272);

    // ProRes SD is coded at the SD raster of the rate, not at the source's.
    params = block(Codec::ProResSD);
    params.resolution = TsyResolution::HD1080i;
    params.frameRate = TsyRate::Fps50;
    const auto proResSd = createEncoder(params, false, "EncodeMgr[0:0] (A)");
    ASSERT_TRUE(std::dynamic_pointer_cast<TessarayProResEncoder>(proResSd));
    EXPECT_EQ(proResSd->resolution(), TsyResolution::PAL);

    EXPECT_TRUE(std::dynamic_pointer_cast<TessarayH264Encoder>(createEncoderFromParams(block(Codec::H264Cpu, Wrap::MP4))));
    // The library never stands raw pictures in for H.264 in a wrapping that cannot hold it.
    EXPECT_EQ(createEncoderFromParams(block(Codec::H264Cpu, Wrap::OP1aMXF)), nullptr);
}

TEST(EncoderFactory, BuildsTheToolkitAndCineFormEncoders)
{
    const struct {
        TessarayCodec codec;
        TessarayQuality quality;
        const std::type_info& type;
    } cases[] = {
        {Codec::DV, 1302, typeid(TessarayDVCEncoder)},
        {Codec::MpegIMX, 1502, typeid(TessarayIMXEncoder)},
        {Codec::JFIF, 205, typeid(TessarayJFIFEncoder)},
        {Codec::CineForm, 3, typeid(TessarayCFHDEncoder)},
        {Codec::CineForm3D, 3, typeid(TessarayCFHD3DMuxEncoder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.name());
        const auto encoder = createEncoder(block(c.codec, Wrap::MOV, c.quality), false, "EncodeMgr[0:0] (A)");
        ASSERT_TRUE(encoder);
        const auto& made = *encoder;
        EXPECT_EQ(typeid(made), c.type);
        EXPECT_FALSE(encoder->isOpened());
    }
}

TEST(EncoderFactory, ReportsWhyNoEncoderWasMade)
{
    const struct {
        TessarayCodec codec;
        TessarayFramerate_t rate;
        const char* message;
    } cases[] = {
        {Codec::ProResSD, TsyRate::Fps60, "EncodeMgr[1:2] (B): invalid proresSD resolution 0x00000010"},
        {Codec::ARRIRAW, TsyRate::Fps25, "EncodeMgr[1:2] (B): invalid codec 0x0000000F"},
        {-1, TsyRate::Fps25, "EncodeMgr[1:2] (B): invalid codec 0xFFFFFFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        TessarayEncoderParams params = block(c.codec);
        params.frameRate = c.rate;
        LogCapture log;
        EXPECT_FALSE(createEncoder(params, false, "EncodeMgr[1:2] (B)"));
        EXPECT_NE(log.text().find(c.message), std::string::npos);
    }
    // The library's factory leaves the report to its caller.
    LogCapture log;
    EXPECT_FALSE(createEncoderFromParams(block(Codec::ProResSD)));
    EXPECT_EQ(log.text(), "");
}

// The settings offer a quality only when its encoder codes it from the channel's pictures.
TEST(EncoderFactory, TellsWhetherTheEncoderCodesAQualityFromTheInput)
{
    using namespace TsyResolution;
    namespace Pixels = TsyPixelFormat;
    const struct {
        const char* name;
        TessarayCodec codec;
        TessarayQuality quality;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayPixelFormat_t pixelFormat;
        bool takes;
    } rows[] = {
        {"DNxHD 36 from 8-bit", Codec::DNxHD, 1000, HD1080p, TsyRate::Fps25, Pixels::YUV8, true},
        {"DNxHD 36, an 8-bit format, from 10-bit", Codec::DNxHD, 1020, HD1080p, TsyRate::Fps25, Pixels::YUV10, false},
        {"DNxHD 185x from 10-bit", Codec::DNxHD, 1017, HD1080p, TsyRate::Fps25, Pixels::YUV10, true},
        {"DNxHD 444 from RGB", Codec::DNxHD, 1022, HD1080p, TsyRate::Fps25, Pixels::RGB10, false},
        {"DNxHD at a rate without a compression ID", Codec::DNxHD, 1000, HD1080p, TsyRate::Fps59_94, Pixels::YUV8,
         false},
        {"DNxHR HQX from 10-bit", Codec::DNxHR, 1026, UHD, TsyRate::Fps25, Pixels::YUV10, true},
        {"ProRes", Codec::ProRes, 103, HD1080i, TsyRate::Fps59_94, Pixels::YUV10, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(encoderTakesInput(row.codec, row.quality, row.resolution, row.rate, row.pixelFormat), row.takes);
    }
}
