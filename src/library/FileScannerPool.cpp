#include "library/FileScannerPool.h"

#include "base/TessarayCritSec.h"

#include <QCoreApplication>

#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>

namespace {

struct Pool {
    TessarayCritSec lock; // the queue
    std::deque<std::shared_ptr<FileScannerWorker>> idle;
    std::mutex slotLock; // the callers' published workers
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// Made before main, so that every thread finds it ready.
[[maybe_unused]] const bool g_poolReady = (FileScannerPool::init(), true);

// Puts the caller's slot back to what it held when the scan ends, however it ends.
class PublishedWorker {
public:
    PublishedWorker(std::shared_ptr<FileScannerWorker>* slot, const std::shared_ptr<FileScannerWorker>& worker)
        : m_slot(slot)
    {
        if (!m_slot)
            return;
        const std::lock_guard<std::mutex> hold(pool().slotLock);
        m_previous = std::exchange(*m_slot, worker);
    }
    ~PublishedWorker()
    {
        if (!m_slot)
            return;
        std::shared_ptr<FileScannerWorker> used;
        {
            const std::lock_guard<std::mutex> hold(pool().slotLock);
            used = std::exchange(*m_slot, std::move(m_previous));
        }
        // `used` goes here, outside the lock: its release may wait for the helper.
    }
    PublishedWorker(const PublishedWorker&) = delete;
    PublishedWorker& operator=(const PublishedWorker&) = delete;

private:
    std::shared_ptr<FileScannerWorker>* m_slot;
    std::shared_ptr<FileScannerWorker> m_previous;
};

} // namespace

void FileScannerPool::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pool();
        std::atexit(&FileScannerPool::shutdown);
    });
}

void FileScannerPool::shutdown()
{
    std::deque<std::shared_ptr<FileScannerWorker>> idle;
    {
        const std::lock_guard<TessarayCritSec> hold(pool().lock);
        idle.swap(pool().idle);
    }
    // Each release closes its helper's input and waits for it, outside the lock.
    idle.clear();
}

void FileScannerPool::addWorker()
{
    auto worker = std::make_shared<FileScannerWorker>();
    const std::lock_guard<TessarayCritSec> hold(pool().lock);
    pool().idle.push_back(std::move(worker));
}

std::shared_ptr<FileScannerWorker> FileScannerPool::acquire()
{
    std::vector<std::shared_ptr<FileScannerWorker>> broken;
    {
        const std::lock_guard<TessarayCritSec> hold(pool().lock);
        auto& idle = pool().idle;
        while (!idle.empty()) {
            std::shared_ptr<FileScannerWorker> worker = std::move(idle.front());
            idle.pop_front();
            if (worker->valid())
                return worker;
            broken.push_back(std::move(worker));
        }
    }
    broken.clear();
    return std::make_shared<FileScannerWorker>();
}

bool FileScannerPool::scanFile(const std::string& path, FileScanResult& result, QImage& image, bool noThumbnail,
                               std::shared_ptr<FileScannerWorker>* current)
{
    std::shared_ptr<FileScannerWorker> worker = acquire();
    bool found = false;
    {
        const PublishedWorker published(current, worker);
        found = worker->scanFile(path, result, image, noThumbnail);
    }
    if (worker->valid()) {
        const std::lock_guard<TessarayCritSec> hold(pool().lock);
        pool().idle.push_back(std::move(worker));
        return found;
    }
    worker.reset();
    // A fresh helper for the next scan, unless the program is ending.
    if (!QCoreApplication::closingDown())
        addWorker();
    return found;
}

void FileScannerPool::cancel(std::shared_ptr<FileScannerWorker>* current)
{
    if (!current)
        return;
    std::shared_ptr<FileScannerWorker> worker;
    {
        const std::lock_guard<std::mutex> hold(pool().slotLock);
        worker = *current;
    }
    if (worker)
        worker->kill();
}
