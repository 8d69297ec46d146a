// The channels page by view and by the current channel's state: all strips side by side, the
// record page of the current channel alone, and the remote deck's page named after the remote
// view the state asks for, each without a QML warning.

#include "MainPageView.h"
#include "SystemChannelsRig.h"

#include "qtui/ChannelController.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ChannelViewPagesTest, TheSingleViewShowsTheRecordPageOrTheRemoteViewOfTheState)
{
    guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    SystemChannelsRig rig(2, false);
    ChannelUIManager& channel = *rig.ui.channel(0);
    rig.ui.start();
    MainPageView page;
    ASSERT_TRUE(page.load(rig.ui));
    ASSERT_TRUE(processUntil([&] { return channel.state() == ChannelUIManager::CaptureState; }));
    EXPECT_TRUE(rig.ui.channelView()->isMultiView());
    EXPECT_EQ(page.item("CaptureView"), nullptr);

    ASSERT_TRUE(page.tap("singleMultiButton"));
    ASSERT_TRUE(page.showsItem("CaptureView"));
    EXPECT_NE(page.item("captureStrip"), nullptr);
    EXPECT_NE(page.item("recordButton"), nullptr);

    const struct {
        const char* name;
        std::function<void()> enter;
    } remoteViews[] = {
        {"ChannelPrerollSelectView", [&] { channel.switchToRemotePrerollSelectView(); }},
        {"ChannelGoToTimecodeView", [&] { channel.switchToRemoteGoToTimecodeView(); }},
        {"ChannelRemoteInOutTimecodeView", [&] { channel.switchToRemoteInOutTimecodeView(); }},
    };
    for (const auto& view : remoteViews) {
        SCOPED_TRACE(view.name);
        view.enter();
        EXPECT_TRUE(page.showsItem(view.name));
        EXPECT_NE(page.item("RemoteDeckView"), nullptr);
        EXPECT_EQ(page.item("CaptureView"), nullptr);
        channel.switchBack();
        EXPECT_TRUE(page.showsItem("CaptureView"));
    }

    ASSERT_TRUE(page.tap("singleMultiButton"));
    EXPECT_TRUE(processUntil([&] { return page.item("CaptureView") == nullptr; }));
    page.view.reset();
    rig.ui.stop();
    EXPECT_EQ(catcher.warnings(), QStringList());
}
