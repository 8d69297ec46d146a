#pragma once
// A picture with two eyes of the same lines and pitch. The base part describes the left eye;
// `size` counts one eye.

#include "buffers/TessarayVideoFrameBuffer.h"

class TessarayStereoVideoFrameBuffer : public TessarayVideoFrameBuffer {
public:
    TessarayStereoVideoFrameBuffer(void* leftData, void* rightData, uint32_t lines, uint32_t pitch,
                                   TessarayNativeFrame* nativeLeft, TessarayNativeFrame* nativeRight, bool owns,
                                   std::shared_ptr<TessarayAllocator> allocator)
        : TessarayVideoFrameBuffer(leftData, lines, pitch, nativeLeft, owns, std::move(allocator))
        , m_rightData(static_cast<uint8_t*>(rightData))
        , m_nativeRight(nativeRight)
    {
    }
    // An owned right-eye block of the allocator goes back before the left one. The right native
    // frame is released with the left one, which carries it.
    ~TessarayStereoVideoFrameBuffer() override
    {
        if (ownsStorage() && allocator() && !nativeFrame() && m_rightData)
            allocator()->free(m_rightData);
    }

    bool isStereo() const override { return true; }
    uint8_t* rightEyeData() const override { return m_rightData; }
    TessarayNativeFrame* rightEyeNative() const override { return m_nativeRight; }

private:
    uint8_t* m_rightData;
    TessarayNativeFrame* m_nativeRight;
};
