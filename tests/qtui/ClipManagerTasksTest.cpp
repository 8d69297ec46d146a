// The clip manager's media tasks over the rig's clip database: each shows its process mode while
// it runs and resets mode and progress when it ends, its database changes reach the browser and
// the manager's own signals, a cancel reaches only the tasks that can stop, and the actions that
// have nothing to act on start nothing.

#include "ClipManagerRig.h"
#include "GuiTestSupport.h"

#include "library/FileScannerWorker.h"
#include "library/MediaRecoverer.h"
#include "library/ProgressReporter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ClipManagerTasksTest : public ::testing::Test, protected ClipManagerRig {
protected:
    ClipManagerTasksTest()
    {
        // Tasks open the database through this setting and not through the rig's own connection,
        // so it must name the test's file before a task starts.
        setTaskDatabase(folder / "tessaray.db", &attached);
        FileScannerWorker::setHelperProgram(TSY_ASSETPROBE);
        // The signal is used as a mere notice and the mode is read back from the manager, so the
        // list shows what a listener would see at that moment.
        QObject::connect(&manager, &ClipManager::processModeChanged, &manager,
                         [this] { modes.push_back(manager.processMode()); });
    }
    // The setting outlives the fixture, so it is put back for the tests that follow. This body
    // runs before the rig's part of the object is destroyed.
    ~ClipManagerTasksTest() override { setTaskDatabase(kClipDatabaseFile, nullptr); }

    // Runs the events until the task ended and its progress was reset.
    bool taskEnds()
    {
        // The first function says when to stop waiting, the second gives the progress to watch
        // meanwhile. A task that never goes back to noProcess makes this false, so callers assert
        // on it.
        return processWhileProgressing([&] { return manager.processMode() == ClipManager::noProcess; },
                                       [&] { return manager.processProgress(); });
    }

    std::vector<int> modes; // every process mode shown, in order
};

TEST_F(ClipManagerTasksTest, AScanShowsScanningAndBringsTheFoldersTakesToTheBrowser)
{
    browser.driveId = driveE;
    browser.pathId = addFolder("\\Rec\\", driveE);
    fs::create_directories(folder / "media/Rec");
    // The content is no valid movie, yet the take is expected in the list: the scan does not drop
    // a file for being unreadable. The journal beside it must not become a take, as the single row
    // checked below shows.
    std::ofstream(folder / "media/Rec/Clip.mov") << "no movie yet";
    std::ofstream(folder / "media/Rec/Clip.mov_journal") << "journal";
    // A row without a file, which the scan has to remove.
    const TYDbTakeInfo gone = addTake(browser.pathId, "Gone.mov", false);
    QSignalSpy added(&manager, &ClipManager::pathAdded);

    manager.scanForMedia(false);
    EXPECT_EQ(manager.processMode(), ClipManager::scanning);
    ASSERT_TRUE(taskEnds());
    EXPECT_EQ(modes, (std::vector<int>{ClipManager::scanning, ClipManager::noProcess}));
    EXPECT_EQ(manager.processProgress(), 0.0);
    EXPECT_EQ(sqlite("select name from takes"), "Clip.mov\n");
    // Order matters here: the vanished take is reported before the new one.
    const std::vector<std::string> expected{"onTakeDeleted " + std::to_string(gone.id), "onTakeAdded Clip.mov"};
    EXPECT_EQ(browser.calls, expected);
    EXPECT_EQ(added.count(), 0); // the folder was known
}

TEST_F(ClipManagerTasksTest, ACancelDuringAScanAsksEveryTaskThatCanStopInTurnAndTheScanEnds)
{
    browser.driveId = driveE;
    browser.pathId = addFolder("\\Rec\\", driveE);
    fs::create_directories(folder / "media/Rec");
    std::vector<std::string> asked;
    QObject::connect(&manager, &ClipManager::scanCanceled, [&] { asked.push_back("scan"); });
    QObject::connect(&manager, &ClipManager::recoveringCanceled, [&] { asked.push_back("recovering"); });
    QObject::connect(&manager, &ClipManager::copyCanceled, [&] { asked.push_back("copy"); });

    manager.scanFolder("E:\\Rec");
    // No events have run since the start, so the manager still shows scanning when the cancel
    // arrives.
    manager.cancelProcess();
    // The running mode decides where the chain of cancel signals begins. A scan starts it at the
    // front and passes through all three, a recovery begins at the second, a copy at the last.
    EXPECT_EQ(asked, (std::vector<std::string>{"scan", "recovering", "copy"}));
    ASSERT_TRUE(taskEnds());
    EXPECT_EQ(modes, (std::vector<int>{ClipManager::scanning, ClipManager::noProcess}));
}

TEST_F(ClipManagerTasksTest, ADeletionShowsDeletingOrErasingAndTellsWhenItEnds)
{
    browser.pathId = addFolder("\\clips\\");
    browser.selected = {addTake(browser.pathId, "take1.mov")};
    QSignalSpy finished(&manager, &ClipManager::deleteFinished);

    manager.deleteSelectedTakes();
    // The mode is set within the call itself, before any event is handled, so it can be checked
    // without waiting.
    EXPECT_EQ(manager.processMode(), ClipManager::deleting);
    // A deletion does not stop when asked.
    QSignalSpy scanCanceled(&manager, &ClipManager::scanCanceled);
    QSignalSpy copyCanceled(&manager, &ClipManager::copyCanceled);
    manager.cancelProcess();
    ASSERT_TRUE(taskEnds());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(scanCanceled.count() + copyCanceled.count(), 0);
    EXPECT_EQ(sqlite("select count(*) from takes"), "0\n");
    EXPECT_FALSE(fs::exists(folder / "clips/take1.mov"));
    // The stub's selection is left as it was, so the id can still be read from it after the row is
    // gone.
    EXPECT_EQ(browser.calls, std::vector<std::string>{"onTakeDeleted " + std::to_string(browser.selected[0].id)});

    // The whole drive shows erasing.
    browser.driveId = driveE;
    manager.eraseCurrentDisk();
    EXPECT_EQ(manager.processMode(), ClipManager::erasing);
    ASSERT_TRUE(taskEnds());
    // The spy counts on from the first deletion: one signal for the takes, one more for the drive.
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(ClipManagerTasksTest, ACopyShowsCopyingAndACancelReachesItAlone)
{
    browser.pathId = addFolder("\\clips\\");
    addTake(browser.pathId, "take1.mov");
    QSignalSpy scanCanceled(&manager, &ClipManager::scanCanceled);
    QSignalSpy recoveringCanceled(&manager, &ClipManager::recoveringCanceled);
    QSignalSpy copyCanceled(&manager, &ClipManager::copyCanceled);

    manager.copyFolder("E:\\Copy");
    EXPECT_EQ(manager.processMode(), ClipManager::copying);
    // Cancelled right after the start, so the test makes no claim about whether the file was
    // copied, just that the task ends.
    manager.cancelProcess();
    EXPECT_EQ(copyCanceled.count(), 1);
    EXPECT_EQ(scanCanceled.count() + recoveringCanceled.count(), 0);
    ASSERT_TRUE(taskEnds());

    // Nothing runs now: a cancel is no signal at all.
    manager.cancelProcess();
    EXPECT_EQ(copyCanceled.count(), 1);
}

TEST_F(ClipManagerTasksTest, ARecoveryShowsRecoveringOverTheJournalsMediaFilesAndLooksAtTheTakesAgainWhenItEnds)
{
    browser.pathId = addFolder("\\Rec\\", driveE);
    // The journals and the takes overlap in part: A has both, B has a journal but no take, C has a
    // take but no journal. This tells apart a list built from journals from one built from takes.
    browser.journals = QStringList{"A.mov_journal", "B.mov_journal"};
    const TYDbTakeInfo a = addTake(browser.pathId, "A.mov");
    const TYDbTakeInfo c = addTake(browser.pathId, "C.mov");

    struct Case {
        const char* what;
        std::vector<TYDbTakeInfo> selected;
        bool all;
        QStringList files; // the recoverer's
    };
    const std::vector<Case> cases{
        {"all", {}, true, {"E:\\Rec\\A.mov", "E:\\Rec\\B.mov"}},
        {"selected, one with a journal", {c, a}, false, {"E:\\Rec\\A.mov"}},
        // None of the selection was interrupted: a recovery over nothing, which ends at once.
        {"selected, none with a journal", {c}, false, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Modes and calls add up over the cases, so both are emptied before each one.
        modes.clear();
        browser.calls.clear();
        browser.selected = test.selected;
        test.all ? manager.recoverAll() : manager.recoverSelected();
        // The recoverer is a child of the manager while it runs. The search returns one match, so
        // the recoverer of the case before must be gone by now; the wait at the end of the loop
        // sees to that.
        const auto* recoverer = manager.findChild<MediaRecoverer*>();
        ASSERT_NE(recoverer, nullptr);
        EXPECT_EQ(recoverer->fileNames(), test.files);
        EXPECT_EQ(manager.processMode(), ClipManager::recovering);
        ASSERT_TRUE(taskEnds());
        EXPECT_EQ(modes, (std::vector<int>{ClipManager::recovering, ClipManager::noProcess}));
        EXPECT_EQ(manager.processProgress(), 0.0);
        EXPECT_EQ(browser.calls, std::vector<std::string>{"updateTakeModelLayout"});
        // The ended thread goes with the next events.
        EXPECT_TRUE(processWhileProgressing(
                [&] {
                    // An object given to deleteLater waits for an event loop to take control
                    // again, and the test runs none of its own. The deferred deletes are therefore
                    // sent by hand until the child has gone.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return !manager.findChild<MediaRecoverer*>();
                },
                [] { return 0; }));
    }

    // Nothing selected, or no folder to name: nothing starts.
    modes.clear();
    // The two refusals are tried apart: first an empty selection in a valid folder, then no folder
    // while the journals are still there.
    browser.selected.clear();
    manager.recoverSelected();
    browser.pathId = 0;
    manager.recoverAll();
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(manager.findChild<MediaRecoverer*>(), nullptr);
}

TEST_F(ClipManagerTasksTest, ACancelDuringARecoveryAsksTheRecoveryAndThenACopy)
{
    browser.pathId = addFolder("\\Rec\\", driveE);
    std::vector<std::string> asked;
    QObject::connect(&manager, &ClipManager::scanCanceled, [&] { asked.push_back("scan"); });
    QObject::connect(&manager, &ClipManager::recoveringCanceled, [&] { asked.push_back("recovering"); });
    QObject::connect(&manager, &ClipManager::copyCanceled, [&] { asked.push_back("copy"); });

    manager.recoverAll();
    const auto* recoverer = manager.findChild<MediaRecoverer*>();
    ASSERT_NE(recoverer, nullptr);
    manager.cancelProcess();
    EXPECT_EQ(asked, (std::vector<std::string>{"recovering", "copy"}));
    // Read before events are run again, while the recoverer still exists; once the task has ended
    // it may be deleted.
    EXPECT_TRUE(recoverer->cancel);
    ASSERT_TRUE(taskEnds());
}

TEST_F(ClipManagerTasksTest, ActionsWithNothingToActOnStartNothing)
{
    // Zero stands for no current folder. The selection is empty too, so each call below lacks
    // either a folder or takes.
    browser.pathId = 0;
    manager.scanForMedia(true);
    manager.copyFolder("E:\\Copy");
    manager.copyTakes("E:\\Copy");
    manager.deleteTakes({});
    manager.deleteSelectedTakes();
    EXPECT_TRUE(modes.empty());

    // A folder that cannot be read is a refusal the operator sees.
    browser.pathId = 999;
    manager.deleteCurrentPath();
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(popupText(), "Failed to remove take");
}

} // namespace
