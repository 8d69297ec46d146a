#include "prores/ProResWorkerPool.h"

#include "base/SystemInfo.h"
#include "base/TessarayDbg.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

int32_t usableProcessorCount(int32_t processors, int32_t activeProcessors)
{
    if (activeProcessors > 0)
        processors = std::min(processors, activeProcessors);
    return std::max(processors, 1);
}

int32_t usableProcessorCount()
{
    cpu_set_t active;
    CPU_ZERO(&active);
    const int32_t activeCount = sched_getaffinity(0, sizeof active, &active) == 0 ? CPU_COUNT(&active) : 0;
    return usableProcessorCount(logicalProcessorCount(), activeCount);
}

int32_t automaticWorkerCount(int32_t processors)
{
    // Every pass of a frame ends with all workers idle and starts by waking them together. With
    // one worker per processor, the woken workers were often queued on the processors that woke
    // them while another stayed idle for much of the pass (a 1080p frame on two processors took
    // about 1.4 of them and a third more time); two per processor keep every processor busy.
    return std::min(2 * processors, kProResMaxThreads);
}

ProResWorkerPool::ProResWorkerPool(int32_t threads, ProResThreadStartHook startHook, ProResWorkerFactory factory)
    : configured_(std::min(threads < 1 ? automaticWorkerCount(usableProcessorCount()) : threads, kProResMaxThreads)),
      startHook_(startHook), factory_(std::move(factory))
{
}

std::unique_ptr<ProResWorkerPool> createProResWorkerPool(int32_t threads, ProResThreadStartHook startHook,
                                                         ProResWorkerFactory factory)
{
    std::unique_ptr<ProResWorkerPool> pool(new ProResWorkerPool(threads, startHook, std::move(factory)));
    std::unique_lock<std::mutex> lock(pool->lock_);
    try {
        pool->threads_.reserve(size_t(pool->configured_));
        for (int32_t i = 0; i < pool->configured_; ++i)
            pool->threads_.emplace_back(&ProResWorkerPool::workerMain, pool.get());
    } catch (const std::system_error& error) {
        TSY_LOG("ProRes: cannot start a worker thread: %s", error.what());
        pool->startFailed_ = true;
    }
    // Every started worker makes its context, runs the hook and goes idle.
    pool->busy_ = true;
    pool->waitUntilIdle(lock);
    if (pool->startFailed_) {
        lock.unlock();
        pool->shutDown();
        return nullptr;
    }
    return pool;
}

ProResWorkerPool::~ProResWorkerPool() { shutDown(); }

void ProResWorkerPool::shutDown()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
        work_.notify_all();
    }
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void ProResWorkerPool::waitUntilIdle(std::unique_lock<std::mutex>& lock)
{
    // The last worker to go idle clears busy_; with fewer threads started than configured
    // (a failed start) the started ones are all there is to wait for.
    done_.wait(lock, [this] { return !busy_ || (startFailed_ && idle_ == int32_t(threads_.size())); });
}

void ProResWorkerPool::runProResJobs(int32_t jobCount)
{
    std::unique_lock<std::mutex> lock(lock_);
    busy_ = true;
    nextJob_ = 0;
    endJob_ = jobCount;
    work_.notify_all();
    waitUntilIdle(lock);
}

void ProResWorkerPool::workerMain()
{
    std::unique_ptr<ProResWorker> worker;
    try {
        worker = factory_();
    } catch (const std::bad_alloc&) {
        worker.reset();
    }
    std::unique_lock<std::mutex> lock(lock_);
    if (startHook_)
        startHook_();
    if (!worker) {
        TSY_LOG("ProRes: a worker cannot allocate its context");
        startFailed_ = true;
    }
    while (!quit_) {
        while (worker && nextJob_ < endJob_) {
            const int32_t job = nextJob_++;
            lock.unlock();
            worker->runJob(job);
            lock.lock();
        }
        ++idle_;
        if (busy_ && (idle_ == configured_ || startFailed_)) {
            busy_ = false;
            done_.notify_one();
        }
        work_.wait(lock);
        --idle_;
    }
}
