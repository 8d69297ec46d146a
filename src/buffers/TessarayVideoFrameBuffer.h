#pragma once
// An uncompressed picture of `lines` lines of `pitch` bytes.

#include "buffers/TessarayFrameBuffer.h"

class TessarayVideoFrameBuffer : public TessarayFrameBuffer {
public:
    // The size is lines x pitch (a card input passes the frame's height and row bytes).
    TessarayVideoFrameBuffer(void* data, uint32_t lines, uint32_t pitch, TessarayNativeFrame* nativeFrame, bool owns,
                             std::shared_ptr<TessarayAllocator> allocator)
        : TessarayFrameBuffer(data, uint64_t(lines) * pitch, nativeFrame, owns, std::move(allocator))
        , m_lines(lines)
        , m_pitch(pitch)
    {
    }

    bool isVideo() const override { return true; }
    uint32_t lines() const { return m_lines; }
    uint32_t pitch() const { return m_pitch; }

    // An opaque pointer the producer keeps with the picture (the card output keeps the
    // frame's ancillary object there); null when made.
    virtual void setFormatInfo(void* info) { m_formatInfo = info; }
    virtual void* formatInfo() const { return m_formatInfo; }

    // The size of the picture a decoder wrote, for decoders that record it (0 x 0 until then).
    void setPictureSize(int32_t width, int32_t height)
    {
        m_pictureWidth = width;
        m_pictureHeight = height;
    }
    int32_t pictureWidth() const { return m_pictureWidth; }
    int32_t pictureHeight() const { return m_pictureHeight; }

private:
    uint32_t m_lines;
    uint32_t m_pitch;
    void* m_formatInfo = nullptr;
    int32_t m_pictureWidth = 0;
    int32_t m_pictureHeight = 0;
};
