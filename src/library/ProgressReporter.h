#pragma once
// The Qt base of the media library's step-wise background tasks (deleting, scanning, copying).
// Such a task lives on a thread of its own and does its work as a series of steps, each one
// event of that thread: a step does one unit of work, reports the fraction done and emits
// proceed() to have the next step queued, or finish() when nothing is left. Between two steps
// the thread handles its other events, so cancel() reaches a running task.
//
// A task connects, in its constructor, its step slot with runStepsWith(&Task::step). Its
// cancel() may be called from any thread while a step runs: it only sets what the steps check.

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AttachedDrives;
class QThread;
class TessarayDriveDB;

class ProgressReporter : public QObject {
    Q_OBJECT

public:
    // Without parent: the task is moved to its own thread.
    ProgressReporter();

    // finished() has been emitted: the task is over (a task may be cancelled before it starts).
    bool hasFinished() const { return m_finished; }

public slots:
    // Begins the task on the task's thread.
    virtual void start() = 0;
    // Asks the task to stop; safe from any thread.
    virtual void cancel() = 0;

signals:
    // The fraction of the work done: 0.0 at the start, 1.0 when all is done.
    void progressChanged(double progress);
    // The task is over, after success, failure or cancellation; emitted once.
    void finished();
    // The task asks for its next step.
    void proceed();

protected:
    // Has every proceed() queue a call of `step` on the task's thread.
    template <class Task, class Result>
    void runStepsWith(Result (Task::*step)())
    {
        connect(this, &ProgressReporter::proceed, static_cast<Task*>(this), step, Qt::QueuedConnection);
    }

    // The units of work in the task, set before the first report, and those done so far.
    void setTotal(uint64_t total) { m_total = total; }
    uint64_t total() const { return m_total; }
    void setDone(uint64_t done) { m_done = done; }
    uint64_t done() const { return m_done; }

    // Emits progressChanged with done ÷ total.
    void reportProgress();
    // Emits finished() unless the task has already finished.
    void finish();

private:
    uint64_t m_done = 0;
    uint64_t m_total = 0;
    std::atomic<bool> m_finished{false};
};

// The task's own connection to the clip database, opened on the calling thread (the task's, in
// its start()) under the name `prefix`, "_0x" and the thread's id in lower-case hexadecimal
// ("ClipCopier_0x7f3a2c1ff640"), without creating or upgrading tables; the projects saved before
// modes existed join the current mode. A connection that failed to open is handed back all the
// same: its accessors then fail one by one.
std::unique_ptr<TessarayDriveDB> openTaskDatabase(const std::string& prefix);
// Where the tasks' connections find the database file (kClipDatabaseFile until set) and the
// drives attached now (none until set): the system sets both when it opens its own connection.
void setTaskDatabase(const std::string& file, const AttachedDrives* drives);

// Moves `task` (without parent) to a new thread and starts the thread with the starting
// thread's priority; the task's start() runs there. When the task finishes, the thread quits
// and both are deleted later. The creator connects its own slots to the task's signals first,
// so that its end-of-task slots run before the task goes away. A task that finished before it
// was started (cancelled early) still gets its start() and then ends with its thread.
QThread* startOnOwnThread(ProgressReporter* task);
