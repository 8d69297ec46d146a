/*
 * Checks the base that background tasks share: its signals and slots, how it reports progress and
 * ends, and how its steps run on a thread and stop on a cancel. In the threaded tests CountingTask
 * emits proceed() from start() and again from step() until the count or a cancel ends it. Its
 * signals queue to the fixture's receiver, so the test's thread has to pump events through
 * processUntil() to get them. What the task saw itself goes into a Record owned by the test.
 */
#include "library/ProgressReporter.h"
#include "library/TaskThreads.h"

#include "library/TessarayDriveDB.h"

#include "../support/QtApplication.h"
#include "../support/TempFolder.h"
#include "../support/Waiting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// A task of `units` steps; a task of no end when `units` is the largest count.
class CountingTask final : public ProgressReporter {
    Q_OBJECT

public:
    explicit CountingTask(uint64_t units) : m_units(units) { runStepsWith(&CountingTask::step); }
    ~CountingTask() override
    {
        // Tells the test that the object is gone, when it can no longer be asked itself.
        if (record)
            record->deleted = true;
    }

    // Filled on the task's thread, read by the test after the task is gone.
    struct Record {
        std::atomic<int> steps{0};
        std::atomic<bool> stepInsideStart{false};
        std::atomic<bool> allOnTaskThread{true};
        std::atomic<QThread*> taskThread{nullptr}; // the thread start() ran on
        std::atomic<bool> deleted{false};
    };
    // Not owned. It has to be set before start(), which uses it unchecked, and must outlive the
    // task, whose destructor writes to it.
    Record* record = nullptr;

public slots:
    void start() override
    {
        record->taskThread = QThread::currentThread();
        setTotal(m_units);
        reportProgress();
        // True just while the signal is emitted: a step called directly from the emit would see
        // it, one queued to the event loop runs after it is false again.
        m_inStart = true;
        emit proceed();
        m_inStart = false;
    }
    // Sets an atomic flag and nothing else, so another thread can call it; the next step sees it
    // and finishes.
    void cancel() override { m_cancelled = true; }

private slots:
    void step()
    {
        ++record->steps;
        if (m_inStart)
            record->stepInsideStart = true;
        if (QThread::currentThread() != record->taskThread)
            record->allOnTaskThread = false;
        // Looked at before the count goes up, so a cancelled task ends without another progress
        // report.
        if (m_cancelled) {
            finish();
            return;
        }
        // With 4 units the steps report 0.25, 0.5, 0.75 and 1.0; the fourth finds done equal to
        // total and finishes instead of asking for a fifth.
        setDone(done() + 1);
        reportProgress();
        if (done() < total())
            emit proceed();
        else
            finish();
    }

private:
    const uint64_t m_units;
    bool m_inStart = false;
    std::atomic<bool> m_cancelled{false};
};

// Reaches the reporting members directly, without a thread.
class ReportProbe final : public ProgressReporter {
public:
    void start() override {}
    void cancel() override {}
    void report(uint64_t done, uint64_t total)
    {
        setDone(done);
        setTotal(total);
        reportProgress();
    }
    void end() { finish(); }
};

bool processUntil(const std::function<bool()>& ready)
{
    return spinUntil([&] {
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletes alone when no event loop is running, so objects
        // given to deleteLater() on this thread are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ready();
    });
}

class ProgressReporterTest : public ::testing::Test {
protected:
    void SetUp() override { ensureQtApplication(); }

    // Starts `task` on its own thread with its progress and end collected on this thread.
    void run(CountingTask* task, CountingTask::Record& record)
    {
        task->record = &record;
        QObject::connect(task, &ProgressReporter::progressChanged, &receiver,
                         [this](double progress) { progress_.push_back(progress); });
        QObject::connect(task, &ProgressReporter::finished, &receiver, [this] { ++finished_; });
        QObject::connect(task, &QObject::destroyed, &receiver, [this] { ++destroyed_; }, Qt::QueuedConnection);
        QThread* thread = startOnOwnThread(task);
        QObject::connect(thread, &QObject::destroyed, &receiver, [this] { ++destroyed_; });
    }

    QObject receiver; // lives on the test's thread, so the task's signals queue to it
    std::vector<double> progress_;
    int finished_ = 0;
    int destroyed_ = 0; // of the task and its thread
};

TEST_F(ProgressReporterTest, TheFaceHasItsSignalsAndSlotsInOrder)
{
    struct Row {
        const char* signature;
        QMetaMethod::MethodType type;
    };
    const Row rows[] = {
        {"progressChanged(double)", QMetaMethod::Signal},
        {"finished()", QMetaMethod::Signal},
        {"proceed()", QMetaMethod::Signal},
        {"start()", QMetaMethod::Slot},
        {"cancel()", QMetaMethod::Slot},
    };
    const QMetaObject& meta = ProgressReporter::staticMetaObject;
    // Counting from the offset leaves out what QObject brings; an extra or missing member stops
    // the test before the rows are indexed.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodSignature().toStdString(), rows[i].signature) << i;
        EXPECT_EQ(method.methodType(), rows[i].type) << rows[i].signature;
        EXPECT_EQ(method.access(), QMetaMethod::Public) << rows[i].signature;
    }
}

TEST_F(ProgressReporterTest, AReportIsTheDoneShareOfTheTotal)
{
    struct Case {
        uint64_t done, total;
        double progress;
    };
    // The share of 3 in a million million must come out as 3e-12, not be rounded to 0.
    const Case cases[] = {
        {0, 4, 0.0}, {1, 4, 0.25}, {4, 4, 1.0}, {3, 1'000'000'000'000, 3e-12},
        // No work at all is all of it done; so is a count past the total.
        {0, 0, 1.0}, {5, 4, 1.0},
    };
    ReportProbe probe;
    QSignalSpy spy(&probe, &ProgressReporter::progressChanged);
    for (const Case& c : cases) {
        probe.report(c.done, c.total);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_DOUBLE_EQ(spy.takeFirst().at(0).toDouble(), c.progress) << c.done << " of " << c.total;
    }
}

TEST_F(ProgressReporterTest, ATaskFinishesOnce)
{
    ReportProbe probe;
    QSignalSpy spy(&probe, &ProgressReporter::finished);
    probe.end();
    probe.end();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ProgressReporterTest, TheStepsRunAsEventsOfTheTaskThreadAndBothGoAwayAtTheEnd)
{
    CountingTask::Record record;
    auto* task = new CountingTask(4);
    run(task, record);
    // Two means the task and its thread; after that nothing writes to the record.
    ASSERT_TRUE(processUntil([&] { return destroyed_ == 2; }));
    EXPECT_EQ(progress_, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(record.steps.load(), 4);
    EXPECT_NE(record.taskThread.load(), QThread::currentThread());
    EXPECT_FALSE(record.stepInsideStart.load());
    EXPECT_TRUE(record.allOnTaskThread.load());
}

TEST_F(ProgressReporterTest, ACancelFromAnotherThreadEndsARunningTask)
{
    CountingTask::Record record;
    // 2^64 - 1 steps, so the task won't reach its end by itself and the pointer still holds when
    // cancel() is called.
    auto* task = new CountingTask(std::numeric_limits<uint64_t>::max());
    run(task, record);
    ASSERT_TRUE(processUntil([&] { return progress_.size() >= 2; }));
    // As the scanning page does: a direct call from this thread while steps run on the task's.
    task->cancel();
    ASSERT_TRUE(processUntil([&] { return destroyed_ == 2; }));
    EXPECT_EQ(finished_, 1);
    EXPECT_LT(progress_.back(), 1.0);
    EXPECT_TRUE(record.allOnTaskThread.load());
}

TEST_F(ProgressReporterTest, TheTaskThreadsOfACreatorThatGoesEndTheirTasksFirst)
{
    // Outside the block, since the task's destructor writes to it while threads goes away.
    CountingTask::Record record;
    {
        TaskThreads threads;
        auto* task = new CountingTask(std::numeric_limits<uint64_t>::max());
        task->record = &record;
        QObject::connect(task, &ProgressReporter::progressChanged, &receiver,
                         [this](double progress) { progress_.push_back(progress); });
        threads.start(task);
        ASSERT_TRUE(processUntil([&] { return progress_.size() >= 2; }));
        // Ended, but its thread may still be on its way out when the creator goes.
        task->cancel();
    }
    // No events are pumped after the block, so the destructor of threads has itself waited for the
    // task to be deleted.
    EXPECT_TRUE(record.deleted.load());
}

TEST_F(ProgressReporterTest, ATaskConnectionIsNamedAfterTheTaskAndItsThread)
{
    TempFolder folder;
    {
        // The block closes this connection before the thread opens its own on the same file.
        TessarayDriveDB made;
        ASSERT_TRUE(made.open(folder / "tessaray.db"));
    }
    setTaskDatabase(folder / "tessaray.db", nullptr);
    QString name;
    bool opened = false;
    bool namedWhileOpen = false;
    QThread* thread = QThread::create([&] {
        // Built inside the thread, since the id in the name is that of the calling thread, in
        // hexadecimal.
        name = QStringLiteral("ClipCopier_0x") +
               QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
        // Lives until the end of the lambda, so the connection is closed on its own thread before
        // wait() returns.
        std::unique_ptr<TessarayDriveDB> db = openTaskDatabase("ClipCopier");
        opened = db->isOpen();
        namedWhileOpen = QSqlDatabase::contains(name);
    });
    thread->start();
    ASSERT_TRUE(thread->wait(kMustSucceedMs));
    delete thread;
    // The setting outlasts the test; without this, later tasks would look for a database in a
    // folder that is gone.
    setTaskDatabase(kClipDatabaseFile, nullptr);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(namedWhileOpen) << name.toStdString();
    EXPECT_FALSE(QSqlDatabase::contains(name)) << "the name is given back with the connection";
    EXPECT_EQ(name.count(QRegularExpression("^ClipCopier_0x[0-9a-f]+$")), 1);
}

} // namespace

#include "ProgressReporterTest.moc"
