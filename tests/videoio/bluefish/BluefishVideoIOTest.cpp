/*
 * Checks what a Bluefish device does apart from building connections: the card setup in its
 * constructor, its model code, its answers about inputs, rasters, rates and pixel formats, and the
 * release of its sources in stopAll(). Each test describes a card identity, puts it in a rig and
 * constructs a device on it. The support questions are answered from the card's features and mode
 * lists combined with the device's layout mode. Only the last test calls open(); the others show
 * what holds on a device that has merely been constructed.
 */
#include "../../support/LogCapture.h"
#include "BluefishDeviceRig.h"
#include "sdk/bluefish/BlueCardState.h"
#include "system/TessarayCardOverheatingGuard.h"
#include "videoio/bluefish/BluefishVideo2i2oArri.h"
#include "videoio/bluefish/BluefishVideoIO.h"

#include <gtest/gtest.h>

using bluefish444::BluefishVideo2i2oArri;
using bluefish444::BluefishVideoIO;
using videoiotest::BluefishCards;
using videoiotest::cardOfMode;

namespace {

// Video input codes and audio input codes as the settings number them.
constexpr TessarayVideoInput kSdi = 0, kComponent = 2, kSVideo = 4, kHdmi = 1;
constexpr TessarayAudioInput kOff = 0, kSdi2 = 1, kSdi8 = 2, kAes2 = 4, kAes4 = 5, kSdi16 = 6, kAes8 = 7, kAnalog = 8;

// A 4-input card that reports just the given video modes and memory formats, so that a test can
// withhold the ones a layout depends on.
vcard::CardIdentity fourInputCard(std::vector<uint32_t> modes, std::vector<uint32_t> formats = {3, 5, 8, 11})
{
    vcard::CardIdentity identity = cardOfMode(4);
    identity.videoModes = std::move(modes);
    identity.memoryFormats = std::move(formats);
    return identity;
}

} // namespace

TEST(BluefishVideoIO, BuildingTheDeviceSetsTheCardUp)
{
    // The second argument is the firmware version, here 26 in place of the default 30.
    BluefishCards cards(cardOfMode(1, 26));
    BluefishVideoIO device(4, 1, cards.info(), 2);
    EXPECT_EQ(device.name(), "Super Nova");
    EXPECT_EQ(device.vendorType(), kVendorBluefish);
    EXPECT_EQ(device.model(), kModelBluefish2i2o);
    EXPECT_EQ(device.cardIndex(), 1);
    // The two output memories play on their SDI outputs from the start.
    EXPECT_EQ(bluefish::crosspointWrites(cards.board()), (std::vector<uint32_t>{0x3000090D, 0x30000A0E}));
    // The guard watches the card at the firmware's limit.
    ASSERT_NE(device.overheatingGuard(), nullptr);
    // Construction alone has started the guard; open() has not been called.
    EXPECT_TRUE(device.overheatingGuard()->isRunning());
    ASSERT_NE(device.cardStateMonitor(), nullptr);
    EXPECT_EQ(device.cardStateMonitor()->deviceIndex(), 4u);
    EXPECT_EQ(device.cardStateMonitor()->coreTemperatureLimit(), 80);
    EXPECT_EQ(device.cardStateMonitor()->boardTemperatureLimit(), 80);
    // Set after the device was built, so reading 61 back shows that the monitor does not answer
    // with a value kept from construction.
    bluefish::setCardHealth(cards.board(), 61, 40, 4);
    EXPECT_EQ(device.cardStateMonitor()->coreTemperature(), 61);
    // Routing is the card's crosspoint, which this device never applies.
    ASSERT_NE(device.router(), nullptr);
    EXPECT_EQ(device.router()->kind(), kCardRouting);
    EXPECT_FALSE(device.supportsRouting());
}

TEST(BluefishVideoIO, ModelCodesFollowTheCardMode)
{
    const std::pair<int32_t, int> rows[] = {{1, kModelBluefish2i2o}, {2, kModelBluefish1i3o}, {3, kModelBluefish4o},
                                            {4, kModelBluefish4i},   {5, kModelBluefish1o},   {6, kModelOther}};
    for (const auto& [cardMode, model] : rows) {
        BluefishCards cards(cardOfMode(cardMode));
        // The device is a temporary that ends with this statement, before the cards it was built
        // on leave scope.
        EXPECT_EQ(BluefishVideoIO(0, 1, cards.info(), 2).model(), model) << cardMode;
    }
}

TEST(BluefishVideoIO, InputAnswersComeFromTheCardsFeatures)
{
    vcard::CardIdentity identity = cardOfMode(1);
    // Four AES channels admit the 2- and 4-channel AES inputs and refuse the 8-channel one. The
    // single SDI audio feature, in contrast, admits all three SDI widths.
    identity.aesChannels = 4;
    identity.sdiAudioInput = 1;
    identity.componentInput = 1;
    // A feature value of -1 has to read as unsupported; a plain test for nonzero would accept it.
    identity.svideoInput = -1;
    BluefishCards cards(identity);
    const BluefishVideoIO device(0, 1, cards.info(), 2);
    EXPECT_TRUE(device.supportsVideoInput(kSdi));
    EXPECT_TRUE(device.supportsVideoInput(kComponent));
    EXPECT_FALSE(device.supportsVideoInput(kSVideo));
    EXPECT_FALSE(device.supportsVideoInput(kHdmi));
    const std::pair<TessarayAudioInput, bool> audio[] = {{kSdi2, true},  {kSdi8, true},  {kSdi16, true},
                                                         {kAes2, true},  {kAes4, true},  {kAes8, false},
                                                         {kOff, false},  {kAnalog, false}};
    for (const auto& [input, supported] : audio)
        EXPECT_EQ(device.supportsAudioInput(input), supported) << input;
    // Sources 1 to 4 are accepted, and the loop runs past both ends to see -1, 0 and 5 refused.
    for (TessaraySyncSource source = -1; source <= 5; ++source)
        EXPECT_EQ(device.supportsSyncSource(source), source >= 1 && source <= 4) << source;
}

TEST(BluefishVideoIO, RastersRatesAndFormatsByLayout)
{
    struct Row {
        const char* what;
        vcard::CardIdentity identity;
        int32_t mode;
        TessarayResolution_t resolution;
        TessarayFramerate_t rate;
        TessarayPixelFormat_t format;
        // The three answers are independent. "UHD without 1080 modes" refuses the raster yet
        // accepts the rate and the format, so a yes to one question does not imply a yes to the
        // others.
        bool resolutionOk, rateOk, formatOk;
    };
    const vcard::CardIdentity only2K = fourInputCard({36});        // 2048x1080 25p
    const vcard::CardIdentity only1080 = fourInputCard({11, 26});  // 1080 25p and 50p
    // Traced for the first row: resolution 7 at rate 2 is accepted in mode 0 because the card
    // lists mode 36, a 2048x1080 mode at 25p. At rate 8 the same card has no matching 2K mode, so
    // just the rate answer turns false.
    const Row rows[] = {
        // The 4-input card in the 4K layout: 4K and UHD read as their 2K and 1080 quadrants.
        {"4K from 2K quadrants", only2K, 0, 7, 2, 2, true, true, true},
        {"no 1080 in the 4K layout", only1080, 0, 5, 2, 2, false, false, true},
        {"UHD from 1080 quadrants", only1080, 0, 16, 5, 1, true, true, true},
        {"UHD without 1080 modes", only2K, 0, 16, 2, 1, false, true, true},
        {"12-bit RGB not in 4K", only2K, 0, 7, 2, 7, true, true, false},
        {"4K at a rate without a 2K mode", only2K, 0, 7, 8, 3, true, false, true},
        // H.264 ingest lays the card out plainly, but keeps the 4K formats.
        {"ingest follows the card's modes", only1080, 5, 5, 2, 7, true, true, false},
        {"ingest has no 4K", only1080, 5, 7, 2, 2, false, false, true},
        // Normal mode: the card's own lists; the rate only needs a mode to exist.
        {"normal 1080i", cardOfMode(1), 2, 4, 5, 2, true, true, true},
        {"normal 1080i at 25", cardOfMode(1), 2, 4, 2, 2, true, false, true},
        {"normal 12-bit RGB", cardOfMode(1), 2, 5, 2, 7, true, true, true},
        {"normal unpacked YUV", cardOfMode(1), 2, 5, 2, 5, true, true, false},
        {"normal ARRIRAW not listed", cardOfMode(1), 2, 5, 2, 6, true, true, false},
        {"normal 4K", cardOfMode(1), 2, 7, 2, 2, false, false, true},
        {"normal 4-input card", fourInputCard({8}, {3}), 2, 5, 2, 1, false, true, false},
    };
    for (const Row& row : rows) {
        BluefishCards cards(row.identity);
        const BluefishVideoIO device(0, 1, cards.info(), row.mode);
        EXPECT_EQ(device.supportsResolution(kSdi, row.resolution), row.resolutionOk) << row.what;
        EXPECT_EQ(device.supportsFrameRate(kSdi, row.resolution, row.rate), row.rateOk) << row.what;
        EXPECT_EQ(device.supportsPixelFormat(kSdi, row.resolution, row.rate, row.format), row.formatOk) << row.what;
    }
}

TEST(BluefishVideoIO, TheArriDeviceTakesOnlyRaw1080AtFilmRates)
{
    BluefishCards cards(cardOfMode(1));
    const BluefishVideo2i2oArri device(0, 1, cards.info());
    // The constructor takes no mode; the device reports the normal layout, 2, by itself.
    EXPECT_EQ(device.mode(), 2);
    EXPECT_TRUE(device.supportsResolution(kSdi, 5));
    EXPECT_FALSE(device.supportsResolution(kSdi, 4));
    // The same raster that SDI accepts is refused on the component input.
    EXPECT_FALSE(device.supportsResolution(kComponent, 5));
    // Rates 0 to 4 pass and 5 to 7 fail. Format 6 follows the rate, although a plain device in
    // mode 2 refuses it on this same card, and format 2 is refused at every rate tried.
    for (TessarayFramerate_t rate = 0; rate <= 7; ++rate) {
        EXPECT_EQ(device.supportsFrameRate(kSdi, 5, rate), rate <= 4) << rate;
        EXPECT_EQ(device.supportsPixelFormat(kSdi, 5, rate, 6), rate <= 4) << rate;
        EXPECT_FALSE(device.supportsPixelFormat(kSdi, 5, rate, 2)) << rate;
    }
}

TEST(BluefishVideoIO, StopAllClosesOnlyWhatIsOpenAndLetsGo)
{
    BluefishCards cards(cardOfMode(1));
    BluefishVideoIO device(0, 1, cards.info(), 2);
    LogCapture log;
    ASSERT_TRUE(device.open());
    EXPECT_NE(log.text().find("Initialize of connections completed"), std::string::npos);
    ASSERT_EQ(device.inputs().size(), 2u);
    // A weak pointer does not keep the source alive, so its expiry below proves that the device
    // gave up the last reference.
    std::weak_ptr<TessarayInputSrc> first = device.inputs()[0];
    device.stopAll();
    EXPECT_TRUE(device.inputs().empty());
    EXPECT_TRUE(device.outputs().empty());
    EXPECT_TRUE(first.expired());
    // With the list emptied, asking for input 0 returns null.
    EXPECT_EQ(device.input(0), nullptr);
}
