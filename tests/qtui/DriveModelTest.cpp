/*
 * Lists three fake drive bays through the drive model and checks its row texts, its row signals
 * and its choice of the current row. The fixture owns the inputs the model reads: the bays, a
 * database and a recording position that the tests may replace. A test changes these and calls
 * updateModel(), which lists them again, then compares the rows, the current index and the signal
 * counters. The counters are connected after the first listing, so they start at zero for the test
 * body.
 */
#include "qtui/ui/models/DriveModel.h"
#include "qtui/ui/models/ListRoles.h"

#include "BayDrives.h"
#include "BrowseDatabase.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <map>

namespace {

constexpr uint64_t kGiB = uint64_t(1) << 30;

class DriveModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that failed to open or load.
        ASSERT_TRUE(base.opened);
        ASSERT_TRUE(base.loaded);
        // The 7 spare bytes check that the size is cut to whole units, and 1536 units that it
        // stays in GB. The third bay has neither label nor capacity and still makes a row.
        drives.bays = {{1, bay('e', "MEDIA1", 5 * kGiB + 7)}, {2, bay('f', "MEDIA2", 1536 * kGiB)}, {3, bay('g', "", 0)}};
        model.updateModel();
        connect();
    }
    void connect()
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++removed; });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { ++layouts; });
    }
    std::vector<std::string> roles(int role) const { return roleTexts(model, role); }

    // Members are built in this order: the application first, then what the model refers to, then
    // the model, then the tester and spy that watch it. Moving the model up would hand it objects
    // not yet constructed.
    QGuiApplication& app = guiApp();
    BrowseDatabase base;
    BayDrives drives;
    std::optional<DrivePosition> recording = DrivePosition{2, 'f'};
    // The lambda reads `recording` when the model calls it, so a test can assign a new position
    // after the model exists.
    DriveModel model{drives, base.db, [this] { return recording; },
                     [](DrivePosition position) { return QStringLiteral("qrc:/image/drives/%1.png").arg(position.position); }};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy currentChanges{&model, &DriveModel::currentDriveChanged};
    int inserted = 0;
    int removed = 0;
    int layouts = 0;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(DriveModelTest, RowsAreTheBaysWithTheirDatabaseDrivesAndTheRecordingDriveIsCurrent)
{
    EXPECT_EQ(roles(ListRole::Label), (Texts{"MEDIA1", "MEDIA2", ""}));
    EXPECT_EQ(roles(ListRole::DiskPath), (Texts{"E:\\", "F:\\", "G:\\"}));
    // Numbers are padded to three places, hence two spaces before 5 and none before 1536.
    EXPECT_EQ(roles(ListRole::Space), (Texts{"  5 GB", "1536 GB", "  0 GB"}));
    EXPECT_EQ(roles(ListRole::Icon), (Texts{"qrc:/image/drives/1.png", "qrc:/image/drives/2.png", "qrc:/image/drives/3.png"}));
    EXPECT_EQ(roles(ListRole::Disabled), (Texts{"false", "false", "true"})); // the database does not know G:

    // Confirms the ids of the two serials first, because the checks below use 1 and 2 as literals.
    const Texts ids = base.sqliteLines("SELECT id FROM drives WHERE serial IN ('WD-1','WD-2') ORDER BY serial");
    EXPECT_EQ(ids, (Texts{"1", "2"}));
    EXPECT_EQ(model.indexOfDriveId(1), 0);
    EXPECT_EQ(model.indexOfDriveId(2), 1);
    // Zero is also what currentDriveId() gives for no drive, so it must not match the row of G:,
    // which the database does not know.
    EXPECT_EQ(model.indexOfDriveId(0), -1);

    EXPECT_EQ(model.currentIndex(), 1);
    EXPECT_EQ(model.currentDriveId(), 2);
    EXPECT_EQ(model.currentText(), "MEDIA2");
    EXPECT_EQ(model.currentDiskPath(), "F:\\");
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.value(276), "icon");
    EXPECT_EQ(names.value(280), "space");
}

TEST_F(DriveModelTest, AListingOfTheSameDrivesChangesNoRowAndAClickOnTheCurrentRowAnnouncesNothing)
{
    // The spy has existed since before SetUp, so it may already hold the change made by the first
    // listing.
    currentChanges.clear();
    model.updateModel();
    model.handleClickByIndex(1);
    EXPECT_EQ(inserted + removed, 0);
    EXPECT_EQ(currentChanges.count(), 0);
    // Both layout changes come from the two calls above, since the counter was connected after
    // SetUp's own listing.
    EXPECT_EQ(layouts, 2);
    EXPECT_EQ(model.currentIndex(), 1);
}

TEST_F(DriveModelTest, TheCurrentRowFollowsItsBayElseTheRecordingDriveElseTheFirstRow)
{
    struct Case {
        const char* what;
        std::map<int32_t, BayDrives::Bay> bays;
        int clickFirst;
        bool recordingDrive;
        Texts labels;
        int current;
        int inserted;
        int removed;
    };
    // In the first case bay 2 still exists, so row 1 stays current with another drive in it, and
    // G: counts as new there although bay 3 had it before. In the second, MEDIA1 lives on in bay
    // 4, but its old bay is gone, so the recording drive in bay 2 wins.
    const Case cases[] = {
        {"another drive in the current bay", {{1, bay('e', "MEDIA1", 0)}, {2, bay('g', "OTHER", 0)}}, 1, true,
         {"MEDIA1", "OTHER"}, 1, 1, 2},
        {"the current drive moved to another bay", {{2, bay('f', "MEDIA2", 0)}, {4, bay('e', "MEDIA1", 0)}}, 0, true,
         {"MEDIA2", "MEDIA1"}, 0, 1, 2},
        {"its bay emptied, no recording drive", {{2, bay('f', "MEDIA2", 0)}, {3, bay('g', "", 0)}}, 0, false,
         {"MEDIA2", ""}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drives.bays = {{1, bay('e', "MEDIA1", 0)}, {2, bay('f', "MEDIA2", 0)}, {3, bay('g', "", 0)}};
        model.updateModel();
        model.handleClickByIndex(c.clickFirst);
        recording = c.recordingDrive ? std::optional(DrivePosition{2, 'f'}) : std::nullopt;
        drives.bays = c.bays;
        // Zeroed after the starting bays are restored, so that the counts cover just the listing
        // under test.
        inserted = removed = 0;
        model.updateModel();
        EXPECT_EQ(roles(ListRole::Label), c.labels);
        EXPECT_EQ(model.currentIndex(), c.current);
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(removed, c.removed);
    }
}

TEST_F(DriveModelTest, NoDrivesLeaveNoCurrentRowAndAStaleIndexReadsAsNone)
{
    model.handleClickByIndex(7); // an index QML kept from before a listing is stored as given
    EXPECT_EQ(model.currentIndex(), 7);
    EXPECT_EQ(model.currentDriveId(), 0);
    EXPECT_EQ(model.currentText(), "");
    EXPECT_EQ(model.currentDiskPath(), "");

    // Returns to a real row, so that emptying the bays is one change, from 0 to -1.
    model.handleClickByIndex(0);
    currentChanges.clear();
    drives.bays.clear();
    model.updateModel();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.currentIndex(), -1);
    EXPECT_EQ(currentChanges.count(), 1);
}
