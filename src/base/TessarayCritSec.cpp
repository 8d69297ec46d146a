#include "base/TessarayCritSec.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TSY_CPU_RELAX() _mm_pause()
#else
#define TSY_CPU_RELAX() ((void)0)
#endif

void TessarayCritSec::lock()
{
    for (int spin = 0; spin < kCritSecSpinCount; ++spin) {
        if (m_section.try_lock())
            return;
        TSY_CPU_RELAX();
    }
    m_section.lock();
}

void TessarayCritSec::unlock()
{
    m_section.unlock();
}

TessarayCritSec::~TessarayCritSec() = default;
