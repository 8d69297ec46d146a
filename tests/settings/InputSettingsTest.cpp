// The input settings: the choices offered by the first card and how they cascade, the Qt face,
// the generator switches and their summary signals, the audio delays and the HDR rule.

#include "QtFaceCheck.h"
#include "TableCard.h"

#include "settings/EnumNameTables.h"
#include "settings/FirstVideoDevice.h"
#include "settings/InputSettings.h"
#include "settings/XmlNodes.h"

#include "utils/AnalogAudio.h"
#include "videoio/TessarayVideoIODevice.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <optional>
#include <set>

namespace {

// Reports 0x8002 as the one analog device present, so tests can tell accepted codes from refused
// ones. The tests ask for presence alone, so adding and removing sources does nothing.
class PresentAnalogDevices final : public AnalogAudioEngine {
public:
    bool isDevicePresent(int32_t deviceId) override { return deviceId == 0x8002; }
    void addSource(int32_t, IAnalogAudioCallback*) override {}
    void removeSource(int32_t, IAnalogAudioCallback*) override {}
};

// The first video device and the analog engine are global, so each test sets the card up front and
// clears both at the end. The card is a member of the fixture: without the reset in TearDown the
// global pointer would outlive it. InputSettings objects are made in the test bodies, after SetUp
// has installed the card.
class InputSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initEnumNameTables();
        setFirstVideoDevice(&card);
    }
    void TearDown() override
    {
        setFirstVideoDevice(nullptr);
        setAnalogAudioEngine(nullptr);
    }

    TableCard card;
};

} // namespace

TEST_F(InputSettingsTest, TheFirstCardDecidesTheChoicesAndANewStandardCascades)
{
    InputSettings input;
    EXPECT_EQ(input.supportedVideoInputs(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(input.videoInput(), "SDI Single");
    EXPECT_EQ(input.supportedResolutions(), (std::vector<int32_t>{5, 4, 3, 1, 8}));
    EXPECT_EQ(input.resolution(), "1080p");
    EXPECT_EQ(input.activeFrameRate(), 0);
    EXPECT_EQ(input.shortPixelFormat(), "YUV8");
    // One SDI and one AES entry, the widest the card takes; no sync source accepted keeps none.
    EXPECT_EQ(rowNames(input.audioInputs()), (std::vector<QString>{"off", "SDI", "Balanced", "AES"}));
    // The codes match the rows above by position: 0 is off, 6 SDI, 3 Balanced and 7 AES.
    EXPECT_EQ(input.supportedAudioInputs(), (std::vector<int32_t>{0, 6, 3, 7}));
    EXPECT_EQ(input.activeAudioInput(), 0);
    EXPECT_EQ(input.audioDelays().size(), InputSettings::kAudioDelayCount);
    EXPECT_TRUE(input.supportedSyncSources().empty());
    EXPECT_EQ(input.activeSyncSource(), 0);
    EXPECT_FALSE(input.analogAudioAvailable());

    QSignalSpy rate(&input, &InputSettings::activeFrameRateChanged);
    QSignalSpy settings(&input, &InputSettings::settingsChanged);
    QSignalSpy update(&input, &InputSettings::inputNeedUpdate);
    // Rate 0 is not offered for 1080i, so the cascade moves to the first rate that is, code 5, and
    // announces that once.
    qobject_cast<ChoiceListModel*>(input.resolutions())->handleClickByIndex(1); // 1080i
    EXPECT_EQ(input.supportedFrameRates(), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(input.activeFrameRate(), 5);
    EXPECT_EQ(rate.count(), 1);
    // The resolution and the rate, each relayed (the HDR relay adds one more of each).
    EXPECT_EQ(settings.count(), 3);
    EXPECT_EQ(update.count(), 3);
    EXPECT_EQ(rowNames(input.frameRates()), (std::vector<QString>{"50", "59.94", "60"}));

    input.setActiveResolution(TsyResolution::PAL);
    EXPECT_EQ(rowNames(input.frameRates()), (std::vector<QString>{"50i"}));

    // A rate is taken when the pair exists, whatever the list: 30 pairs with 720p, not 1080i.
    input.setActiveResolution(TsyResolution::HD1080i);
    input.setActiveFrameRate(4);
    EXPECT_EQ(input.activeFrameRate(), 5);
    input.setActiveResolution(TsyResolution::HD720p);
    input.setActiveFrameRate(4);
    EXPECT_EQ(input.activeFrameRate(), 4);

    // A click on the active row and codes the lists do not offer change nothing.
    settings.clear();
    qobject_cast<ChoiceListModel*>(input.videoInputs())->handleClickByIndex(0);
    qobject_cast<ChoiceListModel*>(input.videoInputs())->handleClickByIndex(7);
    input.setActiveResolution(TsyResolution::DCI4K);
    input.setActivePixelFormat(TsyPixelFormat::RGB10);
    EXPECT_EQ(settings.count(), 0);
}

// A card may list resolutions it takes at no rate (one that knows every resolution but has the
// formats of a few): a new channel starts on the first resolution it can capture at some rate.
TEST_F(InputSettingsTest, ANewChannelStartsOnTheFirstResolutionTheCardHasARateFor)
{
    using namespace TsyResolution;
    using Rates = std::map<int32_t, std::set<int32_t>>;
    // An empty set in rates means the resolution has no rate at all, while a resolution missing
    // from the map keeps the card's usual ones: in the second case UHD is not in the map and
    // starts at 23.98. In the first case DCI4K, UHD and DCI2K are passed over and 1080p at 25 is
    // taken. When nothing has a rate, the first resolution stays with rate -1.
    const struct {
        const char* name;
        std::set<int32_t> resolutions;
        Rates rates;
        int32_t resolution;
        int32_t frameRate;
    } cases[] = {
        {"only 1080p25 of many listed", {DCI4K, UHD, DCI2K, HD1080p, PAL},
         Rates{{DCI4K, {}}, {UHD, {}}, {DCI2K, {}}, {HD1080p, {TsyRate::Fps25}}, {PAL, {}}}, HD1080p, TsyRate::Fps25},
        {"the first listed has rates", {UHD, HD1080p}, Rates{{HD1080p, {}}}, UHD, TsyRate::Fps23_98},
        {"none has a rate: the first listed", {UHD, HD1080p}, Rates{{UHD, {}}, {HD1080p, {}}}, UHD, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The card has to be changed before the construction below, which is where the starting
        // standard is chosen.
        card.resolutions = c.resolutions;
        card.rates = c.rates;
        InputSettings input;
        EXPECT_EQ(input.activeResolution(), c.resolution);
        EXPECT_EQ(input.activeFrameRate(), c.frameRate);
    }
}

TEST_F(InputSettingsTest, CardsWithoutSdiOrWithoutAnyDeviceLeaveTheChoicesOpen)
{
    // With input 1 alone no video input becomes active, and the resolutions that depend on it stay
    // empty.
    card.videoInputs = {1};
    setAnalogAudioEngine(std::make_shared<PresentAnalogDevices>());
    InputSettings withoutSdi;
    EXPECT_EQ(withoutSdi.activeVideoInput(), -1);
    EXPECT_TRUE(withoutSdi.supportedResolutions().empty());
    EXPECT_TRUE(withoutSdi.analogAudioAvailable());

    // The analog source is taken only for a present device.
    QSignalSpy analog(&withoutSdi, &InputSettings::activeAnalogAudioSourceChanged);
    for (int code : {0, -1, 0x8000})
        withoutSdi.setProperty("analogAudioSource", code);
    EXPECT_EQ(analog.count(), 0);
    withoutSdi.setProperty("analogAudioSource", 0x8002);
    EXPECT_EQ(analog.count(), 1);

    setFirstVideoDevice(nullptr);
    InputSettings noCard;
    EXPECT_EQ(noCard.videoInput(), "INVALID");
    EXPECT_EQ(noCard.syncSource(), "INVALID");
    EXPECT_EQ(noCard.audioInputSource(), "INVALID");
    EXPECT_EQ(noCard.resolution(), "");
    EXPECT_EQ(noCard.height(), 0);
    // With no standard the rate falls back to 1 rather than 0, so a division by it stays defined.
    // The timebase of 30 is a fallback of its own, not the rate rounded.
    EXPECT_FLOAT_EQ(noCard.frameRateFloat(), 1.0f);
    EXPECT_EQ(noCard.timebase(), 30);
    EXPECT_TRUE(noCard.audioDelays().empty());
}

TEST_F(InputSettingsTest, DerivedValuesFollowTheStandard)
{
    // For interlaced standards the rate code counts fields while fps counts frames: code 6 gives
    // 29.97 with 1080i but 59.94 with 720p. The timebase is fps rounded to a whole number, so
    // 23.98 becomes 24 and 29.97 becomes 30.
    struct Row {
        int32_t resolution;
        int32_t rate;
        bool interlaced;
        int height;
        float fps;
        int timebase;
    };
    const Row rows[] = {
        {TsyResolution::PAL, 5, true, 576, 25.0f, 25},
        {TsyResolution::PALp, 2, false, 576, 25.0f, 25},
        {TsyResolution::HD1080i, 6, true, 1080, 29.97f, 30},
        {TsyResolution::HD720p, 6, false, 720, 59.94f, 60},
        {TsyResolution::HD1080p, 0, false, 1080, 23.98f, 24},
    };
    InputSettings input;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.resolution);
        // The resolution goes first because a rate is accepted when it pairs with the active
        // resolution; the other way round, the rate would be checked against the previous row's.
        input.setActiveResolution(row.resolution);
        input.setActiveFrameRate(row.rate);
        EXPECT_EQ(input.interlaced(), row.interlaced);
        EXPECT_EQ(input.height(), row.height);
        EXPECT_FLOAT_EQ(input.frameRateFloat(), row.fps);
        EXPECT_EQ(input.timebase(), row.timebase);
    }
    // Audio input code and channel count: SDI carries 16, Balanced 2, AES 8, and off none.
    const std::pair<int32_t, int> channels[] = {{6, 16}, {3, 2}, {7, 8}, {0, 0}};
    for (auto [audio, count] : channels) {
        input.setActiveAudioInput(audio);
        EXPECT_EQ(input.numAudioChannelsInt(), count) << audio;
    }
}

TEST_F(InputSettingsTest, QtFaceStoresAndAnnouncesOnlyChanges)
{
    InputSettings input;
    // Rows with {} have no value to write: isRgb, for one, is derived from the pixel format and
    // uses its signal. dolbyEEnabled and dolbyEMask share dolbyEChanged.
    expectQtFace(input, {
                            {"videoInput", "activeVideoInputChanged", {}},
                            {"resolution", "activeResolutionChanged", {}},
                            {"frameRateInt", "activeFrameRateChanged", {}},
                            {"isRgb", "activePixelFormatChanged", {}},
                            {"numAudioChannelsInt", "activeAudioInputChanged", {}},
                            {"analogAudioAvailable", "supportedAudioInputsChanged", {}},
                            {"dolbyEEnabled", "dolbyEChanged", true},
                            {"dolbyEMask", "dolbyEChanged", 5u},
                            {"frameDropBehavior", "frameDropBehaviorChanged",
                             QVariant::fromValue(InputSettings::DropIgnore)},
                            {"aspectRatio", "aspectRatioChanged", QString("16x9")},
                            {"hdrTransferPQ", "hdrTransferPQChanged", true},
                            {"hdrMatrixConst", "hdrMatrixConstChanged", true},
                        });
}

TEST_F(InputSettingsTest, EachWriteReachesTheSummariesItShould)
{
    // One write and the number of signals expected from it: its own signal, settingsChanged and
    // inputNeedUpdate. The two summaries are counted apart because a write can reach the first
    // without the second.
    struct Row {
        const char* what;
        std::function<void(InputSettings&)> write;
        const char* own; // the signal the write itself emits, or null
        int ownCount;
        int settings;
        int update;
    };
    // Some setters announce without comparing: setting psf to true twice gives two signals, and a
    // tone that is already on gives one. The aspect ratio reaches settingsChanged but not
    // inputNeedUpdate, the duration reaches neither, and tone and break values are stored
    // silently. Channels run from 0 to 15, so muting channel 16 does nothing.
    const Row rows[] = {
        {"psf twice", [](InputSettings& s) { s.setPsf(true), s.setPsf(true); }, SIGNAL(activeFrameRateChanged()), 2,
         2, 2},
        {"tone already on", [](InputSettings& s) { s.setEnabledTone(true); }, SIGNAL(enabledToneChanged()), 1, 1, 1},
        {"generator picture", [](InputSettings& s) { s.setPicture(0); }, SIGNAL(pictureChanged()), 1, 1, 1},
        {"break duration", [](InputSettings& s) { s.setDuration(0.8f); }, SIGNAL(durationChanged()), 1, 0, 0},
        {"mute channel 3", [](InputSettings& s) { s.setMuteSettings(3, true); }, SIGNAL(enabledToneChanged()), 1, 1,
         1},
        {"mute channel 16", [](InputSettings& s) { s.setMuteSettings(16, true); }, SIGNAL(enabledToneChanged()), 0, 0,
         0},
        {"tone and break of channel 3", [](InputSettings& s) { s.setToneSettings(3, 2), s.setBreakSettings(3, true); },
         nullptr, 0, 0, 0},
        {"aspect ratio", [](InputSettings& s) { s.setAspectRatio("16x9"); }, SIGNAL(aspectRatioChanged(QString)), 1,
         1, 0},
        {"frame drop", [](InputSettings& s) { s.setFrameDropBehavior(InputSettings::DropIgnore); },
         SIGNAL(frameDropBehaviorChanged()), 1, 1, 1},
        {"hdr request", [](InputSettings& s) { s.setHdr(true); }, SIGNAL(hdrChanged()), 1, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // New settings for each row, because rows such as the one for the tone depend on the
        // starting values.
        InputSettings input;
        QSignalSpy settings(&input, &InputSettings::settingsChanged);
        QSignalSpy update(&input, &InputSettings::inputNeedUpdate);
        // QSignalSpy has no empty state, so the optional leaves it out for the row that names no
        // signal.
        std::optional<QSignalSpy> own;
        if (row.own)
            own.emplace(&input, row.own);
        row.write(input);
        if (own) {
            EXPECT_EQ(own->count(), row.ownCount);
        }
        EXPECT_EQ(settings.count(), row.settings);
        EXPECT_EQ(update.count(), row.update);
    }
}

TEST_F(InputSettingsTest, GeneratorArraysAndDelaysRefuseIndexesOutOfRange)
{
    InputSettings input;
    input.setToneSettings(3, 2);
    // Valid indexes are 0 to 15. Writes outside are ignored, and reads outside give 0 or false
    // rather than failing.
    input.setToneSettings(16, 5);
    input.setToneSettings(-1, 5);
    input.setBreakSettings(15, true);
    input.setBreakSettings(16, true);
    EXPECT_EQ(input.toneSettings(3), 2);
    EXPECT_EQ(input.toneSettings(16), 0);
    EXPECT_EQ(input.toneSettings(-1), 0);
    EXPECT_TRUE(input.breakSettings(15));
    EXPECT_FALSE(input.breakSettings(16));
    EXPECT_FALSE(input.muteSettings(99));

    input.setAudioDelay(40, 7);
    EXPECT_EQ(input.audioDelay(40), 0);
    // A lone negative delay does not count as set, whereas the delays of 3 below do.
    input.setAudioDelay(2, -5);
    EXPECT_FALSE(input.isAudioDelaysSet());
    // The list of 40 is cut to the 32 entries the settings hold, and the shorter list further down
    // still leaves 32.
    input.setAudioDelays(std::vector<int32_t>(40, 3));
    EXPECT_TRUE(input.isAudioDelaysSet());
    input.setActiveAudioInput(6);
    EXPECT_EQ(input.audioDelays(), std::vector<int32_t>(32, 3));
    input.setAudioDelays({1, 2});
    EXPECT_EQ(input.audioDelays().size(), 32u);
}

TEST_F(InputSettingsTest, HdrCountsOnlyOnDeepPixelsAboveStandardDefinition)
{
    InputSettings input;
    input.setHdr(true);
    EXPECT_FALSE(input.hdr()); // yuv8
    // Created after setHdr, so the one signal counted comes from the change of pixel format, which
    // lets the stored request take effect.
    QSignalSpy hdr(&input, &InputSettings::hdrChanged);
    input.setActivePixelFormat(TsyPixelFormat::YUV10);
    EXPECT_TRUE(input.hdr());
    EXPECT_EQ(hdr.count(), 1);
    // PAL is standard definition, so hdr() turns false, but the request itself is kept and
    // storedHdr() still returns it.
    input.setActiveResolution(TsyResolution::PAL);
    EXPECT_FALSE(input.hdr());
    EXPECT_TRUE(input.storedHdr());
}

namespace {

// Text that does not parse gives an empty object, not an error, so a typing mistake in a test row
// would read like {}.
QJsonObject parseObject(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST_F(InputSettingsTest, JsonRoundTripsThroughTheSetters)
{
    // Without this engine the code 0x8002 would not count as a present device.
    setAnalogAudioEngine(std::make_shared<PresentAnalogDevices>());
    InputSettings written;
    written.setActiveResolution(TsyResolution::HD1080i);
    written.setActiveFrameRate(6);
    written.setActivePixelFormat(TsyPixelFormat::YUV10);
    written.setActiveAudioInput(7);
    written.setActiveAnalogAudioSource(0x8002);
    written.setDolbyEMask(5);
    written.setHdr(true);
    written.setAudioDelay(1, 40);
    written.setAspectRatio("4x3");
    written.setPicture(2);
    written.setPictureFilePath("C:/stills/bars.png");
    written.setToneSettings(15, -3);
    written.setMuteSettings(0, true);
    written.setDuration(0.7f);
    QStringList errors;
    QJsonValue json;
    ASSERT_TRUE(toJsonValue(json, written, errors)) << errors.join("\n").toStdString();
    const QJsonObject object = json.toObject();
    // The count guards the format: a key added or dropped changes it.
    EXPECT_EQ(object.size(), 26);
    EXPECT_EQ(object["activeResolution"].toString(), "1080i");
    EXPECT_EQ(object["activeAnalogAudioSource"].toString(), "dmm");
    EXPECT_EQ(object["toneSettings"].toArray().at(15).toInt(), -3);

    InputSettings read;
    QSignalSpy rate(&read, &InputSettings::activeFrameRateChanged);
    ASSERT_TRUE(fromJsonValue(json, read, errors)) << errors.join("\n").toStdString();
    // The number is left open because the resolution alone can already move the rate before its
    // own value is applied.
    EXPECT_TRUE(rate.count() >= 1);
    QJsonValue again;
    ASSERT_TRUE(toJsonValue(again, read, errors));
    // Writing the reread settings again compares all keys at once, without a check for each.
    EXPECT_EQ(again, json);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InputSettingsTest, AnEmptyJsonObjectResetsTheSwitchesAndKeepsTheCodes)
{
    InputSettings input;
    input.setActiveResolution(TsyResolution::PAL);
    input.setAspectRatio("16x9");
    input.setDolbyEMask(3);
    input.setAudioDelay(0, 9);
    input.setToneSettings(2, 4);
    QStringList errors;
    ASSERT_TRUE(fromJsonValue(QJsonObject(), input, errors));
    EXPECT_EQ(input.activeResolution(), TsyResolution::PAL);
    EXPECT_EQ(input.aspectRatio(), "16x9");
    EXPECT_EQ(input.audioDelay(0), 9);
    EXPECT_EQ(input.toneSettings(2), 4);
    // From here on the values are the ones that an absent key resets: the mask to 0, the tone
    // switch to true, duration and frequency to 0.
    EXPECT_EQ(input.dolbyEMask(), 0u);
    EXPECT_TRUE(input.enabledTone());
    EXPECT_EQ(input.duration(), 0.0f);
    EXPECT_EQ(input.frequency(), 0.0f);
}

TEST_F(InputSettingsTest, JsonReadingStopsAtTheFirstBadKeyAndToleratesRefusedCodes)
{
    // An empty lines list means that the messages are not compared, not that none are expected,
    // and a null check skips the look at the settings.
    struct Case {
        const char* json;
        bool ok;
        QStringList lines;
        std::function<void(const InputSettings&)> check;
    };
    // Keys are read in the reader's own order, not sorted or as written: activeVideoInput comes
    // before activeResolution, so the unknown sdi2 stops the reading while 1080p is still set. An
    // unknown analog source adds a message but does not stop it, as picture 3 shows. The delays
    // are stored with the length they have in the JSON, so [5, 1.5] leaves two entries, the second
    // cut to 1, and a failing list leaves the 32 in place.
    const Case cases[] = {
        {R"({"activeResolution": "PAL-P"})", true, {},
         [](const InputSettings& s) { EXPECT_EQ(s.activeResolution(), TsyResolution::PALp); }},
        {R"({"activeVideoInput": "sdi2", "activeResolution": "pal"})", false,
         {"Can't find enum value for string", "Can't parse attribute 'activeVideoInput'"},
         [](const InputSettings& s) { EXPECT_EQ(s.activeResolution(), TsyResolution::HD1080p); }},
        // 4K is not offered by this card and 1080p has no such rate: dropped without a line.
        {R"({"activeResolution": "4k", "activeFrameRate": "invalid", "aspectRatio": "4x3"})", true, {},
         [](const InputSettings& s) {
             EXPECT_EQ(s.activeResolution(), TsyResolution::HD1080p);
             // Taken over although the two codes before it were refused, so the reading went on.
             EXPECT_EQ(s.aspectRatio(), "4x3");
         }},
        {R"({"activeAnalogAudioSource": "nope", "picture": 3})", true, {"Can't find enum value for string"},
         [](const InputSettings& s) { EXPECT_EQ(s.picture(), 3); }},
        {R"({"toneSettings": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]})", false,
         {"Invalid array size 15 - expected 16", "Can't parse attribute 'toneSettings'"}, nullptr},
        {R"({"toneSettings": [1, 2, 3, 200, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]})", false, {},
         [](const InputSettings& s) {
             // Elements are stored one at a time: the 3 at index 2 is in place when 200, too large
             // for a signed 8-bit value, stops the reading, so index 3 keeps its 0.
             EXPECT_EQ(s.toneSettings(2), 3);
             EXPECT_EQ(s.toneSettings(3), 0);
         }},
        {R"({"audioDelays": [5, 1.5]})", true, {},
         [](const InputSettings& s) { EXPECT_EQ(s.audioDelays(), (std::vector<int32_t>{5, 1})); }},
        {R"({"audioDelays": []})", true, {}, [](const InputSettings& s) { EXPECT_TRUE(s.audioDelays().empty()); }},
        {R"({"audioDelays": [5, true]})", false, {},
         [](const InputSettings& s) { EXPECT_EQ(s.audioDelays().size(), 32u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        InputSettings input;
        QStringList errors;
        EXPECT_EQ(fromJsonValue(parseObject(c.json), input, errors), c.ok);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(errors, c.lines);
        }
        if (c.check)
            c.check(input);
    }
}

TEST_F(InputSettingsTest, LegacyXmlReadsWithQuietFallbacksAndWritesBack)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(TSY_TEST_DATA_DIR "/input-legacy.xml"));
    InputSettings input;
    input.setHdr(true);
    input.setMuteSettings(4, true);
    QSignalSpy generator(&input, &InputSettings::enabledSignalGeneratorChanged);
    input.readXml(xmlPath(document, "tessaray/project/input"));

    EXPECT_EQ(input.activeResolution(), TsyResolution::HD1080i);
    EXPECT_EQ(input.activeFrameRate(), 6);
    EXPECT_EQ(input.activePixelFormat(), TsyPixelFormat::YUV10);
    EXPECT_EQ(input.activeSyncSource(), 0); // not offered by this card
    EXPECT_EQ(input.activeAudioInput(), 7);
    // Taken although this test installs no analog engine.
    EXPECT_EQ(input.activeAnalogAudioSource(), 0x8001);
    EXPECT_TRUE(input.dolbyEEnabled());
    EXPECT_EQ(input.dolbyEMask(), 3u);
    std::vector<int32_t> delays(32, 0);
    delays[1] = 12;
    delays[2] = -4;
    EXPECT_EQ(input.audioDelays(), delays);
    EXPECT_EQ(input.frameDropBehavior(), InputSettings::DropIgnore);
    EXPECT_EQ(input.aspectRatio(), "anamorphic 2.35:1");
    EXPECT_TRUE(input.enabledSignalGenerator());
    EXPECT_EQ(generator.count(), 1);
    EXPECT_EQ(input.pictureFilePath(), "C:/stills/b\u00e4rs.png");
    EXPECT_EQ(input.picture(), 0);
    EXPECT_TRUE(input.enabledTone());
    EXPECT_EQ(input.toneSettings(1), 2); // the low 8 bits of 258
    EXPECT_EQ(input.toneSettings(2), -2);
    EXPECT_FALSE(input.breakSettings(0));
    EXPECT_TRUE(input.breakSettings(1));
    EXPECT_TRUE(input.breakSettings(15));
    EXPECT_FLOAT_EQ(input.duration(), 0.8f);
    EXPECT_EQ(input.frequency(), 0.0f);
    EXPECT_TRUE(input.dropFrame());
    EXPECT_TRUE(input.hdr() && input.muteSettings(4)); // the legacy form holds neither

    pugi::xml_document written;
    input.writeXml(written.append_child("input"));
    InputSettings again;
    again.readXml(written.child("input"));
    QStringList errors;
    QJsonValue first;
    QJsonValue second;
    // These two do not reach the XML, so again lacks them; they have to be switched off here or
    // the JSON forms would differ.
    input.setHdr(false);
    input.setMuteSettings(4, false);
    ASSERT_TRUE(toJsonValue(first, input, errors));
    ASSERT_TRUE(toJsonValue(second, again, errors));
    EXPECT_EQ(first, second);
    // The float is written in its short form; widened to double, 0.8f would read 0.800000012.
    EXPECT_STREQ(xmlPath(written, "input/signal_generator/audio_tone/duration").text().get(), "0.8");
}

// The choice lists of the settings as QML reads them: the shared role ids, a new active value
// announced as one change of the "current" role over every row, a new set of values as a
// reset, and an empty list that announces nothing.
TEST_F(InputSettingsTest, TheChoiceListsAnnounceTheCurrentRoleOverAllRowsAndResetOnANewList)
{
    InputSettings input;
    auto* audio = qobject_cast<BaseSettingsModel*>(input.audioInputs());
    ASSERT_NE(audio, nullptr);
    // The role ids are written out as numbers so that a shift in them shows up; 257 is
    // Qt::UserRole + 1.
    EXPECT_EQ(audio->roleNames(), (QHash<int, QByteArray>{{257, "name"}, {281, "current"}}));
    ASSERT_EQ(audio->rowCount(), 4);
    EXPECT_EQ(audio->data(audio->index(1), 257).toString(), "SDI");
    EXPECT_EQ(audio->data(audio->index(0), 281), QVariant(true));
    EXPECT_EQ(audio->data(audio->index(1), 281), QVariant(false));
    // An unknown role and a row past the end, 4 where the rows are 0 to 3, both give an invalid
    // QVariant.
    EXPECT_FALSE(audio->data(audio->index(1), 258).isValid());
    EXPECT_FALSE(audio->data(audio->index(4), 257).isValid());

    QSignalSpy changed(audio, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(audio, &QAbstractItemModel::modelReset);
    audio->handleClickByIndex(1);
    EXPECT_EQ(input.activeAudioInput(), 6);
    // One signal covers rows 0 to 3, which includes both the row that loses the mark and the one
    // that gains it. It names role 281 alone, so a view need not read the names again.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][2].value<QVector<int>>(), QVector<int>{281});
    EXPECT_EQ(audio->data(audio->index(1), 281), QVariant(true));
    audio->handleClickByIndex(4);
    audio->handleClickByIndex(-1);
    EXPECT_EQ(input.activeAudioInput(), 6);
    // Emitted by hand to stand for a new list of inputs; the model answers with a reset.
    emit input.supportedAudioInputsChanged();
    EXPECT_EQ(reset.count(), 1);

    auto* syncs = qobject_cast<BaseSettingsModel*>(input.syncs());
    ASSERT_NE(syncs, nullptr);
    ASSERT_EQ(syncs->rowCount(), 0);
    QSignalSpy syncChanged(syncs, &QAbstractItemModel::dataChanged);
    // With no rows there is no first or last index to report, so no signal is sent.
    syncs->onDataUpdated();
    EXPECT_EQ(syncChanged.count(), 0);
}
