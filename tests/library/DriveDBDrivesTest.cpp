/*
 * Checks how TessarayDriveDB ties its stored rows to the drives attached at the moment: which
 * identity a drive gets, how letters and positions lead to a row, how folders are added and how a
 * purge treats detached drives. The fixture hands the database a fake set of drives, and tests
 * plug or unplug a disk by editing its byPosition map. syncDrives has to run before folders are
 * added, because it creates the drive's row and its root folder. Results are checked through the
 * accessor and by querying the file with the sqlite3 tool.
 */
#include "library/TessarayDriveDB.h"

#include "../support/FakeAttachedDrives.h"
#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Leaves the share name and volume serial at their defaults; a test that needs them sets them
// afterwards.
AttachedDrive disk(char letter, const std::string& label, const std::string& diskSerial)
{
    AttachedDrive drive;
    drive.letter = letter;
    // The braces choose the constructor that takes a list of characters, so 'e' gives the
    // three-character string "e:\".
    drive.rootPath = std::string{letter, ':', '\\'}; // the manager gives the letter in lower case
    drive.label = label;
    drive.diskSerial = diskSerial;
    return drive;
}

class DriveDBDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(folder / "tessaray.db"));
        db.setAttachedDrives(&attached);
    }
    std::string sqlite(const std::string& sql)
    {
        return runTool("sqlite3 " + shellQuote(folder / "tessaray.db") + " " + shellQuote(sql) + " 2>&1");
    }
    TempFolder folder;
    // Declared before db, which is given its address, so it outlives the database object.
    FakeAttachedDrives attached;
    TessarayDriveDB db;
};

TEST_F(DriveDBDrivesTest, TheIdentityIsTheFirstOfDiskSerialShareVolumeSerialAndLabel)
{
    // One row per fallback step: each row drops the source that won in the row before, so the next
    // one has to answer. An empty identity means that the call is expected to return false.
    struct Case {
        const char* diskSerial;
        const char* share;
        // Becomes eight lower-case hex digits padded with zeros: 0x1a2b gives "00001a2b". Zero
        // counts as no serial, so the label is used next.
        uint32_t volumeSerial;
        const char* label;
        const char* identity;
    };
    const Case cases[] = {
        {"WD-123", "\\\\server\\media\\", 0x1a2b, "MEDIA", "WD-123"},
        {"", "\\\\server\\media\\", 0x1a2b, "MEDIA", "\\\\server\\media\\"},
        {"", "", 0x1a2b, "MEDIA", "00001a2b"},
        {"", "", 0, "MEDIA", "MEDIA"},
        {"", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        AttachedDrive drive = disk('e', c.label, c.diskSerial);
        drive.shareName = c.share;
        drive.volumeSerial = c.volumeSerial;
        // Replaces the whole map, so the drive of the previous case cannot answer.
        attached.byPosition = {{1, drive}};
        // A leftover value, so that the last case proves the output is emptied when the drive has
        // no identity.
        std::string identity = "stale";
        // Asked with 'E' while the drive reports 'e', so the letter's case must not matter.
        EXPECT_EQ(db.getDriveIdentity('E', identity), *c.identity != 0) << c.identity;
        EXPECT_EQ(identity, c.identity);
    }
    std::string identity;
    EXPECT_FALSE(db.getDriveIdentity('f', identity));
}

TEST_F(DriveDBDrivesTest, ASyncedDriveIsFoundUnderItsLetterInEitherCase)
{
    attached.byPosition = {{3, disk('e', "MEDIA", "WD-123")}};
    EXPECT_EQ(db.getDriveId('e'), 0); // no row yet, and nothing remembered
    db.syncDrives();
    // The drive row holds the letter in upper case with a colon but no backslash, and the identity
    // as its serial. The backslash belongs to the root folder's row, which the same sync creates.
    EXPECT_EQ(sqlite("SELECT id||' '||label||' '||serial||' '||dirpath FROM drives"), "1 MEDIA WD-123 E:\n");
    EXPECT_EQ(sqlite("SELECT id||' '||dirpath||' '||drive_id||' '||parent_path_id FROM paths"), "1 \\ 1 0\n");
    EXPECT_EQ(db.getDriveId('e'), 1);
    EXPECT_EQ(db.getDriveId('E'), 1);
    // The position in the map, 3, is unrelated to the row id, 1.
    EXPECT_EQ(db.getDriveIdByPosition(3), 1);
    // The stored row says "E:", but the letter comes back in lower case as the attached drive
    // gives it.
    EXPECT_EQ(db.getDriveLetter(1), 'e');

    // Saving it again under a new label keeps its row.
    attached.byPosition[3].label = "RENAMED";
    db.syncDrives();
    EXPECT_EQ(sqlite("SELECT id||' '||label FROM drives"), "1 RENAMED\n");
}

TEST_F(DriveDBDrivesTest, AddPathCreatesTheMissingFoldersFromTheRootInwards)
{
    attached.byPosition = {{1, disk('e', "MEDIA", "WD-1")}};
    db.syncDrives();
    std::vector<std::string> created;
    // The callback gets its context as a QObject pointer. Here that pointer really carries the
    // address of a vector, so it may only be cast back to that exact type and never be used as a
    // QObject.
    auto remember = [](const TYDbPathInfo& path, QObject* context) {
        reinterpret_cast<std::vector<std::string>*>(context)->push_back(path.dirpath);
    };
    auto* context = reinterpret_cast<QObject*>(&created);

    const TYInt64 b = db.addPath("  E:\\A\\B\\clip.mov\t", 1, remember, context);
    EXPECT_EQ(created, (std::vector<std::string>{"\\A\\", "\\A\\B\\"}));
    // Two names for one folder: the live name starts with the attached drive's own lower-case
    // letter, the full name with the "E:" stored in the drive's row.
    EXPECT_EQ(db.getLivePathName(b), "e:\\A\\B\\");
    std::string fullName;
    ASSERT_TRUE(db.getPathFullName(b, fullName));
    EXPECT_EQ(fullName, "E:\\A\\B\\");

    created.clear();
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"E:\\A\\B", "\\A\\"}, {"E:\\A\\B\\other.mov", "\\A\\B\\"}, {"E:\\a\\", "\\A\\"}};
    for (const auto& c : cases) {
        TYDbPathInfo path;
        ASSERT_TRUE(db.getPath(db.addPath(c.path, 1, remember, context), path)) << c.path;
        EXPECT_EQ(path.dirpath, c.folder) << c.path;
    }
    EXPECT_TRUE(created.empty());

    // The take lookup by file compares the folder exactly, while addPath ignores case.
    TYDbTakeInfo take;
    take.name = "clip.mov";
    take.path_id = b;
    ASSERT_TRUE(db.saveTake(take, false));
    TYDbTakeInfo found;
    EXPECT_TRUE(db.findTakeByFile("E:\\A\\B\\clip.mov", found, false));
    EXPECT_EQ(found.id, take.id);
    EXPECT_FALSE(db.findTakeByFile("E:\\A\\b\\clip.mov", found, false));
    EXPECT_EQ(db.addPath("E:\\A\\b\\clip.mov", 1), b);
    // No drive with the letter F is attached, so the lookup fails although the folder and name
    // match a stored take.
    EXPECT_FALSE(db.findTakeByFile("F:\\A\\B\\clip.mov", found, false));

    std::vector<TYDbPathInfo> below;
    ASSERT_TRUE(db.getSubPaths(db.getPathId("\\A\\", 1), below));
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[1].id, b);
}

TEST_F(DriveDBDrivesTest, AFolderHoldingATakeAndAPlaylistIsNotEmpty)
{
    attached.byPosition = {{1, disk('e', "MEDIA", "WD-1")}};
    db.syncDrives();
    const TYInt64 folderId = db.addPath("E:\\Show\\", 1);
    // Starts as the opposite of the expected answer, so a call that does not set it is noticed.
    // For the second check the variable still holds true and must turn false.
    bool empty = false;
    ASSERT_TRUE(db.isPathEmpty(folderId, empty));
    EXPECT_TRUE(empty);
    TYDbTakeInfo take;
    take.name = "clip.mov";
    take.path_id = folderId;
    ASSERT_TRUE(db.saveTake(take, false));
    // Puts a playlist into the same folder, so the folder holds both kinds of item at once.
    ASSERT_TRUE(db.query(78, {qlonglong(folderId), QString("Show"), 0, 0, 0, false, 0u}));
    ASSERT_TRUE(db.isPathEmpty(folderId, empty));
    EXPECT_FALSE(empty);
    std::vector<TYDbPathInfo> emptyPaths;
    ASSERT_TRUE(db.getEmptyPaths(1, emptyPaths));
    // The root is not listed either, although no take or playlist lies directly in it.
    EXPECT_TRUE(emptyPaths.empty());
}

TEST_F(DriveDBDrivesTest, PurgingForgetsOnlyTheTakesAndFoldersOfDetachedDrives)
{
    attached.byPosition = {{1, disk('e', "ONE", "WD-1")}, {2, disk('f', "TWO", "WD-2")}};
    db.syncDrives();
    // Both drives get the same folder and file name, so a purge that matched by name alone would
    // remove the wrong rows.
    for (TYInt64 drive : {1, 2}) {
        TYDbTakeInfo take;
        take.name = "clip.mov";
        // X: belongs to neither drive: the drive id passed as the second argument decides where
        // the folder goes.
        take.path_id = db.addPath("X:\\Day1\\clip.mov", drive);
        ASSERT_TRUE(db.saveTake(take, false));
        ASSERT_TRUE(db.setThumbnail({take.id, QImage(2, 2, QImage::Format_RGB32)}));
    }
    // With both drives attached the purge must not remove anything.
    db.purgeAbsentDrives();
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM takes"), "2\n");

    attached.byPosition.erase(2);
    db.purgeAbsentDrives();
    EXPECT_EQ(sqlite("SELECT dirpath||' '||drive_id FROM paths ORDER BY id"), "\\ 1\n\\ 2\n\\Day1\\ 1\n");
    EXPECT_EQ(sqlite("SELECT path_id FROM takes"), "3\n");
    EXPECT_EQ(sqlite("SELECT take_id FROM thumbnails"), "1\n");
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM drives"), "2\n");
    // A drive that is known but not attached has no letter, reported as 0.
    EXPECT_EQ(db.getDriveLetter(2), 0);
}

// The values a user gives a take are nowhere in its file: a purge keeps such a take, and the
// drive coming back finds it by file with them.
TEST_F(DriveDBDrivesTest, PurgingKeepsTheTakesThatCarryNamedValuesForTheDrivesReturn)
{
    attached.byPosition = {{1, disk('e', "ONE", "WD-1")}, {2, disk('f', "TWO", "WD-2")}};
    db.syncDrives();
    TYDbTakeInfo marked;
    marked.name = "marked.mov";
    marked.path_id = db.addPath("F:\\Day1\\Cam\\", 2);
    ASSERT_TRUE(db.saveTake(marked, false));
    ASSERT_TRUE(db.setMeta(marked.id, "Comment", QString("keeper")));
    ASSERT_TRUE(db.setThumbnail({marked.id, QImage(2, 2, QImage::Format_RGB32)}));
    // A take on the same drive without named values, as the counterpart that the purge must
    // remove.
    TYDbTakeInfo plain;
    plain.name = "plain.mov";
    plain.path_id = db.addPath("F:\\Day2\\", 2);
    ASSERT_TRUE(db.saveTake(plain, false));
    ASSERT_TRUE(db.setThumbnail({plain.id, QImage(2, 2, QImage::Format_RGB32)}));

    attached.byPosition.erase(2);
    db.purgeAbsentDrives();
    EXPECT_EQ(sqlite("SELECT name FROM takes"), "marked.mov\n");
    EXPECT_EQ(sqlite("SELECT take_id FROM thumbnails"), std::to_string(marked.id) + "\n");
    EXPECT_EQ(sqlite("SELECT dirpath FROM paths WHERE drive_id=2 ORDER BY dirpath"), "\\\n\\Day1\\\n\\Day1\\Cam\\\n");

    attached.byPosition = {{1, disk('e', "ONE", "WD-1")}, {2, disk('f', "TWO", "WD-2")}};
    TYDbTakeInfo found;
    // No syncDrives is needed after the drive returns: its row was kept, and the serial WD-2 leads
    // back to it.
    ASSERT_TRUE(db.findTakeByFile("F:\\Day1\\Cam\\marked.mov", found, true));
    EXPECT_EQ(found.id, marked.id);
    EXPECT_EQ(found.metadata["Comment"].toString(), "keeper");
}

} // namespace
