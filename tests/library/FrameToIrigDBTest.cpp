/*
 * Tests the side file that maps each recorded frame to its absolute frame number and IRIG date and
 * time. An instance is opened for writing, filled by insert and closed, then opened again for
 * reading, where select looks a frame up. The tests also inspect the raw table with the sqlite3
 * tool, and open several instances on one path to check who may write, who may read and when the
 * file is replaced.
 */
#include "library/FrameToIrigDB.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/RunTool.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixes the time of day at 13:14:15 so that cases differ only in date and milliseconds. The date
// is a two-digit year and a day counted from 1 January.
TessarayTimecode irigTime(int32_t year, int32_t dayOfYear, int32_t milliseconds)
{
    TessarayTimecode time;
    time.setIrigDateTime(year, dayOfYear, 13, 14, 15, milliseconds);
    return time;
}

class FrameToIrigDBTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }
    std::string file() const { return folder / "take.db"; }
    TempFolder folder;
    // Declared after the folder, so the database object is destroyed before it.
    std::unique_ptr<FrameToIrigDB> db = FrameToIrigDB::create();
};

TEST_F(FrameToIrigDBTest, EachFrameIsOneRowReadBackWithItsDate)
{
    ASSERT_TRUE(db->open(file(), FrameToIrigDB::kWrite));
    ASSERT_TRUE(db->insert(0, 90000, irigTime(23, 59, 0)));
    ASSERT_TRUE(db->insert(1, 90001, irigTime(24, 60, 40)));
    db->close();
    // The columns are frame, absolute frame, year, day of year, hours, minutes, seconds and
    // milliseconds. Month and day are not stored; select works them out.
    EXPECT_EQ(runTool("sqlite3 " + shellQuote(file()) + " 'SELECT * FROM frame_to_irig'"),
              "0|90000|23|59|13|14|15|0\n1|90001|24|60|13|14|15|40\n");

    ASSERT_TRUE(db->open(file(), FrameToIrigDB::kRead));
    struct Case {
        uint32_t frame;
        uint32_t absolute;
        int32_t month, day, milliseconds;
    };
    // Day 59 of year 23 is 31 + 28, so 28 February. Day 60 of year 24 is 29 February, as 24 is a
    // leap year; without that rule it would come out as 1 March.
    for (const Case& c : {Case{0, 90000, 2, 28, 0}, Case{1, 90001, 2, 29, 40}}) {
        uint32_t absolute = 0;
        TessarayTimecode time;
        ASSERT_TRUE(db->select(c.frame, absolute, time));
        EXPECT_EQ(absolute, c.absolute);
        EXPECT_TRUE(time.isIrig());
        EXPECT_EQ(time.frames, 0);
        EXPECT_EQ(time.hours, 13);
        EXPECT_EQ(time.milliseconds, c.milliseconds);
        EXPECT_EQ(time.month, c.month) << c.frame;
        EXPECT_EQ(time.day, c.day) << c.frame;
    }
    LogCapture log;
    uint32_t absolute = 0;
    TessarayTimecode time;
    // An unknown frame and a write in read mode are both answered with false alone; the log has to
    // stay empty.
    EXPECT_FALSE(db->select(2, absolute, time));
    EXPECT_FALSE(db->insert(2, 90002, irigTime(24, 61, 0))); // read mode
    EXPECT_EQ(log.text(), "");
}

TEST_F(FrameToIrigDBTest, WritingStartsEmptyAndRefusesADuplicateOrPlainTimecode)
{
    ASSERT_TRUE(db->open(file(), FrameToIrigDB::kWrite));
    ASSERT_TRUE(db->insert(0, 1, irigTime(24, 1, 0)));
    db->close();
    LogCapture log;
    ASSERT_TRUE(db->open(file(), FrameToIrigDB::kWrite));
    uint32_t absolute = 0;
    TessarayTimecode time;
    // Opening for writing discards the earlier recording, so frame 0 is gone and can be inserted
    // again.
    EXPECT_FALSE(db->select(0, absolute, time));
    EXPECT_TRUE(db->insert(0, 1, irigTime(24, 1, 0)));
    // The frame number is the key: a second row for frame 0 is refused and logged.
    EXPECT_FALSE(db->insert(0, 1, irigTime(24, 1, 0)));
    // A default timecode carries no IRIG date, so there is nothing to store for it.
    EXPECT_FALSE(db->insert(1, 2, TessarayTimecode()));
    const std::string text = log.text();
    EXPECT_NE(text.find("In write mode - DB file exists already, deleting..."), std::string::npos);
    EXPECT_NE(text.find("DB insert failed"), std::string::npos);
}

TEST_F(FrameToIrigDBTest, AMissingFileIsRefusedInReadMode)
{
    LogCapture log;
    EXPECT_FALSE(db->open(file(), FrameToIrigDB::kRead));
    EXPECT_NE(log.text().find("DB[" + file() + "]: In read mode - DB file does not exist"), std::string::npos);
}

// Two recordings named alike (clip.mov and clip.mxf) share one side file: the second must not
// delete what the first is writing. Both instances run on one thread, each on its own connection.
TEST_F(FrameToIrigDBTest, AFileAnotherRecordingWritesIsNotTakenOver)
{
    ASSERT_TRUE(db->open(file(), FrameToIrigDB::kWrite));
    ASSERT_TRUE(db->insert(0, 1, irigTime(24, 1, 0)));
    auto second = FrameToIrigDB::create();
    LogCapture log;
    // The refusal must come before the existing file is deleted. The insert through the first
    // instance further down proves that its file survived.
    EXPECT_FALSE(second->open(file(), FrameToIrigDB::kWrite));
    EXPECT_NE(log.text().find("being written by another recording"), std::string::npos);
    auto reader = FrameToIrigDB::create();
    ASSERT_TRUE(reader->open(file(), FrameToIrigDB::kRead));
    ASSERT_TRUE(db->insert(1, 2, irigTime(24, 1, 40)));
    uint32_t absolute = 0;
    TessarayTimecode time;
    // The row was inserted after the reader had opened the file, so reading follows a recording
    // still in progress.
    EXPECT_TRUE(reader->select(1, absolute, time));
    db->close();
    // Closing the first instance ends its claim, and the same call that failed before now
    // succeeds.
    EXPECT_TRUE(second->open(file(), FrameToIrigDB::kWrite));
}

} // namespace
