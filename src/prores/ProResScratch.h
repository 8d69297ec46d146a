#pragma once
// A 16-byte aligned scratch area that grows and never shrinks: the codec's per-thread and
// per-picture buffers, kept from frame to frame.

#include <cstddef>
#include <cstdint>
#include <memory>

class ProResScratch {
public:
    // At least `bytes` bytes; the old content is lost when the area grows. Throws bad_alloc.
    uint8_t* reserve(size_t bytes);
    uint8_t* data() const { return data_.get(); }
    size_t capacity() const { return capacity_; }

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> data_;
    size_t capacity_ = 0;
};
