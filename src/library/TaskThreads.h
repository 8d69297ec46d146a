#pragma once
// The threads of the background tasks one creator started. Its destructor waits for those still
// running: a task that ends as its creator goes (the program quitting) ends whole, its items and
// its database connection closed, before the creator's and the program's state go away.

#include <QPointer>
#include <QThread>

#include <vector>

class ProgressReporter;

class TaskThreads {
public:
    TaskThreads() = default;
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;
    ~TaskThreads();

    // Starts the task on its own thread, as startOnOwnThread does, and keeps the thread.
    QThread* start(ProgressReporter* task);

private:
    // A thread deletes itself later once it ended; its pointer then turns null.
    std::vector<QPointer<QThread>> m_threads;
};
