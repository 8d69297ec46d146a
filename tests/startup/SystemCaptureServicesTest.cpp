// What the capture engine takes from the system object: the stored form of the files it
// records, on the drive whose folder holds them, and the drive rows of the clip database, made
// when a take first needs one and found again at the next start, also for a folder bound as a
// drive, which has no volume of its own to be known by; and takes, however many, that leave no
// open file behind them.

#include "TestApplication.h"

#include "../capture/RecordTestSupport.h"
#include "../support/TempFolder.h"

#include "capture/SidecarXml.h"
#include "startup/SystemCaptureServices.h"
#include "system/TessarayDriveMgr.h"
#include "system/TessaraySystem.h"
#include "videoio/VideoIOManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The system object of a start in the working folder, its drive list built.
struct StartedSystem {
    StartedSystem() { system.getDriveMgr().rebuildDriveList(); }

    VideoIOManager devices;
    TessaraySystem system{devices};
};

class SystemCaptureServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        widgetApplication();
        std::filesystem::create_directories(folder / "media");
        std::ofstream(folder / "prefs.ini") << "[prefs]\ndrive_e=" << here() << "/media\n";
    }

    std::string here() const { return std::filesystem::canonical(folder.path()).string(); }

    // The database syncs its file at every row: on a disk a thousand takes would wait for it.
    TempFolder folder{memoryFileSystem()};
    WorkingFolderScope inFolder{folder.path()};
};

TEST_F(SystemCaptureServicesTest, AFileIsStoredOnTheDriveWhoseFolderHoldsItMostClosely)
{
    StartedSystem started;
    ASSERT_EQ(started.system.init(), TSY_OK);
    SystemCaptureServices services(started.system);
    TessarayTakeDatabase& database = *services.takeDatabase();
    const struct {
        std::string native;
        std::string stored;
    } rows[] = {
        {here() + "/media/A001.mov", "E:\\A001.mov"},
        {"./clips/day 1/A002.mov", "C:\\clips\\day 1\\A002.mov"},
        {here() + "/clips/../A003.mov", "C:\\A003.mov"},
        {"/nowhere/A004.mov", "/nowhere/A004.mov"},
        {"E:\\A005.mov", "E:\\A005.mov"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(database.storedPath(row.native), row.stored) << row.native;
}

TEST_F(SystemCaptureServicesTest, ADriveGetsItsRowWhenATakeFirstNeedsItAndKeepsItAtTheNextStart)
{
    int64_t working = 0, media = 0;
    {
        StartedSystem started;
        ASSERT_EQ(started.system.init(), TSY_OK);
        SystemCaptureServices services(started.system);
        TessarayTakeDatabase& database = *services.takeDatabase();
        working = database.getDriveId('C');
        media = database.getDriveId('e');
        EXPECT_GT(working, 0);
        EXPECT_GT(media, 0);
        EXPECT_NE(working, media);
        EXPECT_EQ(database.getDriveId('c'), working);
        EXPECT_LE(database.getDriveId('q'), 0);
        EXPECT_LE(database.getDriveId(0), 0);
    }
    StartedSystem again;
    ASSERT_EQ(again.system.init(), TSY_OK);
    EXPECT_EQ(again.system.getDriveDB().getDriveId('c'), working);
    EXPECT_EQ(again.system.getDriveDB().getDriveId('e'), media);
}

// A recorder makes takes all day: each runs a writer thread, its files, the take's row in the
// clip database and, in the archive mode, a side database of its own. None of them may keep an
// open file once the take has ended, or the program runs out of descriptors.
TEST_F(SystemCaptureServicesTest, TakesLeaveNoOpenFileBehind)
{
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    StartedSystem started;
    ASSERT_EQ(started.system.init(), TSY_OK);
    SystemCaptureServices services(started.system);
    setCaptureSystem(&services);
    MediaFixtures media(TsyResolution::NTSC, 0);
    size_t takesAdded = 0;
    const auto take = [&](int number) {
        RecordParams params =
            aviRecord(TsyResolution::NTSC, TsyRate::Fps25, 0, here() + "/media/take" + std::to_string(number) + ".avi");
        params.encoderParams.generateXML = number % 2 ? TsyXmlMode::Doze : TsyXmlMode::Off;
        RecordingHandler handler;
        recordAndClose(params, handler, media, 1);
        takesAdded += handler.count("takeAdded");
    };
    // The first takes open what stays for the system's life: the pool's threads and their rows.
    for (int number = 0; number < 10; ++number)
        take(number);
    const auto before = openFiles();
    for (int number = 10; number < 1010; ++number)
        take(number);
    setCaptureSystem(nullptr);
    EXPECT_EQ(takesAdded, 1010u);
    EXPECT_LE(openFiles(), before + 5) << before << " open files before the takes";
}

} // namespace
