#pragma once
// Where an input source sends its confidence preview: the live picture of the card, wrapped
// without a copy and valid only for the call.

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
};
