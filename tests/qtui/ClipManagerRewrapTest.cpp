// The clip manager's rewrap of the selected takes: it starts only with an output folder and a
// selection and never twice at once, shows itself through the processing flag, the current file
// and the error, scans each new file into the clip database and tells of it once, and its
// controls reach the running rewrap alone.

#include "ClipManagerRig.h"
#include "GuiTestSupport.h"
#include "PlaylistTaskWait.h"
#include "../support/ProResFrames.h"

#include "library/FileScannerWorker.h"
#include "library/RewraperThread.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class ClipManagerRewrapTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerRewrapTest()
    {
        FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
        browser.driveId = driveE;
        browser.pathId = addFolder("\\Rec\\", driveE);
        fs::create_directories(folder / "media/Rec");
        QObject::connect(&manager, &ClipManager::processProgressChanged, &manager, [this] { ++reports; });
    }
    // A take of the folder E:\Rec\ made by ffmpeg with those video options.
    TYDbTakeInfo movie(const std::string& name, const std::string& videoOptions)
    {
        EXPECT_TRUE(makeNoisyMovie(folder / ("media/Rec/" + name), 4, videoOptions));
        return addTake(browser.pathId, name, false);
    }
    RewraperThread* rewraper() const { return manager.findChild<RewraperThread*>(); }
    // Runs the events until the rewrap has ended and `ready` holds.
    bool rewrapEnds(const std::function<bool()>& ready = [] { return true; })
    {
        return processWhileProgressing([&] { return !manager.processing() && ready(); }, [&] { return reports; });
    }

    TaskDatabaseScope tasks{folder / "tessaray.db", &attached};
    int reports = 0;
};

TEST_F(ClipManagerRewrapTest, TheSelectedTakesAreRewrappedAndEachNewFileIsScannedAndToldOfOnce)
{
    browser.selected = {movie("clip.mov", "-c:v prores_ks -profile:v 2")};
    QSignalSpy processing(&manager, &ClipManager::processingChanged);
    QSignalSpy told(&manager, &ClipManager::fileRewraped);

    // No output folder yet: nothing starts.
    manager.rewrap();
    EXPECT_EQ(rewraper(), nullptr);
    EXPECT_EQ(processing.count(), 0);

    manager.setOutputFolder("E:\\Rec");
    manager.rewrap();
    RewraperThread* running = rewraper();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(manager.processing());
    // A second start while it runs does nothing.
    manager.rewrap();
    EXPECT_EQ(manager.findChildren<RewraperThread*>().size(), 1);

    ASSERT_TRUE(rewrapEnds([&] { return sqlite("select count(*) from takes") == "2\n"; }));
    EXPECT_EQ(rewraper(), nullptr);
    EXPECT_EQ(processing.count(), 2);
    EXPECT_EQ(manager.currentFile(), "E:\\Rec\\clip.mov");
    EXPECT_EQ(manager.error(), "");
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0], (QVariantList{"E:\\Rec\\clip_rewrap.mov", "E:\\Rec\\clip.mov"}));
    EXPECT_EQ(sqlite("select name from takes order by name"), "clip.mov\nclip_rewrap.mov\n");
}

TEST_F(ClipManagerRewrapTest, ARefusedTakeIsTheErrorAndNothingIsScanned)
{
    browser.selected = {movie("dnx.mov", "-c:v dnxhd -b:v 90M -pix_fmt yuv422p")};
    fs::create_directories(folder / "media/Out");
    manager.setOutputFolder("E:\\Out");
    QSignalSpy told(&manager, &ClipManager::fileRewraped);

    manager.rewrap();
    ASSERT_TRUE(rewrapEnds());
    EXPECT_EQ(manager.error(), "failed to rewrap E:\\Rec\\dnx.mov");
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(sqlite("select name from takes"), "dnx.mov\n");
    EXPECT_FALSE(fs::exists(folder / "media/Out/dnx.mov"));
}

TEST_F(ClipManagerRewrapTest, TheControlsActOnTheRunningRewrapOnly)
{
    // Nothing runs: the controls change nothing.
    manager.pauseRewrap();
    manager.cancelCurrent();
    manager.cancelAll();
    EXPECT_FALSE(manager.processing());

    browser.selected = {movie("clip.mov", "-c:v prores_ks -profile:v 2")};
    manager.setOutputFolder("E:\\Rec");
    manager.rewrap();
    RewraperThread* running = rewraper();
    ASSERT_NE(running, nullptr);
    manager.pauseRewrap();
    EXPECT_TRUE(running->isPaused());
    manager.pauseRewrap();
    EXPECT_FALSE(running->isPaused());
    QSignalSpy told(&manager, &ClipManager::fileRewraped);
    manager.cancelAll();
    EXPECT_TRUE(running->isStopped());
    // A file closed with the frames written before the cancel is scanned like any other.
    ASSERT_TRUE(rewrapEnds([&] { return told.count() == 0 || sqlite("select count(*) from takes") == "2\n"; }));
    EXPECT_EQ(rewraper(), nullptr);
}

} // namespace
