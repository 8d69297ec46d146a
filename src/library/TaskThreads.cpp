#include "library/TaskThreads.h"

#include "library/ProgressReporter.h"

#include <algorithm>

TaskThreads::~TaskThreads()
{
    // The threads live on the creator's thread and are deleted there, later: none goes while
    // this waits.
    for (const QPointer<QThread>& thread : m_threads) {
        if (thread)
            thread->wait();
    }
}

QThread* TaskThreads::start(ProgressReporter* task)
{
    std::erase_if(m_threads, [](const QPointer<QThread>& thread) { return thread.isNull(); });
    QThread* thread = startOnOwnThread(task);
    m_threads.emplace_back(thread);
    return thread;
}
