#pragma once
// Frames with pictures for the picture filters' tests: blocks that the frame's buffer owns, a
// solid 8-bit 4:2:2 colour or any bytes, and a heap allocator for the pictures filters make.

#include "buffers/AlignedAllocator.h"
#include "buffers/TessarayFrame.h"
#include "buffers/TessarayVideoFrameBuffer.h"

#include <atomic>
#include <cstring>
#include <memory>

class HeapAllocator : public TessarayAllocator {
public:
    void* alloc(size_t size) override
    {
        if (refuse)
            return nullptr;
        ++blocks;
        return alignedMalloc(size, 32);
    }
    void free(void* block) override
    {
        --blocks;
        alignedFree(block);
    }
    std::atomic<int> blocks{0}; // lent and not back
    std::atomic<bool> refuse{false};
};

// A picture of `lines` lines of `pitch` bytes in a block of its own.
inline std::shared_ptr<TessarayVideoFrameBuffer> pictureBuffer(uint32_t lines, uint32_t pitch)
{
    static const auto heap = std::make_shared<HeapAllocator>();
    auto buffer = std::make_shared<TessarayVideoFrameBuffer>(heap->alloc(size_t(lines) * pitch), lines, pitch, nullptr,
                                                             true, heap);
    buffer->setUsedLength(buffer->size());
    return buffer;
}

// An 8-bit 4:2:2 picture of one colour.
inline std::shared_ptr<TessarayFrame> solidYuv8Frame(uint64_t id, int32_t width, int32_t lines, uint8_t y, uint8_t cb,
                                                     uint8_t cr)
{
    auto picture = pictureBuffer(lines, width * 2);
    for (uint64_t i = 0; i < picture->size(); i += 4) {
        picture->data()[i] = cb;
        picture->data()[i + 1] = picture->data()[i + 3] = y;
        picture->data()[i + 2] = cr;
    }
    return std::make_shared<TessarayFrame>(id, picture, nullptr);
}

// Whether the bytes from `offset` on for `length` are pixel pairs Cb Y Cr Y of one colour.
inline bool isSolid(const uint8_t* data, size_t length, uint8_t y, uint8_t cb, uint8_t cr)
{
    for (size_t i = 0; i + 3 < length; i += 4) {
        if (data[i] != cb || data[i + 1] != y || data[i + 2] != cr || data[i + 3] != y)
            return false;
    }
    return true;
}
