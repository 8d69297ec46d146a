#pragma once
// Work cut into stripes that run in parallel on the video thread pool (VideoThreadPool.h).
// runStripes() calls job(context, stripe, count) for stripe 0 .. count - 1, each on a pool
// thread, and returns when every one has ended; the completion is counted under a mutex and
// waited for on a condition variable, so a call makes no descriptors. Without a pool the stripes
// run in turn on the calling thread; fewer than one stripe is one stripe on the calling thread,
// and more than kMaxStripes (64) are cut to 64.

#include <cstdint>

constexpr int kMaxStripes = 64;

using StripeJobFunction = void (*)(void* context, int stripe, int count);

void runStripes(int count, StripeJobFunction job, void* context);

// Lines of stripe i of N: i x (H / N) up to (i + 1) x (H / N), the last stripe up to H.
struct StripeLines {
    int32_t first, end;
};
inline StripeLines stripeLines(int32_t height, int stripe, int count)
{
    const int32_t each = height / count;
    return {stripe * each, stripe == count - 1 ? height : (stripe + 1) * each};
}
