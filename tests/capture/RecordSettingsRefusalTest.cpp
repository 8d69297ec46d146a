// Record settings that cannot record are refused at load, with the reason, before any file is
// made: the channel stays idle, a record command records nothing, and a recording the settings
// would have changed is left as it was.

#include "CaptureMgrTestRig.h"

#include "capture/CaptureResults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

using capturetest::ChannelRig;

struct RefusedSettings {
    const char* name;
    std::function<void(RecordParams&)> change;
    bool existingFile; // the settings name a recording that is already there
};

const RefusedSettings kRefused[] = {
    {"CodecThatDoesNotExist", [](RecordParams& r) { r.encoderParams.codec = 99; }, false},
    {"NoCodec", [](RecordParams& r) { r.encoderParams.codec = -1; }, false},
    {"WrapperThatDoesNotExist", [](RecordParams& r) { r.encoderParams.wrapper = 99; }, false},
    {"ScaledResolutionWithoutAPictureSize",
     [](RecordParams& r) {
         r.encoderParams.scaleMode = 1;
         r.encoderParams.scaledResolution = 99;
     },
     false},
    // The rig's SD pictures have no conversion to 720 lines.
    {"ScaledResolutionTheScalerCannotMake",
     [](RecordParams& r) {
         r.encoderParams.scaleMode = 3;
         r.encoderParams.scaledResolution = TsyResolution::HD720p;
     },
     false},
    {"ThousandSoundChannels",
     [](RecordParams& r) {
         r.encoderParams.audioRouting.clear();
         for (int32_t c = 0; c < 1000; ++c)
             r.encoderParams.audioRouting.push_back({AudioRoutingSource::Digital, c});
     },
     false},
    // The quality's compression ID at this raster and rate is an 8-bit one.
    {"DnxhdQualityOfAnotherBitDepth",
     [](RecordParams& r) {
         r.encoderParams.codec = TsyCodec::DNxHD;
         r.encoderParams.quality = 1001;
         r.encoderParams.wrapper = TsyWrapper::MOV;
         r.encoderParams.resolution = TsyResolution::HD1080i;
         r.encoderParams.frameRate = TsyRate::Fps59_94;
         r.encoderParams.pixelFormat = TsyPixelFormat::YUV10;
     },
     false},
    // A DPX image element describes RGB pictures only.
    {"DpxFromYuvPictures",
     [](RecordParams& r) {
         r.encoderParams.codec = TsyCodec::DPX;
         r.encoderParams.wrapper = TsyWrapper::DPX;
         r.encoderParams.pixelFormat = TsyPixelFormat::YUV10;
     },
     false},
    // A movie has no track for JFIF pictures: the writer's own refusal comes at load.
    {"JfifInAMovie",
     [](RecordParams& r) {
         r.encoderParams.codec = TsyCodec::JFIF;
         r.encoderParams.quality = 202;
         r.encoderParams.wrapper = TsyWrapper::MOV;
     },
     false},
    // No writer can insert long-GOP pictures into an OP1a recording.
    {"InsertWithoutAnInsertWriter",
     [](RecordParams& r) {
         r.insertRecording = true;
         r.encoderParams.wrapper = TsyWrapper::OP1aMXF;
         r.encoderParams.codec = TsyCodec::XDCAM;
     },
     true},
};

void PrintTo(const RefusedSettings& settings, std::ostream* out)
{
    *out << settings.name;
}

} // namespace

class RecordSettingsRefusal : public ::testing::TestWithParam<RefusedSettings> {};

TEST_P(RecordSettingsRefusal, IsRefusedAtLoadBeforeAnyFileIsMade)
{
    const RefusedSettings& row = GetParam();
    FakeCaptureSystem system;
    ChannelRig channel;
    CaptureLoadParams params = channel.loadParams();
    row.change(params.recordParams[0]);
    const std::string path = params.recordParams[0].primaryPath;
    const std::vector<uint8_t> recorded{'t', 'a', 'k', 'e'};
    if (row.existingFile)
        writeFileBytes(path, recorded);

    EXPECT_EQ(channel.manager().load(params), TSY_E_CANNOT_RECORD);
    EXPECT_EQ(channel.lastEncoderError(), TsyCaptureError::EncoderStopped);
    EXPECT_EQ(channel.state(), CaptureState::IDLE);
    channel.manager().record();
    channel.feed(3);
    EXPECT_EQ(channel.state(), CaptureState::IDLE) << "nothing was loaded to record";
    if (row.existingFile) {
        EXPECT_EQ(readFileBytes(path), recorded) << "the recording is left as it was";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(channel.folder().path()), {}), 1);
    } else {
        EXPECT_TRUE(std::filesystem::is_empty(channel.folder().path()));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, RecordSettingsRefusal, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedSettings>& info) { return info.param.name; });
