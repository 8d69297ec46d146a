// The clip manager as a channel hands it to the pages.

#include "ClipManagerRig.h"
#include "GuiTestSupport.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <gtest/gtest.h>

namespace {

TEST(ChannelClipManagerTest, AChannelOverTheSystemsDrivesGivesPagesItsClipManagerWhichTellsTheOperatorThroughTheInterface)
{
    guiApp();
    ClipManagerRig rig;
    UIManager ui;
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &rig.driveList, &rig.db, 0, &ui);
    ui.addChannel(channel);
    ASSERT_NE(channel->clipManager(), nullptr);

    WarningCatcher catcher;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("channel", channel);
    QQmlExpression expression(engine.rootContext(), nullptr,
                              "channel.clipManager.ejectDrive(); channel.clipManager.processMode");
    EXPECT_EQ(expression.evaluate().toInt(), 0) << expression.error().toString().toStdString();
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "The drive can not be ejected");
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("\n").toStdString();
}

} // namespace
