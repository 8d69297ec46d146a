#pragma once
// The worker pool that a ProRes decoder or encoder owns: a fixed set of threads that run the
// jobs of one frame (one job per macroblock row) and go idle until the next frame. The frame
// driver hands out a frame's jobs with runProResJobs, which returns when the last worker has gone idle.

#include "prores/ProResCodec.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One worker's per-thread context: its scratch buffers and its owner's job runner.
class ProResWorker {
public:
    virtual ~ProResWorker() = default;
    // Runs job `index` of the current frame. Called without the pool lock held.
    virtual void runJob(int32_t index) = 0;
};

// Makes the per-thread context of a starting worker; null when it cannot be allocated.
using ProResWorkerFactory = std::function<std::unique_ptr<ProResWorker>()>;

// The processors a pool counts on for a thread count below 1: the logical processors, but no
// more than the processors this process may run on; at least 1.
int32_t usableProcessorCount();
int32_t usableProcessorCount(int32_t processors, int32_t activeProcessors);

inline constexpr int32_t kProResMaxThreads = 64;

class ProResWorkerPool;

// The workers a pool starts for a thread count below 1 on `processors` usable processors: two
// for each, at most 64.
int32_t automaticWorkerCount(int32_t processors);

// Starts min(threads, 64) workers (a count below 1: automaticWorkerCount(usableProcessorCount()))
// and returns once each has made its context and run the start hook. Null, with nothing left
// running, when a thread or a context cannot be made.
std::unique_ptr<ProResWorkerPool> createProResWorkerPool(int32_t threads, ProResThreadStartHook startHook,
                                                         ProResWorkerFactory factory);

class alignas(64) ProResWorkerPool {
public:
    // Stops and joins every worker.
    ~ProResWorkerPool();

    ProResWorkerPool(const ProResWorkerPool&) = delete;
    ProResWorkerPool& operator=(const ProResWorkerPool&) = delete;

    // Runs jobs 0 .. jobCount - 1 on the workers, in list order as workers come free, and returns
    // when all are done. One caller at a time.
    void runProResJobs(int32_t jobCount);

    int32_t threadCount() const { return configured_; }

private:
    friend std::unique_ptr<ProResWorkerPool> createProResWorkerPool(int32_t, ProResThreadStartHook,
                                                                    ProResWorkerFactory);
    ProResWorkerPool(int32_t threads, ProResThreadStartHook startHook, ProResWorkerFactory factory);
    void workerMain();
    void waitUntilIdle(std::unique_lock<std::mutex>& lock);
    void shutDown();

    const int32_t configured_;
    const ProResThreadStartHook startHook_;
    const ProResWorkerFactory factory_;
    std::vector<std::thread> threads_;

    std::mutex lock_;                   // guards everything below
    std::condition_variable work_;      // idle workers wait here
    std::condition_variable done_;      // the frame driver waits here
    int32_t idle_ = 0;
    bool busy_ = false;                 // set per frame, cleared by the last worker to go idle
    bool quit_ = false;
    bool startFailed_ = false;
    int32_t nextJob_ = 0;
    int32_t endJob_ = 0;
};
