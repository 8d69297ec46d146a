/*
 * Feeds messages through a ChannelLogger, and in some tests a GlobalLogger in front of it, and
 * checks what its LogEntryModel then holds. Entries are appended as rows, and the model keeps one
 * current unread entry that moves as entries are marked read, added or cleared. The fixture's
 * helpers read that state back, while a model tester and a signal spy watch the same model
 * throughout. The last test puts a LogEntryFilterModel on top and switches the types on one by
 * one.
 */
#include "qtui/GlobalLogger.h"
#include "qtui/ui/channel/ChannelLogger.h"
#include "qtui/ui/models/LogEntryFilterModel.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <thread>

namespace {

class LogEntryModelTest : public ::testing::Test {
protected:
    // Stays the first member: members are built in this order, so the application exists before
    // the logger and its model.
    QGuiApplication& app = guiApp();

    LogEntryModel& model() { return *logger.model(); }
    QString unreadMessage() { return model().unread() ? model().unread()->message() : QString(); }
    // Null when the role does not hold a LogEntry pointer, so a wrong role shows up as a crash or
    // a failed comparison in the caller.
    LogEntry* row(int index) { return qvariant_cast<LogEntry*>(model().index(index).data(LogEntryModel::ItemRole)); }

    ChannelLogger logger;
    // Fatal mode ends the whole run at the first breach of the item model contract. Declared after
    // the logger, so it is gone before the model it watches.
    QAbstractItemModelTester tester{logger.model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy unreadChanges{logger.model(), &LogEntryModel::unreadChanged};
};

} // namespace

TEST_F(LogEntryModelTest, DismissingMovesTheUnreadEntryToTheNewestStillUnread)
{
    logger.logError("first");
    logger.logWarning("second");
    logger.logInfoMessage("third");
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(row(0)->type(), LogEntry::Error);
    EXPECT_EQ(unreadMessage(), "third");

    model().unread()->markRead(); // "dismiss latest"
    EXPECT_EQ(unreadMessage(), "second");

    // unread() is asked again on each pass because markRead() moves it; the loop ends only when
    // nothing unread is left.
    while (model().unread()) // "dismiss all"
        model().unread()->markRead();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(row(i)->isRead());
    EXPECT_EQ(unreadChanges.count(), 6); // three appended, then second, first and none
}

TEST_F(LogEntryModelTest, OnlyReadingTheCurrentUnreadEntryMovesIt)
{
    logger.logError("older");
    logger.logError("newer");
    LogEntry* older = row(0);
    LogEntry* newer = row(1);
    QSignalSpy olderReads(older, &LogEntry::readChanged);
    QSignalSpy newerReads(newer, &LogEntry::readChanged);
    // Drops the signals of the two appends, so the counts below come from reading alone.
    unreadChanges.clear();

    older->markRead();
    older->markRead();
    EXPECT_EQ(olderReads.count(), 2);
    EXPECT_EQ(unreadChanges.count(), 0);
    EXPECT_EQ(model().unread(), newer);

    newer->markRead();
    EXPECT_EQ(model().unread(), nullptr);
    // Reading an entry again still emits readChanged, but the unread entry is already null and so
    // does not change a second time.
    newer->markRead();
    EXPECT_EQ(newerReads.count(), 2);
    EXPECT_EQ(unreadChanges.count(), 1);
}

TEST_F(LogEntryModelTest, ClearingOneTypeKeepsTheOthersInOrderAndLeavesNothingUnread)
{
    struct Case {
        const char* name;
        void (LogEntryModel::*clear)();
        QStringList left;
    };
    const Case cases[] = {
        {"errors", &LogEntryModel::clearErrors, {"w1", "i1", "w2"}},
        {"warnings", &LogEntryModel::clearWarnings, {"e1", "i1", "e2"}},
        {"information", &LogEntryModel::clearInfoMessages, {"e1", "w1", "w2", "e2"}},
        {"all", &LogEntryModel::clearAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous round left, including its "next" entry, which would otherwise
        // be an extra first row.
        model().clearAll();
        logger.logError("e1");
        logger.logWarning("w1");
        logger.logInfoMessage("i1");
        logger.logWarning("w2");
        logger.logError("e2");

        (model().*c.clear)();
        QStringList left;
        for (int i = 0; i < model().rowCount(); ++i)
            left << row(i)->message();
        EXPECT_EQ(left, c.left);
        // Holds although the entries left were never marked read: any of the clears drops the
        // unread entry, and the next message sets it again.
        EXPECT_EQ(model().unread(), nullptr);

        logger.logInfoMessage("next");
        EXPECT_EQ(unreadMessage(), "next");
    }

    QSignalSpy resets(&model(), &QAbstractItemModel::modelReset);
    model().clearAll();
    // The model is already empty here, and clearing it still resets it, hence two resets.
    model().clearAll();
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(LogEntryModelTest, TheOnlyRoleIsTheEntryNamedItem)
{
    logger.logWarning("w");
    // The number is written out instead of using ItemRole, so renumbering the role fails here.
    EXPECT_EQ(model().roleNames(), (QHash<int, QByteArray>{{292, "item"}}));
    EXPECT_TRUE(model().index(0).data(292).isValid());
    EXPECT_FALSE(model().index(0).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(model().index(0).data(Qt::UserRole).isValid());
}

TEST_F(LogEntryModelTest, ASystemMessageIsOneEntrySharedByEveryChannel)
{
    ChannelLogger other;
    GlobalLogger global;
    global.addLogger(qobject_cast<ILogger*>(&logger));
    global.addLogger(qobject_cast<ILogger*>(&other));
    global.logError("card lost");

    ASSERT_EQ(model().rowCount(), 1);
    ASSERT_EQ(other.model()->rowCount(), 1);
    // Compares pointers: both models hold the same entry, not equal copies, which is why one
    // markRead() below settles both.
    EXPECT_EQ(model().unread(), other.model()->unread());

    model().unread()->markRead();
    EXPECT_EQ(model().unread(), nullptr);
    EXPECT_EQ(other.model()->unread(), nullptr);
}

TEST_F(LogEntryModelTest, AMessageFromAnotherThreadArrivesOnTheGuiThread)
{
    GlobalLogger global;
    global.addLogger(&logger);
    // The worker only posts the call; it runs on this thread, where global lives, once
    // processUntil handles events. The queued connection does not wait for that, so joining first
    // cannot deadlock.
    std::thread worker([&global] {
        QMetaObject::invokeMethod(
            &global, [&global] { global.logError("JogShuttle controller failure detected!"); }, Qt::QueuedConnection);
    });
    worker.join();
    ASSERT_TRUE(processUntil([this] { return model().rowCount() == 1; }));
    EXPECT_EQ(unreadMessage(), "JogShuttle controller failure detected!");
}

TEST_F(LogEntryModelTest, TheFilterShowsTheChosenTypesAtOnce)
{
    logger.logError("e");
    logger.logWarning("w1");
    logger.logWarning("w2");
    logger.logInfoMessage("i");
    LogEntryFilterModel filter;
    filter.setSourceModel(&model());
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With every type off, each case below counts the rows of its own type only, such as 2 for the
    // warnings.
    filter.setShowErrors(false);
    filter.setShowWarnings(false);
    filter.setShowInfoMessages(false);
    EXPECT_EQ(filter.rowCount(), 0);

    struct Case {
        void (LogEntryFilterModel::*set)(bool);
        void (LogEntryFilterModel::*changed)();
        int rows;
    };
    const Case cases[] = {
        {&LogEntryFilterModel::setShowErrors, &LogEntryFilterModel::showErrorsChanged, 1},
        {&LogEntryFilterModel::setShowWarnings, &LogEntryFilterModel::showWarningsChanged, 2},
        {&LogEntryFilterModel::setShowInfoMessages, &LogEntryFilterModel::showInfoMessagesChanged, 1},
    };
    for (const Case& c : cases) {
        QSignalSpy changes(&filter, c.changed);
        (filter.*c.set)(true);
        EXPECT_EQ(filter.rowCount(), c.rows);
        (filter.*c.set)(true);
        (filter.*c.set)(false);
        EXPECT_EQ(filter.rowCount(), 0);
        // Three calls but two signals: the repeated true changes nothing.
        EXPECT_EQ(changes.count(), 2);
    }
}
