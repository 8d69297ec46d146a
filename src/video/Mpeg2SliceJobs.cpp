#include "video/Mpeg2SliceJobs.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEvent.h"
#include "base/TessarayEventWait.h"
#include "video/Mpeg2Decoder.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

constexpr int kSliceJobs = 4;

struct SliceJob {
    const Mpeg2Decoder* decoder;
    int first, end;
    int32_t firstRow, endRow;
    TessarayEvent* done;
};

void sliceJobEntry(void* arg)
{
    auto* job = static_cast<SliceJob*>(arg);
    job->decoder->decodeSliceRange(job->first, job->end, job->firstRow, job->endRow);
    job->done->set();
}

} // namespace

std::array<int, kSliceJobs + 1> sliceJobBounds(int count, const std::function<int32_t(int)>& rowOf)
{
    std::array<int, kSliceJobs + 1> bounds{};
    bounds[kSliceJobs] = std::max(count, 0);
    const int quarter = bounds[kSliceJobs] / kSliceJobs;
    for (int i = 1; i < kSliceJobs; ++i) {
        int b = std::max(i * quarter, bounds[size_t(i - 1)]);
        while (b > 0 && b < count && rowOf(b) == rowOf(b - 1))
            ++b;
        bounds[size_t(i)] = b;
    }
    return bounds;
}

void decodeSlicesParallel(void* /*user*/, Mpeg2Decoder* decoder)
{
    TSYThreadPool* pool = videoThreadPool();
    const int count = decoder->sliceCount;
    std::array<TessarayEvent, kSliceJobs> events;
    const bool eventsMade =
        std::all_of(events.begin(), events.end(), [](const TessarayEvent& e) { return e.handle() >= 0; });
    if (!pool || !eventsMade) {
        decoder->decodeSliceRange(0, count);
        return;
    }
    std::array<SliceJob, kSliceJobs> jobs;
    std::vector<TessarayEvent*> waits;
    const std::array<int, kSliceJobs + 1> bounds =
        sliceJobBounds(count, [decoder](int slice) { return decoder->sliceRow(slice); });
    // Each job writes the rows from its first slice's row up to the next job's; the limits only
    // ever grow, so that even slices out of order in a damaged stream keep the jobs apart.
    int32_t rowLimit = 0;
    for (int i = 0; i < kSliceJobs; ++i) {
        const int32_t firstRow = std::max(rowLimit, bounds[i] < count ? decoder->sliceRow(bounds[i]) : rowLimit);
        const int32_t endRow = i == kSliceJobs - 1 ? INT32_MAX : std::max(firstRow, decoder->sliceRow(bounds[i + 1]));
        rowLimit = endRow;
        jobs[i] = SliceJob{decoder, bounds[i], bounds[i + 1], firstRow, endRow, &events[i]};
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
