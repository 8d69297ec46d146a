#include "../support/LogCapture.h"
#include "BluefishRig.h"
#include "DeckLinkRig.h"
#include "VideoIOTestSupport.h"
#include "sdk/bluefish/BlueCardState.h"
#include "videoio/BluefishCrosspoints.h"
#include "videoio/BluefishRoutingImpl.h"

#include <gtest/gtest.h>

using videoiotest::ActiveRig;
using videoiotest::attachedCard;
using videoiotest::bluefishBoard;
using videoiotest::cardOfMode;

namespace {

// A device of two inputs and two outputs whose routing is the card crosspoint form on card 1.
struct CrosspointDevice {
    explicit CrosspointDevice(bool supportsRouting, int32_t cardIndex = 1) : device(0, supportsRouting)
    {
        inputs = {std::make_shared<videoiotest::StubSource>(), std::make_shared<videoiotest::StubSource>()};
        outputs = {std::make_shared<videoiotest::RecordingStreamer>(0, log),
                   std::make_shared<videoiotest::RecordingStreamer>(0, log)};
        device.setEndpoints({inputs.begin(), inputs.end()}, {outputs.begin(), outputs.end()});
        routing = std::make_unique<bluefish444::RoutingImpl>(&device, cardIndex);
        router = std::make_unique<TessarayRouter>(routing.get());
    }

    std::vector<std::string> log;
    videoiotest::FakeDevice device;
    std::vector<std::shared_ptr<videoiotest::StubSource>> inputs;
    std::vector<std::shared_ptr<videoiotest::RecordingStreamer>> outputs;
    std::unique_ptr<bluefish444::RoutingImpl> routing;
    std::unique_ptr<TessarayRouter> router;
};

std::vector<bluefish::PropertyWrite> writesOf(const vcard::Board& board, int32_t property)
{
    std::vector<bluefish::PropertyWrite> found;
    for (const bluefish::PropertyWrite& write : bluefish::propertyWrites(board)) {
        if (write.property == property)
            found.push_back(write);
    }
    return found;
}

} // namespace

TEST(BluefishCrosspoints, WordsAndTheDefaultsOfEachCardMode)
{
    EXPECT_EQ(bluefishCrosspointWord(13, 9, 0x3000), 0x3000090Du);
    EXPECT_EQ(bluefishCrosspointWord(26, 15, 0x3002), 0x30020F1Au);

    const std::vector<uint32_t> two = {0x3000090D, 0x30000A0E};
    const std::vector<uint32_t> three = {0x3000090D, 0x30000A0E, 0x30000B18};
    const std::vector<uint32_t> four = {0x3000090D, 0x30000A0E, 0x30000B18, 0x30000C19};
    const std::pair<int32_t, std::vector<uint32_t>> rows[] = {{1, two}, {2, three}, {3, four},
                                                              {4, {}},  {5, {}},    {6, {}}};
    for (const auto& [cardMode, words] : rows) {
        ActiveRig rig(vcard::RigDescription{{bluefishBoard(cardOfMode(cardMode))}});
        setDefaultBluefishCrosspoints(attachedCard().get(), cardMode);
        EXPECT_EQ(bluefish::crosspointWrites(rig.board()), words) << cardMode;
    }
}

TEST(BluefishCrosspoints, TheLoggedFormNamesWhatItJoins)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    LogCapture log;
    setBluefishCrosspointLogged(attachedCard().get(), 5, 15);
    EXPECT_NE(log.text().find("BluefishroutingImpl: EPOCH_SET_ROUTING src=EPOCH_SRC_SDI_INPUT_A "
                              "dest=EPOCH_DEST_INPUT_MEM_INTERFACE_CHA link=SINGLE_LINK"),
              std::string::npos);
    EXPECT_EQ(bluefish::crosspointWrites(rig.board()), std::vector<uint32_t>{0x30000F05});
}

TEST(BluefishRoutingImpl, ADeviceWithoutRoutingNeverTouchesTheCard)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    CrosspointDevice device(false);
    device.router->addRoute(1, 6, true);
    device.router->addRoute(2, 7, true);
    bluefish::clearPropertyWrites(rig.board());
    EXPECT_FALSE(device.router->apply());
    device.routing->route(1, {6, true});
    EXPECT_TRUE(bluefish::propertyWrites(rig.board()).empty());
    EXPECT_EQ(device.routing->kind(), kCardRouting);
}

TEST(BluefishRoutingImpl, AppliedRoutesJoinInputsToOutputsAndBlackOutTheRest)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    CrosspointDevice device(true);
    device.router->addRoute(1, 6, true);
    device.router->addRoute(2, 7, false);
    bluefish::clearPropertyWrites(rig.board());
    ASSERT_TRUE(device.router->apply());

    // Begin joins each input to its output; the enabled route joins input A to output A again.
    EXPECT_EQ(bluefish::crosspointWrites(rig.board()), (std::vector<uint32_t>{0x3000090F, 0x30000A10, 0x3000090F}));
    EXPECT_TRUE(device.inputs[0]->isRoutable());
    EXPECT_FALSE(device.inputs[1]->isRoutable());
    EXPECT_TRUE(device.outputs[0]->isRoutable());
    EXPECT_FALSE(device.outputs[1]->isRoutable());
    for (const auto& input : device.inputs)
        EXPECT_EQ(input->routingId(), 1);
    for (const auto& output : device.outputs)
        EXPECT_EQ(output->routingId(), 1);
    // Output A shows its channel, output B black.
    const std::vector<bluefish::PropertyWrite> black = writesOf(rig.board(), 41);
    ASSERT_EQ(black.size(), 2u);
    EXPECT_EQ(black[0].channel, 0);
    EXPECT_EQ(black[0].value, 0u);
    EXPECT_EQ(black[1].channel, 1);
    EXPECT_EQ(black[1].value, 1u);
}

TEST(BluefishRoutingImpl, ACardThatCannotBeAttachedIsReported)
{
    ActiveRig rig(vcard::RigDescription{{bluefishBoard()}});
    CrosspointDevice device(true, 5);
    device.router->addRoute(1, 6, true);
    LogCapture log;
    ASSERT_TRUE(device.router->apply());
    EXPECT_NE(log.text().find("Bluefish routing impl: failed to attach to the device: 5"), std::string::npos);
    EXPECT_TRUE(writesOf(rig.board(), 41).empty());
}
