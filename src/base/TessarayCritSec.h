#pragma once
// TessarayCritSec, the recursive critical section of the system (a std::recursive_mutex).
// Re-entrant for the owning thread, which must leave it as often as it
// entered. lock() tries kCritSecSpinCount times before it blocks, as every critical section of
// the system is created with that spin count.

#include "base/TessarayLock.h"

#include <mutex>

constexpr int kCritSecSpinCount = 4000;

class TessarayCritSec : public TessarayLock {
public:
    TessarayCritSec() = default;
    void lock() override;
    void unlock() override;
    virtual ~TessarayCritSec();

private:
    std::recursive_mutex m_section;
};
