// Nothing the encoder settings offer fails to record: for each raster and pixel format, every
// codec a master encoder offers, with the quality it then chooses, is recorded into every
// wrapper it then offers, five frames of a moving picture through the capture manager, ffprobe
// must read every frame of each file back, and every MXF file must keep a strict reader's rules.

#include "MovingPictureChannel.h"
#include "RecordedFileProbe.h"

#include "../settings/TableCard.h"
#include "../support/MxfStructureCheck.h"
#include "../support/TempFolder.h"

#include "encode/EncoderFactory.h"
#include "mxf/MxfHeaderInfo.h"
#include "settings/EncodeSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "settings/InputSettings.h"
#include "utils/MediaCodeTexts.h"
#include "utils/QualityTexts.h"
#include "writers/MediaFileWriterFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace movingpicture;

// A whole turn of the 29.97 sound cadence, and past a long-GOP coder's first P picture and the
// B pictures before it: no more, as each codec is recorded again for every wrapper it offers.
constexpr int kChoiceTakeFrames = 5;

struct OfferRow {
    Raster raster;
    TessarayPixelFormat_t pixelFormat;
};

void PrintTo(const OfferRow& row, std::ostream* out)
{
    *out << row.raster.name << "_" << pixelFormatToShortString(row.pixelFormat);
}

// The widest sound the wrapper carries of eight, four and two channels.
int32_t channelsFor(const EncodeSettings& encoder)
{
    for (int32_t channels : {8, 4, 2})
        if (encoder.isValidNumAudioChannels(channels))
            return channels;
    return 1;
}

// The movie of a take: the file itself, or the one movie in the take's folder (an OP-Atom
// clip's picture file).
std::string movieOf(const std::string& take)
{
    if (!std::filesystem::is_directory(take))
        return take;
    for (const auto& entry : std::filesystem::directory_iterator(take)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".mov" || name.ends_with("_V01.mxf"))
            return entry.path().string();
    }
    return take;
}

// FFmpeg takes the Avid JFIF and H.264 codings of OP-Atom pictures, which both OP-Atom wrappers
// write with the same track classes, for raw video of no known layout. The 10-bit uncompressed
// pictures are stored as a plane of the two low bits of every sample before one of the eight high
// bits: FFmpeg knows no such layout and gives the stream no pixel format (nor can it write 10-bit
// 4:2:2 into MXF itself to compare). Such clips are read back through our own header reader.
bool undecodedByFfmpeg(const EncodeSettings& encoder, TessarayPixelFormat_t pixelFormat)
{
    const int32_t codec = encoder.activeCodec();
    const bool tenBitUncompressed = codec == TsyCodec::Uncompressed && pixelFormat == TsyPixelFormat::YUV10;
    const int32_t wrapper = encoder.activeWrapper();
    const bool opAtom = wrapper == TsyWrapper::AvidMXF || wrapper == TsyWrapper::MXFInterplay;
    return opAtom &&
           (codec == TsyCodec::JFIF || codec == TsyCodec::H264Cpu || codec == TsyCodec::H264Gpu || tenBitUncompressed);
}

// The duration of an OP-Atom picture file's descriptor; -1 when the file gives none.
int64_t opAtomPictureFrames(const std::string& path)
{
    mxf::MxfHeaderInfo info;
    if (!info.open(path))
        return -1;
    for (size_t i = 0; i < info.getDescriptorCount(); ++i) {
        const auto* picture = dynamic_cast<const mxf::GenericPictureEssenceDescriptor*>(info.getDescriptor(i));
        if (picture && picture->haveContainerDuration())
            return picture->getContainerDuration();
    }
    return -1;
}

} // namespace

class RecordOfferedChoices : public ::testing::TestWithParam<OfferRow> {
protected:
    void SetUp() override
    {
        initEnumNameTables();
        EncodeSettings::setRecordableChoices({writerCarries, encoderTakesInput});
        setFirstVideoDevice(&card);
    }
    void TearDown() override
    {
        setFirstVideoDevice(nullptr);
        EncodeSettings::setRecordableChoices({});
    }

    // Records the encoder's present choice into `folder` and judges the take: "" when ffprobe
    // read it all and its MXF files keep a strict reader's rules.
    std::string record(const EncodeSettings& encoder, const Raster& raster, const TessarayInputSrcSettings& input,
                       const TempFolder& folder)
    {
        const std::string extension = wrapperToFileExtension(encoder.activeWrapper());
        const std::string take = folder / ("take" + (extension.empty() ? "" : "." + extension));
        std::string verdict = recordAndProbe(encoder, input, take);
        const std::vector<std::string> mxfFiles = mxfFilesOfTake(take);
        if (verdict.empty() && !mxfFiles.empty())
            for (const std::string& problem :
                 mxfStructureProblems(mxfFiles, kChoiceTakeFrames, {raster.framesPerSecond, raster.perSeconds}))
                verdict += problem + "\n";
        return verdict;
    }

    // Records the encoder's present choice into `take`; "" when ffprobe read it all.
    std::string recordAndProbe(const EncodeSettings& encoder, const TessarayInputSrcSettings& input,
                               const std::string& take)
    {
        const RecordParams params = movingRecord(input, encoder.activeCodec(), encoder.activeWrapper(),
                                                 encoder.activeQuality(), channelsFor(encoder), take);
        MovingPictureChannel channel(input);
        const std::string failure = channel.recordTake(params, kChoiceTakeFrames);
        if (!failure.empty())
            return failure;
        if (undecodedByFfmpeg(encoder, input.pixelFormat)) {
            const int64_t frames = opAtomPictureFrames(movieOf(take));
            return frames == kChoiceTakeFrames ? "" : "the OP-Atom picture file holds " + std::to_string(frames) + " frames";
        }
        const ProbedFile file = probeRecording(movieOf(take));
        const auto video = file.ofType("video");
        if (!file.readable || video.size() != 1 || video[0]->framesRead != kChoiceTakeFrames || !file.errors.empty())
            return "ffprobe: " + file.errors + file.output;
        return "";
    }

    TableCard card;
};

TEST_P(RecordOfferedChoices, EveryOfferedCodecAndWrapperRecords)
{
    if (kThreadSanitizerBuild)
        GTEST_SKIP() << "the address-sanitizer build records the offers";
    const OfferRow& row = GetParam();
    card.resolutions = {row.raster.resolution};
    card.pixelFormats = {row.pixelFormat};
    InputSettings input;
    input.setActiveFrameRate(row.raster.rate);
    ASSERT_EQ(input.activeResolution(), row.raster.resolution);
    ASSERT_EQ(input.activeFrameRate(), row.raster.rate);
    ASSERT_EQ(input.activePixelFormat(), row.pixelFormat);
    EncodeSettings encoder(&input, {"master", "M", "", true}, nullptr);
    encoder.initCodecs();
    ASSERT_FALSE(encoder.supportedCodecs().empty());

    const TessarayInputSrcSettings source = movingSignalInput(row.raster, row.pixelFormat);
    int recorded = 0;
    for (int32_t codec : std::vector<int32_t>(encoder.supportedCodecs())) {
        encoder.setActiveCodec(codec);
        for (int32_t wrapper : std::vector<int32_t>(encoder.supportedWrappers())) {
            encoder.setActiveWrapper(wrapper);
            SCOPED_TRACE(codecToString(codec) + " " + qualityToShortString(encoder.activeQuality()) + " in " +
                         wrapperToString(wrapper));
            TempFolder folder;
            EXPECT_EQ(record(encoder, row.raster, source, folder), "");
            ++recorded;
        }
    }
    EXPECT_GT(recorded, 0);
}

INSTANTIATE_TEST_SUITE_P(Offers, RecordOfferedChoices,
                         ::testing::Values(OfferRow{k1080i2997, TsyPixelFormat::YUV8},
                                           OfferRow{k1080i2997, TsyPixelFormat::YUV10},
                                           OfferRow{k1080p25, TsyPixelFormat::YUV8},
                                           OfferRow{k1080p25, TsyPixelFormat::YUV10}),
                         [](const ::testing::TestParamInfo<OfferRow>& info) {
                             return std::string(info.param.raster.name) +
                                    (info.param.pixelFormat == TsyPixelFormat::YUV8 ? "Yuv8" : "Yuv10");
                         });
