#include "video/Mpeg2SliceJobs.h"

#include "base/TSYThreadPool.h"
#include "base/TessarayDbg.h"
#include "base/TessarayEvent.h"
#include "video/Mpeg2Decoder.h"
#include "video/VideoThreadPool.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>

namespace {

constexpr int kDefaultWorkers = 4;

// What the jobs of one picture share. It lives as long as its last holder: a worker woken only
// after every unit has been taken still looks at the counter once, after the caller has gone on.
struct SharedWork {
    const Mpeg2Decoder* decoder;
    std::vector<Mpeg2SliceUnit> units;
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    TessarayEvent allFinished; // set by whoever finishes the last unit
};

// Takes units until none is left; true when this call finished the picture's last unit.
bool takeUnits(SharedWork& work)
{
    bool last = false;
    for (size_t i; (i = work.next.fetch_add(1, std::memory_order_relaxed)) < work.units.size();) {
        const Mpeg2SliceUnit& u = work.units[i];
        work.decoder->decodeSliceRange(u.first, u.end, u.firstRow, u.endRow);
        last = work.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == work.units.size();
    }
    return last;
}

// A pool job's argument: its own hold on the picture's work.
void poolJobEntry(void* arg)
{
    const std::unique_ptr<std::shared_ptr<SharedWork>> hold(static_cast<std::shared_ptr<SharedWork>*>(arg));
    SharedWork& work = **hold;
    if (takeUnits(work))
        work.allFinished.set();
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
    // The caller waits for the units, not for the jobs: a worker that wakes late, on a core
    // another process holds, finds the picture done and costs it nothing.
    const auto work = std::make_shared<SharedWork>();
    work->decoder = decoder;
    work->units = sliceUnits(decoder->sliceCount, [decoder](int slice) { return decoder->sliceRow(slice); });
    for (int i = 1; i < workers && work->next.load(std::memory_order_relaxed) < work->units.size(); ++i) {
        auto* hold = new std::shared_ptr<SharedWork>(work);
        if (!pool->acquire()->run(hold, poolJobEntry)) {
            TSY_LOG("MPEG-2 slices: waking the worker of job %d failed; taking its share here", i);
            poolJobEntry(hold);
        }
    }
    takeUnits(*work);
    bool told = false;
    while (work->finished.load(std::memory_order_acquire) < work->units.size())
        if (work->allFinished.wait(TSY_INFINITE) != TSY_OK) {
            if (!told)
                TSY_LOG("MPEG-2 slices: waiting for the workers failed; polling their units");
            told = true;
            std::this_thread::yield();
        }
}
