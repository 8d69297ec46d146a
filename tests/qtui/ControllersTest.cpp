// The controllers whose behaviour is a property, a flag or a stored object.

#include "GuiTestSupport.h"

#include "qtui/ChannelController.h"
#include "qtui/EncoderSpecificController.h"
#include "qtui/TabController.h"
#include "qtui/UIManager.h"
#include "qtui/WildcardsController.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/WildcardSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(TabControllerTest, OpenSelectsTheTabEvenWhenThePushIsRefused)
{
    guiApp();
    UIStack stack;
    TabController tabs(&stack);
    tabs.setCurrentIndex(2);
    // The spy starts after setCurrentIndex(2), so it counts only what open(2) does: the index is
    // already 2, and the controller reaches the top without a change signal.
    QSignalSpy changed(&tabs, &TabController::currentIndexChanged);
    EXPECT_TRUE(tabs.open(2));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(stack.top(), &tabs);

    // Refuses every activation through canActivate, so open(3) must return false; the inherited
    // constructor puts it on the stack that already holds tabs.
    class Refusing : public TabController {
    public:
        using TabController::TabController;
        bool canActivate(Controller*, bool) override { return false; }
    } refusing(&stack);
    QSignalSpy aboutToChange(&refusing, &TabController::currentIndexAboutToBeChanged);
    EXPECT_FALSE(refusing.open(3));
    EXPECT_EQ(refusing.currentIndex(), 3);
    ASSERT_EQ(aboutToChange.count(), 1);
    // Old index, then new: a fresh controller stands at 0 and was asked for 3. The index moves
    // although the push fails.
    EXPECT_EQ(aboutToChange[0], (QList<QVariant>{0, 3}));
    EXPECT_EQ(stack.top(), &tabs);
}

TEST(ChannelControllerTest, PushShowsMultiOnlyWithTwoChannelsAndReturningKeepsTheView)
{
    guiApp();
    UIManager ui;
    ChannelController* channels = ui.channelView();
    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 0, &ui));
    QSignalSpy viewChanged(channels, &ChannelController::viewChanged);

    ASSERT_TRUE(channels->open());
    EXPECT_TRUE(channels->isSingleView());
    // With one channel the request is ignored without a signal; toggleView() below succeeds once a
    // second channel is there.
    channels->switchToMultiView();
    EXPECT_TRUE(channels->isSingleView());
    EXPECT_EQ(viewChanged.count(), 0);
    EXPECT_FALSE(ui.pop()) << "the channels page is never closed";

    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, nullptr, nullptr, 1, &ui));
    channels->toggleView();
    EXPECT_TRUE(channels->isMultiView());
    // Opening the message log covers the channels page and the pop uncovers it, which must not
    // bring back the single view it first opened with.
    ASSERT_TRUE(ui.messageLogView()->open());
    ASSERT_TRUE(ui.pop());
    EXPECT_TRUE(channels->isMultiView());
}

TEST(ControllerDefaultsTest, EncoderAndWildcardControllersStartEmpty)
{
    guiApp();
    UIStack stack;
    EncoderSpecificController encoder(&stack);
    EXPECT_EQ(encoder.encoderIndex(), 0u);
    EXPECT_EQ(encoder.encodersSize(), 2u);
    EXPECT_TRUE(encoder.open(1));
    EXPECT_EQ(encoder.encoderIndex(), 1u);

    WildcardsController wildcards(&stack);
    EXPECT_EQ(wildcards.settings()->wildcardData(), WildcardData(6));
}

} // namespace
