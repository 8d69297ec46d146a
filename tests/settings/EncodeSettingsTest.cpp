// The encoder settings: the codecs, qualities, converter resolutions and wrappers each encoder
// offers for the channel's input, how they cascade and fall back, the segment minimum, the
// captions mask, the side-file paths, the record mode and the Qt face.

#include "EncodeSettingsFixture.h"
#include "QtFaceCheck.h"

#include "../support/QtApplication.h"

#include "utils/Prefs.h"
#include "utils/PrefsFlags.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

using namespace TsyCodec;
using W = TessarayWrapper;

// The names of the signals an encoder emits, in the order it emits them.
class SignalLog {
public:
    // Connects to each signal at construction, so signals emitted earlier are not in the log.
    // Receivers run in the order they were connected, which places these entries after the
    // encoder's own handlers.
    explicit SignalLog(EncodeSettings& encoder)
    {
        using Signal = void (EncodeSettings::*)();
        const std::pair<const char*, Signal> watched[] = {
            {"codec", &EncodeSettings::activeCodecChanged},
            {"codecs", &EncodeSettings::supportedCodecsChanged},
            {"quality", &EncodeSettings::activeQualityChanged},
            {"qualities", &EncodeSettings::supportedQualitiesChanged},
            {"wrapper", &EncodeSettings::activeWrapperChanged},
            {"wrappers", &EncodeSettings::supportedWrappersChanged},
            {"converter", &EncodeSettings::activeConverterResolutionChanged},
        };
        // The connection has no receiver object, so it lasts as long as the encoder does and not
        // as long as the log. The log must therefore be alive whenever the encoder emits. `name =
        // name` makes a copy, because a structured binding cannot be captured directly in C++17.
        for (const auto& [name, signal] : watched)
            QObject::connect(&encoder, signal, [this, name = name] { names.push_back(name); });
    }
    std::vector<std::string> names;
};

// Gives a braced list a vector type, so it can be compared inside EXPECT_EQ, whose macro arguments
// would be split at the commas of a bare list.
std::vector<int32_t> codes(std::initializer_list<int32_t> list)
{
    return list;
}

} // namespace

TEST_F(EncodeSettingsTest, ANewEncoderHasItsDefaultsAndNoChoicesUntilItsOwnerBuildsThem)
{
    // initCodecs() is left out on purpose here: until it runs, the lists are empty and -1 stands
    // for "nothing chosen".
    EncodeSettings encoder(input.get(), master(), nullptr);
    EXPECT_EQ(encoder.name(), "master");
    EXPECT_TRUE(encoder.enabled());
    EXPECT_TRUE(encoder.isTopFirst());
    EXPECT_EQ(encoder.CCLine(), 21);
    EXPECT_EQ(encoder.KMLInterval(), 1000u);
    // The 30-second minimum is applied by the setter and by changes of the input, not by the
    // constructor, so a new encoder still holds 0.
    EXPECT_EQ(encoder.segmentDuration(), 0u);
    EXPECT_TRUE(encoder.supportedCodecs().empty());
    EXPECT_TRUE(encoder.supportedWrappers().empty());
    EXPECT_EQ(encoder.activeCodec(), -1);
    EXPECT_EQ(encoder.activeQuality(), -1);
    EXPECT_EQ(encoder.activeWrapper(), -1);
    EXPECT_EQ(encoder.activeConverterResolution(), -1);
    // With a parent, the model is deleted together with the settings object that owns it.
    EXPECT_EQ(encoder.dppMetadata()->timecodesSettings()->timecodesModel()->parent(),
              encoder.dppMetadata()->timecodesSettings());
}

// Codecs offered for 1080i 59.94 8-bit by role and record mode, the first build choosing the
// first. The quality table has no rows there for DPX (RGB only), XAVC (10-bit 4K only) or H.264
// on the processor (start-up adds them on machines that encode HD H.264 on it), so those are
// not offered.
TEST_F(EncodeSettingsTest, TheCodecsOfferedFollowTheRoleTheRecordModeAndTheInput)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    const EncoderDescriptor fourK = {"4K", "4K", "", true, false, false, false, 4, 0};
    const EncoderDescriptor h264Gpu = {"h264", "h264", "", false, false, true, true, 0, 0};
    const struct {
        const char* name;
        EncoderDescriptor descriptor;
        EncodeSettings::QmlRecordMode mode;
        const char* syscfg;
        // The order matters as well as the contents, because the first codec in the list becomes
        // the active one.
        std::vector<int32_t> expected;
    } rows[] = {
        {"master", master(), EncodeSettings::NormalRecord, "normal",
         {DNxHD, ProRes, XDCAM, H264Gpu, JFIF, MpegIMX, AVCIntra, DV, Uncompressed, CineForm}},
        {"master inserting", master(), EncodeSettings::InsertRecord, "normal",
         {DNxHD, ProRes, XDCAM, MpegIMX, AVCIntra, DV, Uncompressed}},
        {"proxy", proxy(), EncodeSettings::NormalRecord, "normal",
         {DNxHD, ProRes, XDCAM, H264Gpu, JFIF, MpegIMX, DV, Uncompressed, CineForm, ProResSD}},
        {"master in 3D work", master(), EncodeSettings::NormalRecord, "3d",
         {DNxHD, ProRes, XDCAM, H264Gpu, JFIF, MpegIMX, AVCIntra, DV, Uncompressed, CineForm, CineForm3D}},
        {"4K-size master", fourK, EncodeSettings::NormalRecord, "normal", {ProRes, CineForm}},
        {"H.264 encoder on the GPU", h264Gpu, EncodeSettings::NormalRecord, "normal", {H264Gpu}},
        {"master in raw work", master(), EncodeSettings::NormalRecord, "raw", {Uncompressed}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The preference outlives a single row, so every row writes its own value, and does so
        // before its encoder is built.
        writePrefsValue("syscfg", QString::fromLatin1(row.syscfg));
        EncodeSettings encoder(input.get(), row.descriptor, nullptr);
        // The mode is set before the first build, so that build already leaves out the codecs that
        // cannot insert.
        encoder.setRecordMode(row.mode);
        encoder.initCodecs();
        EXPECT_EQ(encoder.supportedCodecs(), row.expected);
        // front() of an empty vector is undefined, so the row stops here if its list is empty.
        ASSERT_FALSE(row.expected.empty());
        EXPECT_EQ(encoder.activeCodec(), row.expected.front());
        // The list model shown to the interface must have one row for each codec in the plain
        // list.
        EXPECT_EQ(rowNames(encoder.codecs()).size(), row.expected.size());
    }
}

TEST_F(EncodeSettingsTest, OnlyAMasterTakesTheMasterCodecsAndInsertModeDropsTheOnesThatCannotInsert)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings proxyEncoder(input.get(), proxy(), nullptr);
    proxyEncoder.initCodecs();
    // AVC-Intra is refused because this is a proxy, and XAVC because the input has no quality for
    // it. A refused codec is ignored and leaves the active one as it was.
    proxyEncoder.setActiveCodec(AVCIntra);
    proxyEncoder.setActiveCodec(XAVC);
    EXPECT_EQ(proxyEncoder.activeCodec(), DNxHD);

    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    // CineForm is picked because the insert list lacks it, so entering insert mode is bound to
    // displace it.
    encoder.setActiveCodec(CineForm);
    ASSERT_EQ(encoder.activeCodec(), CineForm);
    QSignalSpy rebuilt(&encoder, &EncodeSettings::supportedCodecsChanged);
    // Pausing does not change which codecs can be used, so the list is not rebuilt. Entering and
    // leaving insert mode each rebuild it once.
    encoder.setRecordMode(EncodeSettings::PauseRecord);
    EXPECT_EQ(rebuilt.count(), 0);
    encoder.setRecordMode(EncodeSettings::InsertRecord);
    EXPECT_EQ(rebuilt.count(), 1);
    // A codec that has dropped out of the list gives way to the first one offered.
    EXPECT_EQ(encoder.activeCodec(), DNxHD);
    encoder.setRecordMode(EncodeSettings::NormalRecord);
    EXPECT_EQ(rebuilt.count(), 2);
}

// Each name is logged once every earlier receiver of its signal has run, so the log shows the
// nesting: the codec's rebuilds (qualities, whose new quality rebuilds the wrappers, then the
// wrappers again) end before the codec is announced to the rest, and that before the list.
TEST_F(EncodeSettingsTest, ANewCodecRebuildsQualitiesConverterResolutionsAndWrappersInOrder)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    SignalLog log(encoder);
    encoder.initCodecs();
    // On the first build the wrapper goes from -1 to a real one, so "wrapper" comes first. It is
    // logged once and not again for the second rebuild of the wrappers, which leaves the choice
    // alone.
    EXPECT_EQ(log.names, (std::vector<std::string>{"wrapper", "wrappers", "quality", "qualities", "wrappers", "codec",
                                                   "codecs"}));
    // Clearing the log separates the first build from the change of codec. "wrapper" and "codecs"
    // are missing from the next trace because the active wrapper also carries ProRes and a change
    // of codec does not touch the codec list.
    log.names.clear();
    encoder.setActiveCodec(ProRes);
    EXPECT_EQ(log.names, (std::vector<std::string>{"wrappers", "quality", "qualities", "wrappers", "codec"}));
    // The last quality offered, but the 4:4:4 one only for an RGB input.
    const std::vector<int32_t>& offered = encoder.supportedQualities();
    // This pins the premise of the next check: with the 4:4:4 quality at the end of the list, a
    // YUV input takes the one before it, at index size - 2.
    ASSERT_EQ(offered.back(), kProRes4444);
    EXPECT_EQ(encoder.activeQuality(), offered[offered.size() - 2]);
}

TEST_F(EncodeSettingsTest, AQualityNoLongerOfferedFallsBackToTheLastOfferedOne)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    encoder.setActiveCodec(DNxHD);
    // This has to be a copy, because the change to 720p rebuilds the encoder's list and the old
    // one is needed afterwards.
    const std::vector<int32_t> at1080i = encoder.supportedQualities();
    // The test picks the first quality and expects the fallback to pick the last, so there must be
    // at least two to tell them apart.
    ASSERT_GE(at1080i.size(), 2u);
    encoder.setActiveQuality(at1080i.front());
    ASSERT_EQ(encoder.activeQuality(), at1080i.front());
    encoder.setActiveQuality(-1);
    EXPECT_EQ(encoder.activeQuality(), at1080i.front()) << "-1 only while nothing is offered";
    // A ProRes quality is not in the DNxHD list, so it is refused just as -1 was.
    encoder.setActiveQuality(kProRes4444);
    EXPECT_EQ(encoder.activeQuality(), at1080i.front());

    // The same DNx quality does not exist at 720p: the last one offered there is chosen.
    QSignalSpy quality(&encoder, &EncodeSettings::activeQualityChanged);
    input->setActiveResolution(TsyResolution::HD720p);
    const std::vector<int32_t>& at720p = encoder.supportedQualities();
    ASSERT_FALSE(at720p.empty());
    // Makes sure the chosen quality really is gone at 720p; if it were still offered, the fallback
    // would not be tested.
    ASSERT_EQ(std::find(at720p.begin(), at720p.end(), at1080i.front()), at720p.end());
    EXPECT_EQ(encoder.activeQuality(), at720p.back());
    // One change of the input gives one announcement, with no passing value in between.
    EXPECT_EQ(quality.count(), 1);
}

TEST_F(EncodeSettingsTest, ProRes4444IsChosenForRgbInputsWheneverItIsOffered)
{
    // RGB10 is available because the fixture adds it to the card before the input is made.
    useInput(TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::RGB10);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    encoder.setActiveCodec(ProRes);
    EXPECT_EQ(encoder.activeQuality(), kProRes4444);
    // The first quality is picked by hand, and the change of frame rate then rebuilds the list.
    // For an RGB input that rebuild chooses 4:4:4 again, so the manual choice is not kept.
    encoder.setActiveQuality(encoder.supportedQualities().front());
    input->setActiveFrameRate(TsyRate::Fps24);
    EXPECT_EQ(encoder.activeQuality(), kProRes4444);
}

// A 10-bit input leaves XDCAM without qualities, so it is not offered at all.
TEST_F(EncodeSettingsTest, ACodecWithoutARecordableQualityIsNeverOffered)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV10);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    const std::vector<int32_t>& offered = encoder.supportedCodecs();
    EXPECT_EQ(std::find(offered.begin(), offered.end(), XDCAM), offered.end());
    // No copy is needed here, because choosing a codec rebuilds its qualities and wrappers but not
    // the list being walked.
    for (int32_t codec : offered) {
        SCOPED_TRACE(codec);
        encoder.setActiveCodec(codec);
        EXPECT_FALSE(encoder.supportedQualities().empty());
        EXPECT_FALSE(encoder.supportedWrappers().empty());
    }
    // A wrapper without a writer is not offered.
    EncodeSettings::setRecordableChoices({[](W wrapper, auto...) { return wrapper != TsyWrapper::AVI; }, {}});
    // Leaving Uncompressed and coming back makes its wrappers be built again under the new filter.
    // The filter is static and so applies to all encoders; TearDown clears it for the next test.
    encoder.setActiveCodec(CineForm);
    encoder.setActiveCodec(Uncompressed);
    // This is the usual order with AVI taken out, which shows that the filter removes entries
    // without moving the others.
    EXPECT_EQ(encoder.supportedWrappers(), codes({TsyWrapper::AvidMXF, TsyWrapper::MOV, TsyWrapper::MOVMono,
                                                  TsyWrapper::MOVDiscrete, TsyWrapper::MOVWav}));
}

TEST_F(EncodeSettingsTest, EachCodecOffersTheWrappersThatCarryIt)
{
    const struct {
        const char* name;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        int32_t codec;
        int32_t quality; // -1: the one chosen
        std::vector<int32_t> wrappers;
        // The default lets the 8-bit rows leave this field out, which is why it stands last.
        TessarayPixelFormat_t pixelFormat = TsyPixelFormat::YUV8;
    } rows[] = {
        {"prores 1080i", TsyResolution::HD1080i, TsyRate::Fps59_94, ProRes, -1,
         {TsyWrapper::AvidMXF, TsyWrapper::MOV, TsyWrapper::MOVMono, TsyWrapper::MOVDiscrete, TsyWrapper::MOVWav,
          TsyWrapper::OP1aMXF, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}},
        {"h264 avid", TsyResolution::HD1080i, TsyRate::Fps59_94, H264Gpu, 1472, {TsyWrapper::AvidMXF}},
        {"h264 ipad", TsyResolution::HD1080i, TsyRate::Fps59_94, H264Gpu, 1401,
         {TsyWrapper::MOV, TsyWrapper::MOV2And51, TsyWrapper::MP4}},
        {"avc-intra 100 1080i50", TsyResolution::HD1080i, TsyRate::Fps50, AVCIntra, 1201,
         {TsyWrapper::AvidMXF, TsyWrapper::MOV, TsyWrapper::MOVMono, TsyWrapper::MOVDiscrete, TsyWrapper::MOVWav,
          TsyWrapper::OP1aMXF, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved, TsyWrapper::DPP}},
        {"avc-intra 1080p59.94", TsyResolution::HD1080p, TsyRate::Fps59_94, AVCIntra, -1,
         {TsyWrapper::OP1aMXF, TsyWrapper::OP1aStereo, TsyWrapper::OP1aInterleaved}, TsyPixelFormat::YUV10},
        {"cineform", TsyResolution::HD1080i, TsyRate::Fps59_94, CineForm, -1,
         {TsyWrapper::MOV, TsyWrapper::MOVMono, TsyWrapper::MOVDiscrete, TsyWrapper::MOVWav, TsyWrapper::AVI}},
        {"dpx", TsyResolution::HD1080p, TsyRate::Fps25, DPX, -1, {TsyWrapper::DPX, TsyWrapper::DPXHeadRange},
         TsyPixelFormat::RGB10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The input is set before the encoder is built, so the first lists already fit the row's
        // format.
        useInput(row.resolution, row.rate, row.pixelFormat);
        EncodeSettings encoder(input.get(), master(), nullptr);
        encoder.initCodecs();
        encoder.setActiveCodec(row.codec);
        // A codec that is not offered is ignored without an error. The assertion stops the row
        // before it compares the wrappers of another codec.
        ASSERT_EQ(encoder.activeCodec(), row.codec);
        // The wrappers depend on the quality as well as on the codec. With H264Gpu, 1472 leaves
        // AvidMXF alone, while 1401 gives MOV, MOV2And51 and MP4.
        if (row.quality != -1)
            encoder.setActiveQuality(row.quality);
        EXPECT_EQ(encoder.supportedWrappers(), row.wrappers);
        // An active wrapper that the new choice cannot use is replaced by the first one offered.
        // AVC-Intra at 1080p 59.94 does not offer AvidMXF, for instance, and so ends on OP1aMXF.
        EXPECT_EQ(encoder.activeWrapper(), row.wrappers.front());
    }
}

TEST_F(EncodeSettingsTest, AWrapperThatDoesNotCarryTheCodecIsRefused)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    encoder.setActiveCodec(ProRes);
    // MOV is not the first wrapper offered for ProRes, so a refusal that fell back to the first
    // one would be noticed.
    encoder.setActiveWrapper(TsyWrapper::MOV);
    QSignalSpy wrapper(&encoder, &EncodeSettings::activeWrapperChanged);
    encoder.setActiveWrapper(TsyWrapper::AVI);
    encoder.setActiveWrapper(TsyWrapper::P2);
    EXPECT_EQ(encoder.activeWrapper(), TsyWrapper::MOV);
    EXPECT_EQ(wrapper.count(), 0);
    // A change of the input to a format the wrapper cannot carry moves it to the first offered.
    encoder.setActiveCodec(AVCIntra);
    // MOV carries AVC-Intra at 1080i but not at 1080p 59.94, where just the three OP1a wrappers
    // remain.
    encoder.setActiveWrapper(TsyWrapper::MOV);
    input->setActiveResolution(TsyResolution::HD1080p);
    input->setActiveFrameRate(TsyRate::Fps59_94);
    EXPECT_EQ(encoder.activeWrapper(), TsyWrapper::OP1aMXF);
}

TEST_F(EncodeSettingsTest, AnHdEncoderOfA4kInputRecordsAtTheConverterResolution)
{
    // The card is changed and the input made again before any encoder exists. Encoders keep the
    // pointer they are given, so replacing the input later would leave them with a deleted one.
    card.resolutions.insert(TsyResolution::DCI4K);
    recreateInput();
    useInput(TsyResolution::DCI4K, TsyRate::Fps25, TsyPixelFormat::YUV8);
    EncodeSettings hd(input.get(), {"HD", "HD", "", false, false, false, false, 2, 0}, nullptr);
    hd.initCodecs();
    // The list is in order of preference: 2K comes first and is chosen until a cropped frame asks
    // for 1080p.
    EXPECT_EQ(hd.supportedConverterResolutions(), codes({TsyResolution::DCI2K, TsyResolution::HD1080p}));
    EXPECT_EQ(hd.activeConverterResolution(), TsyResolution::DCI2K);
    EXPECT_EQ(hd.activeCodec(), ProRes) << "the table has no DNxHD rows at 2K";
    hd.setFrameSizeType(EncodeSettings::Cropped);
    EXPECT_EQ(hd.activeConverterResolution(), TsyResolution::HD1080p);

    EncodeSettings fourK(input.get(), {"4K", "4K", "", true, false, false, false, 4, 0}, nullptr);
    fourK.initCodecs();
    // An encoder that records at the input's own 4K size has no use for the converter, so its list
    // is empty and -1 stands for none.
    EXPECT_TRUE(fourK.supportedConverterResolutions().empty());
    EXPECT_EQ(fourK.activeConverterResolution(), -1);
}

TEST_F(EncodeSettingsTest, TheSegmentDurationIsNeverBelowThirtySecondsOfTheInput)
{
    const struct {
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        uint requested;
        // The minimum is 30 seconds of whole frames, with the rate rounded: 29.97 counts as 30 and
        // gives 900, 23.98 counts as 24 and gives 720. Interlaced rates count fields, so 1080i 50
        // is 25 frames and gives 750, while 1080p 50 gives 1500. A request above the minimum, such
        // as 5000, is stored unchanged.
        uint stored;
    } rows[] = {
        {TsyResolution::HD1080p, TsyRate::Fps25, 0, 750},     {TsyResolution::HD1080p, TsyRate::Fps29_97, 0, 900},
        {TsyResolution::HD1080p, TsyRate::Fps23_98, 0, 720},  {TsyResolution::HD1080i, TsyRate::Fps50, 0, 750},
        {TsyResolution::HD1080p, TsyRate::Fps50, 0, 1500},    {TsyResolution::HD1080p, TsyRate::Fps25, 5000, 5000},
        {TsyResolution::HD1080i, TsyRate::Fps59_94, 100, 900}, {TsyResolution::HD1080i, TsyRate::Fps59_94, 2000, 2000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.resolution) + " " + std::to_string(row.rate) + " " +
                     std::to_string(row.requested));
        useInput(row.resolution, row.rate, TsyPixelFormat::YUV8);
        EncodeSettings encoder(input.get(), master(), nullptr);
        QSignalSpy segment(&encoder, &EncodeSettings::segmentChanged);
        // Writing through the Qt property uses the same path as QML. The value goes from 0
        // straight to the stored one, so a raised request is still announced once.
        encoder.setProperty("segmentDuration", row.requested);
        EXPECT_EQ(encoder.segmentDuration(), row.stored);
        EXPECT_EQ(segment.count(), 1);
    }

    // A faster rate raises the duration, a slower one never lowers it.
    useInput(TsyResolution::HD1080p, TsyRate::Fps25, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    // 750 is exactly the minimum at 25 frames. At 50 the minimum becomes 1500 and lifts the value;
    // back at 25, 1500 is above the minimum and stays.
    encoder.setSegmentDuration(750);
    input->setActiveFrameRate(TsyRate::Fps50);
    EXPECT_EQ(encoder.segmentDuration(), 1500u);
    input->setActiveFrameRate(TsyRate::Fps25);
    EXPECT_EQ(encoder.segmentDuration(), 1500u);
}

TEST_F(EncodeSettingsTest, CaptionsAreMaskedWhilePausingOrSeekingAndAnalogCaptionsEndWithSd)
{
    // The test starts in SD, because analog captions are dropped when the input moves to HD.
    useInput(TsyResolution::PAL, TsyRate::Fps50, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.setClosedCaptions(EncodeSettings::AnalogToDigital);
    encoder.setRecordMode(EncodeSettings::PauseRecord);
    EXPECT_EQ(encoder.closedCaptions(), EncodeSettings::NoCaptions);
    QSignalSpy captions(&encoder, &EncodeSettings::closedCaptionsChanged);
    // While captions are masked, a write through the property is dropped and nothing is announced,
    // so the stored mode cannot be changed unseen.
    encoder.setProperty("closedCaptions", EncodeSettings::StandardCaptions);
    EXPECT_EQ(captions.count(), 0);
    input->setActiveResolution(TsyResolution::HD1080i);
    EXPECT_EQ(encoder.captionsMode(), EncodeSettings::AnalogToDigital) << "kept while pausing";
    encoder.setRecordMode(EncodeSettings::NormalRecord);
    // Leaving the pause shows the stored mode again, although the input is HD by now. The analog
    // mode is tested when the resolution changes, not when the record mode does.
    EXPECT_EQ(encoder.closedCaptions(), EncodeSettings::AnalogToDigital);

    // Going back to SD and then to HD repeats that change with recording in normal mode, and this
    // time the analog captions end.
    input->setActiveResolution(TsyResolution::PAL);
    input->setActiveResolution(TsyResolution::HD1080i);
    EXPECT_EQ(encoder.closedCaptions(), EncodeSettings::NoCaptions);
    // Other caption modes are not tied to SD, so a further change of resolution leaves them alone.
    encoder.setClosedCaptions(EncodeSettings::VbiDump);
    input->setActiveResolution(TsyResolution::HD720p);
    EXPECT_EQ(encoder.closedCaptions(), EncodeSettings::VbiDump);
}

TEST_F(EncodeSettingsTest, ANewAafPathSwitchesItsOverrideOn)
{
    EncodeSettings encoder(input.get(), master(), nullptr);
    QSignalSpy path(&encoder, &EncodeSettings::AAFPathChanged);
    encoder.setProperty("AAFPath", QStringLiteral("E:/aaf"));
    EXPECT_TRUE(encoder.overrideAAFPath());
    // The path and its override share one signal, and a new path changes both, so it is emitted
    // twice.
    EXPECT_EQ(path.count(), 2);
    encoder.setProperty("AAFPath", QStringLiteral("E:/aaf"));
    // Setting the same path again changes neither value and emits nothing.
    EXPECT_EQ(path.count(), 2);
}

TEST_F(EncodeSettingsTest, TheNameFollowsTheOperatorsNameOrTheProfile)
{
    EncodeSettings encoder(input.get(), master(), nullptr);
    QSignalSpy name(&encoder, &EncodeSettings::nameChanged);
    encoder.setEncoderNameQstr(QStringLiteral("Cam A"));
    EXPECT_EQ(encoder.name(), "Cam A");
    EXPECT_EQ(name.count(), 1);
    // An empty name means that the operator gave none, so the name goes back to the profile,
    // "master" here.
    encoder.setEncoderNameQstr(QString());
    EXPECT_EQ(encoder.name(), "master");
    EXPECT_EQ(name.count(), 2);
}

TEST_F(EncodeSettingsTest, AFourKEncoderTakesItsNamesAndFrameSizeFromTheInput)
{
    // Both sizes have to be on the card before the input is made again, and the encoder is built
    // last, on that new input.
    card.resolutions.insert(TsyResolution::DCI4K);
    card.resolutions.insert(TsyResolution::UHD);
    recreateInput();
    useInput(TsyResolution::DCI4K, TsyRate::Fps25, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), {"4K", "4K", "", true, false, false, false, 4, 0}, nullptr);
    QSignalSpy profile(&encoder, &EncodeSettings::profileChanged);
    input->setActiveResolution(TsyResolution::UHD);
    EXPECT_EQ(encoder.profileQstr(), "UHD");
    EXPECT_EQ(encoder.shortProfileQstr(), "UHD");
    // The frame size follows the input too: UHD selects Cropped and DCI 4K goes back to Normal.
    EXPECT_EQ(encoder.frameSizeType(), EncodeSettings::Cropped);
    input->setActiveResolution(TsyResolution::DCI4K);
    EXPECT_EQ(encoder.profileQstr(), "4K");
    EXPECT_EQ(encoder.frameSizeType(), EncodeSettings::Normal);
    input->setActiveResolution(TsyResolution::HD1080p);
    EXPECT_EQ(encoder.profileQstr(), "4K");
    // Each of the three changes of resolution is announced, even the last one, where the profile
    // text stays "4K".
    EXPECT_EQ(profile.count(), 3);
}

TEST_F(EncodeSettingsTest, TheActiveWrapperDecidesHowManySoundChannelsItCarries)
{
    const struct {
        int32_t codec;
        int32_t wrapper;
        int channels;
        // The limits come in pairs on either side of a rule. MP4 takes 2 channels but not 3,
        // OP1aStereo takes 4 but not the odd 3, and MOV2And51 takes 8 but not 6. MOV takes 16 with
        // ProRes but not with H264Gpu, so the codec counts too. No channels at all is refused for
        // MOVWav.
        bool valid;
    } rows[] = {
        {H264Gpu, TsyWrapper::MP4, 2, true},      {H264Gpu, TsyWrapper::MP4, 3, false},
        {H264Gpu, TsyWrapper::MOV, 16, false},    {ProRes, TsyWrapper::MOV, 16, true},
        {DNxHD, TsyWrapper::OP1aStereo, 3, false}, {DNxHD, TsyWrapper::OP1aStereo, 4, true},
        {CineForm, TsyWrapper::AVI, 3, true},     {CineForm, TsyWrapper::MOVWav, 0, false},
        {H264Gpu, TsyWrapper::MOV2And51, 8, true}, {H264Gpu, TsyWrapper::MOV2And51, 6, false},
    };
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    // All rows share one encoder, so each sets its codec, then its quality, then its wrapper. In
    // another order the wrapper could be refused because of what the row before left behind.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.wrapper) + " " + std::to_string(row.channels));
        encoder.setActiveCodec(row.codec);
        if (row.codec == H264Gpu)
            encoder.setActiveQuality(1401); // an Apple preset: the Avid ones go to OP-Atom only
        encoder.setActiveWrapper(row.wrapper);
        // A refused wrapper would leave the earlier one active, and the count would then be tested
        // against the wrong rules.
        ASSERT_EQ(encoder.activeWrapper(), row.wrapper);
        EXPECT_EQ(encoder.isValidNumAudioChannels(row.channels), row.valid);
    }
}

// Journaling stays off while any encoder records uncompressed pictures.
TEST_F(EncodeSettingsTest, JournalingIsOffWhileAnEncoderRecordsUncompressed)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings first(input.get(), master(), nullptr);
    EncodeSettings second(input.get(), proxy(), nullptr);
    first.initCodecs();
    second.initCodecs();
    // Both encoders start on DNxHD, the first codec offered, so nothing holds the journal off yet.
    EXPECT_TRUE(isJournalEnabled());
    first.setActiveCodec(Uncompressed);
    EXPECT_FALSE(isJournalEnabled());
    // The fallback passed here is the opposite of the expected value, so a preference that was
    // never written fails the check. The read at the end does the same with 1.
    EXPECT_EQ(readPrefsInt("journal_off", 0), 1);
    second.setActiveCodec(ProRes);
    EXPECT_FALSE(isJournalEnabled()) << "another encoder's codec does not switch it back on";
    // This was the last encoder recording uncompressed, so the journal comes back on.
    first.setActiveCodec(DNxHD);
    EXPECT_TRUE(isJournalEnabled());
    EXPECT_EQ(readPrefsInt("journal_off", 1), 0);
}

TEST_F(EncodeSettingsTest, LutBurnInIsOfferedToEveryProxy)
{
    EncodeSettings proxyEncoder(input.get(), proxy(), nullptr);
    EncodeSettings masterEncoder(input.get(), master(), nullptr);
    // The fixture sets 8 processors, too few for a master, yet the proxy is offered the LUT all
    // the same.
    EXPECT_TRUE(proxyEncoder.isLutBurnAvailable());
    overrideLogicalProcessorCount(24);
    // For a master 24 processors are not enough by themselves. The "single" configuration is
    // needed as well, and with 8 processors that is not enough either.
    EXPECT_FALSE(masterEncoder.isLutBurnAvailable());
    writePrefsValue("syscfg", QStringLiteral("single"));
    EXPECT_TRUE(masterEncoder.isLutBurnAvailable());
    // The answer changes without rebuilding the encoder, so it is worked out on each call from the
    // current processor count and preference.
    overrideLogicalProcessorCount(8);
    EXPECT_FALSE(masterEncoder.isLutBurnAvailable());
    overrideLogicalProcessorCount(0);
}

TEST_F(EncodeSettingsTest, TheQtFaceReadsWritesAndAnnouncesEachProperty)
{
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();
    // Brings the duration to its minimum of 900 first, so the 2000 written below is above the
    // limit and reads back unchanged.
    encoder.setSegmentDuration(0);
    // Each entry names a property, the signal that announces it and a new value to write, or {}
    // where none is given. Several properties share a signal, such as the codec and its short
    // form. The record mode stands after the captions, because once the encoder is seeking a
    // captions write would be dropped.
    expectQtFace(encoder, {
                              {"enabled", "enabledChanged", false},
                              {"encoderName", "encoderNameChanged", {}},
                              {"profile", "profileChanged", {}},
                              {"name", "nameChanged", {}},
                              {"shortProfile", "profileChanged", {}},
                              {"codec", "activeCodecChanged", {}},
                              {"shortCodec", "activeCodecChanged", {}},
                              {"shortQuality", "activeQualityChanged", {}},
                              {"wrapper", "activeWrapperChanged", {}},
                              {"shortWrapper", "activeWrapperChanged", {}},
                              {"audioType", "activeWrapperChanged", {}},
                              {"segmentModeInt", "segmentChanged", 2},
                              {"segmentDuration", "segmentChanged", 2000u},
                              {"isSegmentLimitMode", "segmentLimitModeChanged", true},
                              {"segmentLimit", "segmentLimitChanged", 5u},
                              {"generateXML", "generateXMLChanged", QVariant::fromValue(EncodeSettings::AS11Sidecar)},
                              {"overrideXMLPath", "XMLPathChanged", true},
                              {"XMLPath", "XMLPathChanged", {}},
                              {"writeKMLModeBool", "writeKMLChanged", true},
                              {"KMLInterval", "writeKMLChanged", 50u},
                              {"CBR", "CBRChanged", true},
                              {"letterbox", "letterboxChanged", true},
                              {"anamorphic", "anamorphicChanged", true},
                              {"closedCaptions", "closedCaptionsChanged",
                               QVariant::fromValue(EncodeSettings::HBOCaptions)},
                              {"CCLine", "CCLineChanged", 284},
                              {"bigEndianType", "isBigEndianTypeChanged", true},
                              {"isTopFirst", "isTopFirstChanged", false},
                              {"ewcEnabled", "ewcEnabledChanged", true},
                              {"multiResCheckIn", "multiResCheckInChanged", true},
                              {"frameSizeType", "frameSizeTypeChanged", QVariant::fromValue(EncodeSettings::Letterbox)},
                              {"useMxfClipFolders", "useMxfClipFoldersChanged", true},
                              {"useHighFPS", "useHighFPSChanged", true},
                              {"overrideAAFPath", "AAFPathChanged", true},
                              {"recordMode", "recordModeChanged", QVariant::fromValue(EncodeSettings::SeekRecord)},
                              {"recPause", "recordModeChanged", {}},
                          });
    EXPECT_EQ(encoder.property("codec").toString(), "DNxHD");
    EXPECT_TRUE(encoder.property("codecs").value<QObject*>());
    EXPECT_EQ(encoder.property("frameSizeScale").toInt(), 0);
    // The property gives the encoder's own metadata object, not a second one.
    EXPECT_EQ(encoder.property("dppMetadata").value<DPPMetadataSettings*>(), encoder.dppMetadata());

    // Every change but the lists, the profile and the check-in switch reaches settingsChanged.
    QSignalSpy settings(&encoder, &EncodeSettings::settingsChanged);
    encoder.setKMLPathQstr(QStringLiteral("E:/kml"));
    encoder.dppMetadata()->save();
    // The table above left this switch on, so this is a real change, yet it must not be counted.
    // The two that count are the KML path and the saved metadata.
    encoder.setMultiResCheckIn(false);
    EXPECT_EQ(settings.count(), 2);
}

TEST_F(EncodeSettingsTest, EveryPropertyNameBindsInQmlWithoutAWarning)
{
    // The QML engine needs an application object to exist before it is made.
    ensureQtApplication();
    // Registering the type as uncreatable lets QML name it and its enum values without being able
    // to make one.
    qmlRegisterUncreatableType<EncodeSettings>("Tessaray", 1, 0, "EncodeSettings", "Cannot create EncodeSettings");
    useInput(TsyResolution::HD1080i, TsyRate::Fps59_94, TsyPixelFormat::YUV8);
    // The encoder is declared before the engine and the root object, so it is destroyed after them
    // and the bindings never outlive what they read.
    EncodeSettings encoder(input.get(), master(), nullptr);
    encoder.initCodecs();

    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(TSY_TEST_DATA_DIR "/EncodeSettingsBindings.qml"));
    QStringList warnings;
    // Connected before the component is created, because a binding that fails does so while the
    // object is being built.
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            warnings << error.toString();
    });
    // The encoder is handed over as an initial property, so it is in place before the bindings are
    // first evaluated and they do not start out undefined. The caller owns the created object,
    // hence the unique_ptr.
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"encoder", QVariant::fromValue(&encoder)}}));
    // A component that fails to load gives a null root, and its error text explains more than the
    // checks below would.
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(root->property("undefinedCount").toInt(), 0);
    // From here on the values are ones the QML document wrote, read back through the C++ getters.
    // This shows that writing works from QML as well as reading.
    EXPECT_FALSE(encoder.enabled());
    EXPECT_EQ(encoder.name(), "Cam B");
    EXPECT_EQ(encoder.activeCodec(), ProRes);
    EXPECT_EQ(encoder.generateXML(), EncodeSettings::AS11Sidecar);
    EXPECT_EQ(encoder.captionsMode(), EncodeSettings::HBOCaptions);
    EXPECT_EQ(encoder.frameSizeType(), EncodeSettings::Cropped);
    EXPECT_EQ(encoder.AAFPath(), "E:/aaf");
    EXPECT_EQ(encoder.recordMode(), EncodeSettings::SeekRecord);
    // recPause is true while seeking too, not just in the pause mode itself.
    EXPECT_TRUE(encoder.recPause());
}
