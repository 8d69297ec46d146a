// The AMP commands for the outside deck, from the handler through the emulated deck to the
// channel's remote deck controller: presets and flag resets reach the controller, points read
// back as it holds them (a preset at once), and a channel whose master line drives no deck
// refuses each command with a log line.

#include "CtrlDeviceRig.h"
#include "DeckReplyBytes.h"

#include "../support/LogCapture.h"
#include "../support/TempFolder.h"
#include "deckctrl/TessarayAmpCmdHandlerImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

struct RemoteBench {
    explicit RemoteBench(bool remoteDeck) : rig(TessarayCtrlDevice::TcpInterface)
    {
        rig.scene.remoteDeck = remoteDeck;
        rig.scene.remotePoints[0] = CtrlDeviceRig::at("01:02:03:04");
        rig.scene.remotePoints[1] = CtrlDeviceRig::at("05:06:07:08");
        rig.tick();
    }
    // CMD1, CMD2 and the data.
    Bytes send(const Bytes& command)
    {
        const Bytes data(command.begin() + 2, command.end());
        Bytes reply;
        EXPECT_TRUE(handler.handleCommand(command[0] << 8 | command[1], data.size(),
                                          data.empty() ? nullptr : data.data(), reply));
        return reply;
    }

    TempFolder folder;
    WorkingFolderScope scope{folder.path()};
    CtrlDeviceRig rig;
    TessarayAmpCmdHandlerImpl handler{rig.device};
};

const Bytes kInPreset = {0x80, 0x10, 0x05, 0x04, 0x03, 0x02};
const Bytes kOutPreset = {0x80, 0x11, 0x05, 0x04, 0x03, 0x02};
const Bytes kInReset = {0x80, 0x12};
const Bytes kOutReset = {0x80, 0x13};
const Bytes kInRead = {0x80, 0x14};
const Bytes kOutRead = {0x80, 0x15};
const Bytes kAutoOff = {0x80, 0x16};
const Bytes kAutoOn = {0x80, 0x17};

TEST(AmpRemoteDeck, EachCommandReachesTheRemoteDeckController)
{
    const struct {
        const char* what;
        Bytes command;
        Bytes reply;
        Calls calls;
    } rows[] = {
        {"IN preset", kInPreset, kAck, {"presetRemotePoint(in, 02:03:04:05)"}},
        {"OUT preset", kOutPreset, kAck, {"presetRemotePoint(out, 02:03:04:05)"}},
        {"IN flag reset", kInReset, kAck, {"resetRemotePoint(in)"}},
        {"OUT flag reset", kOutReset, kAck, {"resetRemotePoint(out)"}},
        {"IN point", kInRead, {0x74, 0x15, 0x04, 0x03, 0x02, 0x01}, {}},
        {"OUT point", kOutRead, {0x74, 0x16, 0x08, 0x07, 0x06, 0x05}, {}},
        {"auto status off", kAutoOff, kAck, {"setRemoteAuto(off)"}},
        {"auto status on", kAutoOn, kAck, {"setRemoteAuto(on)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RemoteBench bench(true);
        EXPECT_EQ(bench.send(row.command), row.reply);
        EXPECT_EQ(bench.rig.tick(), row.calls);
    }
}

TEST(AmpRemoteDeck, APresetReadsBackBeforeAndAfterTheControllerHasIt)
{
    RemoteBench bench(true);
    const Bytes presetRead = {0x74, 0x15, 0x05, 0x04, 0x03, 0x02};
    ASSERT_EQ(bench.send(kInPreset), kAck);
    EXPECT_EQ(bench.send(kInRead), presetRead) << "before the command has run";
    bench.rig.tick();
    EXPECT_EQ(bench.send(kInRead), presetRead) << "as the controller holds it";

    ASSERT_EQ(bench.send(kOutReset), kAck);
    EXPECT_EQ(bench.send(kOutRead), (Bytes{0x74, 0x16, 0, 0, 0, 0})) << "a reset point reads cleared";
    bench.rig.tick();
    EXPECT_EQ(bench.send(kOutRead), (Bytes{0x74, 0x16, 0, 0, 0, 0}));

    // The operator moves the deck's IN point: the read-back follows the controller.
    bench.rig.scene.remotePoints[0] = CtrlDeviceRig::at("03:00:00:00");
    bench.rig.tick();
    EXPECT_EQ(bench.send(kInRead), (Bytes{0x74, 0x15, 0x00, 0x00, 0x00, 0x03}));
}

TEST(AmpRemoteDeck, WithoutARemoteDeckEachCommandIsRefusedAndLogged)
{
    for (const Bytes& command : {kInPreset, kOutPreset, kInReset, kOutReset, kInRead, kOutRead, kAutoOff, kAutoOn}) {
        SCOPED_TRACE(testing::PrintToString(command));
        RemoteBench bench(false);
        LogCapture log;
        EXPECT_EQ(bench.send(command), kNak);
        EXPECT_EQ(bench.rig.tick(), Calls{});
        const std::string text = log.text();
        EXPECT_NE(text.find("drives no remote deck"), std::string::npos) << text;
    }
}

TEST(AmpRemoteDeck, ACommandAcceptedBeforeTheMasterStoppedIsDroppedAndLogged)
{
    RemoteBench bench(true);
    ASSERT_EQ(bench.send(kInPreset), kAck);
    bench.rig.scene.remoteDeck = false;
    LogCapture log;
    EXPECT_EQ(bench.rig.tick(), Calls{});
    const std::string text = log.text();
    EXPECT_NE(text.find("the remote deck went away"), std::string::npos) << text;
    EXPECT_EQ(bench.send(kInRead), kNak) << "and the next one is refused";
}

} // namespace
