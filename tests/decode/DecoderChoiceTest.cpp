#include "decode/DecoderChoice.h"

#include "decode/TessarayAMTDVDecoder.h"
#include "decode/TessarayAVCIDecoder.h"
#include "decode/TessarayArriDecoder.h"
#include "decode/TessarayCFHD3DMuxDecoder.h"
#include "decode/TessarayCFHDDecoder.h"
#include "decode/TessarayDNxHDDecoder.h"
#include "decode/TessarayIMXDecoder.h"
#include "decode/TessarayJ2KDecoder.h"
#include "decode/TessarayProResDecoder.h"
#include "decode/TessarayUncompressedDecoder.h"

#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

constexpr auto kThread = DecoderCreator::DecoderThread;
constexpr auto kThumbnail = DecoderCreator::ThumbnailMaker;

DecoderClip clipOf(TessarayCodec codec, int32_t quality = 0, TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8,
                   int32_t videoChannels = 1)
{
    DecoderClip clip;
    clip.codec = codec;
    clip.resolution = TsyResolution::HD1080i;
    clip.frameRate = TsyRate::Fps50;
    clip.pixelFormat = pixelFormat;
    clip.quality = quality;
    clip.videoChannels = videoChannels;
    return clip;
}

} // namespace

TEST(DecoderChoice, ResolutionCodesGiveThePictureSize)
{
    struct Case {
        TessarayResolution_t resolution;
        int32_t width, height;
        bool interlaced;
    };
    for (const Case& c : {Case{0, 720, 486, true}, Case{13, 720, 486, true}, Case{15, 720, 576, true},
                          Case{12, 720, 486, false}, Case{3, 1280, 720, false}, Case{4, 1920, 1080, true},
                          Case{5, 1920, 1080, false}, Case{7, 4096, 2160, false}, Case{14, 720, 576, false},
                          Case{16, 3840, 2160, false}, Case{9, 0, 0, false}, Case{17, 0, 0, false}}) {
        DecoderClip clip = clipOf(TsyCodec::Uncompressed);
        clip.resolution = c.resolution;
        const DecoderSetup setup = chooseDecoder(kThread, clip);
        EXPECT_EQ(setup.width, c.width) << c.resolution;
        EXPECT_EQ(setup.height, c.height) << c.resolution;
        EXPECT_EQ(setup.interlaced, c.interlaced) << c.resolution;
    }
    DecoderClip unknown = clipOf(TsyCodec::Uncompressed);
    unknown.resolution = 9;
    const auto decoder = makeThreadDecoder(unknown);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->pitch(), 0u);
    EXPECT_EQ(decoder->frameSize(), 0u);
}

TEST(DecoderChoice, EachCreatorPicksItsDecoderByCodec)
{
    using F = DecoderFamily;
    struct Case {
        TessarayCodec codec;
        int32_t videoChannels;
        F thread, thumbnail;
    };
    for (const Case& c : {
             Case{TsyCodec::Uncompressed, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::CineForm, 1, F::CineForm, F::CineForm},
             Case{TsyCodec::CineForm, 2, F::StereoCineForm, F::CineForm},
             Case{TsyCodec::DNxHD, 1, F::DNx, F::DNx},
             Case{TsyCodec::ProRes, 1, F::ProRes, F::ProRes},
             Case{TsyCodec::JFIF, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::CineForm3D, 1, F::StereoCineForm, F::None},
             Case{TsyCodec::XDCAM, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::AVCIntra, 1, F::AvcIntra, F::AvcIntra},
             Case{TsyCodec::H264Cpu, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::H264Gpu, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::DV, 1, F::AmtDv, F::AmtDv},
             Case{TsyCodec::DPX, 1, F::Uncompressed, F::Uncompressed},
             Case{TsyCodec::MpegIMX, 1, F::Imx, F::Imx},
             Case{TsyCodec::J2K, 1, F::J2k, F::J2k},
             Case{TsyCodec::J2KGpu, 1, F::J2k, F::J2k},
             Case{TsyCodec::ARRIRAW, 1, F::Arri, F::None},
             Case{TsyCodec::DNxHR, 1, F::DNx, F::DNx},
             Case{TsyCodec::XAVC, 1, F::AvcIntra, F::AvcIntra},
         }) {
        const DecoderClip clip = clipOf(c.codec, 0, TsyPixelFormat::YUV8, c.videoChannels);
        EXPECT_EQ(chooseDecoder(kThread, clip).family, c.thread) << c.codec;
        EXPECT_EQ(chooseDecoder(kThumbnail, clip).family, c.thumbnail) << c.codec;
    }
    EXPECT_FALSE(chooseDecoder(kThread, clipOf(TsyCodec::AVCIntra)).xavc);
    EXPECT_TRUE(chooseDecoder(kThumbnail, clipOf(TsyCodec::XAVC)).xavc);
    EXPECT_EQ(chooseDecoder(kThread, clipOf(TsyCodec::DV)).frameRate, TsyRate::Fps50);
}

TEST(DecoderChoice, CodecsWithoutADecoderGiveNoneAndSaySo)
{
    for (TessarayCodec codec : {TsyCodec::ProResSD, 19, -1}) {
        for (DecoderCreator creator : {kThread, kThumbnail}) {
            LogCapture log;
            EXPECT_EQ(chooseDecoder(creator, clipOf(codec)).family, DecoderFamily::None) << codec;
            char expected[64];
            std::snprintf(expected, sizeof expected, "TessarayDecoderThread: Unknown codec type 0x%08X",
                          uint32_t(codec));
            EXPECT_NE(log.text().find(expected), std::string::npos) << codec;
        }
        EXPECT_FALSE(makeThreadDecoder(clipOf(codec)));
    }
}

TEST(DecoderChoice, DnxCompressionIdsFollowQualityAndCreator)
{
    struct Case {
        DecoderCreator creator;
        TessarayCodec codec;
        int32_t quality;
        TessarayPixelFormat_t pixelFormat;
        int32_t id;
    };
    for (const Case& c : {
             // DNxHR by quality on the decoder thread, LB for anything else.
             Case{kThread, TsyCodec::DNxHR, 1022, TsyPixelFormat::RGB10, 1270},
             Case{kThread, TsyCodec::DNxHR, 1023, TsyPixelFormat::YUV8, 1274},
             Case{kThread, TsyCodec::DNxHR, 1024, TsyPixelFormat::YUV8, 1273},
             Case{kThread, TsyCodec::DNxHR, 1025, TsyPixelFormat::YUV8, 1272},
             Case{kThread, TsyCodec::DNxHR, 1026, TsyPixelFormat::YUV10, 1271},
             Case{kThread, TsyCodec::DNxHR, 1007, TsyPixelFormat::YUV8, 1274},
             // The thumbnail maker too: the table has no DNxHR at 1080.
             Case{kThumbnail, TsyCodec::DNxHR, 1025, TsyPixelFormat::YUV8, 1272},
             Case{kThumbnail, TsyCodec::DNxHR, 1026, TsyPixelFormat::YUV10, 1271},
             Case{kThread, TsyCodec::DNxHD, 1007, TsyPixelFormat::YUV8, 1242},
             Case{kThread, TsyCodec::DNxHD, 1017, TsyPixelFormat::YUV10, 1241},
             // Quality 1020 has no 8-bit row: the decoder thread looks it up as 1000.
             Case{kThread, TsyCodec::DNxHD, 1020, TsyPixelFormat::YUV8, 1253},
             Case{kThumbnail, TsyCodec::DNxHD, 1020, TsyPixelFormat::YUV8, 0},
             Case{kThread, TsyCodec::DNxHD, 1099, TsyPixelFormat::YUV8, 1242},
         }) {
        const DecoderSetup setup = chooseDecoder(c.creator, clipOf(c.codec, c.quality, c.pixelFormat));
        EXPECT_EQ(setup.compressionId, c.id) << c.codec << " " << c.quality;
        EXPECT_TRUE(setup.interlaced);
    }
}

TEST(DecoderChoice, StereoCineFormThumbnailsDecodeOneEyeInEightBits)
{
    const DecoderClip stereo = clipOf(TsyCodec::CineForm, 0, TsyPixelFormat::YUV10, 2);
    EXPECT_EQ(chooseDecoder(kThumbnail, stereo).pixelFormat, TsyPixelFormat::YUV8);
    EXPECT_EQ(chooseDecoder(kThumbnail, stereo).eye, 1);
    EXPECT_EQ(chooseDecoder(kThread, stereo).pixelFormat, TsyPixelFormat::YUV10);
    const DecoderClip mono = clipOf(TsyCodec::CineForm, 0, TsyPixelFormat::YUV10, 1);
    EXPECT_EQ(chooseDecoder(kThumbnail, mono).pixelFormat, TsyPixelFormat::YUV10);
}

TEST(DecoderChoice, MadeDecodersCarryTheChoice)
{
    const auto dnx = makeThumbnailDecoder(clipOf(TsyCodec::DNxHD, 1017, TsyPixelFormat::YUV10));
    ASSERT_TRUE(dnx);
    EXPECT_EQ(dnx->width(), 1920);
    EXPECT_EQ(dnx->height(), 1080);
    EXPECT_EQ(dnx->pixelFormat(), TsyPixelFormat::YUV10);
    for (TessarayCodec codec : {TsyCodec::Uncompressed, TsyCodec::ProRes, TsyCodec::MpegIMX, TsyCodec::ARRIRAW}) {
        const auto decoder = makeThreadDecoder(clipOf(codec));
        ASSERT_TRUE(decoder) << codec;
        std::string text = "kept";
        EXPECT_EQ(decoder->getStringMetadata(kDecoderMetadataTimecode, text),
                  codec == TsyCodec::ARRIRAW ? TSY_OK : TSY_E_DECODER_NO_METADATA);
        EXPECT_EQ(text, "kept");
    }
}

TEST(DecoderChoice, EveryFamilyMakesItsClass)
{
    struct Case {
        TessarayCodec codec;
        int32_t videoChannels;
        const std::type_info& type;
    };
    const Case cases[] = {
        {TsyCodec::Uncompressed, 1, typeid(TessarayUncompressedDecoder)},
        {TsyCodec::CineForm, 1, typeid(TessarayCFHDDecoder)},
        {TsyCodec::CineForm, 2, typeid(TessarayCFHD3DMuxDecoder)},
        {TsyCodec::CineForm3D, 1, typeid(TessarayCFHD3DMuxDecoder)},
        {TsyCodec::DNxHD, 1, typeid(TessarayDNxHDDecoder)},
        {TsyCodec::ProRes, 1, typeid(TessarayProResDecoder)},
        {TsyCodec::AVCIntra, 1, typeid(TessarayAVCIDecoder)},
        {TsyCodec::XAVC, 1, typeid(TessarayAVCIDecoder)},
        {TsyCodec::DV, 1, typeid(TessarayAMTDVDecoder)},
        {TsyCodec::MpegIMX, 1, typeid(TessarayIMXDecoder)},
        {TsyCodec::J2K, 1, typeid(TessarayJ2KDecoder)},
        {TsyCodec::ARRIRAW, 1, typeid(TessarayArriDecoder)},
    };
    for (const Case& c : cases) {
        const auto decoder = makeThreadDecoder(clipOf(c.codec, 0, TsyPixelFormat::YUV8, c.videoChannels));
        ASSERT_TRUE(decoder) << c.codec;
        const TessarayVideoDecoder& made = *decoder;
        EXPECT_EQ(typeid(made), c.type) << c.codec << " " << c.videoChannels;
    }
}
