#include "video/Mpeg2SliceJobs.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEvent.h"
#include "base/TessarayEventWait.h"
#include "video/Mpeg2Decoder.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

constexpr int kDefaultWorkers = 4;

struct SharedWork {
    const Mpeg2Decoder* decoder;
    const std::vector<Mpeg2SliceUnit>* units;
    std::atomic<size_t> next{0};
};

void takeUnits(SharedWork& work)
{
    for (size_t i; (i = work.next.fetch_add(1, std::memory_order_relaxed)) < work.units->size();) {
        const Mpeg2SliceUnit& u = (*work.units)[i];
        work.decoder->decodeSliceRange(u.first, u.end, u.firstRow, u.endRow);
    }
}

struct PoolJob {
    SharedWork* work;
    TessarayEvent* done;
};

void poolJobEntry(void* arg)
{
    auto* job = static_cast<PoolJob*>(arg);
    takeUnits(*job->work);
    job->done->set();
}

} // namespace

std::vector<Mpeg2SliceUnit> sliceUnits(int count, const std::function<int32_t(int)>& rowOf)
{
    std::vector<Mpeg2SliceUnit> units;
    int32_t rowLimit = 0;
    for (int first = 0; first < count;) {
        const int32_t row = rowOf(first);
        int end = first + 1;
        while (end < count && rowOf(end) == row)
            ++end;
        const int32_t firstRow = std::max(rowLimit, row);
        const int32_t endRow = end == count ? INT32_MAX : std::max(firstRow, rowOf(end));
        units.push_back(Mpeg2SliceUnit{first, end, firstRow, endRow});
        rowLimit = endRow;
        first = end;
    }
    return units;
}

void decodeSlicesParallel(void* user, Mpeg2Decoder* decoder)
{
    TSYThreadPool* pool = videoThreadPool();
    const int workers = std::clamp(user ? static_cast<const Mpeg2SliceWorkers*>(user)->count : kDefaultWorkers, 1,
                                   kMpeg2MaxSliceWorkers);
    if (!pool || workers == 1) {
        decoder->decodeSliceRange(0, decoder->sliceCount);
        return;
    }
    const std::vector<Mpeg2SliceUnit> units =
        sliceUnits(decoder->sliceCount, [decoder](int slice) { return decoder->sliceRow(slice); });
    SharedWork work{decoder, &units};
    std::vector<TessarayEvent> events(size_t(workers - 1));
    std::vector<PoolJob> jobs(events.size());
    std::vector<TessarayEvent*> waits;
    for (size_t i = 0; i < events.size(); ++i) {
        jobs[i] = PoolJob{&work, &events[i]};
        waits.push_back(&events[i]);
        if (!pool->acquire()->run(&jobs[i], poolJobEntry)) {
            TSY_LOG("MPEG-2 slices: waking the worker of job %zu failed; taking its share here", i);
            poolJobEntry(&jobs[i]);
        }
    }
    takeUnits(work);
    if (waits.empty())
        return;
    if (waitForAllEvents(waits, TSY_INFINITE) != TSY_OK) {
        TSY_LOG("MPEG-2 slices: waiting for %zu jobs together failed", waits.size());
        for (TessarayEvent* e : waits)
            e->wait(TSY_INFINITE);
    }
}
