#include "prores/ProResScratch.h"

#include <cstdlib>
#include <new>

uint8_t* ProResScratch::reserve(size_t bytes)
{
    if (bytes > capacity_) {
        const size_t rounded = (bytes + 15) & ~size_t(15);
        auto* p = static_cast<uint8_t*>(std::aligned_alloc(16, rounded));
        if (!p)
            throw std::bad_alloc();
        data_.reset(p);
        capacity_ = rounded;
    }
    return data_.get();
}

void ProResScratch::Free::operator()(uint8_t* p) const { std::free(p); }
