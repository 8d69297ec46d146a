#include "video/Mpeg2SliceJobs.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEvent.h"
#include "base/TessarayEventWait.h"
#include "video/Mpeg2Decoder.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kSliceJobs = 4;

struct SliceJob {
    const Mpeg2Decoder* decoder;
    int first, end;
    TessarayEvent* done;
};

void sliceJobEntry(void* arg)
{
    auto* job = static_cast<SliceJob*>(arg);
    job->decoder->decodeSliceRange(job->first, job->end);
    job->done->set();
}

} // namespace

void decodeSlicesParallel(void* /*user*/, Mpeg2Decoder* decoder)
{
    TSYThreadPool* pool = videoThreadPool();
    const int count = decoder->sliceCount;
    std::array<TessarayEvent, kSliceJobs> events;
    const bool eventsMade =
        std::all_of(events.begin(), events.end(), [](const TessarayEvent& e) { return e.handle() >= 0; });
    if (!pool || !eventsMade || count < kSliceJobs) {
        decoder->decodeSliceRange(0, count);
        return;
    }
    std::array<SliceJob, kSliceJobs> jobs;
    std::vector<TessarayEvent*> waits;
    const int quarter = count / kSliceJobs;
    for (int i = 0; i < kSliceJobs; ++i) {
        jobs[i] = SliceJob{decoder, i * quarter, i == kSliceJobs - 1 ? count : (i + 1) * quarter, &events[i]};
        waits.push_back(&events[i]);
    }
    for (int i = 0; i < kSliceJobs; ++i)
        if (!pool->acquire()->run(&jobs[i], sliceJobEntry)) {
            TSY_LOG("MPEG-2 slices: waking the worker of job %d failed; decoding its slices here", i);
            sliceJobEntry(&jobs[i]);
        }
    if (waitForAllEvents(waits, TSY_INFINITE) != TSY_OK) {
        TSY_LOG("MPEG-2 slices: waiting for %d jobs together failed", kSliceJobs);
        for (TessarayEvent* e : waits)
            e->wait(TSY_INFINITE);
    }
}
