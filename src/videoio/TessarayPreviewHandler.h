#pragma once
// Where live pictures are shown: an input source's confidence preview (the card's picture,
// wrapped without a copy; the buffer keeps the card frame for as long as it is held) and the
// preview of an output graph, which tells the picture format, opens the handler, hands it every
// frame's buffer and closes it. Result codes: negative is a failure, 0 success. A handler may
// keep its own reference to a frame's buffer beyond the call.

#include <cstdint>
#include <memory>

class TessarayVideoFrameBuffer;

class TessarayPreviewHandler {
public:
    virtual ~TessarayPreviewHandler() = default;

    virtual int32_t open() = 0;
    virtual int32_t close() = 0;
    virtual int32_t preview(std::shared_ptr<TessarayVideoFrameBuffer> frame) = 0;
    // The format of the frames that will arrive; `stereo`: they carry a right-eye picture too.
    // An input source's confidence preview makes no call but reads `stereo` to know whether the
    // target wants both eyes.
    virtual void setFormat(uint32_t width, uint32_t height, int32_t format, bool isStereo)
    {
        frameWidth = width;
        frameHeight = height;
        pixelFormat = format;
        stereo = isStereo;
    }
    // A size hint that no caller changes and no handler reads yet.
    virtual void setPreviewSize(int32_t width, int32_t height)
    {
        previewWidth = width;
        previewHeight = height;
    }

    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
    int32_t previewWidth = 2880;
    int32_t previewHeight = 1620;
    int32_t pixelFormat = -1; // a TessarayPixelFormat_t; -1 before any format
    bool stereo = false;
};
