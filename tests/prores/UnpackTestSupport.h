#pragma once
// Source pictures for the unpack kernel tests: a picture of `lines` lines of `pitch` bytes that
// owns exactly those bytes (so that the sanitizer catches any read outside), blocks of one
// macroblock, and a way to run a kernel over one macroblock of a picture.

#include "prores/InputUnpackers.h"

#include "../support/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// One macroblock's blocks, 16-byte aligned, room for 12 blocks.
struct TestBlocks {
    alignas(16) int16_t s[12 * 64];
    int16_t at(int block, int row, int col) const { return s[block * 64 + row * 8 + col]; }
};

class AlignedPicture {
public:
    // The picture starts `misalign` bytes after a 16-byte boundary.
    AlignedPicture(int32_t pitch, int lines, int misalign = 0)
        : pitch_(pitch), size_(size_t(pitch) * size_t(lines)),
          storage_(new (std::align_val_t(16)) uint8_t[size_ + size_t(misalign)]), data_(storage_.get() + misalign)
    {
        std::memset(data_, 0, size_);
    }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    uint8_t* line(int l) { return data_ + ptrdiff_t(l) * pitch_; }
    int32_t pitch() const { return pitch_; }
    size_t size() const { return size_; }
    std::vector<uint8_t> bytes() const { return {data_, data_ + size_}; }

private:
    struct AlignedDelete {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t(16)); }
    };
    int32_t pitch_;
    size_t size_;
    std::unique_ptr<uint8_t[], AlignedDelete> storage_;
    uint8_t* data_;
};

inline void putF32(uint8_t* p, float f) { std::memcpy(p, &f, sizeof f); }
