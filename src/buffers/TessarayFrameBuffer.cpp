#include "buffers/TessarayFrameBuffer.h"

TessarayFrameBuffer::TessarayFrameBuffer(void* data, uint64_t size, TessarayNativeFrame* nativeFrame, bool owns,
                                         std::shared_ptr<TessarayAllocator> allocator)
    : m_nativeFrame(nativeFrame)
    , m_data(static_cast<uint8_t*>(data))
    , m_size(size)
    , m_owns(owns)
    , m_allocator(std::move(allocator))
{
}

TessarayFrameBuffer::~TessarayFrameBuffer()
{
    if (!m_owns)
        return;
    if (m_nativeFrame) {
        // The memory is the card's: never the allocator's, even when one is set.
        if (TessarayNativeFrame* rightEye = m_nativeFrame->rightEyeFrame())
            rightEye->release();
        m_nativeFrame->release();
    } else if (m_allocator && m_data) {
        m_allocator->free(m_data);
    }
}

uint8_t* TessarayFrameBuffer::allocate(uint64_t size)
{
    if (size == 0)
        return m_data;
    if (!m_allocator || m_nativeFrame)
        return nullptr;
    auto* block = static_cast<uint8_t*>(m_allocator->alloc(size));
    if (!block)
        return nullptr;
    if (m_owns && m_data)
        m_allocator->free(m_data);
    m_data = block;
    m_size = size;
    m_usedLength.store(size);
    m_owns = true;
    return block;
}
