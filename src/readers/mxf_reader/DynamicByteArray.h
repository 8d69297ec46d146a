#pragma once
// A growable byte block, aligned to 16 bytes, that essence parsers read frames into. The array
// owns its block; its size is the bytes in use, at most the allocated size.

#include <cstdint>

class DynamicByteArray {
public:
    DynamicByteArray() = default;
    ~DynamicByteArray();
    DynamicByteArray(const DynamicByteArray&) = delete;
    DynamicByteArray& operator=(const DynamicByteArray&) = delete;

    // Drops the contents and provides exactly `size` bytes; the size in use becomes 0.
    void allocate(uint32_t size);
    // Provides exactly `size` bytes keeping the contents, the size in use cut down to them.
    void reallocate(uint32_t size);
    // Appends `count` bytes, growing the allocation to exactly the new size when needed.
    void append(const uint8_t* bytes, uint32_t count);
    // Throws MxfException when `size` exceeds the allocation.
    void setSize(uint32_t size);

    uint8_t* getBytes() const { return mBytes; }
    uint32_t getSize() const { return mSize; }
    uint32_t getAllocatedSize() const { return mAllocatedSize; }

private:
    uint8_t* mBytes = nullptr;
    uint32_t mSize = 0;
    uint32_t mAllocatedSize = 0;
};
