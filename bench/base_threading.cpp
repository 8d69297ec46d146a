// Throughput of the threading core: thread-pool job dispatch and message posting, each beside
// the plain form with a condition variable that it must not be slower than (a pool of workers
// taking jobs from one queue; a send that waits on a condition variable). After the runs the
// program prints the plain form's time over ours ("ratio", above 1 when ours is faster), from the
// medians when it repeats, so that the short runs that size a benchmark's iterations count on
// neither side. Built in CI, never run as a test:
//   build/release/bench/bench_base_threading --benchmark_min_time=0.5

#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayEvent.h"
#include "base/TessarayMsgThread.h"
#include "PeerRatio.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void signalDone(void* arg)
{
    static_cast<TessarayEvent*>(arg)->set();
}

// One job at a time: acquire, run, wait for the job's own event (the dispatch round trip).
void BM_PoolDispatchRoundTrip(benchmark::State& state)
{
    TSYThreadPoolImpl pool(64);
    TessarayEvent done;
    for (auto _ : state) {
        pool.acquire()->run(&done, &signalDone);
        done.wait(TSY_INFINITE);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolDispatchRoundTrip)->UseRealTime();

struct Batch {
    std::atomic<int> left{0};
    TessarayEvent all;
};

void countDown(void* arg)
{
    auto* batch = static_cast<Batch*>(arg);
    if (batch->left.fetch_sub(1) == 1)
        batch->all.set();
}

// A burst of N striped jobs, waited for together (the shape of the picture-stripe callers).
void BM_PoolDispatchBurst(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    TSYThreadPoolImpl pool(64);
    Batch batch;
    for (auto _ : state) {
        batch.left.store(jobs);
        for (int i = 0; i < jobs; ++i)
            pool.acquire()->run(&batch, &countDown);
        batch.all.wait(TSY_INFINITE);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_PoolDispatchBurst)->Arg(4)->Arg(16)->Arg(64)->UseRealTime();

// The peer: a fixed set of workers taking jobs from one queue under a mutex and a condition
// variable, the completion counted down and waited for under another.
class PlainPool {
public:
    explicit PlainPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~PlainPool()
    {
        {
            std::lock_guard hold(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    void run(std::function<void()> job)
    {
        {
            std::lock_guard hold(m_lock);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            std::unique_lock hold(m_lock);
            m_wake.wait(hold, [this] { return m_quit || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            auto job = std::move(m_jobs.front());
            m_jobs.pop_front();
            hold.unlock();
            job();
        }
    }
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    std::vector<std::thread> m_threads;
};

void BM_PlainPoolBurst(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    PlainPool pool(64);
    std::mutex lock;
    std::condition_variable allDone;
    int left = 0;
    for (auto _ : state) {
        left = jobs;
        for (int i = 0; i < jobs; ++i)
            pool.run([&] {
                std::lock_guard hold(lock);
                if (--left == 0)
                    allDone.notify_one();
            });
        std::unique_lock hold(lock);
        allDone.wait(hold, [&] { return left == 0; });
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_PlainPoolBurst)->Arg(4)->Arg(16)->Arg(64)->UseRealTime();

// A message thread that counts what it handles.
class Counter : public TessarayMsgThread {
public:
    ~Counter() override { stop(true); }
    std::atomic<int64_t> handled{0};

protected:
    TessarayResult handleMessage(TessarayMessage& msg) override
    {
        if (msg.id == 1) {
            handled.fetch_add(1, std::memory_order_relaxed);
            return TSY_OK;
        }
        return TessarayMsgThread::handleMessage(msg);
    }
};

// Posting from one producer: each iteration posts a batch, then one send waits until the thread
// has caught up, so the rate is that of messages handled, not merely queued.
void BM_MessagePost(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    Counter thread;
    thread.start(nullptr, "BenchPost");
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            TessarayMessage msg(1, uint64_t(i), 16u);
            thread.post(msg);
        }
        TessarayMessage sync(MsgNoop, uint64_t{0}, 0xFFFFFFFFu);
        thread.send(sync);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MessagePost)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();

// Several producers posting to one message thread at once.
void BM_MessagePostContended(benchmark::State& state)
{
    static Counter* shared = nullptr;
    if (state.thread_index() == 0) {
        shared = new Counter;
        shared->start(nullptr, "BenchShared");
    }
    for (auto _ : state) {
        TessarayMessage msg(1, uint64_t{0}, 16u);
        shared->post(msg);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        shared->stop(false); // handles everything queued before it
        delete shared;
        shared = nullptr;
    }
}
BENCHMARK(BM_MessagePostContended)->Threads(1)->Threads(4)->UseRealTime();

// A synchronous send: queue, handle, wake the sender.
void BM_MessageSend(benchmark::State& state)
{
    Counter thread;
    thread.start(nullptr, "BenchSend");
    for (auto _ : state) {
        TessarayMessage msg(1, uint64_t{0}, 16u);
        thread.send(msg);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageSend)->UseRealTime();

// The peer: a thread taking requests from a queue under a condition variable, the sender waiting
// on another until its request is handled.
void BM_PlainSend(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable request, handled;
    int64_t asked = 0, done = 0;
    bool quit = false;
    std::atomic<int64_t> count{0};
    std::thread worker([&] {
        std::unique_lock hold(lock);
        for (;;) {
            request.wait(hold, [&] { return quit || asked > done; });
            if (quit)
                return;
            count.fetch_add(1, std::memory_order_relaxed);
            ++done;
            handled.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock hold(lock);
        const int64_t mine = ++asked;
        request.notify_one();
        handled.wait(hold, [&] { return done >= mine; });
    }
    {
        std::lock_guard hold(lock);
        quit = true;
    }
    request.notify_one();
    worker.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSend)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return peer_ratio::runPrintingRatios(argc, argv,
                                         {{"BM_PoolDispatchBurst/4/real_time", "BM_PlainPoolBurst/4/real_time", "burst of 4"},
                                          {"BM_PoolDispatchBurst/16/real_time", "BM_PlainPoolBurst/16/real_time", "burst of 16"},
                                          {"BM_PoolDispatchBurst/64/real_time", "BM_PlainPoolBurst/64/real_time", "burst of 64"},
                                          {"BM_MessageSend/real_time", "BM_PlainSend/real_time", "send"}},
                                         "the plain form's time over ours");
}
