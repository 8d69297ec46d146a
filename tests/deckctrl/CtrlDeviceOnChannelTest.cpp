// The emulated deck built on a real channel: the channel's page reaches the status bytes, every
// command reaches the channel as remote activity, and the deck's standby switches the channel's
// record side between playback and input preview.

#include "../qtui/ChannelSidesFake.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include "deckctrl/TessarayCtrlDevice.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EnumNameTables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CtrlDeviceOnChannelTest, FollowsTheChannelsPageAndSwitchesItsPreview)
{
    ensureQtApplication();
    initEnumNameTables();
    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    ChannelSidesFake sides;
    ChannelUIManager channel(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 3, nullptr);
    channel.setCaptureSide(&sides);

    TessarayCtrlDevice device(&channel, nullptr, TessarayCtrlDevice::TcpInterface);
    EXPECT_EQ(device.play(), 0xF6) << "created disabled";
    device.enable();
    EXPECT_EQ(device.channelIndex(), 3);
    EXPECT_EQ(device.getNumChannels(), 0) << "no interface holds the channel";
    device.tick();
    TessarayAmpStatusBytes status;
    device.getStatus(status);
    EXPECT_EQ(status.byte(1) & 0x10, 0x10) << "a channel on no page shows EJECT";

    int received = 0;
    QObject::connect(&channel, &ChannelUIManager::remoteCommandReceived, [&received] { ++received; });
    const uint8_t statusSense[] = {0x61, 0x20, 0x0F};
    device.commandReceived(0x6120, 1, statusSense + 2);
    EXPECT_EQ(received, 1) << "the channel shows remote activity";

    sides.calls.clear();
    device.setStandby(true);
    device.setStandby(false);
    EXPECT_EQ(sides.calls, (std::vector<std::string>{"capture.previewPB", "capture.previewEE"}));
}

} // namespace
