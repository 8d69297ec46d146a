/*
 * Checks which channels planChannels makes from a list of cards, a hardware mode and a processor
 * count. Each table row builds fake cards, plans on them and turns the plans into lines of text,
 * which must match the expected lines in order. Separate tests cover what the text cannot show:
 * how four channels share one card output, the machine without devices, and the log messages.
 */
#include "startup/ChannelLayout.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "ChannelLayoutFakes.h"
#include "base/SystemInfo.h"
#include "utils/FrameGeometry.h"
#include "utils/Syscfg.h"

#include <gtest/gtest.h>

using namespace layouttest;

namespace {

// A missing input prints as a dash, so the columns of a playout-only channel such as "2 Q - 1:0 -
// -" stay in place.
std::string inputName(const std::shared_ptr<TessarayInputSrc>& input)
{
    return input ? std::to_string(input->deviceIndex()) + ":" + std::to_string(input->inputIndex()) : "-";
}

// Prints the numbers the streamer reports, which need not be a connector of that card: in the
// 4i1o_h264 row the outputs read 0:0 to 0:3 although card 0 has no outputs, because they are
// virtual ones.
std::string outputName(const std::shared_ptr<TessarayOutputStreamer>& output)
{
    return output ? std::to_string(output->getDeviceIndex()) + ":" + std::to_string(output->getChannelIndex()) : "-";
}

// "index type input output second timecode": type S single, Q quad, 3 stereo, R raw; a
// connector as device:position; timecode "T" shared, "T<k>" shared and the pool's device k.
std::string describe(const ChannelPlan& plan)
{
    // Indexed by the numeric value of the plan's type, so the letters must stay in the order of
    // that enum: value 1 prints S, value 4 prints Q.
    const char* types = "HSD3QR";
    std::string timecode = plan.sharedTimecode ? "T" : "-";
    // Zero is a real pool index, hence the test for >= 0. A shared plan with index 0 gives "T0",
    // one with index -1 just "T".
    if (plan.channelTimecodeIndex >= 0)
        timecode += std::to_string(plan.channelTimecodeIndex);
    return std::to_string(plan.index) + " " + types[int(plan.type)] + " " + inputName(plan.input) + " " +
           outputName(plan.output) + " " + outputName(plan.secondOutput) + " " + timecode;
}

// The channels planned on a machine of the family (24 processors for VJ, 16 for KJ) in the
// hardware mode `syscfg`.
std::vector<std::string> layOut(const std::vector<CardSpec>& cards, const std::string& syscfg, HardwareFamily family)
{
    // Locals are destroyed in reverse order, so the working folder scope ends before its folder
    // object goes. The mode is set inside that scope.
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    setSyscfg(syscfg);
    overrideLogicalProcessorCount(family == HardwareFamily::VJ ? 24 : 16);
    VideoIOManager devices;
    addCards(devices, cards);
    std::vector<std::string> channels;
    for (const ChannelPlan& plan : planChannels(devices))
        channels.push_back(describe(plan));
    // The processor count is not tied to a scope like the folder is, so it is put back by hand
    // before the next row runs.
    overrideLogicalProcessorCount(0);
    return channels;
}

// One row of the table: the machine to build and the channels it must give.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* syscfg;
    HardwareFamily family;
    // The position in this list is the device number in the expected text: the third card's first
    // connector is 2:0.
    std::vector<CardSpec> cards;
    // Lines in the format of describe, in channel order; an empty list means that no channel may
    // be made.
    std::vector<std::string> channels;
};

const CardSpec kBf2i0o{kVendorBluefish, kModelBluefish4i, 2, 0}; // a four-input card short of inputs

// Where modes and hardware rules compete, pairs of rows with the same cards show which one wins.
// To read a row, take the dual link one: cards 0 and 2 give the inputs 0:0 to 0:3, 2:0 and 2:1,
// while the only Bluefish outputs are 2:0 and 2:1. The first two of the six channels therefore get
// an output and the other four a dash, and DeckLink card 1 appears nowhere. Pool indices differ
// too: they run on across cards in 8_inputs, but start again at T0 for the second card in 6i2o.
const LayoutCase kCases[] = {
    {"StereoOnEachBluefishWithAnInput", "3d", HardwareFamily::KJ, {kBf2i2o, deckLink(0, 1, 1), kBf4i, kBf4o},
     {"0 3 0:0 0:0 - T", "1 3 2:0 - - T"}},
    {"StereoComesBeforeTheVjHd4kHardware", "3d", HardwareFamily::VJ, {kBf2i2o, kBf4o}, {"0 3 0:0 0:0 - T"}},
    {"RawOnEachBluefishWithAnInput", "raw", HardwareFamily::KJ, {kBf1i3o}, {"0 R 0:0 0:0 - T"}},
    {"FourKIsOneQuadOnDeviceZeroWithTheNextOutputSecond", "4k", HardwareFamily::KJ,
     {kBf2i2o, deckLink(0, 2, 0), kBf4o}, {"0 Q 0:0 0:0 2:0 T"}},
    {"FourKWithoutAnInputOnDeviceZeroPlaysOut", "4k", HardwareFamily::KJ, {kBf4o, kBf2i2o}, {"0 Q - 0:0 1:0 -"}},
    {"FourKWithoutBluefishTakesOneAjaChannel", "4k", HardwareFamily::KJ, {deckLink(0, 1, 1), aja(2, 2)},
     {"0 S 1:0 1:0 - -"}},
    {"DualLinkPairsEachInputWithTheCollectedOutputs", "duallink", HardwareFamily::KJ,
     {kBf4i, deckLink(0, 1, 1), kBf2i2o},
     {"0 S 0:0 2:0 - T", "1 S 0:1 2:1 - T", "2 S 0:2 - - T", "3 S 0:3 - - T", "4 S 2:0 - - T", "5 S 2:1 - - T"}},
    {"VjHd4kAddsDeckLinkSecondsAndAQuadForLeftOverOutputs", "normal", HardwareFamily::VJ,
     {kBf2i2o, kBf4o, deckLink(kModelDeckLinkSdi, 0, 1)},
     {"0 S 0:0 0:0 2:0 T", "1 S 0:1 0:1 - T", "2 Q - 1:0 - -"}},
    {"VjHd4kHardwareComesBeforeTheHighFrameRateMode", "high_fps", HardwareFamily::VJ, {kBf2i2o, kBf4o},
     {"0 S 0:0 0:0 - T", "1 S 0:1 0:1 - T", "2 Q - 1:0 - -"}},
    {"TheSameCardsOffVjUseTheBluefishLayout", "normal", HardwareFamily::KJ,
     {kBf2i2o, kBf4o, deckLink(kModelDeckLinkSdi, 0, 1)}, {"0 S 0:0 0:0 2:0 T0", "1 S 0:1 0:1 - T1"}},
    {"HighFpsTakesTheFirstConnectorsOfEachBluefish", "high_fps", HardwareFamily::KJ,
     {kBf2i2o, deckLink(0, 1, 1), kBf4o, kBf1o}, {"0 S 0:0 0:0 - T", "1 S - 2:0 - -", "2 S - 3:0 - -"}},
    {"ThreeGRgbTakesEveryInputOfEveryDevice", "3G_rgb", HardwareFamily::KJ, {deckLink(0, 2, 1), aja(1, 1)},
     {"0 S 0:0 0:0 - T", "1 S 0:1 - - T", "2 S 1:0 1:0 - T"}},
    {"EightInputsOnVjReverseEachCardsInputs", "8_inputs", HardwareFamily::VJ, {kBf4i, kBf4i},
     {"0 S 0:3 - - T0", "1 S 0:2 - - T1", "2 S 0:1 - - T2", "3 S 0:0 - - T3", "4 S 1:3 - - T4", "5 S 1:2 - - T5",
      "6 S 1:1 - - T6", "7 S 1:0 - - T7"}},
    {"EightInputsOnVjKeepAnIncompleteGroupInOrder", "8_inputs", HardwareFamily::VJ, {kBf2i0o, kBf4i},
     {"0 S 1:1 - - T0", "1 S 1:0 - - T1", "2 S 0:1 - - T2", "3 S 0:0 - - T3", "4 S 1:2 - - T4", "5 S 1:3 - - T5"}},
    {"EightInputsOffVjUseTheBluefishLayoutWithoutSeconds", "8_inputs", HardwareFamily::KJ,
     {kBf4i, kBf4i, deckLink(kModelDeckLinkSdi, 0, 1)},
     {"0 S 0:0 - - T0", "1 S 0:1 - - T1", "2 S 0:2 - - T2", "3 S 0:3 - - T3", "4 S 1:0 - - T4", "5 S 1:1 - - T5",
      "6 S 1:2 - - T6", "7 S 1:3 - - T7"}},
    {"AjaOneChannel", "aja_1ch", HardwareFamily::KJ, {kBf2i2o, aja(4, 4)}, {"0 S 1:0 1:0 - -"}},
    {"AjaOneChannelWithoutAjaMakesNone", "aja_1ch", HardwareFamily::KJ, {kBf2i2o}, {}},
    {"FirstInputOfEachDevice", "2i2o_3g_rgb", HardwareFamily::KJ, {kBf2i2o, deckLink(0, 0, 1)},
     {"0 S 0:0 0:0 - T", "1 S - 1:0 - -"}},
    {"OneFourKOutputPlaysOutOnDeviceZero", "one_4k_out", HardwareFamily::KJ, {kBf4o, kBf2i2o}, {"0 S - 0:0 - -"}},
    {"SixInputsPutTheFourInputCardFirst", "6i2o", HardwareFamily::KJ, {kBf2i2o, kBf4i},
     {"0 S 1:0 - - T0", "1 S 1:1 - - T1", "2 S 1:2 - - T2", "3 S 1:3 - - T3", "4 S 0:0 0:0 - T0",
      "5 S 0:1 0:1 - T1"}},
    {"NormalWithTwoModel4Cards", "normal", HardwareFamily::KJ, {kBf2i2o, kBf2i2o},
     {"0 S 0:0 0:0 - T0", "1 S 0:1 0:1 - T1", "2 S 1:0 1:0 - T2", "3 S 1:1 1:1 - T3"}},
    {"NormalLeavesOutputsAwayFromInputsAlone", "normal", HardwareFamily::KJ, {kBf2i2o, kBf4o},
     {"0 S 0:0 0:0 - T0", "1 S 0:1 0:1 - T1"}},
    {"SingleWithOneCardAddsAQuadPlayout", "single", HardwareFamily::KJ, {kBf2i2o},
     {"0 S 0:0 0:0 - T0", "1 Q - 0:1 - -"}},
    {"SingleWithTwoCardsAddsThreeSinglePlayouts", "single", HardwareFamily::KJ, {kBf2i2o, kBf2i2o},
     {"0 S 0:0 0:0 - T0", "1 S - 0:1 - -", "2 S - 1:0 - -", "3 S - 1:1 - -"}},
    {"SingleWithoutABluefishInputMakesNoChannel", "single", HardwareFamily::KJ, {kBf4o}, {}},
    {"ABluefishCardWithoutInputsEndsTheLayout", "normal", HardwareFamily::KJ, {kBf1o}, {}},
    {"WithoutBluefishAtMostFourAjaChannels", "normal", HardwareFamily::KJ, {aja(8, 8)},
     {"0 S 0:0 0:0 - -", "1 S 0:1 0:1 - -", "2 S 0:2 0:2 - -", "3 S 0:3 0:3 - -"}},
    {"DeckLinkOnlyGivesInputsThenSurplusOutputs", "normal", HardwareFamily::KJ, {deckLink(0, 2, 3), deckLink(0, 1, 1)},
     {"0 S 0:0 0:0 - T", "1 S 0:1 0:1 - T", "2 S 1:0 1:0 - T", "3 S - 0:2 - -"}},
    // The four channels play into the quadrants of the DeckLink output, one virtual output each.
    {"FourInputsShareOneH264OutputAsQuadrants", "4i1o_h264", HardwareFamily::KJ,
     {kBf4i, deckLink(kModelDeckLinkSdi, 0, 1)},
     {"0 S 0:0 0:0 - T0", "1 S 0:1 0:1 - T1", "2 S 0:2 0:2 - T2", "3 S 0:3 0:3 - T3"}},
};

// Holds no state, since layOut builds a new device manager for each row.
class ChannelLayoutRows : public testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(ChannelLayoutRows, MakesTheChannelsOfItsMode)
{
    const LayoutCase& row = GetParam();
    // Comparing whole vectors also catches a surplus, missing or reordered channel.
    EXPECT_EQ(layOut(row.cards, row.syscfg, row.family), row.channels);
}

// The row's name replaces the default numeric suffix, so a failing layout can be told from the
// test name.
INSTANTIATE_TEST_SUITE_P(Modes, ChannelLayoutRows, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the outputs of the 4i1o_h264 plans down to the card, which the text rows cannot do
// because they only show numbers.
TEST(ChannelLayout, TheFourH264ChannelsShareTheDeckLinkOutputThroughOneQuadSplit)
{
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    setSyscfg("4i1o_h264");
    VideoIOManager devices;
    addCards(devices, {kBf4i, deckLink(kModelDeckLinkSdi, 0, 1)});
    const std::vector<ChannelPlan> plans = planChannels(devices);
    ASSERT_EQ(plans.size(), 4u);
    // Device 1 is the DeckLink card, second in the list above. The reference is valid as long as
    // the manager keeps the card.
    TessarayOutputStreamer& deckLinkOutput = *devices.device(1).outputs()[0];
    for (const ChannelPlan& plan : plans) {
        ASSERT_NE(plan.output, nullptr);
        // Being given the card's own output would let one channel take the whole picture.
        EXPECT_NE(plan.output.get(), &deckLinkOutput) << "each channel has its own quadrant";
    }
    TessarayOutputStreamerSettings settings;
    settings.resolution = 5;
    // Asks for the geometry of the same resolution number that the settings carry, so that size
    // and number agree.
    getFrameGeometry(settings.width, settings.height, settings.interlaced, 5);
    settings.pixelFormat = 1;
    settings.frameRate = 2;
    // The second channel has to open first: after the first one the card would be open already,
    // and this check could not tell who opened it.
    plans[1].output->open(settings, nullptr);
    EXPECT_FALSE(deckLinkOutput.isOpen()) << "only the first channel's quadrant opens the card";
    plans[0].output->open(settings, nullptr);
    EXPECT_TRUE(deckLinkOutput.isOpen());
    // Closing the first quadrant closes the card although the second channel was opened and never
    // closed.
    plans[0].output->close();
    EXPECT_FALSE(deckLinkOutput.isOpen());
}

TEST(ChannelLayout, NoDeviceMakesNoChannelInAnyMode)
{
    // The mode is streamed into the failure message, as the loop would otherwise not tell which
    // one made a channel.
    for (const char* mode : {"3d", "raw", "4k", "duallink", "high_fps", "3G_rgb", "8_inputs", "aja_1ch",
                             "2i2o_3g_rgb", "one_4k_out", "6i2o", "normal", "single", "4i1o_h264"}) {
        EXPECT_TRUE(layOut({}, mode, HardwareFamily::VJ).empty()) << mode;
    }
}

TEST(ChannelLayout, StereoLogsWhatItCannotLayOut)
{
    // Each capture is created before the layout it observes. Only part of the text is searched
    // for, so other messages may surround it.
    LogCapture empty;
    layOut({}, "3d", HardwareFamily::KJ);
    EXPECT_NE(empty.text().find("No video devices: no stereo channels"), std::string::npos);

    LogCapture withoutInput;
    // Card 0 has inputs and card 1 has none, so the message must name device 1.
    layOut({kBf2i2o, kBf4o}, "raw", HardwareFamily::KJ);
    EXPECT_NE(withoutInput.text().find("Bluefish device 1 has no input: no raw channel"), std::string::npos);
}

TEST(ChannelLayout, HighFpsLogsItsInputCount)
{
    LogCapture log;
    // Both inputs come from card 0; card 1 adds outputs only.
    layOut({kBf2i2o, kBf4o}, "high_fps", HardwareFamily::KJ);
    EXPECT_NE(log.text().find("Custom input mode: 2 inputs"), std::string::npos);
}
