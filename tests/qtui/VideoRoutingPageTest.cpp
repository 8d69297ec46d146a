// The video routing page as the operator uses it: reached from the setup page, over the routers
// of the default simulated DeckLink card, a channel moved onto an output and saved to prefs.ini.
// Every QML warning fails the test. With TSY_ROUTING_SHOT set, the page is also saved there as
// a picture (on a display that draws, such as Xvfb; the offscreen platform grabs nothing).

#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "../support/TempFolder.h"
#include "input/DeckLinkInputMaker.h"
#include "output/DeckLinkOutputMaker.h"
#include "output/NoOutputStreamer.h"
#include "qtui/Controller.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/preferences/RoutingManager.h"
#include "settings/EnumNameTables.h"
#include "utils/Prefs.h"
#include "videoio/VideoIOManager.h"

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool checked(const MainPageView& page, const char* name)
{
    QQuickItem* button = page.item(name);
    return button && button->property("checked").toBool();
}

TEST(VideoRoutingPageTest, TheSetupPageOpensTheRoutingWhichMovesAChannelAndSavesIt)
{
    guiApp();
    initEnumNameTables();
    TempFolder folder;
    WorkingFolderScope inFolder(folder.path());
    WarningCatcher catcher;
    registerDeckLinkInputMaker();
    registerDeckLinkOutputMaker();
    VideoIOManager devices;
    devices.scanDeckLink();
    ASSERT_GT(devices.deviceCount(), 0u);

    UIManager ui;
    for (size_t i = 0; i < devices.deviceCount(); ++i)
        ui.routingManager()->addDevice(i, devices.device(i).router());
    NoOutputStreamer output(0, 0, 0, 0);
    ui.addChannel(new ChannelUIManager(ChannelUIManager::Single, nullptr, &output, nullptr, nullptr, nullptr, 0, &ui));
    MainPageView page;
    ASSERT_TRUE(page.load(ui));
    ui.start();

    ASSERT_TRUE(ui.preferencesView()->open());
    ASSERT_TRUE(page.showsItem("videoRoutingButton"));
    ASSERT_TRUE(page.tap("videoRoutingButton"));
    ASSERT_TRUE(page.showsItem("VideoRoutingView"));
    // The first card's outputs; the second card's rows and the aux rows belong to larger machines.
    EXPECT_NE(page.item("routingRow_outA"), nullptr);
    EXPECT_NE(page.item("routingRow_outB"), nullptr);
    EXPECT_EQ(page.item("routingRow_bmd1"), nullptr);
    EXPECT_TRUE(checked(page, "channel1_outAButton"));
    EXPECT_FALSE(checked(page, "channel2_outAButton"));

    ASSERT_TRUE(page.tap("channel2_outAButton"));
    EXPECT_TRUE(processUntil([&] { return checked(page, "channel2_outAButton"); }));
    EXPECT_FALSE(checked(page, "channel1_outAButton"));
    if (const char* shot = std::getenv("TSY_ROUTING_SHOT")) {
        EXPECT_TRUE(page.view->grabWindow().save(QString::fromLocal8Bit(shot), "PNG")) << shot;
    }

    ASSERT_TRUE(page.tap("routingSaveButton"));
    EXPECT_TRUE(processUntil([&] { return ui.top() == ui.preferencesView(); }));
    const auto prefs = openPrefsIni();
    EXPECT_EQ(prefs->value("device_routing_0/input_b_to_output_a").toString(), "true");
    EXPECT_EQ(prefs->value("device_routing_0/input_a_to_output_a").toString(), "false");
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join('\n').toStdString();
    ui.stop();
}

} // namespace
