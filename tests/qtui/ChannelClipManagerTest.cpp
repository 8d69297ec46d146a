// The clip manager as a channel hands it to the pages.

#include "ChannelSidesFake.h"
#include "ClipManagerRig.h"
#include "GuiTestSupport.h"
#include "PlaylistTaskWait.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(ChannelClipManagerTest, AChannelOverTheSystemsDrivesGivesPagesItsClipManagerWhichTellsTheOperatorThroughTheInterface)
{
    guiApp();
    // The rig is declared before the interface, so the drive list and database the channel points
    // at outlast it.
    ClipManagerRig rig;
    UIManager ui;
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &rig.driveList, &rig.db, 0, &ui);
    ui.addChannel(channel);
    ASSERT_NE(channel->clipManager(), nullptr);

    // Set up before the QML engine, so that warnings raised while the expression runs are caught
    // too.
    WarningCatcher catcher;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("channel", channel);
    QQmlExpression expression(engine.rootContext(), nullptr,
                              "channel.clipManager.ejectDrive(); channel.clipManager.processMode");
    // The expression's value is its last statement, processMode; 0 shows that the refused eject
    // left no process running. Evaluating it also raises the popup checked next.
    EXPECT_EQ(expression.evaluate().toInt(), 0) << expression.error().toString().toStdString();
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->message(), "The drive can not be ejected");
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join("\n").toStdString();
}

// The operator's confirmed "delete last takes" reaches the channel, whose clip manager deletes the
// takes it recorded last; when the deletion ends, the channel's record side loads again.
TEST(ChannelClipManagerTest, TheChannelsDeleteLastTakesDeletesTheTakesRecordedLastAndTheRecordSideLoadsAgainAfter)
{
    guiApp();
    ClipManagerRig rig;
    TaskDatabaseScope tasks(rig.folder / "tessaray.db", &rig.attached);
    UIManager ui;
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &rig.driveList, &rig.db, 0, &ui);
    ui.addChannel(channel);
    ChannelSidesFake record;
    channel->setCaptureSide(&record);
    ClipManager& clips = *channel->clipManager();

    const TYInt64 folder = rig.addFolder("\\clips\\");
    // This take is in the database and on disk but is never reported as recorded, so the deletion
    // must spare it.
    rig.addTake(folder, "older.mov");
    const TYDbTakeInfo last = rig.addTake(folder, "last.mov");
    // The start of a recording is announced before its take is added; only last.mov then counts as
    // recorded last.
    clips.onRecordStarted();
    clips.addRecordedTake(last.id, false);
    // The reload the channel's start asked for runs first.
    QCoreApplication::processEvents();
    record.calls.clear();

    emit channel->deleteLastTakes();
    // The deletion has begun by the time emit returns, but it finishes later, while events are
    // processed.
    EXPECT_EQ(clips.processMode(), ClipManager::deleting);
    const auto loaded = [&] { return std::count(record.calls.begin(), record.calls.end(), "capture.load"); };
    ASSERT_TRUE(processWhileProgressing([&] { return loaded() > 0; }, [&] { return clips.processProgress(); }));
    // The wait ends at the first load, so comparing the whole list also rules out a second load or
    // another call.
    EXPECT_EQ(record.calls, std::vector<std::string>{"capture.load"});
    EXPECT_EQ(rig.sqlite("select name from takes"), "older.mov\n");
    EXPECT_FALSE(std::filesystem::exists(rig.folder / "clips/last.mov"));
    EXPECT_TRUE(std::filesystem::exists(rig.folder / "clips/older.mov"));
    QStringList names;
    // The list of last takes is emptied along with the files, so it no longer names a deleted
    // take.
    clips.getLastRecordedTakes(names);
    EXPECT_TRUE(names.isEmpty());
}

} // namespace
