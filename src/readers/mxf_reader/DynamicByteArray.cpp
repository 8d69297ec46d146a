/*
 * Keeps one aligned heap block and replaces it whole when the capacity changes. The new block is
 * obtained before the old one is freed, so a failed allocation throws with the array unchanged.
 * Appending grows through reallocate, and a pointer taken from getBytes is stale after any such
 * replacement.
 */
#include "readers/mxf_reader/DynamicByteArray.h"

#include "mxf/MxfLog.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr size_t kAlignment = 16;

uint8_t* alignedBlock(uint32_t size)
{
    // aligned_alloc wants a multiple of the alignment; a size of 0 still gets a block.
    const size_t rounded = (size_t(size) + kAlignment - 1) / kAlignment * kAlignment;
    void* block = std::aligned_alloc(kAlignment, rounded == 0 ? kAlignment : rounded);
    if (!block)
        throw std::bad_alloc();
    return static_cast<uint8_t*>(block);
}

} // namespace

DynamicByteArray::~DynamicByteArray()
{
    std::free(mBytes);
}

void DynamicByteArray::allocate(uint32_t size)
{
    uint8_t* block = alignedBlock(size);
    std::free(mBytes);
    mBytes = block;
    mAllocatedSize = size;
    mSize = 0;
}

void DynamicByteArray::reallocate(uint32_t size)
{
    uint8_t* block = alignedBlock(size);
    const uint32_t kept = mSize < size ? mSize : size;
    // With nothing in use mBytes may still be null, which memcpy must not be given even for 0
    // bytes.
    if (kept > 0)
        std::memcpy(block, mBytes, kept);
    std::free(mBytes);
    mBytes = block;
    mAllocatedSize = size;
    mSize = kept;
}

// `bytes` must not point into this array: growing frees the old block before the copy below.
void DynamicByteArray::append(const uint8_t* bytes, uint32_t count)
{
    if (count == 0)
        return;
    // Summed in 64 bits; once this passes, the 32-bit sums below cannot wrap.
    if (uint64_t(mSize) + count > std::numeric_limits<uint32_t>::max())
        throw mxf::MxfException("Cannot grow byte array beyond 4 GiB\n");
    if (mSize + count > mAllocatedSize)
        reallocate(mSize + count);
    std::memcpy(mBytes + mSize, bytes, count);
    mSize += count;
}

void DynamicByteArray::setSize(uint32_t size)
{
    if (size > mAllocatedSize)
        throw mxf::MxfException("Cannot set byte array size > allocated size\n");
    // Raising the size does not clear the bytes it takes in; they hold whatever was written
    // through getBytes.
    mSize = size;
}
