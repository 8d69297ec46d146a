#include "video/StripedWork.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

struct Latch {
    std::mutex lock;
    std::condition_variable allDone;
    int left = 0;
};

struct Stripe {
    StripeJobFunction job;
    void* context;
    int index, count;
    Latch* latch;
};

void runStripe(void* arg)
{
    auto* stripe = static_cast<Stripe*>(arg);
    stripe->job(stripe->context, stripe->index, stripe->count);
    Latch& latch = *stripe->latch;
    std::lock_guard hold(latch.lock); // notified under the lock: the waiter may free the latch at once
    if (--latch.left == 0)
        latch.allDone.notify_one();
}

} // namespace

void runStripes(int count, StripeJobFunction job, void* context)
{
    TSYThreadPool* pool = videoThreadPool();
    if (count < 1) {
        job(context, 0, 1);
        return;
    }
    count = std::min(count, kMaxStripes);
    if (!pool) {
        for (int i = 0; i < count; ++i)
            job(context, i, count);
        return;
    }
    Latch latch;
    latch.left = count;
    Stripe stripes[kMaxStripes];
    for (int i = 0; i < count; ++i) {
        stripes[i] = {job, context, i, count, &latch};
        if (!pool->acquire()->run(&stripes[i], runStripe))
            TSY_LOG("Striped work: waking the worker of stripe %d failed", i);
    }
    std::unique_lock hold(latch.lock);
    latch.allDone.wait(hold, [&latch] { return latch.left == 0; });
}
