#pragma once
// The picture part that every video frame of the facade answers alike: geometry, pixel
// format, flags and the bytes.

#include "sdk/decklink/ComObject.h"

namespace decklink {

template <typename Derived, typename... Interfaces>
class VideoFrameBase : public ComObject<Derived, Interfaces...> {
public:
    long GetWidth() override { return width_; }
    long GetHeight() override { return height_; }
    long GetRowBytes() override { return rowBytes_; }
    BMDPixelFormat GetPixelFormat() override { return pixelFormat_; }
    BMDFrameFlags GetFlags() override { return flags_; }
    HRESULT GetBytes(void** buffer) override
    {
        if (!buffer)
            return E_POINTER;
        *buffer = data_;
        return S_OK;
    }

protected:
    VideoFrameBase(long width, long height, long rowBytes, BMDPixelFormat pixelFormat, BMDFrameFlags flags, void* data)
        : width_(width), height_(height), rowBytes_(rowBytes), pixelFormat_(pixelFormat), flags_(flags), data_(data)
    {
    }

    const long width_;
    const long height_;
    const long rowBytes_;
    const BMDPixelFormat pixelFormat_;
    BMDFrameFlags flags_;
    void* data_;
};

} // namespace decklink
