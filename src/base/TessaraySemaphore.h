#pragma once
// TessaraySemaphore, one unnamed counting semaphore with an initial and a maximum
// count (both signed 32-bit). A mutex, a condition variable and the count (std::counting_semaphore
// has neither the maximum check nor the previous count). As CreateSemaphore does, construction
// with a maximum below 1 or an initial count outside 0..maximum leaves the object without handle.

#include "base/TessarayResult.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TessaraySemaphore {
public:
    TessaraySemaphore(int32_t initialCount, int32_t maximumCount);
    virtual ~TessaraySemaphore();
    TessaraySemaphore(const TessaraySemaphore&) = delete;
    TessaraySemaphore& operator=(const TessaraySemaphore&) = delete;

    // 0 when a count was taken; TSY_E_SEMAPHORE_TIMEOUT after `ms` (TSY_INFINITE: no limit);
    // TSY_E_SEMAPHORE_NO_HANDLE without handle (checked first).
    TessarayResult wait(uint32_t ms);
    // Adds `count`: 0, with the count before the release stored through `previousCountOut` when
    // given; TSY_E_SEMAPHORE_NO_HANDLE without handle, for a count below 1, or when the count
    // would pass the maximum (then nothing changes and `previousCountOut` is left untouched).
    TessarayResult release(int32_t count, int32_t* previousCountOut);

    bool hasHandle() const { return m_valid; }

private:
    const bool m_valid;
    const int32_t m_maximum;
    int32_t m_count;
    std::mutex m_mutex;
    std::condition_variable m_available;
};
