#include "library/ProgressReporter.h"

#include <QThread>

#include <algorithm>

ProgressReporter::ProgressReporter() : QObject(nullptr) {}

void ProgressReporter::reportProgress()
{
    // A task without units of work has done all of it; a count past the total is all of it too.
    const double progress =
        m_total == 0 ? 1.0 : static_cast<double>(std::min(m_done, m_total)) / static_cast<double>(m_total);
    emit progressChanged(progress);
}

void ProgressReporter::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

QThread* startOnOwnThread(ProgressReporter* task)
{
    auto* thread = new QThread;
    task->moveToThread(thread);
    QObject::connect(thread, &QThread::started, task, &ProgressReporter::start);
    // quit() is safe from any thread: the thread ends without a round trip through the creator's.
    QObject::connect(task, &ProgressReporter::finished, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(task, &ProgressReporter::finished, task, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    return thread;
}
