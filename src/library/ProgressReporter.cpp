#include "library/ProgressReporter.h"

#include "library/TessarayDriveDB.h"

#include <QString>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_taskDatabaseLock;
std::string g_taskDatabaseFile = kClipDatabaseFile;
const AttachedDrives* g_taskDrives = nullptr;

} // namespace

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
    if (m_finished.exchange(true))
        return;
    emit finished();
}

QThread* startOnOwnThread(ProgressReporter* task)
{
    auto* thread = new QThread;
    const bool endedAlready = task->hasFinished();
    task->moveToThread(thread);
    QObject::connect(thread, &QThread::started, task, &ProgressReporter::start);
    if (endedAlready) {
        // Its finished() came before anyone listened: the thread ends after start() and takes
        // the task with it.
        QObject::connect(thread, &QThread::started, thread, &QThread::quit, Qt::DirectConnection);
        QObject::connect(thread, &QThread::finished, task, &QObject::deleteLater);
    }
    // quit() is safe from any thread: the thread ends without a round trip through the creator's.
    QObject::connect(task, &ProgressReporter::finished, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(task, &ProgressReporter::finished, task, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    return thread;
}

void setTaskDatabase(const std::string& file, const AttachedDrives* drives)
{
    std::lock_guard<std::mutex> lock(g_taskDatabaseLock);
    g_taskDatabaseFile = file;
    g_taskDrives = drives;
}

std::unique_ptr<TessarayDriveDB> openTaskDatabase(const std::string& prefix)
{
    std::string file;
    const AttachedDrives* drives = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_taskDatabaseLock);
        file = g_taskDatabaseFile;
        drives = g_taskDrives;
    }
    const QString thread = QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    auto db = createDriveDB();
    db->setAttachedDrives(drives);
    db->open(file, prefix + "_0x" + thread.toStdString(), false);
    return db;
}
