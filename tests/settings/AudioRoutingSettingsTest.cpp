#include "settings/AudioRoutingSettings.h"
#include "settings/EnumNameTables.h"
#include "settings/LutBurnSettings.h"
#include "settings/XmlDocument.h"
#include "settings/XmlNodes.h"

#include "QtFaceCheck.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

constexpr int32_t kSilent = 0;
constexpr int32_t kDigital = 3;
constexpr TessarayAudioInput kSdi8 = 2;
constexpr TessarayAudioInput kSdi16 = 6;
constexpr TessarayAudioInput kAes2 = 4;

TessarayAudioRoutingData digitalTracks(int count)
{
    TessarayAudioRoutingData routing;
    for (int i = 0; i < count; ++i)
        routing.push_back({kDigital, i});
    return routing;
}

std::string routingText(const TessarayAudioRoutingData& routing)
{
    // Appended piece by piece: g++ 12 at -O3 takes a literal added to a number's text for an overrun.
    std::string text;
    for (const TessarayAudioRoutingEntry& entry : routing) {
        text += entry.source == kDigital ? 'd' : entry.source == kSilent ? 's' : '?';
        text += std::to_string(entry.value);
    }
    return text;
}

class AudioRoutingSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEnumNameTables(); }
};

} // namespace

TEST_F(AudioRoutingSettingsTest, TheTrackCountFollowsTheEncodersWrapper)
{
    const struct {
        TessarayWrapper wrapper;
        TessarayCodec codec;
        TessarayAudioInput input;
        int tracks; // set before the wrapper
        const char* expected;
    } cases[] = {
        {TsyWrapper::MOV2And51, TsyCodec::ProRes, kSdi16, 16, "d0d1d2d3d4d5d6d7"},
        {TsyWrapper::MOV2And51, TsyCodec::ProRes, kSdi16, 2, "d0d1d2d3d4d5d6d7"},
        {TsyWrapper::DPP, TsyCodec::AVCIntra, kSdi16, 6, "d0d1d2d3"},
        {TsyWrapper::DPP, TsyCodec::AVCIntra, kSdi16, 3, "d0d1d2d3"},
        {TsyWrapper::MOV, TsyCodec::ProRes, kSdi16, 3, "d0d1"},
        {TsyWrapper::MOV, TsyCodec::H264Cpu, kSdi16, 12, "d0d1d2d3d4d5d6d7"},
        {TsyWrapper::MP4, TsyCodec::H264Cpu, kSdi16, 8, "d0d1"},
        {TsyWrapper::OP1aStereo, TsyCodec::DNxHD, kSdi16, 5, "d0d1d2d3"},
        {TsyWrapper::MOVWav, TsyCodec::ProRes, 0, 0, "s0"},
        {TsyWrapper::MOVWav, TsyCodec::ProRes, kSdi16, 0, "d0"},
        // At most 32 tracks; the 16-channel input cannot feed the second half.
        {TsyWrapper::OP1aMXF, TsyCodec::DNxHD, kSdi16, 40, "d0d1d2d3d4d5d6d7d8d9d10d11d12d13d14d15"
                                                           "s16s17s18s19s20s21s22s23s24s25s26s27s28s29s30s31"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.wrapper) + " " + std::to_string(row.tracks));
        AudioRoutingSettings audio;
        audio.setAudioInput(row.input);
        audio.setAudioRoutingData(digitalTracks(row.tracks));
        QSignalSpy changes(&audio, &AudioRoutingSettings::audioRoutingDataChanged);
        audio.setEncoderFormat(row.wrapper, row.codec);
        EXPECT_EQ(routingText(audio.audioRoutingData()), row.expected);
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST_F(AudioRoutingSettingsTest, EachInputKeepsItsOwnRoutingAndSilencesWhatItCannotDeliver)
{
    AudioRoutingSettings audio;
    EXPECT_EQ(routingText(audio.audioRoutingData()), "d0d1");
    EXPECT_EQ(audio.numAudioChannelsToWrite(), "2 ch");
    audio.setAudioInput(kSdi8);
    audio.setAudioRoutingData(digitalTracks(10));
    EXPECT_EQ(routingText(audio.audioRoutingData()), "d0d1d2d3d4d5d6d7s8s9");
    audio.setAudioInput(kAes2);
    EXPECT_EQ(routingText(audio.audioRoutingData()), "d0d1");
    audio.setAudioRoutingData({});
    EXPECT_EQ(audio.numAudioChannelsToWrite(), "off");
    audio.setAudioInput(kSdi8);
    EXPECT_EQ(audio.numAudioChannelsToWriteInt(), 10);

    AudioRoutingSettings copy;
    copy.setAudioInput(kSdi8);
    copy.copyFrom(audio);
    EXPECT_EQ(routingText(copy.audioRoutingData()), "d0d1d2d3d4d5d6d7s8s9");
    EXPECT_EQ(copy.audioRoutingDataFor(kAes2).size(), 0u);
}

// A count keeps the tracks already routed and takes the input's channels for the new ones; one
// the encoder cannot record changes nothing.
TEST_F(AudioRoutingSettingsTest, ACountOfTracksIsTakenOnlyWhereTheEncoderRecordsIt)
{
    const struct {
        TessarayWrapper wrapper;
        TessarayCodec codec;
        int count;
        bool taken;
        const char* expected;
    } cases[] = {
        {TsyWrapper::MOV, TsyCodec::ProRes, 4, true, "s0d1d2d3"},
        {TsyWrapper::OP1aMXF, TsyCodec::DNxHD, 1, true, "s0"},
        {TsyWrapper::MOV, TsyCodec::ProRes, 3, false, "s0d1"},
        {TsyWrapper::MP4, TsyCodec::H264Cpu, 4, false, "s0d1"},
        {TsyWrapper::MOV, TsyCodec::ProRes, 0, false, "s0d1"},
        // The 8-channel input cannot feed the last two.
        {TsyWrapper::OP1aMXF, TsyCodec::DNxHD, 10, true, "s0d1d2d3d4d5d6d7s8s9"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.wrapper) + " " + std::to_string(row.count));
        AudioRoutingSettings audio;
        audio.setAudioInput(kSdi8);
        audio.setEncoderFormat(row.wrapper, row.codec);
        audio.setAudioRoutingData({{kSilent, 0}, {kDigital, 1}});
        QSignalSpy changes(&audio, &AudioRoutingSettings::audioRoutingDataChanged);
        EXPECT_EQ(audio.setNumAudioChannelsToWrite(row.count), row.taken);
        EXPECT_EQ(routingText(audio.audioRoutingData()), row.expected);
        EXPECT_EQ(changes.count(), row.taken ? 1 : 0);
    }
}

TEST_F(AudioRoutingSettingsTest, EveryWriteIsStoredFittedAndAnnounced)
{
    AudioRoutingSettings audio;
    QSignalSpy saves(&audio, &AudioRoutingSettings::settingsChanged);
    const QVariant labels = QVariant::fromValue(AudioLabelList{{"L", "Left"}});
    const struct {
        const char* property;
        const char* notify;
        QVariant value;
    } rows[] = {
        {"audioRoutingData", "audioRoutingDataChanged", QVariant::fromValue(digitalTracks(4))},
        {"audioChannelLevels", "audioChannelLevelsChanged", QVariant::fromValue(TessarayAudioLevels{-6.5f})},
        {"audioChannelDelays", "audioChannelDelaysChanged", QVariant::fromValue(TessarayAudioDelays(40, 7))},
        {"audioLabels", "audioLabelsChanged", labels},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        QSignalSpy spy(&audio, QByteArray("2") + row.notify + "()");
        // A write is announced even when it changes nothing, as the routing page expects.
        ASSERT_TRUE(audio.setProperty(row.property, row.value));
        ASSERT_TRUE(audio.setProperty(row.property, row.value));
        EXPECT_EQ(spy.count(), 2);
    }
    EXPECT_EQ(saves.count(), 8);
    EXPECT_EQ(audio.audioChannelLevels().size(), 32u);
    EXPECT_EQ(audio.audioChannelLevels()[0], -6.5f);
    EXPECT_EQ(audio.audioChannelDelays(), TessarayAudioDelays(32, 7));
    EXPECT_FALSE(audio.emptyDelays());
    audio.initAudioChannelDelays();
    EXPECT_TRUE(audio.emptyDelays());
    EXPECT_EQ(audio.audioLabels().size(), 1u);
    EXPECT_EQ(audio.property("numAudioChannelsToWrite").toString(), "4 ch");
}

TEST_F(AudioRoutingSettingsTest, JsonAndLegacyXmlReadBackThroughTheSetters)
{
    AudioRoutingSettings audio;
    audio.setAudioInput(kSdi16);
    audio.setAudioRoutingData({{kDigital, 3}, {kSilent, 1}, {4, 0}});
    audio.setAudioChannelLevels({0.0f, -3.5f});
    audio.setAudioChannelDelays({0, 40});
    audio.setAudioLabels({{"L", "Left"}, {"R", "Right"}});

    QStringList errors;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, audio, errors)) << errors.join('\n').toStdString();
    const QJsonObject object = json.toObject();
    EXPECT_EQ(QJsonDocument(object["audioRoutingData"].toArray()).toJson(QJsonDocument::Compact),
              R"([["digital",3],["silent",1],["analog",0]])");
    AudioRoutingSettings fromJson;
    fromJson.setAudioInput(kSdi16);
    ASSERT_TRUE(fromJsonValue(json, fromJson, errors));
    EXPECT_EQ(routingText(fromJson.audioRoutingData()), routingText(audio.audioRoutingData()));
    EXPECT_EQ(fromJson.audioChannelLevels(), audio.audioChannelLevels());
    EXPECT_EQ(fromJson.audioLabels(), audio.audioLabels());

    XmlDocument document;
    const pugi::xml_node element = document.addTopElement("audio");
    audio.writeXml(element);
    EXPECT_EQ(xmlText(xmlChild(element, "levels")).substr(0, 8), "0,-3.5,0");
    AudioRoutingSettings fromXml;
    fromXml.setAudioInput(kSdi16);
    fromXml.readXml(element);
    EXPECT_EQ(routingText(fromXml.audioRoutingData()), routingText(audio.audioRoutingData()));
    EXPECT_EQ(fromXml.audioChannelDelays(), audio.audioChannelDelays());
    EXPECT_EQ(fromXml.audioLabels(), audio.audioLabels());

    // An element that cannot be read whole leaves its value; the others still read.
    XmlDocument broken;
    ASSERT_TRUE(broken.loadText("<audio><routing><routing_element><key>digital</key><value>70000</value>"
                                "</routing_element></routing><levels>1, 2</levels><delays>5,6</delays></audio>"));
    fromXml.readXml(xmlPath(broken.root(), "audio"));
    EXPECT_EQ(routingText(fromXml.audioRoutingData()), routingText(audio.audioRoutingData()));
    EXPECT_EQ(fromXml.audioChannelLevels(), audio.audioChannelLevels());
    EXPECT_EQ(fromXml.audioChannelDelays()[1], 6);
}

TEST_F(AudioRoutingSettingsTest, LutBurnReadsFixedDefaultsForAbsentKeys)
{
    LutBurnSettings lut;
    expectQtFace(lut, {
                          {"enabled", "settingsChanged", true},
                          {"file", "settingsChanged", QStringLiteral("C:\\luts\\b.cube")},
                          {"fileName", "settingsChanged", {}},
                      });
    lut.setEnabled(true);
    QStringList errors;
    ASSERT_TRUE(fromJsonValue(QJsonObject{{"file", "C:/luts/a.cube"}}, lut, errors));
    EXPECT_FALSE(lut.enabled());
    EXPECT_EQ(lut.fileName(), "a.cube");

    EXPECT_FALSE(fromJsonValue(QJsonObject{{"enabled", "true"}}, lut, errors));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("Boolean expected instead of")) << errors[0].toStdString();
    EXPECT_EQ(errors[1], "Can't parse attribute 'enabled'");

    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, LutBurnSettings(), errors));
    EXPECT_EQ(json.toObject(), (QJsonObject{{"enabled", false}, {"file", ""}}));
}
