/*
 * Exercises the take, named-value and thumbnail calls of TessarayDriveDB against a real SQLite
 * file in a temporary folder. The fixture opens the database and inserts a drive and two folders
 * by numbered statement, so the path ids 1 and 2 used by the tests are fixed. Tests write through
 * the accessor and then check in two ways: by reading back through it, and by running the sqlite3
 * tool on the same file, which bypasses the accessor's own mapping. The two helpers that build and
 * compare takes have to cover the same columns, or a mixed-up column goes unnoticed.
 */
#include "library/TessarayDriveDB.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A take whose every field differs from its default, so a column read into the wrong field shows.
TYDbTakeInfo sampleTake(const std::string& name, int64_t pathId)
{
    // The id is left at its default because saveTake writes the row's id into the take it is
    // given.
    TYDbTakeInfo take;
    take.name = name;
    take.path_id = pathId;
    take.uuid = "urn:uuid:1";
    take.proj_id = 2;
    take.takeNumber = 3;
    take.tapeId = "TAPE";
    take.codec = 4;
    take.quality = 5;
    take.resolution = 6;
    take.inputSource = 7;
    take.audioSource = 8;
    take.timecodeSource = 9;
    take.fps = 10;
    take.masterProxy = 11;
    take.primaryRedundant = 12;
    take.interlaced = 1;
    take.dropframe = 1;
    take.startTimecodeFrames = 107892;
    take.durationFrames = 250;
    take.audioChannels = 8;
    take.timecodeType = 13;
    take.channelNumber = 14;
    take.wrapper = 15;
    take.videoChannels = 1;
    // Agrees with the start and the duration set above: 107892 + 250 = 108142.
    take.endTimecodeFrames = 108142;
    take.hasTimecode = 1;
    take.pixelFormat = 16;
    take.inFrames = 17;
    take.outFrames = 18;
    return take;
}

// Compares the id and the column fields but not metadata, which is stored apart in the meta table.
// EXPECT rather than ASSERT lets one run report all columns that differ.
void expectSameColumns(const TYDbTakeInfo& a, const TYDbTakeInfo& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.path_id, b.path_id);
    EXPECT_EQ(a.uuid, b.uuid);
    EXPECT_EQ(a.proj_id, b.proj_id);
    EXPECT_EQ(a.takeNumber, b.takeNumber);
    EXPECT_EQ(a.tapeId, b.tapeId);
    EXPECT_EQ(a.codec, b.codec);
    EXPECT_EQ(a.quality, b.quality);
    EXPECT_EQ(a.resolution, b.resolution);
    EXPECT_EQ(a.inputSource, b.inputSource);
    EXPECT_EQ(a.audioSource, b.audioSource);
    EXPECT_EQ(a.timecodeSource, b.timecodeSource);
    EXPECT_EQ(a.fps, b.fps);
    EXPECT_EQ(a.masterProxy, b.masterProxy);
    EXPECT_EQ(a.primaryRedundant, b.primaryRedundant);
    EXPECT_EQ(a.interlaced, b.interlaced);
    EXPECT_EQ(a.dropframe, b.dropframe);
    EXPECT_EQ(a.startTimecodeFrames, b.startTimecodeFrames);
    EXPECT_EQ(a.durationFrames, b.durationFrames);
    EXPECT_EQ(a.audioChannels, b.audioChannels);
    EXPECT_EQ(a.timecodeType, b.timecodeType);
    EXPECT_EQ(a.channelNumber, b.channelNumber);
    EXPECT_EQ(a.wrapper, b.wrapper);
    EXPECT_EQ(a.videoChannels, b.videoChannels);
    EXPECT_EQ(a.endTimecodeFrames, b.endTimecodeFrames);
    EXPECT_EQ(a.hasTimecode, b.hasTimecode);
    EXPECT_EQ(a.pixelFormat, b.pixelFormat);
    EXPECT_EQ(a.inFrames, b.inFrames);
    EXPECT_EQ(a.outFrames, b.outFrames);
}

class DriveDBAccessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_TRUE(db.open(file()));
        // Drive E: with its root folder (id 1) and \Project\ (id 2).
        ASSERT_TRUE(db.query(26, {QString("MEDIA"), QString("serial"), QString("E:")}));
        ASSERT_TRUE(db.query(38, {QString("\\"), qlonglong(1), qlonglong(0)}));
        ASSERT_TRUE(db.query(38, {QString("\\Project\\"), qlonglong(1), qlonglong(1)}));
    }
    std::string file() const { return folder / "tessaray.db"; }
    // Error output is merged into the result, so a failed statement shows up as a text mismatch
    // instead of passing silently. Rows end in a newline and a statement that yields no rows gives
    // "", which is why expected strings look like "1 500\n" or "".
    std::string sqlite(const std::string& sql)
    {
        return runTool("sqlite3 " + shellQuote(file()) + " " + shellQuote(sql) + " 2>&1");
    }
    // Declared before db so that db is destroyed first, while the folder holding its file still
    // exists.
    TempFolder folder;
    TessarayDriveDB db;
};

TEST_F(DriveDBAccessorTest, ASavedTakeReadsBackEveryColumnAndIsNamedInFull)
{
    TYDbTakeInfo take = sampleTake("A001.mov", 2);
    LogCapture log;
    ASSERT_TRUE(db.saveTake(take, false));
    EXPECT_NE(log.text().find("DriveDB: Adding clip A001.mov to the DB"), std::string::npos);
    // The first row of a fresh table gets id 1, and saveTake stores it in the caller's take.
    EXPECT_EQ(take.id, 1);

    TYDbTakeInfo read;
    ASSERT_TRUE(db.getTake(take.id, read));
    expectSameColumns(read, take);
    std::string fullName;
    ASSERT_TRUE(db.getTakeFullName(take.id, fullName));
    // Joined from three rows: the drive's "E:", the folder's "\Project\" and the take's name. For
    // the root the folder part is a single backslash, giving "E:\clip.mov".
    EXPECT_EQ(fullName, "E:\\Project\\A001.mov");

    TYDbTakeInfo root = sampleTake("clip.mov", 1);
    ASSERT_TRUE(db.saveTake(root, false));
    ASSERT_TRUE(db.getTakeFullName(root.id, fullName));
    EXPECT_EQ(fullName, "E:\\clip.mov");
}

TEST_F(DriveDBAccessorTest, ATakeOfAKnownFolderAndNameIsUpdatedInPlace)
{
    TYDbTakeInfo first = sampleTake("A001.mov", 2);
    ASSERT_TRUE(db.saveTake(first, false));
    // A separate object that never receives the first take's id, so the save has to find the
    // existing row by itself.
    TYDbTakeInfo again = sampleTake("A001.mov", 2);
    again.durationFrames = 500;
    ASSERT_TRUE(db.saveTake(again, false));
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(sqlite("SELECT id||' '||durationFrames FROM takes"), "1 500\n");

    TYDbTakeInfo found;
    EXPECT_TRUE(db.findTake(2, "A001.mov", found, false));
    // The name is compared with its case, so "a001.mov" does not find "A001.mov".
    EXPECT_FALSE(db.findTake(2, "a001.mov", found, false));
    // Starts with an unrelated 99 to show that getTakeIds appends to the list and does not clear
    // it.
    std::vector<TYInt64> ids{99};
    ASSERT_TRUE(db.getTakeIds(ids, 2));
    EXPECT_EQ(ids, (std::vector<TYInt64>{99, 1}));
    ASSERT_TRUE(db.deleteTake(first.id));
    EXPECT_FALSE(db.getTake(first.id, found));
}

TEST_F(DriveDBAccessorTest, NamedValuesAreWrittenOncePerNameAndReadBackByName)
{
    TYDbTakeInfo take = sampleTake("A001.mov", 2);
    take.metadata = {{"scene", QString("12")}, {"shot", 3}, {"notes", QString("wide")}};
    // Passing true writes the metadata map along with the columns; the other tests pass false.
    ASSERT_TRUE(db.saveTake(take, true));
    // Saving a take with its named values must not leave a transaction open behind it.
    EXPECT_FALSE(db.inTransaction());
    // "scene" already has a row for this take, so its value is replaced and the count stays at 3
    // instead of growing to 4.
    ASSERT_TRUE(db.setMeta(take.id, "scene", QString("13")));
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM meta"), "3\n");

    TYDbTakeInfo found;
    ASSERT_TRUE(db.findTake(2, "A001.mov", found, true));
    ASSERT_EQ(found.metadata.size(), 3u);
    EXPECT_EQ(found.metadata["scene"].toString(), "13");
    EXPECT_EQ(found.metadata["shot"].toInt(), 3);
    EXPECT_EQ(found.metadata["notes"].toString(), "wide");
}

TEST_F(DriveDBAccessorTest, AThumbnailIsStoredAsPngAndReplacedByTheNextOne)
{
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(4, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // No take with id 5 exists here: a thumbnail can be stored without a matching row in takes.
    ASSERT_TRUE(db.setThumbnail({5, red}));
    ASSERT_TRUE(db.setThumbnail({5, blue}));
    // A PNG file starts with the byte 89 followed by "PNG". SQL substr counts from 1, so three
    // bytes from position 2 are 50 4E 47. The leading 1 shows that the second picture replaced the
    // first.
    EXPECT_EQ(sqlite("SELECT COUNT(*)||' '||hex(substr(image,2,3)) FROM thumbnails"), "1 504E47\n");

    TYDbThumbnailInfo read{5, {}};
    ASSERT_TRUE(db.getThumbnail(read));
    EXPECT_EQ(read.image.size(), QSize(4, 2));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(read.image.pixelColor(0, 0), QColor(Qt::blue));

    // Bytes that are no picture leave the caller's image and still find the row.
    ASSERT_EQ(sqlite("UPDATE thumbnails SET image=x'0102'"), "");
    TYDbThumbnailInfo kept{5, red};
    EXPECT_TRUE(db.getThumbnail(kept));
    EXPECT_EQ(kept.image.size(), QSize(8, 6));

    ASSERT_TRUE(db.deleteThumbnail(5));
    // With the row gone the call returns false, which tells a missing thumbnail from one whose
    // bytes cannot be decoded.
    EXPECT_FALSE(db.getThumbnail(kept));
}

} // namespace
