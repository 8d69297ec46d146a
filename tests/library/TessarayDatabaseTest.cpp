/*
 * Runs numbered SQL statements against a new SQLite file for each test and checks results, log
 * lines and what other threads see. Most tests add drives with statement 26 and read their ids
 * back with 25, so a row's presence tells whether a write took hold. Connections are opened under
 * a name that one object holds at a time, and each thread works on its own connection to the same
 * file.
 */
#include "library/TessarayDatabase.h"

#include "library/ClipDatabaseRows.h"

#include "../support/LogCapture.h"
#include "../support/QtApplication.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApplication();
        ASSERT_TRUE(db.open(folder / "tessaray.db", "DatabaseTest", true));
    }
    // Only the label differs between drives; the return value tells whether the insert ran.
    bool addDrive(const char* label) { return db.query(26, {QString(label), QString("serial"), QString("E:")}); }
    // The result of the query is not checked here, so a failed read also gives an empty list.
    std::vector<int64_t> driveIds()
    {
        std::vector<int64_t> ids;
        db.query(25, {}, clipdb::readInt64List, &ids);
        return ids;
    }
    // Declared before db and so destroyed after it: the database closes before its folder goes.
    TempFolder folder;
    TessarayDatabase db;
};

TEST_F(DatabaseTest, AStatementIdTheTableLacksIsRefusedAndLogged)
{
    // A new log for each id, so the message of one cannot pass for the next.
    for (int id : {0, 16, 87}) {
        LogCapture log;
        EXPECT_FALSE(db.query(id));
        EXPECT_NE(log.text().find("TessarayDatabase::query: Query " + std::to_string(id) + " not found"),
                  std::string::npos);
    }
}

TEST_F(DatabaseTest, AStatementThatBreaksAUniqueIndexFailsWithSqlitesReason)
{
    const QVariantList playlist{qlonglong(1), QString("Show"), 0, 0, 0, false, 0u};
    ASSERT_TRUE(db.query(78, playlist));
    LogCapture log;
    EXPECT_FALSE(db.query(78, playlist));
    const std::string text = log.text();
    // SQLite adds the table and columns after this text, so only the beginning is matched.
    EXPECT_NE(text.find("TessarayDatabase::execQuery: Failed to exec query: UNIQUE constraint failed"),
              std::string::npos);
}

TEST_F(DatabaseTest, TheLastInsertIdOutlivesLaterReads)
{
    EXPECT_EQ(db.lastInsertId(), -1);
    ASSERT_TRUE(addDrive("one"));
    ASSERT_TRUE(addDrive("two"));
    // This read stands between the inserts and the question, and must not reset the id.
    EXPECT_EQ(driveIds(), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(db.lastInsertId(), 2);
}

TEST_F(DatabaseTest, AClosedNameOpensAgainAndOpeningWhileOpenClosesFirst)
{
    // SetUp left db open under this name, which the object may take again because it is its own.
    ASSERT_TRUE(db.open(folder / "tessaray.db", "DatabaseTest", true));
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.query(24));
    ASSERT_TRUE(db.open(folder / "tessaray.db", "DatabaseTest", false));
    EXPECT_TRUE(addDrive("again"));
}

TEST_F(DatabaseTest, ANameAnotherObjectHoldsIsRefused)
{
    TessarayDatabase other;
    LogCapture log;
    EXPECT_FALSE(other.open(folder / "tessaray.db", "DatabaseTest", true));
    // The refusal must not disturb the connection of the name's holder.
    EXPECT_TRUE(addDrive("still open"));
}

TEST_F(DatabaseTest, ATransactionBeginsOnceAndEndsOnlyWhenBegun)
{
    EXPECT_FALSE(db.commitTransaction());
    EXPECT_FALSE(db.rollbackTransaction());
    EXPECT_TRUE(db.beginTransaction());
    // The refused second begin leaves the first transaction open, so the rollback still removes
    // the drive.
    EXPECT_FALSE(db.beginTransaction());
    ASSERT_TRUE(addDrive("rolled back"));
    EXPECT_TRUE(db.rollbackTransaction());
    EXPECT_TRUE(driveIds().empty());
}

// One object serves several threads: each runs its statements on a connection of its own, so a
// transaction of one thread neither shows nor takes along another thread's statements.
TEST_F(DatabaseTest, AnotherThreadsStatementsStayOutOfATransaction)
{
    ASSERT_TRUE(db.beginTransaction());
    ASSERT_TRUE(addDrive("uncommitted"));
    // The -1 goes only when the thread runs, so an empty list cannot come from a thread that did
    // nothing.
    std::vector<int64_t> seenByOther{-1};
    std::thread([&] {
        seenByOther.clear();
        db.query(25, {}, clipdb::readInt64List, &seenByOther);
    }).join();
    EXPECT_TRUE(seenByOther.empty());
    ASSERT_TRUE(db.rollbackTransaction());

    bool otherAdded = false;
    // Comes after the rollback, since SQLite lets only one connection write at a time.
    std::thread([&] {
        otherAdded = addDrive("other thread");
        EXPECT_FALSE(db.inTransaction());
    }).join();
    EXPECT_TRUE(otherAdded);
    EXPECT_EQ(driveIds().size(), 1u);
}

// A thread's connection closes when the thread ends: a recorder runs a thread for every take and
// every deck-control connection, and their connections must not pile up as open files.
TEST_F(DatabaseTest, AThreadsConnectionClosesWhenTheThreadEnds)
{
    // The listing's own descriptor is counted both before and after, so it cancels out.
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    // Opens this thread's connection before the first count, so it is not taken for a leak.
    ASSERT_TRUE(addDrive("first"));
    const auto before = openFiles();
    for (int i = 0; i < 300; ++i)
        std::thread([&] { EXPECT_EQ(driveIds().size(), 1u); }).join();
    // Connections left open would add at least 300 descriptors, far above the margin of 5.
    EXPECT_LE(openFiles(), before + 5);
    // A database gone before the thread that used it ends is left alone by that end.
    std::thread([&] {
        // Destroyed when the lambda returns, while its thread still has its own ending to run.
        TessarayDatabase other;
        ASSERT_TRUE(other.open(folder / "tessaray.db", "DatabaseTestOther", false));
    }).join();
    EXPECT_EQ(driveIds().size(), 1u);
}

} // namespace
