// The rewrap page in the program's window, worked by taps: the clip manager's "rewrap" opens it
// for the selected take without a single QML warning, "start" runs the rewrap into the output
// folder, and the new file is scanned into the clip database; an error stays over the page until
// it is confirmed.

#include "BayDrives.h"
#include "ClipManagerRig.h"
#include "MainPageView.h"
#include "PlaylistTaskWait.h"
#include "../support/ProResFrames.h"

#include "library/FileScannerWorker.h"
#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipsView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class RewrapPageTest : public ::testing::Test {
protected:
    RewrapPageTest()
    {
        FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
        bays.bays = {{3, bay('e', "Media", 1ull << 40)}};
        ui.setDriveList(&bays);
        channel = new ChannelUIManager(ChannelUIManager::Single, nullptr, nullptr, nullptr, &clips.driveList,
                                       &clips.db, 0, &ui);
        ui.addChannel(channel);
        pathId = clips.addFolder("\\Rec\\", clips.driveE);
        fs::create_directories(clips.folder / "media/Rec");
        fs::create_directories(clips.folder / "media/Out");
    }

    // A take of E:\Rec\, selected alone in the channel's browser.
    void selectMovie(const std::string& name, const std::string& videoOptions)
    {
        ASSERT_TRUE(makeNoisyMovie(clips.folder / ("media/Rec/" + name), 4, videoOptions));
        const TYDbTakeInfo take = clips.addTake(pathId, name, false);
        ClipsView& view = *channel->clipManager()->clipsView();
        view.update();
        view.selectDrive(clips.driveE);
        view.setCurrentPath(pathId);
        view.selectOnlyTake(take.id);
    }
    // Opens the clip manager and, through its "rewrap", the rewrap page.
    void openRewrapPage()
    {
        ui.start();
        ASSERT_TRUE(page.load(ui));
        ui.switchToClipManagerView();
        ASSERT_TRUE(page.showsItem("rewrapButton"));
        ASSERT_TRUE(page.tap("rewrapButton"));
        EXPECT_EQ(ui.top(), ui.rewrapView());
        ASSERT_TRUE(page.showsItem("RewrapView"));
    }
    bool rewrapEnds(const std::function<bool()>& ready)
    {
        ClipManager& manager = *channel->clipManager();
        int reports = 0;
        const QMetaObject::Connection counting =
                QObject::connect(&manager, &ClipManager::processProgressChanged, [&reports] { ++reports; });
        const bool ended = processWhileProgressing([&] { return !manager.processing() && ready(); },
                                                   [&] { return reports; });
        QObject::disconnect(counting);
        return ended;
    }

    QGuiApplication& app = guiApp(); // before the catcher: starting the application may warn
    WarningCatcher catcher;
    ClipManagerRig clips;
    TaskDatabaseScope tasks{clips.folder / "tessaray.db", &clips.attached};
    BayDrives bays;
    UIManager ui;
    ChannelUIManager* channel = nullptr;
    TYInt64 pathId = 0;
    MainPageView page;
};

TEST_F(RewrapPageTest, TheClipsRewrapOpensThePageAndItsStartScansTheNewFileIntoTheDatabase)
{
    selectMovie("clip.mov", "-c:v prores_ks -profile:v 3");
    openRewrapPage();
    EXPECT_EQ(page.item("selectedTakesLabel")->property("text").toString(), "takes selected: 1");
    // No output folder: nothing to start.
    EXPECT_FALSE(page.item("startRewrapButton")->isEnabled());
    channel->clipManager()->setOutputFolder("E:\\Out");
    EXPECT_EQ(page.item("outputFolderLabel")->property("text").toString(), "E:\\Out");

    ASSERT_TRUE(page.tap("startRewrapButton"));
    EXPECT_TRUE(channel->clipManager()->processing());
    ASSERT_TRUE(rewrapEnds([&] { return clips.sqlite("select count(*) from takes") == "2\n"; }));
    EXPECT_EQ(clips.sqlite("select p.dirpath || t.name from takes t join paths p on t.path_id = p.id order by 1"),
              "\\Out\\clip.mov\n\\Rec\\clip.mov\n");
    EXPECT_EQ(page.item("rewrapErrorBox"), nullptr);
    EXPECT_TRUE(page.item("startRewrapButton")->isEnabled());

    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

TEST_F(RewrapPageTest, AnErrorStaysOverThePageUntilItIsConfirmed)
{
    selectMovie("dnx.mov", "-c:v dnxhd -b:v 90M -pix_fmt yuv422p");
    openRewrapPage();
    channel->clipManager()->setOutputFolder("E:\\Out");
    ASSERT_TRUE(page.tap("startRewrapButton"));
    ASSERT_TRUE(rewrapEnds([] { return true; }));
    ASSERT_TRUE(page.showsItem("rewrapErrorBox"));
    EXPECT_EQ(page.item("rewrapErrorText")->property("text").toString(), "failed to rewrap E:\\Rec\\dnx.mov");
    ASSERT_TRUE(page.tap("rewrapErrorOkButton"));
    EXPECT_EQ(channel->clipManager()->error(), "");
    EXPECT_EQ(page.item("rewrapErrorBox"), nullptr);

    page.view.reset();
    EXPECT_EQ(catcher.warnings(), QStringList());
}

} // namespace
