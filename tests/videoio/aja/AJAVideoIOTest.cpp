/*
 * Runs AJA devices over virtual boards and checks how they share out channels, hold the card and
 * look up formats, and how discovery adds them to the manager. Each test describes its boards,
 * activates them as a rig and builds the device from the card's info and format list. Building a
 * device does not claim the card: open does that, and destroying the device gives it back. The rig
 * therefore has to stay active longer than the devices on it.
 */
#include "../../sdk/ntv2/AjaRig.h"
#include "sdk/ntv2/NTV2CardState.h"
#include "videoio/VideoIOManager.h"
#include "videoio/aja/AJADiscovery.h"
#include "videoio/aja/AJAVideoIO.h"

#include <gtest/gtest.h>

namespace {

using namespace TsyResolution;
using namespace TsyRate;
using ntv2test::ActiveRig;
using ntv2test::ajaBoard;

// The device of the rig's first AJA board, as discovery makes it.
std::unique_ptr<AJAVideoIO> deviceOf(bool fourK, uint32_t index = 0)
{
    CNTV2DeviceScanner scanner;
    // A failure here is only reported. The checked at() below then throws for an index that is not
    // there.
    EXPECT_GT(scanner.GetNumDevices(), index);
    CNTV2Card card;
    EXPECT_TRUE(card.Open(index));
    NTV2VideoFormatSet formats;
    card.GetSupportedVideoFormats(formats);
    // Passes on what was read from the card; the device is still unopened.
    return std::make_unique<AJAVideoIO>(scanner.GetDeviceInfoList().at(index), formats, fourK);
}

std::vector<int32_t> channelsOf(const std::vector<std::shared_ptr<TessarayInputSrc>>& inputs)
{
    std::vector<int32_t> c;
    for (const auto& s : inputs)
        c.push_back(s->inputIndex());
    return c;
}

// Cast to a signed type so that sources and streamers compare with the same kind of list.
std::vector<int32_t> channelsOf(const std::vector<std::shared_ptr<TessarayOutputStreamer>>& outputs)
{
    std::vector<int32_t> c;
    for (const auto& s : outputs)
        c.push_back(int32_t(s->getChannelIndex()));
    return c;
}

} // namespace

TEST(AJAVideoIO, OpenBuildsSourcesAndStreamersByChannel)
{
    struct Case {
        int inputs;
        int outputs;
        bool fourK;
        bool opens;
        std::vector<int32_t> sources;
        std::vector<int32_t> streamers;
    };
    // Without 4K, inputs take the low channels and streamers get what is left: 4 inputs and 8
    // outputs give streamers 4 to 7, while 4 and 4 leave none. In 4K there is one source, on
    // channel 4, and one streamer on channel 0 if the board has 8 outputs, but none if it has 4.
    const Case cases[] = {
        {4, 4, false, true, {0, 1, 2, 3}, {}},
        {4, 8, false, true, {0, 1, 2, 3}, {4, 5, 6, 7}},
        {2, 4, false, true, {0, 1}, {2, 3}},
        {8, 8, true, true, {4}, {0}},
        {4, 4, true, true, {4}, {}},
        {2, 8, true, false, {}, {}}, // "Need at least 4 inputs to support 4K input"
    };
    for (const auto& c : cases) {
        ActiveRig rig({ajaBoard(c.inputs, c.outputs)});
        auto device = deviceOf(c.fourK);
        EXPECT_EQ(device->open(), c.opens) << c.inputs << "/" << c.outputs;
        // A failed open must leave both lists empty, as the last case expects.
        EXPECT_EQ(channelsOf(device->inputs()), c.sources) << c.inputs << "/" << c.outputs;
        EXPECT_EQ(channelsOf(device->outputs()), c.streamers) << c.inputs << "/" << c.outputs;
        // The mode is the one asked for at construction, even when open failed.
        EXPECT_EQ(device->is4KMode(), c.fourK);
        EXPECT_EQ(device->vendorType(), 4);
        EXPECT_EQ(device->model(), 9);
        EXPECT_TRUE(device->name().empty());
    }
}

TEST(AJAVideoIO, TakesTheCardForItselfAndGivesItBack)
{
    ActiveRig rig({ajaBoard(2, 4)});
    auto& board = rig.board();
    constexpr uint32_t kOther = 0x6f746872;
    CNTV2Card other;
    ASSERT_TRUE(other.Open(0));
    // Another program, with its own id and process number, takes the card first.
    ASSERT_TRUE(other.AcquireStreamForApplication(kOther, 999));
    {
        // The block destroys the refused device before the checks below, so they also cover its
        // destructor.
        auto refused = deviceOf(false);
        EXPECT_FALSE(refused->open()); // "Failed to acquire exclusive access to AJA card"
        EXPECT_TRUE(refused->inputs().empty());
    }
    // The refused device left the other program's hold and task mode alone.
    CNTV2Card third;
    ASSERT_TRUE(third.Open(0));
    // A different id is still turned away, which shows that the first hold survived.
    EXPECT_FALSE(third.AcquireStreamForApplication(kOther + 1, 1));
    EXPECT_EQ(ntv2::taskMode(board), kNTV2TaskModeStandard);
    // Released with the same id and process number that took it.
    ASSERT_TRUE(other.ReleaseStreamForApplication(kOther, 999));
    {
        auto device = deviceOf(false);
        ASSERT_TRUE(device->open());
        // An open device switches the card to OEM task mode. The Standard mode found before must
        // be back once the block ends.
        EXPECT_EQ(ntv2::taskMode(board), kNTV2TaskModeOem);
        EXPECT_FALSE(other.AcquireStreamForApplication(kOther, 999));
    }
    EXPECT_EQ(ntv2::taskMode(board), kNTV2TaskModeStandard);
    EXPECT_TRUE(other.AcquireStreamForApplication(kOther, 999)); // given back at destruction
}

// The board lists eight video formats, and the device sorts them by resolution, rate and PsF.
// Lookups go from those three back to a format number, and a format query succeeds only if
// something was listed for it.
TEST(AJAVideoIO, FormatTablesAnswerTheCapabilityQueries)
{
    auto b = ajaBoard(1, 1);
    b.aja.videoFormats = {1, 6, 8, 11, 18, 23, 29, 33};
    b.aja.audioSources = {"isdi", "iaes"};
    // Four AES channels allow the 4-channel AES input below but not the 8-channel one.
    b.aja.aesChannels = 4;
    ActiveRig rig({b});
    const auto device = deviceOf(false);

    struct Format {
        int32_t resolution;
        int32_t rate;
        bool psf;
        uint32_t expected;
    };
    // An expected 0 means that no listed format fits. The flag matters at 23.98, where PsF gives 6
    // and progressive gives 11.
    const Format formats[] = {
        {HD1080p, Fps50, false, 18},   // 18 and 23 classify alike: the lower wins
        {HD1080p, Fps29_97, true, 8},  // PsF at 29.97 takes the progressive format, not 29
        {HD1080p, Fps23_98, true, 6},
        {HD1080p, Fps23_98, false, 11},
        {HD1080i, Fps50, false, 1},
        {PAL, Fps50, false, 33},
        {HD1080i, Fps59_94, false, 0},
        {DCI4K, Fps25, false, 0},
    };
    for (const auto& f : formats)
        EXPECT_EQ(device->getAJAVideoFormat(f.resolution, f.rate, f.psf), f.expected) << f.resolution << " " << f.rate;
    // Format 29 stays in the table as PsF although the lookup above never returns it.
    EXPECT_EQ(device->formatInfo().at(29), (AJAFormatInfo{HD1080p, Fps29_97, true}));
    // Format 23 is left out because 18 already covers the same resolution and rate.
    EXPECT_EQ(device->formatInfo().count(23), 0u);

    EXPECT_TRUE(device->supportsResolution(0, DCI4K)); // listed, though the card has no 4K format
    // So a supported resolution alone does not make a usable mode. The frame rate query has to be
    // asked too.
    EXPECT_FALSE(device->supportsFrameRate(0, DCI4K, Fps25));
    EXPECT_TRUE(device->supportsFrameRate(0, HD1080p, Fps50));
    EXPECT_FALSE(device->supportsResolution(0, 9));
    EXPECT_TRUE(device->supportsPixelFormat(0, HD1080p, Fps25, TsyPixelFormat::YUV8));
    EXPECT_FALSE(device->supportsPixelFormat(0, HD1080p, Fps25, TsyPixelFormat::YUV10));
    struct Answer {
        const char* what;
        bool answer;
        bool expected;
    };
    // The queries run while the table is built. The label tells in a failure message which one was
    // wrong.
    const Answer answers[] = {
        {"sync none", device->supportsSyncSource(0), true},   {"sync self", device->supportsSyncSource(4), true},
        {"genlock", device->supportsSyncSource(1), false},    {"sdi_a", device->supportsSyncSource(2), false},
        {"sdi_b", device->supportsSyncSource(3), false},      {"sdi 16", device->supportsAudioInput(6), true},
        {"aes 4", device->supportsAudioInput(5), true},       {"aes 8", device->supportsAudioInput(7), false},
        {"analog", device->supportsAudioInput(8), false},     {"off", device->supportsAudioInput(0), false},
        {"balanced", device->supportsAudioInput(3), false},   {"sdi in", device->supportsVideoInput(0), true},
        {"hdmi in", device->supportsVideoInput(1), true},     {"component", device->supportsVideoInput(2), false},
    };
    for (const auto& a : answers)
        EXPECT_EQ(a.answer, a.expected) << a.what;
}

// Boards of another maker are skipped and leave no gap in the numbering: the AJA card in third
// place gets index 1.
TEST(AJAVideoIO, DiscoveryAddsAnUnopenedDevicePerAjaCard)
{
    {
        auto other = ajaBoard(1, 1);
        other.maker = "decklink";
        auto third = ajaBoard(1, 3);
        third.aja.deviceId = 0x30; // another model
        ActiveRig rig({ajaBoard(2, 2), other, third});
        VideoIOManager manager;
        EXPECT_TRUE(scanAjaCards(manager));
        ASSERT_EQ(manager.deviceCount(), 2u);
        EXPECT_EQ(manager.device(0).deviceIndex(), 0u);
        EXPECT_EQ(manager.device(1).deviceIndex(), 1u);
        EXPECT_TRUE(manager.device(1).inputs().empty()); // not opened
        EXPECT_TRUE(manager.device(1).open());
        // One input takes channel 0, so two of the three outputs are left for streamers.
        EXPECT_EQ(manager.device(1).outputs().size(), 2u);
    }
    auto deckLinkOnly = ajaBoard(1, 1);
    deckLinkOnly.maker = "decklink";
    ActiveRig rig({deckLinkOnly});
    VideoIOManager manager;
    // The scan returns false when it finds no AJA card, even though a board is present.
    EXPECT_FALSE(scanAjaCards(manager));
    EXPECT_EQ(manager.deviceCount(), 0u);
}
