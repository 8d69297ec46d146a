#pragma once
// The interfaces of the process-wide thread pool. A caller takes a free thread with
// acquire(), hands it one job with run(arg, fn), and the thread runs fn(arg) and returns itself
// to the pool. No completion signal: a job that must be waited for signals its own event.
// The system object creates the one TSYThreadPoolImpl (TSYThreadPoolImpl.h) with 64 threads.
// Neither interface has a virtual destructor: objects are never deleted through them.

#include <cstdint>

// A pool job: takes the pointer-sized argument and returns nothing (the pool has no use for a result).
using TSYJobFunction = void (*)(void* arg);

class TSYThread {
public:
    // Stores the job and wakes the thread; returns at once, non-zero when the wake-up succeeded.
    // The argument must stay valid until the job itself signals that it is done. A second run()
    // before the job has started replaces the pending job. Note the order: the argument first.
    virtual int run(void* arg, TSYJobFunction fn) = 0;
    // The thread's number in the pool.
    virtual uint64_t id() const = 0;

protected:
    TSYThread() = default;
    ~TSYThread() = default;
    TSYThread(const TSYThread&) = delete;
    TSYThread& operator=(const TSYThread&) = delete;
};

class TSYThreadPool {
public:
    // A free thread, never null: the first of the free list, or a new thread when none is free.
    virtual TSYThread* acquire() = 0;
    // Puts a thread back on the free list. Pool threads call it themselves after each job;
    // callers of acquire() do not, and a job never does.
    virtual void release(TSYThread* thread) = 0;
    // An operation of the interface that no component calls; returns 0.
    virtual int32_t reserved() = 0;

protected:
    TSYThreadPool() = default;
    ~TSYThreadPool() = default;
    TSYThreadPool(const TSYThreadPool&) = delete;
    TSYThreadPool& operator=(const TSYThreadPool&) = delete;
};
