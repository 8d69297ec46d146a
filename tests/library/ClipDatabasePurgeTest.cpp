// Purging the clip database: drives, folders and playlists go, every project stays (read back
// with sqlite3 from the file itself), and a purge that cannot build its new file leaves the old
// one as it was.

#include "library/ClipDatabasePurge.h"
#include "library/TessarayDriveDB.h"

#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"
#include "utils/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ClipDatabasePurgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(kClipDatabaseFile));
        TYInt64 id = 0;
        ASSERT_TRUE(db.addProjectNamed("news", id));
        writePrefsValue("syscfg", QString("vj8"));
        ASSERT_TRUE(db.addProjectNamed("sport", id));
        ASSERT_TRUE(db.addProjectNamed("news", id)); // the same name in another mode
        ASSERT_TRUE(db.query(26, {QString("MEDIA"), QString("WD-1"), QString("E:")}));
        ASSERT_TRUE(db.query(38, {QString("\\"), qlonglong(1), qlonglong(0)}));
    }
    std::string sqlite(const std::string& sql)
    {
        return runTool("sqlite3 " + shellQuote(folder / kClipDatabaseFile) + " " + shellQuote(sql) + " 2>&1");
    }

    TempFolder folder;
    WorkingFolderScope inFolder{folder.path()};
    TessarayDriveDB db;
};

TEST_F(ClipDatabasePurgeTest, ThePurgedFileHoldsEveryProjectAndNothingElse)
{
    ASSERT_EQ(sqlite("SELECT count(*) FROM drives"), "1\n");
    EXPECT_TRUE(purgeClipDatabase(db));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(sqlite("SELECT name FROM projects ORDER BY name"), "news\nsport\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM drives"), "0\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM paths"), "0\n");
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(kClipDatabaseFile) + ".new")));
    // The connection works on the new file.
    TYInt64 id = 0;
    EXPECT_TRUE(db.addProjectNamed("late", id));
    EXPECT_EQ(sqlite("SELECT count(*) FROM projects WHERE name = 'late'"), "1\n");
}

TEST_F(ClipDatabasePurgeTest, ANewFileThatCannotBeBuiltLeavesTheOldOneInPlace)
{
    // A folder where the new file would go: it cannot be removed or opened as a database.
    std::filesystem::create_directories(folder / (std::string(kClipDatabaseFile) + ".new/taken"));
    EXPECT_FALSE(purgeClipDatabase(db));
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(sqlite("SELECT count(*) FROM drives"), "1\n");
    EXPECT_EQ(sqlite("SELECT count(*) FROM projects"), "3\n");
}

} // namespace
