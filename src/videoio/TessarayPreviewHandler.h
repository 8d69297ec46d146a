#pragma once
// Where live pictures are shown: an input source's confidence preview (the card's picture,
// wrapped without a copy; the buffer keeps the card frame for as long as it is held) and the
// preview of an output graph.

#include <cstdint>
#include <memory>

class TessarayVideoFrameBuffer;

struct PreviewFormat {
    bool stereo = false; // the target wants the left and the right eye
};

class TessarayPreviewHandler {
public:
    virtual ~TessarayPreviewHandler() = default;

    virtual void previewFrame(std::shared_ptr<TessarayVideoFrameBuffer> buffer) = 0;
    virtual PreviewFormat previewFormat() const = 0;

    // What an output graph's preview calls around its frames: the picture format first, then
    // open (a negative result is a failure), and close at the end. An input source's confidence
    // preview makes none of these calls.
    virtual void setFormat(uint32_t /*frameWidth*/, uint32_t /*frameHeight*/, int32_t /*pixelFormat*/, bool /*stereo*/) {}
    virtual int32_t open() { return 0; }
    virtual int32_t close() { return 0; }
};
