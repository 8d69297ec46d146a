// The setup page's "copy to other channels" menu as the operator uses it: a group switched on,
// a channel chosen, the copy made, then every group at once to another channel; and the clip
// manager page's "delete last takes", which asks nothing while no take was recorded.

#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "../support/TempFolder.h"
#include "input/GeneratorClock.h"
#include "input/TessaraySignalGeneratorSrc.h"
#include "qtui/ClipManagerControllers.h"
#include "qtui/Controller.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ChannelSpecificSettings.h"
#include "settings/EnumNameTables.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

TEST(CopySettingsMenuTest, TheMenuCopiesTheChosenGroupsToTheChosenChannel)
{
    guiApp();
    initEnumNameTables();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    WarningCatcher catcher;
    // The test signal waits for a clock nobody moves.
    const auto clock = std::make_shared<ManualGeneratorClock>();
    std::deque<std::unique_ptr<TessaraySignalGeneratorSrc>> sources;
    UIManager ui;
    for (int i = 0; i < 3; ++i) {
        TessaraySignalGeneratorSrc* source =
            sources.emplace_back(std::make_unique<TessaraySignalGeneratorSrc>(uint64_t(i), 0)).get();
        source->setClock(clock);
        ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, source, nullptr, nullptr, nullptr, nullptr,
                                           uint64_t(i), &ui));
    }
    ChannelSpecificSettings& from = *ui.channel(0)->channelSettings();
    from.driveAssignments(0)->setSecondaryPath("\\copied\\");
    from.lutBurn(0)->setEnabled(true);
    MainPageView page;
    ASSERT_TRUE(page.load(ui));
    ui.start();
    ASSERT_TRUE(ui.preferencesView()->open());

    // A channel chosen, and the copy made: the menu closes.
    const auto copyTo = [&page](const char* channelButton) {
        return page.tap(channelButton) &&
               processUntil([&] { return page.item("copySettingsApplyButton")->isEnabled(); }) &&
               page.tap("copySettingsApplyButton") &&
               processUntil([&] { return page.item("copySettingsMenu") == nullptr; });
    };
    ASSERT_TRUE(page.showsItem("copySettingsButton"));
    ASSERT_TRUE(page.tap("copySettingsButton"));
    ASSERT_TRUE(page.showsItem("copySettingsMenu"));
    EXPECT_EQ(page.item("copyToChannel0Button"), nullptr); // the channel copied from
    EXPECT_FALSE(page.item("copySettingsApplyButton")->isEnabled());
    ASSERT_TRUE(page.tap("diskAssignmentsCopyButton"));
    ASSERT_TRUE(page.tap("lutBurnPrefsCopyButton")); // on by default: now off
    ASSERT_TRUE(copyTo("copyToChannel2Button"));

    EXPECT_EQ(ui.channel(2)->channelSettings()->driveAssignments(0)->secondaryPath(), "\\copied\\");
    EXPECT_FALSE(ui.channel(2)->channelSettings()->lutBurn(0)->enabled());
    EXPECT_NE(ui.channel(1)->channelSettings()->driveAssignments(0)->secondaryPath(), "\\copied\\");

    // "all" switches every group on, the LUT burn switched off above among them.
    ASSERT_TRUE(page.tap("copySettingsButton"));
    ASSERT_TRUE(page.showsItem("copyAllButton"));
    EXPECT_FALSE(page.item("copyAllButton")->property("checked").toBool());
    ASSERT_TRUE(page.tap("copyAllButton"));
    ASSERT_TRUE(processUntil([&] { return page.item("lutBurnPrefsCopyButton")->property("checked").toBool(); }));
    EXPECT_TRUE(page.item("copyAllButton")->property("checked").toBool());
    EXPECT_TRUE(page.item("charOutPrefsCopyButton")->property("checked").toBool());
    ASSERT_TRUE(copyTo("copyToChannel1Button"));
    EXPECT_EQ(ui.channel(1)->channelSettings()->driveAssignments(0)->secondaryPath(), "\\copied\\");
    EXPECT_TRUE(ui.channel(1)->channelSettings()->lutBurn(0)->enabled());

    // The clip manager page's button asks nothing while no take was recorded.
    ui.switchBack();
    ui.switchToClipManagerView();
    ASSERT_TRUE(page.showsItem("deleteLastTakesButton"));
    ASSERT_TRUE(page.tap("deleteLastTakesButton"));
    EXPECT_EQ(ui.popupNotifier()->popup(), nullptr);
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join('\n').toStdString();
    ui.stop();
}

} // namespace
