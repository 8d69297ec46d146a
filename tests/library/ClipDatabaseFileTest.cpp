/*
 * Checks the layout that TessarayDriveDB gives its SQLite file, both for a new file and for one
 * that exists already. The tests open and close the database through the class, then read the file
 * with the sqlite3 command line, so the result doesn't rest on the class's own queries. A new file
 * and an upgraded older one are held against the same column and index lists, which is how they
 * are shown to end up alike. The last test covers an open that fails halfway and must leave the
 * file unchanged.
 */
#include "library/TessarayDriveDB.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the sqlite3 command line prints for `sql` on the file, one row a line.
std::string sqliteOutput(const std::string& file, const std::string& sql)
{
    // Error text joins the output, so a failed statement spoils the comparison, and an empty
    // result means that the SQL ran without complaint.
    return runTool("sqlite3 " + shellQuote(file) + " " + shellQuote(sql) + " 2>&1");
}

// The order counts: SQLite adds columns at the end of a table, so a new column placed elsewhere in
// a fresh file would make it differ from an upgraded one.
constexpr const char* kTakeColumns =
    "id INTEGER\nname TEXT(255)\npath_id INTEGER\nuuid TEXT(2048)\nproj_id INTEGER\ntakeNumber INTEGER\n"
    "tapeId TEXT(64)\ncodec INTEGER\nquality INTEGER\nresolution INTEGER\ninputSource INTEGER\n"
    "audioSource INTEGER\ntimecodeSource INTEGER\nfps INTEGER\nmasterProxy INTEGER\n"
    "primaryRedundant INTEGER\ninterlaced INTEGER\ndropframe INTEGER\nstartTimecodeFrames INTEGER\n"
    "durationFrames INTEGER\naudioChannels INTEGER\ntimecodeType INTEGER\nchannelNumber INTEGER\n"
    "wrapper INTEGER\nvideoChannels INTEGER\nendTimecodeFrames INTEGER\nhasTimecode INTEGER\n"
    "pixelFormat INTEGER\ninFrames INTEGER\noutFrames INTEGER\n";

constexpr const char* kIndexes =
    "drives_serial\nmeta_takeid\npath_drives\nplaylist_clips_id\nplaylist_name\nprojects_name\n"
    "takes_name\ntakes_name_pathid\ntakes_pathid\ntakes_proj_id\ntakes_uuid\nthumbnail_takeid\n";

// Indexes that SQLite makes by itself for a constraint have no SQL text and are left out.
constexpr const char* kIndexQuery = "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name";

class ClipDatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    std::string file() const { return folder / "tessaray.db"; }
    TempFolder folder;
};

TEST_F(ClipDatabaseFileTest, ANewFileHoldsTheTablesColumnsAndIndexesInTheirOrder)
{
    TessarayDriveDB db;
    ASSERT_TRUE(db.open(file()));
    db.close();
    EXPECT_EQ(sqliteOutput(file(), "SELECT name||' '||type FROM pragma_table_info('takes')"), kTakeColumns);
    EXPECT_EQ(sqliteOutput(file(), kIndexQuery), kIndexes);
    // The rowid order is the order of creation. sqlite_sequence is SQLite's own table, which comes
    // with AUTOINCREMENT.
    EXPECT_EQ(sqliteOutput(file(), "SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' "
                                   "ORDER BY rowid"),
              "drives\nprojects\npaths\ntakes\nthumbnails\nmeta\nplaylists\nplaylist_clips\n");
    EXPECT_EQ(sqliteOutput(file(), "SELECT sql FROM sqlite_master WHERE name='drives'"),
              "CREATE TABLE drives (id INTEGER PRIMARY KEY AUTOINCREMENT,label TEXT(255),serial TEXT(255),"
              "dirpath TEXT(255))\n");
    EXPECT_EQ(sqliteOutput(file(), "PRAGMA integrity_check"), "ok\n");
}

TEST_F(ClipDatabaseFileTest, OpeningACurrentFileAgainChangesNoPartOfItsLayout)
{
    TessarayDriveDB db;
    ASSERT_TRUE(db.open(file()));
    db.close();
    // SQLite raises this number with each change to the schema, so an equal value after the second
    // open means that nothing was created, altered or dropped.
    const std::string version = sqliteOutput(file(), "PRAGMA schema_version");
    ASSERT_TRUE(db.open(file()));
    db.close();
    EXPECT_EQ(sqliteOutput(file(), "PRAGMA schema_version"), version);
}

// A file of an older release: its takes table ends before the newer columns, an index is
// missing and the project positions have gaps.
TEST_F(ClipDatabaseFileTest, AnOlderFileGainsTheMissingColumnsAtTheEndAndKeepsItsRows)
{
    // Takes stops at endTimecodeFrames, 26 columns against the 30 expected, and of the indexes
    // only takes_name exists. The other tables are absent altogether, so this open has to create
    // as well as alter.
    const std::string older =
        "CREATE TABLE takes (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(255),path_id INTEGER,"
        "uuid TEXT(2048),proj_id INTEGER,takeNumber INTEGER,tapeId TEXT(64),codec INTEGER,quality INTEGER,"
        "resolution INTEGER,inputSource INTEGER,audioSource INTEGER,timecodeSource INTEGER,fps INTEGER,"
        "masterProxy INTEGER,primaryRedundant INTEGER,interlaced INTEGER,dropframe INTEGER,"
        "startTimecodeFrames INTEGER,durationFrames INTEGER,audioChannels INTEGER,timecodeType INTEGER,"
        "channelNumber INTEGER,wrapper INTEGER,videoChannels INTEGER,endTimecodeFrames INTEGER);"
        "INSERT INTO takes (name,path_id,durationFrames,tapeId) VALUES ('A001.mov',3,250,'T1');"
        "CREATE INDEX takes_name ON takes (name);"
        "CREATE TABLE projects (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT(255),mode TEXT(255),idx INTEGER);"
        "INSERT INTO projects (name,mode,idx) VALUES ('Zulu','normal',7),('Alpha','normal',9),('Beta','4k',4);";
    ASSERT_EQ(sqliteOutput(file(), older), "");

    TessarayDriveDB db;
    ASSERT_TRUE(db.open(file()));
    TYDbTakeInfo take;
    // The single inserted row has id 1, the first that AUTOINCREMENT hands out.
    ASSERT_TRUE(db.getTake(1, take));
    EXPECT_EQ(take.name, "A001.mov");
    EXPECT_EQ(take.tapeId, "T1");
    EXPECT_EQ(take.durationFrames, 250);
    EXPECT_EQ(take.hasTimecode, 0); // a new column's NULL reads as 0
    EXPECT_EQ(take.outFrames, 0);
    db.close();

    EXPECT_EQ(sqliteOutput(file(), "SELECT name||' '||type FROM pragma_table_info('takes')"), kTakeColumns);
    EXPECT_EQ(sqliteOutput(file(), kIndexQuery), kIndexes);
    // Positions count from 1 within each mode. In "normal", Zulu had 7 and Alpha 9, yet Alpha gets
    // 1 and Zulu 2, which fits the order of the names and not that of the old numbers; Beta, alone
    // in "4k", goes from 4 to 1.
    EXPECT_EQ(sqliteOutput(file(), "SELECT name||' '||idx FROM projects ORDER BY id"), "Zulu 2\nAlpha 1\nBeta 1\n");
    EXPECT_EQ(sqliteOutput(file(), "PRAGMA integrity_check"), "ok\n");
}

TEST_F(ClipDatabaseFileTest, ATableThatCannotBeBroughtUpToDateFailsTheOpen)
{
    // A view of the name cannot gain columns.
    ASSERT_EQ(sqliteOutput(file(), "CREATE VIEW meta AS SELECT 1 AS id"), "");
    TessarayDriveDB db;
    LogCapture log;
    EXPECT_FALSE(db.open(file()));
    // A failed open must not leave a connection behind that looks usable.
    EXPECT_FALSE(db.isOpen());
    EXPECT_NE(log.text().find("TessarayDatabase::createUpdateDB: Failed to alter table meta"), std::string::npos);
    // The tables made before the failure are taken back with it: the file is as it was.
    EXPECT_EQ(sqliteOutput(file(), "SELECT type||' '||name FROM sqlite_master"), "view meta\n");
}

} // namespace
