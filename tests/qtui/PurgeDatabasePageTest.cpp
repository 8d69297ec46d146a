// The setup page's "purge database": two questions, and a purge refused while a channel plays,
// which keeps the database as it was and does not restart the program.

#include "ChannelSidesFake.h"
#include "GuiTestSupport.h"
#include "MainPageView.h"

#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "library/TessarayDriveDB.h"
#include "output/NoOutputStreamer.h"
#include "qtui/Controller.h"
#include "qtui/UIManager.h"
#include "qtui/ui/PopupBox.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/EnumNameTables.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// Reads the text off the item the page shows, so the test checks what the operator sees. With no
// such item the result is a null string, which fails the comparisons below instead of
// dereferencing null.
QString question(const MainPageView& page)
{
    QQuickItem* label = page.item("confirmQuestion");
    return label ? label->property("text").toString() : QString();
}

TEST(PurgeDatabasePageTest, TwoQuestionsThenARefusalWhileAChannelPlays)
{
    guiApp();
    initEnumNameTables();
    TempFolder folder;
    // Declared after the folder, so this scope ends before the folder object is destroyed.
    WorkingFolderScope inFolder(folder.path());
    WarningCatcher catcher;
    VideoIOManager devices;
    TessaraySystem system{devices};
    ASSERT_TRUE(system.getDriveDB().open(folder / kClipDatabaseFile));
    UIManager ui;
    ui.attachSystem(system);
    ChannelSidesFake fake;
    NoOutputStreamer output(0, 0, 0, 0);
    auto* channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, &output, nullptr, nullptr, nullptr, 0, &ui);
    channel->setPlaybackSide(&fake.playback);
    ui.addChannel(channel);
    MainPageView page;
    ASSERT_TRUE(page.load(ui));
    ui.start();
    // Set before the purge is asked for, as the refusal at the end of the test depends on a
    // playing channel.
    fake.playing = true;
    ASSERT_TRUE(ui.preferencesView()->open());

    ASSERT_TRUE(page.showsItem("purgeDatabaseButton"));
    ASSERT_TRUE(page.tap("purgeDatabaseButton"));
    ASSERT_TRUE(page.showsItem("confirmQuestion"));
    EXPECT_EQ(question(page), "Are you sure you want to purge all clips from database?");
    ASSERT_TRUE(page.tap("confirmYesButton"));
    // The first yes replaces the question under the same item name, possibly only after some
    // events have run. Waiting for the opening word first lets the next line compare the full
    // text.
    EXPECT_TRUE(processUntil([&] { return question(page).startsWith("WARNING!!!"); }));
    EXPECT_EQ(question(page), "WARNING!!! The program will be restarted, do you wish to continue?");
    ASSERT_TRUE(page.tap("confirmYesButton"));

    // An assertion that ends the test, because the next lines dereference the popup.
    ASSERT_NE(ui.popupNotifier()->popup(), nullptr);
    EXPECT_EQ(ui.popupNotifier()->popup()->type(), PopupBox::TYPE_ERROR);
    EXPECT_TRUE(ui.popupNotifier()->popup()->message().contains("cannot be purged"));
    // Asked through the separate sqlite3 program, so the answer comes from the file on disk and
    // not from the program's own state. The expected output is one row, the project named 1, still
    // there after the refusal.
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(folder / kClipDatabaseFile) + " 'SELECT name FROM projects'"), "1\n");
    EXPECT_EQ(ui.top(), ui.preferencesView());
    EXPECT_TRUE(catcher.warnings().isEmpty()) << catcher.warnings().join('\n').toStdString();
    ui.stop();
}

} // namespace
