// Throughput of the threading core: thread-pool job dispatch and message posting.
// Built in CI, never run as a test:
//   build/release/bench/bench_base_threading --benchmark_min_time=0.5

#include "base/TSYThreadPoolImpl.h"
#include "base/TessarayEvent.h"
#include "base/TessarayMsgThread.h"

#include <atomic>
#include <benchmark/benchmark.h>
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

// A synchronous send: queue, handle, wake the sender (one temporary done event per call).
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

} // namespace
